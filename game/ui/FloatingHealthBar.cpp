/*
 * Shows a fill bar over a world object by moving a UI anchor on a canvas that the bars share.
 * Build makes the anchor, frame and fill once, and every entry point that needs them calls it, so
 * it does not matter which runs first. Two switches decide visibility: Show turns the frame on by
 * the fill, and Place turns the anchor on by the camera's view. The bar is seen only when both are
 * on.
 */
#include "game/ui/FloatingHealthBar.h"

#include "game/core/PlayerSettings.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Orvane {

namespace {
constexpr int kCanvasOrder = 5;  // under the HUD (10): its panels and pop-ups cover the bars
constexpr float kBorder = 1.5f;  // canvas units of the frame around the fill

// Reuses a RectTransform the object already has, so it never gets a second one.
platform::RectTransform& Rect(platform::GameObject& o) {
    auto* r = o.GetComponent<platform::RectTransform>();
    return r ? *r : o.AddComponent<platform::RectTransform>();
}
}  // namespace

platform::Image* FloatingHealthBar::filler() {
    Build();
    return fill_.get();
}

platform::GameObject* FloatingHealthBar::frame() {
    Build();
    return frame_.get();
}

void FloatingHealthBar::Start() { Build(); }

// The first bar to ask creates the canvas, and its fixed ID lets later bars find it instead of
// adding their own.
platform::Canvas* FloatingHealthBar::SharedCanvas() {
    platform::World& w = world();
    if (platform::GameObject* o = w.FindById(kCanvasId))
        if (auto* c = o->GetComponent<platform::Canvas>()) return c;
    platform::GameObject& o = w.Create("Floating Bars");
    o.id = kCanvasId;
    auto& canvas = o.AddComponent<platform::Canvas>();
    canvas.sortOrder = kCanvasOrder;
    auto& r = Rect(o);
    r.anchorMin = glm::vec2(0);
    r.anchorMax = glm::vec2(1);
    r.sizeDelta = glm::vec2(0);
    return &canvas;
}

void FloatingHealthBar::Build() {
    // A live anchor means the parts exist, which makes repeated calls cheap and harmless.
    if (anchor_) return;
    platform::Canvas* canvas = SharedCanvas();
    platform::World& w = world();
    platform::GameObject& anchor = w.Create(gameObject().name + " Bar", &canvas->transform());
    auto& a = Rect(anchor);
    // Both anchors sit at the canvas's zero corner, so Place can write a canvas position straight
    // into anchoredPosition.
    a.anchorMin = a.anchorMax = glm::vec2(0);
    a.sizeDelta = size;
    anchor.SetActive(false);
    anchor_ = &anchor;

    platform::GameObject& frame = w.Create("Frame", &anchor.transform());
    auto& fr = Rect(frame);
    fr.anchorMin = glm::vec2(0);
    fr.anchorMax = glm::vec2(1);
    fr.sizeDelta = glm::vec2(0);
    auto& back = frame.AddComponent<platform::Image>();
    back.colour = backColour;
    // The bar is display only and must not catch pointer input meant for other UI.
    back.raycastTarget = false;
    // Off until Show gets a fill above 0, so an object that never reports a value shows no empty
    // bar.
    frame.SetActive(false);
    frame_ = &frame;

    platform::GameObject& fill = w.Create("Fill", &frame.transform());
    auto& fi = Rect(fill);
    fi.anchorMin = glm::vec2(0);
    fi.anchorMax = glm::vec2(1);
    // With stretched anchors sizeDelta is added to the parent's size: -2 * 1.5 = -3, so a frame of
    // 100 by 12 holds a fill of 97 by 9.
    fi.sizeDelta = glm::vec2(-2 * kBorder);
    auto& image = fill.AddComponent<platform::Image>();
    image.colour = fillColour;
    image.raycastTarget = false;
    image.type = platform::Image::Type::Filled;
    image.fillMethod = platform::Image::FillMethod::Horizontal;
    fill_ = &image;
}

void FloatingHealthBar::Show(float fill) {
    Build();
    if (fill_) {
        // The clamp affects only the drawn amount: 1.2 draws a full bar. The frame's test below
        // uses the raw value, so 0 or less hides it.
        fill_->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
        fill_->colour = PlayerSettings::MeaningColour(fillColour);  // the palette may have changed
    }
    if (frame_) frame_->SetActive(fill > 0);
}

void FloatingHealthBar::Place(const platform::Camera& camera) {
    // Cleared first, so an early return does not leave the last frame's answer behind.
    onScreen_ = false;
    platform::GameObject* anchor = anchor_.get();
    if (!anchor) return;
    auto* canvas = anchor->GetComponentInParent<platform::Canvas>();
    auto* rect = anchor->GetComponent<platform::RectTransform>();
    if (!canvas || !rect) return;
    const glm::vec2 canvasSize = canvas->size();
    // The canvas's whole area in screen units gives the size for the projection, so the projected
    // point and the bounds test below share one scale.
    const platform::UIRect screen =
        canvas->CanvasToScreen(platform::UIRect{0, 0, canvasSize.x, canvasSize.y});
    if (screen.w > 0 && screen.h > 0) {
        const glm::vec3 point = transform().position() + offset;
        const glm::vec3 p =
            camera.WorldToScreenPoint(point, {static_cast<int>(screen.w), static_cast<int>(screen.h)});
        const bool near = glm::length(point - camera.transform().position()) <= maxDistance;
        // A point behind the camera can still project to x and y inside the screen, so p.z must be
        // positive as well. Points exactly on an edge count as visible.
        onScreen_ = p.z > 0 && near && p.x >= 0 && p.y >= 0 && p.x <= screen.w && p.y <= screen.h;
        if (onScreen_) {
            canvasPosition_ = canvas->ScreenToCanvas({p.x, p.y});
            rect->anchoredPosition = canvasPosition_;
            rect->sizeDelta = size;
        }
    }
    // Reached also when the screen has no area, which hides the bar. SetActive is called only on a
    // change, not every frame.
    if (anchor->activeSelf() != onScreen_) anchor->SetActive(onScreen_);
}

void FloatingHealthBar::LateUpdate() {
    if (!anchor_) Build();
    // Without a main camera there is nothing to project with, so the bar hides until one is found.
    if (platform::Camera* camera = platform::Camera::Main(world()))
        Place(*camera);
    else if (anchor_ && anchor_->activeSelf())
        anchor_->SetActive(false);
}

void FloatingHealthBar::OnDisable() {
    // The anchor hangs under the shared canvas, not under this object, so it must be hidden here.
    // The frame keeps its state, and the next LateUpdate after enabling can bring the bar back.
    onScreen_ = false;
    if (anchor_) anchor_->SetActive(false);
}

void FloatingHealthBar::OnDestroy() {
    // For the same reason the anchor would outlive its owner unless destroyed here; the frame and
    // fill are its children.
    if (platform::GameObject* anchor = anchor_.get()) world().Destroy(*anchor);
}

void FloatingHealthBar::Describe(platform::Fields& f) {
    f.Field("offset", offset, {.doc = "metres from the object's position to the bar's centre"});
    f.Field("size", size, {.doc = "canvas units"});
    f.Field("maxDistance", maxDistance, {.min = 0, .doc = "metres from the camera beyond which it hides"});
    f.Field("fillColour", fillColour);
    f.Field("backColour", backColour);
}

}  // namespace Orvane
