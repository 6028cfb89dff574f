#pragma once
// The player's stored settings at start-up, and the marker the cold-start benchmark waits for.
//   - ApplyPlayerSettings gives the settings a way to the window (mode and size; nothing when
//     headless) and applies every stored setting to the new world. A window the command line sized
//     or switched (--fullscreen, --borderless, --size, --width, --height) stays as asked for this run.
//   - MenuReadyMarker prints "menu-ready <ms>" (milliseconds since the program started) on the
//     first frame that takes input with the main menu shown: the menu scene's second frame, after
//     its first was drawn.
#include <chrono>

#include "platform/core/System.h"

namespace platform {
class App;
}

void ApplyPlayerSettings(platform::App& app);

class MenuReadyMarker : public platform::System {
public:
    explicit MenuReadyMarker(std::chrono::steady_clock::time_point started) : started_(started) {}
    void OnEndFrame() override;
    bool printed() const { return printed_; }

private:
    std::chrono::steady_clock::time_point started_;
    int menuFrames_ = 0;
    bool printed_ = false;
};
