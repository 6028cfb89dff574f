#pragma once
// Base of the layout groups: arranges the active children of its element inside its rectangle less
// the padding, placing them with the children's own anchors (so the result is ordinary
// RectTransform values that data and tweens can read). With `fitToContent` the group's own
// rectangle grows or shrinks along its flow to hold the children (a scroll view's content); a fit
// that depends on a nested group's fit settles one frame later.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIRect.h"

namespace platform {

class RectTransform;

class LayoutGroup : public Component {
public:
    glm::vec4 padding{0};  // canvas units: left, right, top, bottom
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitToContent = false;

    void Describe(Fields& f) override;

    // Places `children` (whose preferred size is their current size in `rect`) inside `rect`.
    virtual void Arrange(const UIRect& rect, const std::vector<RectTransform*>& children) = 0;
    // The size the children need, padding included (for fitToContent); zero on an axis the
    // group does not fit.
    virtual glm::vec2 ContentSize(const UIRect& rect, const std::vector<RectTransform*>& children) = 0;
    // Appends every setting Arrange and ContentSize read, so the layout pass sees when one changed.
    virtual void AppendSettings(std::vector<float>& out) const;

protected:
    UIRect Inner(const UIRect& r) const;
    // Where a block of `size` sits inside `inner` for the child alignment.
    glm::vec2 AlignBlock(const UIRect& inner, glm::vec2 size) const;
};

}  // namespace platform
