/*
 * Checks the build settings one by one and stops at the first bad one, so a caller sees a single
 * message at a time and an empty string means all passed.
 */
#include "platform/nav/NavBuildSettings.h"

#include <cmath>

#include <spdlog/fmt/fmt.h>

namespace platform {

std::string NavBuildSettings::Validate() const {
    // The finite test matters for infinity, which would pass a plain "greater than zero".
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    if (!positive(agentRadius)) return fmt::format("agentRadius {} must be > 0 metres", agentRadius);
    if (!positive(agentHeight)) return fmt::format("agentHeight {} must be > 0 metres", agentHeight);
    if (!std::isfinite(agentMaxClimb) || agentMaxClimb < 0)
        return fmt::format("agentMaxClimb {} must be >= 0 metres", agentMaxClimb);
    if (!std::isfinite(agentMaxSlope) || agentMaxSlope < 0 || agentMaxSlope > 89)
        return fmt::format("agentMaxSlope {} must be within 0..89 degrees", agentMaxSlope);
    if (!positive(cellSize)) return fmt::format("cellSize {} must be > 0 metres", cellSize);
    if (!positive(cellHeight)) return fmt::format("cellHeight {} must be > 0 metres", cellHeight);
    // cellSize has passed its own check by now, so the division is sound. The defaults give 32 /
    // 0.2 = 160 cells; a 0.1 m cell would give 320 and be refused.
    if (!positive(tileSize) || tileSize / cellSize > 250)
        return fmt::format("tileSize {} must be > 0 metres and at most 250 cells of {} m", tileSize,
                           cellSize);
    if (!std::isfinite(maxEdgeError) || maxEdgeError < 0)
        return fmt::format("maxEdgeError {} must be >= 0 cells", maxEdgeError);
    if (maxObstacles < 1 || maxObstacles > 65535)
        return fmt::format("maxObstacles {} must be within 1..65535", maxObstacles);
    return {};
}

}  // namespace platform
