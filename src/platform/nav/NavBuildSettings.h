#pragma once
#include <string>

#include "platform/core/NumberRange.h"

namespace ct {

// What a build may be asked for. Finer cells, a taller agent or larger tiles
// than these make Recast's cell counts overflow or a build run for hours.
namespace navRange {
inline constexpr FieldRange kCellSize{0.05, 10.0};     // metres, also the cell height
inline constexpr FieldRange kAgentHeight{0.1, 100.0};  // metres
inline constexpr FieldRange kAgentRadius{0.0, 10.0};   // metres
inline constexpr FieldRange kAgentClimb{0.0, 100.0};   // metres
inline constexpr FieldRange kSlope{0.0, 90.0};         // degrees
inline constexpr FieldRange kTileSize{16, 1024};       // cells along a tile's side
inline constexpr FieldRange kRegionSize{0.0, 1000.0};  // cells across
inline constexpr FieldRange kEdge{0.0, 1000.0};        // metres or cells
}  // namespace navRange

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
    // Empty when every setting lies in its range, else which one does not and why.
    std::string outOfRange() const;
};

}  // namespace ct
