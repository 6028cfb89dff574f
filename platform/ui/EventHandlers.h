#pragma once
// What the event system tells widgets, and the interfaces a component implements to hear it. A
// component derives from the interfaces it wants (a Button is IPointerDownHandler, IPointerClickHandler,
// ISubmitHandler...); the event system sends each event to the nearest object, from the one under
// the pointer up through its parents, that has a component implementing it.
#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace platform {

class GameObject;

struct PointerEventData {
    int pointerId = -1;          // -1 the mouse, 0.. touches
    glm::vec2 position{0};       // screen pixels, origin top left
    glm::vec2 delta{0};          // screen pixels since the last event of this pointer
    glm::vec2 pressPosition{0};  // screen pixels where the press began
    glm::vec2 scrollDelta{0};    // wheel steps (y up is away from the user)
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0;          // unscaled seconds of the last click
    Ref<GameObject> pointerEnter;  // the object hit under the pointer
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> pointerDrag;   // the object that takes the drag
};

struct AxisEventData {
    enum class Direction { None, Left, Right, Up, Down };
    Direction moveDir = Direction::None;
    bool used = false;  // a handler that consumed the move (a slider stepping) stops navigation
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
class IMoveHandler {
public:
    virtual ~IMoveHandler() = default;
    virtual void OnMove(AxisEventData& e) = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel() = 0;
};

}  // namespace platform
