#pragma once
// The layout pass of one canvas: computes every RectTransform's rectangle from its parent down
// (layout groups placing their children first), folds canvas groups and masks into each graphic,
// and records the canvas's graphics in draw order. UISystem runs it before it routes pointers, after
// LateUpdate and before it builds the draw list, each time only for a canvas where something the
// layout reads changed (a rectangle, a scale, a group's settings, an object switched on or off, a
// component enabled or destroyed, the screen size) or where the last pass moved what it reads (a
// fit that depends on a nested fit). Widgets that need fresh rectangles (a scroll view asked for a
// position from code) run it for their own canvas.
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UIRect.h"

namespace platform {

class Canvas;
class GameObject;
class RectTransform;
class World;

class UILayout {
public:
    static void LayoutCanvas(Canvas& canvas, glm::vec2 screenPx);
    // Lays the canvas out only when a pass could find something changed; returns whether it did.
    static bool LayoutCanvasIfChanged(Canvas& canvas, glm::vec2 screenPx);
    // Lays out the root canvas above `object` with the world's current screen size.
    static void LayoutCanvasOf(GameObject& object);
    // The screen size layouts use when a world has no UISystem (tests, tools): 1280×720.
    static glm::vec2 ScreenSizeOf(const World& world);
    static float UserScaleOf(const World& world);  // the player's UI scale (UISystem), 1 without one

private:
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocks = true;
        bool clipped = false;
        UIRect clip;
    };
    static bool InputsStillThere(const Canvas& canvas);
    static void ReadSettings(const Canvas& canvas, glm::vec2 screenPx, std::vector<float>& out);
    static void Visit(Canvas& canvas, GameObject& o, const UIRect& parentLocal, glm::vec2 scale,
                      glm::vec2 offset, State state, bool isRoot, size_t index = 0);
};

}  // namespace platform
