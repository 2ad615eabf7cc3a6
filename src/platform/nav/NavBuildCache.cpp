/*
 * Keeps the tiles of recent navigation mesh builds, latest use first, so the same geometry and
 * settings need no second build. A hit moves to the front, a miss builds and is put there, and
 * both then make a new mesh from the entry.
 */
#include "platform/nav/NavBuildCache.h"

#include <DetourNavMesh.h>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"

namespace ct {

struct NavBuildCache::Entry {
    NavGeometry geometry;
    NavBuildSettings settings;
    dtNavMeshParams params;
    std::vector<std::vector<unsigned char>> tiles;
};

// Defined here, where Entry is complete, because unique_ptr must be able to delete it.
NavBuildCache::NavBuildCache() = default;
NavBuildCache::~NavBuildCache() = default;

std::unique_ptr<NavMeshData> NavBuildCache::build(const NavGeometry& geometry,
                                                  const NavBuildSettings& settings,
                                                  std::string& error) {
    auto found = entries_.begin();
    while (found != entries_.end() &&
           !((*found)->settings == settings && (*found)->geometry == geometry))
        ++found;
    if (found == entries_.end()) {
        auto e = std::make_unique<Entry>();
        // Nothing is stored until the build succeeds, so a failure leaves the cache as it was.
        if (!NavMeshBuilder::buildTiles(geometry, settings, e->params, e->tiles, error))
            return nullptr;
        e->geometry = geometry;
        e->settings = settings;
        // The last entry is the one unused longest.
        if (entries_.size() >= kKept) entries_.pop_back();
        found = entries_.insert(entries_.begin(), std::move(e));
    } else if (found != entries_.begin()) {
        std::unique_ptr<Entry> e = std::move(*found);
        entries_.erase(found);
        found = entries_.insert(entries_.begin(), std::move(e));
    }
    // Detour takes each tile's bytes over: the mesh gets copies.
    auto nav = std::make_unique<NavMeshData>();
    if (!nav->init((*found)->params, (*found)->tiles, error)) return nullptr;
    return nav;
}

}  // namespace ct
