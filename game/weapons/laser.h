#pragma once
// A jittering laser beam (a sight's pointer, a trap's ray): every frame a ray from the object along
// its forward finds the nearest solid surface within `maxLength`; the beam gets the hit distance
// rounded half to even plus 2 points (so it runs a little past the hit) and an end effect glows on
// the surface, or `maxLength` points and no end effect towards the sky. Point 0 is the laser
// itself, point i lies i metres along the beam with both horizontal coordinates jittered by up to
// `noise` each frame. Drawn by a LineRenderer on the same object (made when missing).
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class LineRenderer;
}  // namespace platform

class laser : public platform::Component {
public:
    // Rounds to the nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4).
    static int RoundHalfToEven(float value);
    // The end effect is glowing on a surface.
    bool endEffectPlaying() const;

    void Awake() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    float laserWidth = 1;                           // metres, the beam's width at both ends, > 0
    float noise = 1;                                // metres, jitter of each horizontal coordinate, >= 0
    float maxLength = 50;                           // metres the beam reaches with nothing in the way, >= 0
    glm::vec4 color{1, 0, 0, 1};                    // sRGB with alpha, both ends
    platform::Ref<platform::GameObject> endEffect;  // the first child with a particle effect when unset
    int length = 0;                                 // points of the beam this frame
    std::vector<glm::vec3> position;                // the beam's points this frame, world metres
    glm::vec3 offset{0};  // metres added to every point after the first; nothing changes it

private:
    void StartEndEffect(const glm::vec3& at);
    void StopEndEffect();

    platform::Ref<platform::LineRenderer> line_;
};
