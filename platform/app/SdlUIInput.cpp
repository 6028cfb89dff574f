/*
 * Translates raw SDL events into UIInputEvents and holds them until the UI asks. HandleEvent is
 * called once per SDL event and appends to a queue; Drain hands the queue over in arrival order
 * and empties it. Mouse and touch positions reach drawable pixels by different routes, because SDL
 * reports the mouse in window units and fingers as fractions of the window. Keys and controller
 * buttons become the same Move, Submit and Cancel events, so the UI need not know which device was
 * used.
 */
#include "platform/app/SdlUIInput.h"

#include <SDL.h>

#include "platform/input/Cursor.h"

namespace platform {

// The ratio serves mouse positions and the drawable size serves touches. A wrong value of either
// puts the pointer beside the control the player sees.
void SdlUIInput::HandleEvent(const SDL_Event& e, float ratio, glm::ivec2 drawable) {
    using T = UIInputEvent::Type;
    auto push = [this](UIInputEvent ev) { queue_.push_back(ev); };
    // A captured mouse looks around; its hidden pointer must not click the HUD.
    const bool mouseLooks = Cursor::captured();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (mouseLooks) break;
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            // At a ratio of 2, a mouse at (100, 50) in window units becomes (200, 100) in drawable
            // pixels.
            push({T::PointerMove, -1, glm::vec2(e.motion.x, e.motion.y) * ratio});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as a mouse click. Without the SDL_TOUCH_MOUSEID test one
            // tap would press twice, as the mouse and as a finger. Buttons other than the left one
            // are ignored.
            if (mouseLooks || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;
            push({e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp, -1,
                  glm::vec2(e.button.x, e.button.y) * ratio});
            break;
        case SDL_MOUSEWHEEL: {
            if (mouseLooks) break;
            int x = 0, y = 0;
            // The scroll event needs a position so the UI can tell what lies under the pointer, so
            // the current one is asked of SDL. It is in window units and is scaled like the
            // others.
            SDL_GetMouseState(&x, &y);
            push({T::Scroll, -1, glm::vec2(x, y) * ratio, glm::vec2(e.wheel.x, e.wheel.y)});
            break;
        }
        case SDL_WINDOWEVENT:
            // Passed on even while the mouse is captured, unlike motion, clicks and the wheel.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) push({T::PointerLeave, -1});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions run from 0 to 1, so (0.5, 0.25) on a 1920x1080 drawable is (960,
            // 270).
            glm::vec2 p(e.tfinger.x * static_cast<float>(drawable.x),
                        e.tfinger.y * static_cast<float>(drawable.y));
            // SDL's finger id is 64 bits wide. Keeping the low 30 bits makes it fit an int and
            // never negative, so a finger cannot be taken for the mouse, which is -1.
            int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
            T type = e.type == SDL_FINGERDOWN ? T::PointerDown
                     : e.type == SDL_FINGERUP ? T::PointerUp
                                              : T::PointerMove;
            push({type, id, p});
            // A lifted finger no longer hovers anywhere, so its pointer leaves as well. The leave
            // comes after the up, so the release is handled while the pointer is still over its
            // target.
            if (e.type == SDL_FINGERUP) push({T::PointerLeave, id});
            break;
        }
        case SDL_KEYDOWN:
            // Key repeats are not filtered out, so a held arrow keeps sending moves at the
            // system's repeat rate. A d-pad press below sends one move.
            switch (e.key.keysym.sym) {
                case SDLK_LEFT:
                    // The last pair is the direction, with y pointing up: the up arrow sends (0,
                    // 1), although pixel positions grow downwards.
                    push({T::Move, -1, {}, {}, {-1, 0}});
                    break;
                case SDLK_RIGHT:
                    push({T::Move, -1, {}, {}, {1, 0}});
                    break;
                case SDLK_UP:
                    push({T::Move, -1, {}, {}, {0, 1}});
                    break;
                case SDLK_DOWN:
                    push({T::Move, -1, {}, {}, {0, -1}});
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    push({T::Submit});
                    break;
                case SDLK_ESCAPE:
                    push({T::Cancel});
                    break;
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // Which controller sent the button is not looked at, so any opened one can drive the
            // UI.
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    push({T::Move, -1, {}, {}, {-1, 0}});
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    push({T::Move, -1, {}, {}, {1, 0}});
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    push({T::Move, -1, {}, {}, {0, 1}});
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    push({T::Move, -1, {}, {}, {0, -1}});
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                    push({T::Submit});
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    push({T::Cancel});
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

// Appends to `out` without clearing it, so events from another source survive. Emptying the queue
// afterwards means an event is delivered once.
void SdlUIInput::Drain(std::vector<UIInputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace platform
