/*
 * Moves a content rectangle within a view by changing its anchoredPosition. Drags, wheel steps,
 * inertia, snapping and positions set from code all end in MoveBy, which lays the canvas out again
 * and pulls the content back into range. Drags build up velocity_, which Tick spends once
 * dragging_ is cleared; when the speed has dropped far enough, an optional snap to a child takes
 * over. Rectangles read through rect() are results of the last layout pass, so a change to the
 * content shows only after Refresh.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILayout.h"

namespace platform {

void ScrollRect::Describe(Fields& f) {
    f.Field("content", content);
    f.Field("viewport", viewport);
    f.Field("horizontal", horizontal);
    f.Field("vertical", vertical);
    f.Field("inertia", inertia);
    f.Field("decelerationRate", decelerationRate, {.min = 0, .max = 1, .doc = "speed left after 1 s"});
    f.Field("scrollSensitivity", scrollSensitivity, {.min = 0, .doc = "canvas units per wheel step"});
    f.Field("snapToChildren", snapToChildren);
    f.Field("snapSpeed", snapSpeed, {.min = 0.1, .doc = "1/s"});
}

void ScrollRect::OnDisable() {
    // If this stayed set, Tick would keep returning early and the content would neither coast nor
    // snap.
    dragging_ = false;
    velocity_ = {0, 0};
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

float ScrollRect::CanvasScale() const {
    RectTransform* v = View();
    // Before the first layout there is no canvas; 1 keeps the division in OnDrag valid.
    return v && v->canvas() ? v->canvas()->scaleFactor() : 1.0f;
}

void ScrollRect::Refresh() { UILayout::LayoutCanvasOf(gameObject()); }

// For a view spanning x 0 to 100 and content 300 wide, the left edge may lie from -200 to 0; at 20
// the result is -20.
glm::vec2 ScrollRect::ClampDelta() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {0, 0};
    const UIRect cr = c->rect(), vr = v->rect();
    glm::vec2 d{0};
    // x: the content's left edge lies in [view right - content width, view left]; a content
    // narrower than the view sits at the left. y likewise with the top edge.
    if (cr.w > vr.w)
        d.x = std::clamp(cr.x, vr.xMax() - cr.w, vr.x) - cr.x;
    else
        d.x = vr.x - cr.x;
    if (cr.h > vr.h)
        d.y = std::clamp(cr.yMax(), vr.yMax(), vr.y + cr.h) - cr.yMax();
    else
        d.y = vr.yMax() - cr.yMax();
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    return d;
}

glm::vec2 ScrollRect::Normalized() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {0, 0};
    const UIRect cr = c->rect(), vr = v->rect();
    glm::vec2 n{0, 0};
    if (cr.w > vr.w) n.x = (vr.x - cr.x) / (cr.w - vr.w);
    // Content 300 high in a view 100 high, with its top edge 50 above the view's, gives 1 - 50 /
    // 200 = 0.75. An axis on which the content fits stays at 0.
    if (cr.h > vr.h) n.y = 1 - (cr.yMax() - vr.yMax()) / (cr.h - vr.h);
    return glm::clamp(n, glm::vec2(0), glm::vec2(1));
}

glm::vec2 ScrollRect::normalizedPosition() {
    Refresh();
    return Normalized();
}

// Applies the whole delta first, then corrects any overshoot. The returned distance is the one
// really covered, which callers compare with their request to notice an end or to decide whether
// listeners are told.
glm::vec2 ScrollRect::MoveBy(glm::vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return {0, 0};
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    // The content's anchored position is in its parent's units; the delta is in canvas units.
    glm::vec2 parentScale{1};
    if (Transform* p = c->transform().parent())
        if (auto prt = p->gameObject().GetComponent<RectTransform>()) parentScale = prt->toCanvasScale();
    glm::vec2 before = c->rect().min();
    // The floor on the scale avoids dividing by zero under a parent scaled to nothing.
    c->anchoredPosition += delta / glm::max(parentScale, glm::vec2(1e-6f));
    Refresh();
    // ClampDelta reads rect(), so it must follow the Refresh above; a correction then needs its
    // own Refresh before the result is measured.
    glm::vec2 fix = ClampDelta();
    if (fix != glm::vec2(0)) {
        c->anchoredPosition += fix / glm::max(parentScale, glm::vec2(1e-6f));
        Refresh();
    }
    return c->rect().min() - before;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return;
    Refresh();
    n = glm::clamp(n, glm::vec2(0), glm::vec2(1));
    const UIRect cr = c->rect(), vr = v->rect();
    glm::vec2 target = cr.min();
    if (horizontal && cr.w > vr.w) target.x = vr.x - n.x * (cr.w - vr.w);
    // Inverts Normalized: with the view's top at 100, its height 100, content 300 high and n.y =
    // 0.75, the top edge goes to 150 and the lower edge to -150.
    if (vertical && cr.h > vr.h) target.y = vr.yMax() + (1 - n.y) * (cr.h - vr.h) - cr.h;
    // Leftover speed or a running snap would carry the content away from the requested position on
    // the next Tick.
    velocity_ = {0, 0};
    snapping_ = false;
    MoveBy(target - cr.min());
}

int ScrollRect::NearestChild() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return -1;
    glm::vec2 centre = v->rect().center();
    int best = -1, index = 0;
    float bestDist = 0;
    // The index counts only active children with a RectTransform. SnapDelta must skip the same
    // ones, or the two would mean different children. On a tie the earlier child wins.
    for (Transform* t : c->transform().children()) {
        if (!t->gameObject().activeInHierarchy()) continue;
        auto rt = t->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        glm::vec2 d = rt->rect().center() - centre;
        float dist = (horizontal ? d.x * d.x : 0.0f) + (vertical ? d.y * d.y : 0.0f);
        if (best < 0 || dist < bestDist) {
            best = index;
            bestDist = dist;
        }
        ++index;
    }
    return best;
}

glm::vec2 ScrollRect::SnapDelta(int index) const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v || index < 0) return {0, 0};
    int i = 0;
    for (Transform* t : c->transform().children()) {
        if (!t->gameObject().activeInHierarchy()) continue;
        auto rt = t->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        if (i++ != index) continue;
        glm::vec2 d = v->rect().center() - rt->rect().center();
        // The centred position may lie beyond the range (the first and last children).
        const UIRect cr = c->rect(), vr = v->rect();
        glm::vec2 moved = cr.min() + d;
        // MoveBy would stop at this same range, so an unclamped target for an end child would
        // leave a distance that never closes and a snap that never finishes.
        if (cr.w > vr.w) moved.x = std::clamp(moved.x, vr.xMax() - cr.w, vr.x);
        if (cr.h > vr.h) moved.y = std::clamp(moved.y + cr.h, vr.yMax(), vr.y + cr.h) - cr.h;
        d = moved - cr.min();
        if (!horizontal) d.x = 0;
        if (!vertical) d.y = 0;
        return d;
    }
    return {0, 0};
}

// A negative index, as NearestChild gives when there is nothing to snap to, cancels a running
// snap.
void ScrollRect::SnapTo(int index) {
    snapIndex_ = index;
    snapping_ = index >= 0;
    velocity_ = {0, 0};
}

void ScrollRect::Tick(float dt) {
    if (!content || dt <= 0) return;
    if (dragging_) return;
    // Inertia comes before snapping and returns, so the two never move the content in the same
    // step.
    if (inertia && velocity_ != glm::vec2(0)) {
        glm::vec2 moved = MoveBy(velocity_ * dt);
        glm::vec2 wanted = velocity_ * dt;
        // Hitting an end stops that axis instead of pushing against it.
        if (std::abs(moved.x) + 1e-4f < std::abs(wanted.x)) velocity_.x = 0;
        if (std::abs(moved.y) + 1e-4f < std::abs(wanted.y)) velocity_.y = 0;
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, two
        // half-second steps leave the same 13.5 % as one full second.
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (glm::length(velocity_) < 1) velocity_ = {0, 0};
        if (moved != glm::vec2(0)) onValueChanged.Invoke(Normalized());
        if (snapToChildren && glm::length(velocity_) < 200) {
            velocity_ = {0, 0};
            SnapTo(NearestChild());
        }
        return;
    }
    if (snapping_) {
        glm::vec2 d = SnapDelta(snapIndex_);
        if (glm::length(d) < 0.5f) {
            MoveBy(d);
            snapping_ = false;
        } else {
            // Closes a share of the remaining distance: at snapSpeed 12 and dt 1/60 that is 1 -
            // exp(-0.2), about 18 %. The share stays below 1, so a long frame cannot overshoot.
            MoveBy(d * (1 - std::exp(-snapSpeed * dt)));
        }
        onValueChanged.Invoke(Normalized());
        return;
    }
    // Content that changed size may have left the range.
    if (ClampDelta() != glm::vec2(0)) MoveBy({0, 0});
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    snapping_ = false;
    velocity_ = {0, 0};
    // Starts the clock here so the first OnDrag does not divide by the time since an earlier drag.
    lastDragTime_ = world().time().unscaledTime;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    // Screen y grows downwards, canvas y upwards.
    glm::vec2 d = glm::vec2(e.delta.x, -e.delta.y) / CanvasScale();
    glm::vec2 moved = MoveBy(d);
    double now = world().time().unscaledTime;
    float dt = float(now - lastDragTime_);
    lastDragTime_ = now;
    // Averages the new speed with the old to smooth uneven pointer events. It uses the distance
    // really moved, so pushing against an end lets the speed die away; near-zero intervals are
    // skipped because they would give enormous speeds.
    if (dt > 1e-4f) velocity_ = glm::mix(velocity_, moved / dt, 0.5f);
    if (moved != glm::vec2(0)) onValueChanged.Invoke(Normalized());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {0, 0};
    // A release below 200 canvas units per second snaps at once; a faster one coasts until Tick
    // finds it under the same limit.
    if (snapToChildren && (!inertia || glm::length(velocity_) < 200)) {
        velocity_ = {0, 0};
        SnapTo(NearestChild());
    }
}

void ScrollRect::OnScroll(PointerEventData& e) {
    glm::vec2 s = e.scrollDelta;
    // A vertical-only list also scrolls with a horizontal wheel, and the reverse.
    if (!vertical && horizontal && s.x == 0) {
        s.x = -s.y;
        s.y = 0;
    }
    // Wheel away from the user shows what lies above: the content moves down.
    glm::vec2 moved = MoveBy(-s * scrollSensitivity);
    if (moved != glm::vec2(0)) onValueChanged.Invoke(Normalized());
    if (snapToChildren) SnapTo(NearestChild());
}

}  // namespace platform
