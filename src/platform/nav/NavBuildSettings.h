#pragma once

namespace ct {

// How a navigation mesh is voxelised and for which agent (metres, degrees).
struct NavBuildSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float regionMinSize = 8.0f;     // cells across
    float regionMergeSize = 20.0f;  // cells across
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f;  // cells
    float detailSampleMaxError = 1.0f;  // cell heights
    int tileSize = 128;                 // cells along a tile's side

    bool operator==(const NavBuildSettings&) const = default;
};

}  // namespace ct
