/*
 * Connects the stored display settings to the window and reports when the main menu is ready. The
 * display hook is installed before the settings are applied, so that a mode or size they ask for
 * can reach the window. The marker is separate: it checks the scene at the end of a frame until it
 * has printed its line once.
 */
#include "SettingsAtStart.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "game/core/PlayerSettings.h"
#include "platform/app/App.h"
#include "platform/app/WindowBackend.h"
#include "platform/data/SceneManager.h"
#include "platform/render/Window.h"

void ApplyPlayerSettings(platform::App& app) {
    auto* backend = dynamic_cast<platform::WindowBackend*>(&app.backend());
    if (!backend) {
        Orvane::PlayerSettings::SetDisplayHook({});
    } else {
        // The hook keeps this bare pointer, so it must not be called after the window is gone.
        platform::Window* window = &backend->window();
        const bool keepFirst = app.config().windowFromCommandLine;
        Orvane::PlayerSettings::SetDisplayHook(
            [window, skip = keepFirst](platform::WindowMode mode, glm::ivec2 size) mutable {
                // Just the first call is dropped; skip lives in the hook itself, so later changes
                // go through.
                if (skip) {
                    skip = false;
                    spdlog::info("window: the command line's size and mode are kept for this run");
                    return;
                }
                // Leave fullscreen before sizing a window, and size before taking a display mode.
                if (mode == platform::WindowMode::Windowed) window->SetMode(mode);
                window->SetSize(size.x, size.y);
                if (mode != platform::WindowMode::Windowed) window->SetMode(mode);
            });
    }
    Orvane::PlayerSettings::ApplyAll();
}

void MenuReadyMarker::OnEndFrame() {
    if (printed_) return;
    auto* scenes = world().GetSystem<platform::SceneManager>();
    if (!scenes || scenes->loading() || scenes->activeScene() != "MainMenu") {
        menuFrames_ = 0;
        return;
    }
    // The first menu frame counts to 1 and returns, the second prints. Leaving the menu or loading
    // in between starts the count again.
    if (++menuFrames_ < 2) return;
    printed_ = true;
    const auto ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
    std::printf("menu-ready %.1f\n", ms);
    // A reader on a pipe waits for this line, which could otherwise sit in the buffer until exit.
    std::fflush(stdout);
}
