/*
 * Builds a complete settings value from a level number, starting from the struct's defaults and
 * overwriting every field.
 */
#include "platform/render/RenderQuality.h"

#include <algorithm>

namespace platform {

RenderQuality RenderQuality::ForLevel(int level) {
    RenderQuality q;
    // Clamped before the switch, so 7 is stored as 2 and default means level 2 only.
    q.level = std::clamp(level, 0, 2);
    switch (q.level) {
        case 0:
            q.shadowMapSize = 0;
            q.shadowFilterRadius = 0;
            q.renderScale = 0.6f;
            // A burst of 14 becomes 7; one of 3 rounds from 1.5 to 2.
            q.particleMultiplier = 0.5f;
            q.maxParticles = 800;
            break;
        case 1:
            q.shadowMapSize = 1024;
            q.shadowFilterRadius = 1;
            q.renderScale = 1.0f;
            q.particleMultiplier = 1.0f;
            q.maxParticles = 2000;
            break;
        default:
            q.shadowMapSize = 2048;
            q.shadowFilterRadius = 2;
            q.renderScale = 1.0f;
            q.particleMultiplier = 1.75f;
            q.maxParticles = 5000;
            break;
    }
    return q;
}

}  // namespace platform
