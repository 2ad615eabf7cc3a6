/*
 * Checks build settings against the limits in navRange and reports the result as text, which
 * NavMeshBuilder puts into its error.
 */
#include "platform/nav/NavBuildSettings.h"

namespace ct {

std::string NavBuildSettings::outOfRange() const {
    using namespace navRange;
    // Both cell sizes share kCellSize, so a cellHeight of 0.02 is refused just as a cellSize of
    // 0.02 would be.
    return firstOutOfRange({
        {"cellSize", cellSize, kCellSize},
        {"cellHeight", cellHeight, kCellSize},
        {"agentHeight", agentHeight, kAgentHeight},
        {"agentRadius", agentRadius, kAgentRadius},
        {"agentMaxClimb", agentMaxClimb, kAgentClimb},
        {"agentMaxSlope", agentMaxSlope, kSlope},
        {"regionMinSize", regionMinSize, kRegionSize},
        {"regionMergeSize", regionMergeSize, kRegionSize},
        {"edgeMaxLength", edgeMaxLength, kEdge},
        {"edgeMaxError", edgeMaxError, kEdge},
        {"detailSampleDistance", detailSampleDistance, kEdge},
        {"detailSampleMaxError", detailSampleMaxError, kEdge},
        {"tileSize", double(tileSize), kTileSize},
    });
}

}  // namespace ct
