#pragma once
// A small world with a UI system and one canvas, and helpers to add widgets to it.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"

namespace uitest {

using namespace platform;

struct UIWorld {
    World world;
    UISystem& ui;
    ScriptedUIInput input;
    GameObject& canvasObject;
    Canvas& canvas;

    explicit UIWorld(glm::ivec2 screen = {1280, 720})
        : ui(world.AddSystem<UISystem>()),
          canvasObject(world.Create("Canvas")),
          canvas(canvasObject.AddComponent<Canvas>()) {
        world.MakeCurrent();
        canvasObject.AddComponent<RectTransform>();
        ui.SetScreenSize(screen);
        ui.SetInputSource(&input);
    }

    GameObject& NewCanvas(int sortOrder) {
        GameObject& o = world.Create("Canvas" + std::to_string(sortOrder));
        o.AddComponent<Canvas>().sortOrder = sortOrder;
        o.AddComponent<RectTransform>();
        return o;
    }

    // An element placed by its bottom-left corner in its parent (canvas units, y up).
    GameObject& Rect(GameObject& parent, const char* name, UIRect r) {
        GameObject& o = world.Create(name, &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.w, r.h};
        return o;
    }
    GameObject& Rect(const char* name, UIRect r) { return Rect(canvasObject, name, r); }

    Button& MakeButton(GameObject& parent, const char* name, UIRect r) {
        GameObject& o = Rect(parent, name, r);
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }
    Button& MakeButton(const char* name, UIRect r) { return MakeButton(canvasObject, name, r); }

    // Screen pixels of a canvas point at the current screen size (y flips).
    glm::vec2 Screen(glm::vec2 canvasPoint) {
        ui.LayoutAll();
        return canvas.CanvasToScreen(canvasPoint);
    }
    // Routes the queued input now, with fresh layouts.
    void Pump() {
        ui.LayoutAll();
        ui.events().Process();
    }
    void Frame(float dt = 1.0f / 60) { world.Frame(dt); }
};

inline void ExpectRect(const UIRect& got, const UIRect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.w, want.w, tol);
    EXPECT_NEAR(got.h, want.h, tol);
}

}  // namespace uitest
