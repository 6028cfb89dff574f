#pragma once
// Base of the widgets a player operates (Button, Toggle, Slider, Dropdown): whether it is
// interactable (its own flag and every canvas group above it), a colour tint on its target graphic
// for normal / highlighted / pressed / selected / disabled, and keyboard / gamepad navigation to the
// nearest interactable selectable in the pressed direction.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace platform {

class Graphic;
class World;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    bool interactable = true;
    // Reached by keys and pads. Off for on-screen play controls (pause, fire, quick slots) that have
    // keys of their own, so the arrows never wander onto them during play.
    bool navigable = true;
    bool colourTransition = true;
    glm::vec4 normalColour{1};
    glm::vec4 highlightedColour{0.92f, 0.92f, 0.92f, 1};
    glm::vec4 pressedColour{0.75f, 0.75f, 0.75f, 1};
    glm::vec4 selectedColour{0.92f, 0.92f, 0.92f, 1};
    glm::vec4 disabledColour{0.6f, 0.6f, 0.6f, 0.5f};
    Ref<Graphic> targetGraphic;  // tinted; defaults to the graphic on this object

    void Describe(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Own flag, active and enabled, and no canvas group above says otherwise.
    bool IsInteractable() const;
    void SetInteractable(bool on) {
        interactable = on;
        UpdateVisual();
    }
    // Makes this the event system's selected object.
    void Select();
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    bool isSelected() const { return selected_; }

    // The nearest interactable selectable in a direction (x right, y up), or null.
    Selectable* FindSelectable(glm::vec2 direction) const;
    // Refreshes the tint (the UI system calls it each frame for flags changed from code).
    void UpdateVisual();

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnMove(AxisEventData& e) override;

protected:
    Graphic* TargetGraphic() const;
    bool hovered_ = false;
    bool pressed_ = false;
    bool selected_ = false;
};

}  // namespace platform
