#include "platform/ui/UILayout.h"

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

void UILayout::LayoutCanvasOf(GameObject& object) {
    Canvas* root = nullptr;
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    if (root) LayoutCanvas(*root, ScreenSizeOf(object.world()));
}

void UILayout::LayoutCanvas(Canvas& canvas, glm::vec2 screen) {
    canvas.screen_ = screen;
    canvas.scale_ = canvas.ScaleFor(screen);
    canvas.size_ = screen / canvas.scale_;
    canvas.items_.clear();
    ++canvas.layoutSerial_;
    UIRect root{0, 0, canvas.size_.x, canvas.size_.y};
    Visit(canvas, canvas.gameObject(), root, glm::vec2(1), glm::vec2(0), State{}, true);
}

void UILayout::Visit(Canvas& canvas, GameObject& o, const UIRect& parentLocal, glm::vec2 parentScale,
                     glm::vec2 parentOffset, State st, bool isRoot) {
    if (!o.activeInHierarchy()) return;
    // One pass over the components finds everything the layout cares about.
    RectTransform* rt = nullptr;
    LayoutGroup* group = nullptr;
    bool mask = false;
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

    UIRect local = isRoot || !rt ? parentLocal : rt->ComputeLocalRect(parentLocal);

    if (group) {
        // The children a group arranges (active, with a rectangle of their own). Arranging never
        // lays out again, so one list serves every group of every pass.
        thread_local std::vector<RectTransform*> kids;
        kids.clear();
        for (Transform* t : o.transform().children())
            if (t->gameObject().activeSelf())
                if (auto c = t->gameObject().GetComponent<RectTransform>()) kids.push_back(c);
        if (group->fitToContent && rt && !isRoot) {
            glm::vec2 need = group->ContentSize(local, kids);
            UIRect fitted = local;
            glm::vec2 pv = rt->pivot;
            if (need.x > 0) {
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
        group->Arrange(local, kids);
    }

    glm::vec2 s = isRoot ? glm::vec2(1) : glm::vec2(o.transform().localScale());
    glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    glm::vec2 pivotPoint = local.min() + local.size() * pivot;
    glm::vec2 scale = parentScale * s;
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
        st.clip = st.clipped ? st.clip.Intersect(world) : world;
        st.clipped = true;
        canvas.items_.push_back({Canvas::Item::Kind::PushClip, nullptr, st.clip});
    }
    for (Transform* t : o.transform().children())
        Visit(canvas, t->gameObject(), local, scale, offset, st, false);
    if (mask) canvas.items_.push_back({Canvas::Item::Kind::PopClip, nullptr, {}});
}

}  // namespace platform
