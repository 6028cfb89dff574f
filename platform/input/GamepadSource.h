#pragma once
// SDL game controllers: opened when plugged in and closed when pulled out (hot-plug), with their
// buttons and axes kept per controller from the SDL events the app passes in. A controller that
// goes away releases everything it held. Start() opens the SDL controller subsystem, loads SDL's
// controller database when the system has one and opens the controllers already connected; the
// event handling itself needs no SDL initialisation, so tests can feed events directly.
#include <array>
#include <cstdint>
#include <map>
#include <string>

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class GamepadSource {
public:
    static constexpr int kButtons = 21;  // SDL_CONTROLLER_BUTTON_MAX
    static constexpr int kAxes = 6;      // SDL_CONTROLLER_AXIS_MAX

    GamepadSource() = default;
    GamepadSource(const GamepadSource&) = delete;
    GamepadSource& operator=(const GamepadSource&) = delete;
    ~GamepadSource();

    // Returns false (and logs) when the subsystem cannot start; input then comes from the rest.
    bool Start();
    // Adds mappings from the first controller database found: $ORVANE_GAMECONTROLLERDB, the
    // profile folder, then the system's SDL folders. Returns the number of mappings added.
    int LoadDatabase();

    void HandleEvent(const SDL_Event& e);
    void BeginFrame();

    // The frame's view, across every connected controller.
    bool button(int b) const;
    float axis(int a) const;  // -1..1 (triggers 0..1), the largest magnitude over controllers
    int count() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        _SDL_GameController* handle = nullptr;
        std::array<bool, kButtons> held{};
        std::array<bool, kButtons> tapped{};
        std::array<float, kAxes> axes{};
    };
    void Close(Pad& pad);

    std::map<int32_t, Pad> pads_;  // by SDL joystick instance id
    std::array<bool, kButtons> frameButtons_{};
    std::array<float, kAxes> frameAxes_{};
    bool started_ = false;
};

}  // namespace platform
