/*
 * Lays children out along one axis, chosen by vertical_, for both the row and the column group.
 * Sizes works out what each child should measure; ContentSize sums those sizes along the flow,
 * while Arrange turns them into rectangles and stores them through PlaceAt. Both go through Sizes,
 * so the measured and the placed extents agree for the same input.
 */
#include "platform/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "platform/data/Fields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void LinearLayoutGroup::Describe(Fields& f) {
    LayoutGroup::Describe(f);
    f.Field("spacing", spacing, {.doc = "canvas units between children"});
    f.Field("controlChildWidth", controlChildWidth);
    f.Field("controlChildHeight", controlChildHeight);
}

void LinearLayoutGroup::AppendSettings(std::vector<float>& out) const {
    LayoutGroup::AppendSettings(out);
    out.insert(out.end(), {spacing, float(controlChildWidth), float(controlChildHeight), float(vertical_)});
}

std::vector<glm::vec2> LinearLayoutGroup::Sizes(const UIRect& rect,
                                                const std::vector<RectTransform*>& children) const {
    UIRect inner = Inner(rect);
    // Index 0 is x and 1 is y in a glm vector, which lets the loop below serve both directions.
    const int axis = vertical_ ? 1 : 0, cross = 1 - axis;
    const bool controlMain = vertical_ ? controlChildHeight : controlChildWidth;
    const bool controlCross = vertical_ ? controlChildWidth : controlChildHeight;
    const float n = float(children.size());
    std::vector<glm::vec2> sizes;
    sizes.reserve(children.size());
    for (RectTransform* c : children) {
        // A child is measured against the full rect, padding included, because Arrange passes that
        // same rect to PlaceAt; an uncontrolled size therefore reads back unchanged on the next
        // pass.
        glm::vec2 s = c->ComputeLocalRect(rect).size();
        if (controlCross) s[cross] = inner.size()[cross];
        // Three children in an inner length of 320 with spacing 10 get (320 - 20) / 3 = 100 each.
        // Spacing wider than the group gives 0, not a negative size.
        if (controlMain) s[axis] = std::max(0.0f, (inner.size()[axis] - spacing * (n - 1)) / n);
        sizes.push_back(s);
    }
    return sizes;
}

glm::vec2 LinearLayoutGroup::ContentSize(const UIRect& rect, const std::vector<RectTransform*>& children) {
    auto sizes = Sizes(rect, children);
    float total = 0;
    for (auto& s : sizes) total += vertical_ ? s.y : s.x;
    // The guard matters because size() is unsigned: with no children, size() - 1 would wrap to a
    // huge number.
    if (!sizes.empty()) total += spacing * float(sizes.size() - 1);
    return vertical_ ? glm::vec2(0, total + padding.z + padding.w)
                     : glm::vec2(total + padding.x + padding.y, 0);
}

void LinearLayoutGroup::Arrange(const UIRect& rect, const std::vector<RectTransform*>& children) {
    if (children.empty()) return;
    auto sizes = Sizes(rect, children);
    UIRect inner = Inner(rect);
    float total = 0, widest = 0;
    for (auto& s : sizes) {
        total += vertical_ ? s.y : s.x;
        widest = std::max(widest, vertical_ ? s.x : s.y);
    }
    total += spacing * float(sizes.size() - 1);
    glm::vec2 block = vertical_ ? glm::vec2(widest, total) : glm::vec2(total, widest);
    glm::vec2 origin = AlignBlock(inner, block);
    int h = int(childAlignment) % 3, v = int(childAlignment) / 3;
    float cursor = vertical_ ? origin.y + block.y : origin.x;  // vertical runs downwards from the top
    for (size_t i = 0; i < children.size(); ++i) {
        glm::vec2 s = sizes[i];
        UIRect r{0, 0, s.x, s.y};
        if (vertical_) {
            r.y = cursor - s.y;
            // Across the flow each child is aligned by its own size, so a narrow child in a
            // centred column is centred itself; only the flow coordinate comes from the block's
            // origin.
            r.x = inner.x + (inner.w - s.x) * 0.5f * float(h);
            cursor -= s.y + spacing;
        } else {
            r.x = cursor;
            r.y = inner.yMax() - s.y - (inner.h - s.y) * 0.5f * float(v);
            cursor += s.x + spacing;
        }
        children[i]->PlaceAt(rect, r);
    }
}

}  // namespace platform
