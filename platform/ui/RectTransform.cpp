/*
 * Converts between a rectangle and the anchor, pivot and offset values that describe it within a
 * parent. ComputeLocalRect goes one way and PlaceAt the other.
 */
#include "platform/ui/RectTransform.h"

#include "platform/data/Fields.h"

namespace platform {

void RectTransform::Describe(Fields& f) {
    f.Field("anchorMin", anchorMin, {.doc = "0..1 of the parent rectangle"});
    f.Field("anchorMax", anchorMax, {.doc = "0..1 of the parent rectangle"});
    f.Field("pivot", pivot, {.doc = "0..1 of the own rectangle"});
    f.Field("anchoredPosition", anchoredPosition, {.doc = "canvas units, y up"});
    f.Field("sizeDelta", sizeDelta, {.doc = "canvas units beyond the anchors' span"});
}

UIRect RectTransform::ComputeLocalRect(const UIRect& p) const {
    glm::vec2 aMin = p.min() + p.size() * anchorMin;
    glm::vec2 aMax = p.min() + p.size() * anchorMax;
    glm::vec2 size = aMax - aMin + sizeDelta;
    // With a parent spanning x 0 to 200, anchors and pivot at 0.5, offset 10 and sizeDelta 100,
    // the pivot lands at 110 and the left edge at 60.
    glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    glm::vec2 min = pivotPoint - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

// Solves ComputeLocalRect for sizeDelta and anchoredPosition; the anchors and pivot are read but
// keep their values.
void RectTransform::PlaceAt(const UIRect& p, const UIRect& r) {
    glm::vec2 aMin = p.min() + p.size() * anchorMin;
    glm::vec2 aMax = p.min() + p.size() * anchorMax;
    sizeDelta = r.size() - (aMax - aMin);
    glm::vec2 pivotPoint = r.min() + r.size() * pivot;
    anchoredPosition = pivotPoint - (aMin + (aMax - aMin) * pivot);
}

// The pivot can stay as it is: with both offsets zero it cancels out.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

}  // namespace platform
