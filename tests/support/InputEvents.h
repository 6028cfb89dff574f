/*
 * Builds SDL events for tests to hand on themselves; nothing here goes through SDL's queue. Each
 * builder zeroes the whole event and fills in only the fields shown, so timestamps and window ids
 * read 0.
 */
#pragma once
// For the input and UI tests: bindings from JSON text, and SDL events made by hand as the app would
// pass them in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/data/DataError.h"
#include "platform/input/InputBindings.h"

namespace testsupport {

// Bindings from a bindings file's text; fails the test when it does not parse.
inline platform::InputBindings Bindings(const char* json) {
    platform::InputBindings b;
    platform::DataErrors errors;
    // EXPECT, since ASSERT cannot be used in a function that returns a value: after a failed parse
    // the test runs on with whatever `b` holds.
    EXPECT_TRUE(platform::InputBindings::Parse(json, "test.json", b, errors))
        << (errors.empty() ? "" : errors[0].ToString());
    return b;
}

inline SDL_Event Key(const char* name, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Only the scancode is set; keysym.sym stays 0.
    e.key.keysym.scancode = static_cast<SDL_Scancode>(platform::InputBindings::KeyFromName(name));
    return e;
}

// Pass SDL_TOUCH_MOUSEID as `which` for a click SDL derives from a touch.
inline SDL_Event MouseButton(int button, bool down, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.which = which;
    return e;
}

inline SDL_Event MouseMotion(int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.which = which;
    return e;
}

inline SDL_Event PadButton(int pad, SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

inline SDL_Event PadAxis(int pad, SDL_GameControllerAxis a, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(a);
    // Truncates toward zero: 1 gives 32767, 0.5 gives 16383. Keep `value` within -1 to 1 so the
    // product fits Sint16.
    e.caxis.value = static_cast<Sint16>(value * 32767);
    return e;
}

inline SDL_Event PadRemoved(int pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // For removal SDL gives the instance id, as in button and axis events, so the same `pad`
    // matches.
    e.cdevice.which = pad;
    return e;
}

// SDL's finger positions are fractions of the window, not pixels: x 0.5 is the middle.
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

}  // namespace testsupport
