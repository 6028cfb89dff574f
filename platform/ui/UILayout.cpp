/*
 * Walks the active objects under a canvas from parent to child, giving each rectangle its place
 * and building the ordered list of graphics and clips. Alpha, interactivity, clip, scale and
 * offset are handed down without being written back, so siblings do not affect each other through
 * them. The visit also records which objects and components it read. LayoutCanvasIfChanged
 * compares that record with the present state and skips the work when nothing differs, while
 * LayoutCanvas and LayoutCanvasOf lay out regardless.
 */
#include "platform/ui/UILayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform {

glm::vec2 UILayout::ScreenSizeOf(const World& world) {
    if (UISystem* ui = world.GetSystem<UISystem>()) return glm::vec2(ui->screenSize());
    return {1280, 720};
}

float UILayout::UserScaleOf(const World& world) {
    if (UISystem* ui = world.GetSystem<UISystem>()) return ui->uiScale();
    return 1;
}

// The walk goes all the way up and overwrites its find, so the outermost enabled canvas wins and
// nested ones are laid out as part of it.
void UILayout::LayoutCanvasOf(GameObject& object) {
    Canvas* root = nullptr;
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    if (root) LayoutCanvas(*root, ScreenSizeOf(object.world()));
}

void UILayout::LayoutCanvas(Canvas& canvas, glm::vec2 screen) {
    canvas.screen_ = screen;
    canvas.scale_ = canvas.ScaleFor(screen) * UserScaleOf(canvas.world());
    // Canvas units are screen pixels divided by the scale: 1280 x 720 at scale 2 gives 640 x 360.
    canvas.size_ = screen / canvas.scale_;
    canvas.items_.clear();
    canvas.inputs_.clear();
    ++canvas.layoutSerial_;
    UIRect root{0, 0, canvas.size_.x, canvas.size_.y};
    Visit(canvas, canvas.gameObject(), root, glm::vec2(1), glm::vec2(0), State{}, true);
    const World& world = canvas.world();
    canvas.structureSeen_ = world.structureVersion();
    canvas.lifecycleSeen_ = world.lifecycleVersion();
    canvas.laidOutOnce_ = true;
    canvas.settled_ = false;
    // Comes after Visit, as it reads through the inputs the visit just recorded, including what
    // the layout groups changed in them.
    ReadSettings(canvas, screen, canvas.settings_);
}

// A fresh canvas that nothing changes takes two passes: the first has no earlier record and stays
// unsettled, the second finds the settings as they were and settles, and the third call returns
// false. A pass in which a group moves a child no longer matches `before`, so another one follows.
bool UILayout::LayoutCanvasIfChanged(Canvas& canvas, glm::vec2 screen) {
    thread_local std::vector<float> before;
    // Asked before ReadSettings, which follows the recorded pointers and must not do so once the
    // objects may be gone.
    bool known = InputsStillThere(canvas);
    if (known) {
        ReadSettings(canvas, screen, before);
        if (canvas.settled_ && before == canvas.settings_) return false;
    }
    LayoutCanvas(canvas, screen);
    // Settled when this pass left everything it read as it found it; otherwise the next one runs too,
    // as a group fitting around a nested group's fit needs.
    canvas.settled_ = known && before == canvas.settings_;
    return true;
}

// Objects created, moved, switched on or off, components added, enabled, disabled or destroyed:
// the visit would go elsewhere. A reordering of siblings shows in the recorded child indices.
bool UILayout::InputsStillThere(const Canvas& canvas) {
    const World& world = canvas.world();
    if (!canvas.laidOutOnce_ || canvas.structureSeen_ != world.structureVersion() ||
        canvas.lifecycleSeen_ != world.lifecycleVersion())
        return false;
    for (const Canvas::LayoutInput& in : canvas.inputs_)
        if (in.parent &&
            (in.index >= in.parent->children().size() || in.parent->children()[in.index] != in.transform))
            return false;
    return true;
}

// Flattens the values into one list of floats that can be compared with ==. A value missing here
// could change without causing a layout, so whatever Visit comes to depend on has to be added.
void UILayout::ReadSettings(const Canvas& canvas, glm::vec2 screen, std::vector<float>& out) {
    out.clear();
    out.insert(out.end(), {screen.x, screen.y, canvas.referenceResolution.x, canvas.referenceResolution.y,
                           canvas.matchWidthOrHeight, UserScaleOf(canvas.world())});
    for (const Canvas::LayoutInput& in : canvas.inputs_) {
        glm::vec3 s = in.transform->localScale();
        out.insert(out.end(), {s.x, s.y});
        if (const RectTransform* rt = in.rect)
            out.insert(out.end(), {rt->anchorMin.x, rt->anchorMin.y, rt->anchorMax.x, rt->anchorMax.y,
                                   rt->pivot.x, rt->pivot.y, rt->anchoredPosition.x, rt->anchoredPosition.y,
                                   rt->sizeDelta.x, rt->sizeDelta.y});
        if (const CanvasGroup* cg = in.group)
            out.insert(out.end(), {cg->alpha, float(cg->interactable), float(cg->blocksRaycasts)});
        if (const LayoutGroup* lg = in.layout) lg->AppendSettings(out);
    }
}

void UILayout::Visit(Canvas& canvas, GameObject& o, const UIRect& parentLocal, glm::vec2 parentScale,
                     glm::vec2 parentOffset, State st, bool isRoot, size_t index) {
    if (!o.activeInHierarchy()) return;
    // One pass over the components finds everything the layout cares about.
    RectTransform* rt = nullptr;
    LayoutGroup* group = nullptr;
    bool mask = false;
    CanvasGroup* groupSeen = nullptr;  // the (enabled) canvas group folded in here
    thread_local std::vector<Graphic*> graphicsScratch;
    size_t graphicsBase = graphicsScratch.size();
    for (auto& c : o.components()) {
        Component* comp = c.get();
        if (comp->IsDestroying()) continue;
        if (!rt)
            if (auto p = dynamic_cast<RectTransform*>(comp)) {
                rt = p;
                continue;
            }
        if (auto g = dynamic_cast<Graphic*>(comp)) {
            if (g->enabled()) graphicsScratch.push_back(g);
        } else if (auto cg = dynamic_cast<CanvasGroup*>(comp)) {
            if (cg->enabled()) {
                groupSeen = cg;
                // Nested groups multiply: 0.5 inside 0.5 gives 0.25. One that is not interactable
                // switches that off for everything below it.
                st.alpha *= cg->alpha;
                st.interactable = st.interactable && cg->interactable;
                st.blocks = st.blocks && cg->blocksRaycasts;
            }
        } else if (auto lg = dynamic_cast<LayoutGroup*>(comp)) {
            if (lg->enabled()) group = lg;
        } else if (dynamic_cast<Mask*>(comp) || dynamic_cast<RectMask2D*>(comp)) {
            mask = mask || comp->enabled();
        }
    }

    // The root fills the canvas whatever its own rectangle says; an object without a RectTransform
    // passes its parent's rectangle on.
    UIRect local = isRoot || !rt ? parentLocal : rt->ComputeLocalRect(parentLocal);
    canvas.inputs_.push_back(
        {&o.transform(), isRoot ? nullptr : o.transform().parent(), index, rt, groupSeen, group});

    if (group) {
        // The children a group arranges (active, with a rectangle of their own). Arranging never
        // lays out again, so one list serves every group of every pass.
        thread_local std::vector<RectTransform*> kids;
        kids.clear();
        for (Transform* t : o.transform().children())
            if (t->gameObject().activeSelf())
                if (auto c = t->gameObject().GetComponent<RectTransform>()) kids.push_back(c);
        if (group->fitToContent && rt && !isRoot) {
            // Measured before the children are visited, so a child group's own fit from this pass
            // is not seen here yet; it counts in the next pass.
            glm::vec2 need = group->ContentSize(local, kids);
            UIRect fitted = local;
            glm::vec2 pv = rt->pivot;
            if (need.x > 0) {
                // Shrinks or grows about the pivot: x 100, width 200, need 120 and pivot 0.5 give
                // 100 + 80 * 0.5 = 140.
                fitted.x = local.x + (local.w - need.x) * pv.x;
                fitted.w = need.x;
            }
            if (need.y > 0) {
                fitted.y = local.y + (local.h - need.y) * pv.y;
                fitted.h = need.y;
            }
            if (!(fitted == local)) {
                rt->PlaceAt(parentLocal, fitted);
                local = rt->ComputeLocalRect(parentLocal);
            }
        }
        // Done before the children are visited, so that they compute their rectangles from the
        // places given here.
        group->Arrange(local, kids);
    }

    glm::vec2 s = isRoot ? glm::vec2(1) : glm::vec2(o.transform().localScale());
    glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    glm::vec2 pivotPoint = local.min() + local.size() * pivot;
    glm::vec2 scale = parentScale * s;
    // A point p maps to p * scale + offset, with the pivot staying put: under an unscaled parent
    // with no offset, pivot point 100 and s 2 give 100 - 200 = -100, so 110 lands on 120.
    glm::vec2 offset = parentScale * (pivotPoint - pivotPoint * s) + parentOffset;
    UIRect world{local.x * scale.x + offset.x, local.y * scale.y + offset.y, local.w * scale.x,
                 local.h * scale.y};
    if (rt) {
        rt->localRect_ = local;
        rt->worldRect_ = world;
        rt->mapScale_ = scale;
        rt->mapOffset_ = offset;
        rt->canvas_ = &canvas;
    }

    for (size_t i = graphicsBase; i < graphicsScratch.size(); ++i) {
        Graphic* g = graphicsScratch[i];
        g->rect_ = rt;
        g->groupAlpha_ = st.alpha;
        g->groupInteractable_ = st.interactable;
        g->groupBlocks_ = st.blocks;
        g->clipped_ = st.clipped;
        g->clip_ = st.clip;
        canvas.items_.push_back({Canvas::Item::Kind::Graphic, g, {}});
    }
    graphicsScratch.resize(graphicsBase);

    if (mask) {
        // The object's own graphics are already listed, so its mask clips only what is below it.
        // The stored clip is already intersected with the outer ones.
        st.clip = st.clipped ? st.clip.Intersect(world) : world;
        st.clipped = true;
        canvas.items_.push_back({Canvas::Item::Kind::PushClip, nullptr, st.clip});
    }
    const auto& children = o.transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        Visit(canvas, children[i]->gameObject(), local, scale, offset, st, false, i);
    if (mask) canvas.items_.push_back({Canvas::Item::Kind::PopClip, nullptr, {}});
}

}  // namespace platform
