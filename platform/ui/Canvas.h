#pragma once
// The root of a screen of widgets. A canvas covers the whole window; its units are reference pixels
// (1280×720 by default) scaled to the window by matching width and height half and half, so a HUD
// authored at 1280×720 keeps its proportions at any size. Canvases draw and take pointers in order
// of `sortOrder` (higher is on top; equal orders keep creation order). A canvas inside another
// canvas is part of it. The layout pass stores here what it found: the scale, and the canvas's
// graphics in draw order with the clip rectangles of masks, which the event system and the draw
// list walk.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIRect.h"

namespace platform {

class CanvasGroup;
class Graphic;
class LayoutGroup;
class RectTransform;
class Transform;
class World;

class Canvas : public Component {
public:
    int sortOrder = 0;                         // higher draws on top and gets pointers first
    glm::vec2 referenceResolution{1280, 720};  // canvas units at which scale is 1
    float matchWidthOrHeight = 0.5f;           // 0 = scale with width, 1 = with height

    void Describe(Fields& f) override;
    void OnEnable() override;

    // Canvas units to screen pixels for a window of `screen` pixels (pure).
    float ScaleFor(glm::vec2 screen) const {
        return ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    }
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);
    float scaleFactor() const { return scale_; }  // as of the last layout
    glm::vec2 size() const { return size_; }      // canvas units, as of the last layout
    glm::vec2 ScreenToCanvas(glm::vec2 screenPx) const;
    UIRect CanvasToScreen(const UIRect& r) const;
    glm::vec2 CanvasToScreen(glm::vec2 p) const;

    // One step of the canvas in draw order: a graphic, or the start / end of a mask's clip.
    struct Item {
        enum class Kind { Graphic, PushClip, PopClip } kind;
        Graphic* graphic = nullptr;
        UIRect clip;  // canvas units, for PushClip
    };
    const std::vector<Item>& items() const { return items_; }
    int64_t layoutSerial() const { return layoutSerial_; }

    // The enabled canvases of a world that are not inside another canvas, sorted for drawing
    // (bottom first).
    static std::vector<Canvas*> RootCanvases(const World& world);
    static void RootCanvases(const World& world, std::vector<Canvas*>& out);  // into a reused list
    bool IsRoot() const;

private:
    friend class UILayout;
    // What the last layout read (every object it visited, in order, with the components whose
    // settings it used) and those settings' values after it, so a later pass can tell whether it
    // would find anything changed.
    struct LayoutInput {
        Transform* transform = nullptr;
        Transform* parent = nullptr;
        size_t index = 0;  // among the parent's children
        RectTransform* rect = nullptr;
        CanvasGroup* group = nullptr;
        LayoutGroup* layout = nullptr;
    };
    std::vector<LayoutInput> inputs_;
    std::vector<float> settings_;
    uint64_t structureSeen_ = 0;  // the world's versions at the last layout
    uint64_t lifecycleSeen_ = 0;
    bool laidOutOnce_ = false;
    bool settled_ = false;  // the last layout found what it read as it left it
    float scale_ = 1;
    glm::vec2 size_{1280, 720};
    glm::vec2 screen_{1280, 720};
    std::vector<Item> items_;
    int64_t layoutSerial_ = 0;
    uint64_t order_ = 0;  // creation order, to keep equal sort orders stable
};

}  // namespace platform
