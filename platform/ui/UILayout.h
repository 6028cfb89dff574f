#pragma once
// The layout pass of one canvas: computes every RectTransform's rectangle from its parent down
// (layout groups placing their children first), folds canvas groups and masks into each graphic,
// and records the canvas's graphics in draw order. UISystem runs it every frame before it routes
// pointers and before it builds the draw list; widgets that need fresh rectangles (a scroll view
// asked for a position from code) run it for their own canvas.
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
    // Lays out the root canvas above `object` with the world's current screen size.
    static void LayoutCanvasOf(GameObject& object);
    // The screen size layouts use when a world has no UISystem (tests, tools): 1280×720.
    static glm::vec2 ScreenSizeOf(const World& world);

private:
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocks = true;
        bool clipped = false;
        UIRect clip;
    };
    static void Visit(Canvas& canvas, GameObject& o, const UIRect& parentLocal, glm::vec2 scale,
                      glm::vec2 offset, State state, bool isRoot);
};

}  // namespace platform
