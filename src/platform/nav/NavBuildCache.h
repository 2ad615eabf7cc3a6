#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"

namespace ct {

class NavMeshData;

// The tiles of the last few meshes built, kept with everything they were
// built from. A scene loaded again with the same still colliders gets a mesh
// made of the same tiles without going through Recast; any change to the
// geometry or the settings is a new build.
class NavBuildCache {
public:
    NavBuildCache();
    ~NavBuildCache();
    NavBuildCache(const NavBuildCache&) = delete;
    NavBuildCache& operator=(const NavBuildCache&) = delete;

    // As NavMeshBuilder::build: a mesh of its own each call, null with `error` set.
    std::unique_ptr<NavMeshData> build(const NavGeometry& geometry,
                                       const NavBuildSettings& settings, std::string& error);

    static constexpr size_t kKept = 4;

private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> entries_;  // the latest used first
};

}  // namespace ct
