#pragma once
// Arrows at the screen edge pointing at registered targets that are out of the main camera's view
// (snipers, rocket gunners, objectives). Targets register with a marker style (colour and size) and
// unregister when they go away; a destroyed target drops out by itself. It is a decoration graphic
// of the HUD canvas, stretched over the screen: it never takes a pointer, and it adds its arrows to
// the UI draw list when the HUD is drawn.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

namespace platform {
class Camera;
}

namespace Orvane {

class OffScreenIndicator : public platform::Graphic {
public:
    struct Target {
        platform::Ref<platform::Transform> target;
        int style = 0;  // marker style index
    };
    struct Style {
        glm::vec4 colour{0.949f, 0.663f, 0.231f, 1};  // the interface accent
        float size = 40;                              // arrow length, canvas units
        void Describe(platform::Fields& f);
    };
    // One arrow of a frame, in screen pixels (origin top left, y down).
    struct Arrow {
        glm::vec2 position{0};  // the arrow's centre
        float angle = 0;        // degrees the arrow points, 0 = right, 90 = up the screen
        int style = 0;
    };

    OffScreenIndicator();

    void AddIndicator(platform::Ref<platform::Transform> target, int style);
    void RemoveIndicator(const platform::Transform* target);
    const std::vector<Target>& targets() const { return targets_; }

    // The arrows for a screen of `screen` pixels seen through `camera` (pure but for the targets'
    // positions): nothing for a target in view, an arrow on the edge band otherwise.
    std::vector<Arrow> ComputeArrows(const platform::Camera& camera, glm::vec2 screen, float pxPerUnit) const;

    void Describe(platform::Fields& f) override;
    void Build(platform::UIDrawList& out, const platform::Canvas& canvas) override;

    std::vector<Style> styles;  // index = marker style; a missing index uses the first (or a default)
    float edgeMargin = 48;      // canvas units kept between an arrow and the screen edge

private:
    const Style& StyleOf(int index) const;

    std::vector<Target> targets_;
};

}  // namespace Orvane
