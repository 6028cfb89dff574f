#pragma once
// Base of everything a canvas draws (Image, Text): a colour, whether pointers can hit it, and the
// state the layout pass leaves for drawing and hit tests (the element's rectangle, the canvas-group
// alpha and gates above it, the clip of the masks above it). A graphic with `raycastTarget` false is
// decoration: pointers pass through it as if it were not there.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIRect.h"

namespace platform {

class Canvas;
class RectTransform;
class UIDrawList;

class Graphic : public Component {
public:
    glm::vec4 colour{1};        // straight alpha, 0..1
    bool raycastTarget = true;  // false: decoration, never takes a pointer

    void Describe(Fields& f) override;

    // Transition tint set by a selectable (pressed, highlighted...); multiplies `colour`.
    void SetTint(const glm::vec4& tint) { tint_ = tint; }
    const glm::vec4& tint() const { return tint_; }
    void SetAlpha(float a) { colour.a = a; }

    // The colour to draw with: colour × tint, alpha × canvas groups.
    glm::vec4 DrawColour() const;
    // Whether a canvas-space point hits this graphic (inside its rectangle and its masks' clip).
    bool HitTest(glm::vec2 canvasPoint) const;
    // Adds this graphic's quads; `canvas` converts canvas units to screen pixels.
    virtual void Build(UIDrawList& out, const Canvas& canvas) = 0;

    RectTransform* rectTransform() const { return rect_; }
    float groupAlpha() const { return groupAlpha_; }
    bool groupInteractable() const { return groupInteractable_; }
    bool groupBlocksRaycasts() const { return groupBlocks_; }

private:
    friend class UILayout;
    glm::vec4 tint_{1};
    RectTransform* rect_ = nullptr;
    float groupAlpha_ = 1;
    bool groupInteractable_ = true;
    bool groupBlocks_ = true;
    bool clipped_ = false;
    UIRect clip_;
};

}  // namespace platform
