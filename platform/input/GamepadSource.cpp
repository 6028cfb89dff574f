/*
 * Merges the events of any number of SDL controllers into one view per frame. HandleEvent records
 * buttons and axes per controller in pads_, and BeginFrame folds them into the frame arrays that
 * button() and axis() read, so answers stay the same between two BeginFrame calls. Controllers are
 * opened only after Start() has succeeded, while button and axis events are taken without it.
 */
#include "platform/input/GamepadSource.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {

// The header repeats these sizes to avoid including SDL. SDL's enum values index the arrays
// directly, so a mismatch must stop the build.
static_assert(GamepadSource::kButtons == SDL_CONTROLLER_BUTTON_MAX);
static_assert(GamepadSource::kAxes == SDL_CONTROLLER_AXIS_MAX);

GamepadSource::~GamepadSource() {
    // Controllers are closed while the subsystem is still up; quitting it comes last.
    for (auto& [id, pad] : pads_) Close(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadSource::Close(Pad& pad) {
    // A pad first seen through a button or axis event has no handle.
    if (pad.handle) SDL_GameControllerClose(pad.handle);
    pad.handle = nullptr;
}

bool GamepadSource::Start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        spdlog::warn("input: game controllers unavailable: {}", SDL_GetError());
        return false;
    }
    started_ = true;
    LoadDatabase();
    // Controllers present at start arrive as device-added events too, which open them.
    return true;
}

int GamepadSource::LoadDatabase() {
    std::vector<std::filesystem::path> candidates;
    if (const char* env = std::getenv("ORVANE_GAMECONTROLLERDB"); env && *env) candidates.emplace_back(env);
    // An empty variable counts as unset, and HOME is consulted only when XDG_DATA_HOME gives
    // nothing.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        candidates.push_back(std::filesystem::path(xdg) / "orvane" / "gamecontrollerdb.txt");
    else if (const char* home = std::getenv("HOME"); home && *home)
        candidates.push_back(std::filesystem::path(home) / ".local/share/orvane/gamecontrollerdb.txt");
    for (const char* p :
         {"/usr/share/sdl2/gamecontrollerdb.txt", "/usr/local/share/sdl2/gamecontrollerdb.txt",
          "/usr/share/games/sdl2/gamecontrollerdb.txt"})
        candidates.emplace_back(p);
    for (const auto& path : candidates) {
        std::error_code ec;
        // With the error_code overload, a path that cannot be examined is skipped instead of
        // throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        const int added = SDL_GameControllerAddMappingsFromFile(path.string().c_str());
        // Only a negative result moves on to the next candidate; a file that adds 0 mappings still
        // ends the search.
        if (added < 0) {
            spdlog::warn("input: {}: not a controller database: {}", path.string(), SDL_GetError());
            continue;
        }
        spdlog::info("input: {} controller mappings from {}", added, path.string());
        return added;
    }
    spdlog::debug("input: no controller database found; SDL's built-in mappings apply");
    return 0;
}

void GamepadSource::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            if (!started_) return;
            SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
            if (!gc) {
                spdlog::warn("input: cannot open controller {}: {}", e.cdevice.which, SDL_GetError());
                return;
            }
            // The added event carries a device index, but all later events carry the instance id,
            // so the id must be the key.
            const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
            Pad& pad = pads_[id];
            if (pad.handle && pad.handle != gc) SDL_GameControllerClose(pad.handle);
            pad.handle = gc;
            const char* name = SDL_GameControllerName(gc);
            spdlog::info("input: controller connected: {}", name ? name : "unnamed");
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return;
            Close(it->second);
            // Erasing drops the held state too; its buttons read as released from the next
            // BeginFrame.
            pads_.erase(it);
            spdlog::info("input: controller disconnected");
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int b = e.cbutton.button;
            if (b < 0 || b >= kButtons) return;
            Pad& pad = pads_[e.cbutton.which];
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // Remembers a press that is released again before the next BeginFrame: held is false
            // by then, but tapped still shows the button down for one frame.
            if (down) pad.tapped[b] = true;
            pad.held[b] = down;
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int a = e.caxis.axis;
            if (a < 0 || a >= kAxes) return;
            // SDL's range is lopsided: 32767 gives 1.0, but -32768 would give about -1.00003,
            // hence the clamp.
            pads_[e.caxis.which].axes[a] = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            return;
        }
        default:
            return;
    }
}

void GamepadSource::BeginFrame() {
    frameButtons_.fill(false);
    frameAxes_.fill(0.0f);
    for (auto& [id, pad] : pads_) {
        for (int b = 0; b < kButtons; ++b) {
            frameButtons_[b] = frameButtons_[b] || pad.held[b] || pad.tapped[b];
            // Cleared once merged, so a short tap counts in a single frame.
            pad.tapped[b] = false;
        }
        for (int a = 0; a < kAxes; ++a)
            if (std::fabs(pad.axes[a]) > std::fabs(frameAxes_[a])) frameAxes_[a] = pad.axes[a];
    }
}

bool GamepadSource::button(int b) const { return b >= 0 && b < kButtons && frameButtons_[b]; }

float GamepadSource::axis(int a) const { return a >= 0 && a < kAxes ? frameAxes_[a] : 0.0f; }

}  // namespace platform
