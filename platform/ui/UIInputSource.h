#pragma once
// Where the event system gets its input: pointer events (mouse, touches; each pointer has an id)
// in screen pixels and navigation events (arrows / d-pad, Enter / A, Escape / B). The window backend
// feeds one from SDL events; tests and bots use ScriptedUIInput to click at coordinates.
#include <vector>

#include <glm/glm.hpp>

namespace platform {

struct UIInputEvent {
    enum class Type {
        PointerMove,   // position
        PointerDown,   // position (a move to it first if it moved)
        PointerUp,     // position
        PointerLeave,  // the pointer is gone (a lifted touch, the mouse left the window)
        Scroll,        // position, scroll (wheel steps)
        Move,          // navigation direction in `direction` (x: -1 left / +1 right, y: +1 up / -1 down)
        Submit,
        Cancel
    };
    Type type = Type::PointerMove;
    int pointerId = -1;     // -1 the mouse, 0.. touches
    glm::vec2 position{0};  // screen pixels, origin top left
    glm::vec2 scroll{0};
    glm::ivec2 direction{0};
};

class UIInputSource {
public:
    virtual ~UIInputSource() = default;
    // Appends the events since the last call, oldest first.
    virtual void Drain(std::vector<UIInputEvent>& out) = 0;
};

// A source fed by code: queue presses, moves and releases, then run a frame.
class ScriptedUIInput : public UIInputSource {
public:
    void Move(glm::vec2 p, int pointer = -1) { Push({UIInputEvent::Type::PointerMove, pointer, p}); }
    void Down(glm::vec2 p, int pointer = -1) { Push({UIInputEvent::Type::PointerDown, pointer, p}); }
    void Up(glm::vec2 p, int pointer = -1) { Push({UIInputEvent::Type::PointerUp, pointer, p}); }
    void Leave(int pointer) { Push({UIInputEvent::Type::PointerLeave, pointer}); }
    void Click(glm::vec2 p, int pointer = -1) {
        Down(p, pointer);
        Up(p, pointer);
    }
    void Scroll(glm::vec2 p, glm::vec2 steps) { Push({UIInputEvent::Type::Scroll, -1, p, steps}); }
    void Navigate(int x, int y) { Push({UIInputEvent::Type::Move, -1, {}, {}, {x, y}}); }
    void Submit() { Push({UIInputEvent::Type::Submit}); }
    void Cancel() { Push({UIInputEvent::Type::Cancel}); }
    void Push(const UIInputEvent& e) { queue_.push_back(e); }
    void Drain(std::vector<UIInputEvent>& out) override {
        out.insert(out.end(), queue_.begin(), queue_.end());
        queue_.clear();
    }

private:
    std::vector<UIInputEvent> queue_;
};

}  // namespace platform
