#pragma once
// A small health bar that floats over a world object: a screen-space HUD image kept each frame at
// the projected position of the object (plus `offset`), so scenes need no world-space canvas. The
// bar's widgets live on one shared canvas of the world ("floatingBars", made by the first bar) under
// the HUD. The frame starts hidden: whoever owns the health shows it on the first hit, either
// through the fill image (an ObjectHealth takes `filler()` as its healthFiller and shows the filler's
// parent, the frame, while it lives) or through Show. Breakables carry one; the enemies' overhead
// bars (behind the Orvane::OverheadBar switch) can draw with the same. The bar hides while its point is
// behind the camera or beyond `maxDistance`, and goes with its object.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Camera;
class Canvas;
class GameObject;
class Image;
}  // namespace platform

namespace Orvane {

class FloatingHealthBar : public platform::Component {
public:
    static constexpr const char* kCanvasId = "floatingBars";

    // The fill image; its parent is the frame. The widgets are made on first use.
    platform::Image* filler();
    // The bar's back and outline, the fill's parent: hidden until the first hit.
    platform::GameObject* frame();
    // Shows the bar filled to `fill` (0..1), or hides it at 0 or below.
    void Show(float fill);
    // The bar's point is in front of the camera, within maxDistance and inside the screen.
    bool onScreen() const { return onScreen_; }
    // Where the bar's centre sits on its canvas, in canvas units (origin bottom left, y up).
    glm::vec2 canvasPosition() const { return canvasPosition_; }
    // Places the bar over its object as `camera` sees it now.
    void Place(const platform::Camera& camera);

    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    glm::vec3 offset{0, 1.4f, 0};  // metres from the object's position to the bar's centre
    glm::vec2 size{56, 7};         // canvas units, > 0
    float maxDistance = 60;        // metres from the camera beyond which the bar hides, > 0
    glm::vec4 fillColour{0.86f, 0.2f, 0.16f, 1};
    glm::vec4 backColour{0.05f, 0.05f, 0.06f, 0.75f};

private:
    void Build();
    platform::Canvas* SharedCanvas();

    platform::Ref<platform::GameObject> anchor_;  // follows the projected point; hidden off screen
    platform::Ref<platform::GameObject> frame_;
    platform::Ref<platform::Image> fill_;
    bool onScreen_ = false;
    glm::vec2 canvasPosition_{0};
};

}  // namespace Orvane
