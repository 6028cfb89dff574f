#pragma once
// The clocks of a world. `time` counts scaled seconds since the world began and is never reset
// (every use is a difference); `deltaTime` is the scaled frame time, 0 at time scale 0, and reads the
// fixed step inside FixedUpdate.
#include <cstdint>

namespace platform {

struct Time {
    double time = 0;                       // scaled seconds since start
    float deltaTime = 0;                   // scaled seconds of this frame (fixed step inside FixedUpdate)
    double unscaledTime = 0;               // real seconds since start
    float unscaledDeltaTime = 0;           // real seconds of this frame
    float timeScale = 1;                   // >= 0; 0 freezes game time, frames and UI go on
    float fixedDeltaTime = 0.02f;          // seconds per physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // frame time cap, seconds
    int maxFixedStepsPerFrame = 5;
    double fixedTime = 0;    // scaled seconds of physics steps done
    int64_t frameCount = 0;  // frames begun
    bool inFixedStep = false;
};

}  // namespace platform
