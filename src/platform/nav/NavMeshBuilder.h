#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshData.h"

namespace ct {

// Builds navigation meshes with Recast, tile by tile.
class NavMeshBuilder {
public:
    // Null with `error` set when nothing walkable can be built.
    static std::unique_ptr<NavMeshData> build(const NavGeometry& geometry,
                                              const NavBuildSettings& settings, std::string& error);
    // The same build up to the finished tiles and the mesh parameters they fit
    // (NavMeshData::init makes the mesh of them); false with `error` set.
    static bool buildTiles(const NavGeometry& geometry, const NavBuildSettings& settings,
                           dtNavMeshParams& params, std::vector<std::vector<unsigned char>>& tiles,
                           std::string& error);
    // The static solid colliders of the running scene's active objects (those
    // without a rigid body) on the layers of `layerMask`.
    static NavGeometry sceneGeometry(int layerMask = ~0);
};

}  // namespace ct
