#pragma once
// Children in one row (horizontal) or one column (vertical), in sibling order (left to right, top
// to bottom), `spacing` apart. With `controlChildWidth`/`controlChildHeight` the group sets the
// children's size on that axis: across the flow they take the inner size, along the flow they
// share it equally.
#include "platform/ui/LayoutGroup.h"

namespace platform {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;  // canvas units between children
    bool controlChildWidth = false;
    bool controlChildHeight = false;

    void Describe(Fields& f) override;
    void Arrange(const UIRect& rect, const std::vector<RectTransform*>& children) override;
    glm::vec2 ContentSize(const UIRect& rect, const std::vector<RectTransform*>& children) override;
    void AppendSettings(std::vector<float>& out) const override;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    std::vector<glm::vec2> Sizes(const UIRect& rect, const std::vector<RectTransform*>& children) const;
    bool vertical_;
};

}  // namespace platform
