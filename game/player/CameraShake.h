#pragma once
// Wobbles an object around its start position with four Perlin noise sources: two slow, wide ones
// and two quick, small ones (a hand-held look for intro and menu cameras).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

class CameraShake : public platform::Component {
public:
    // One noise source: advances its seed by (1, 1) × speed × frame time and reads Perlin noise
    // mapped to -1..1.
    struct Noise {
        glm::vec2 seed{0};
        float speed = 1;
        float Next(float dt);
    };

    void Awake() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    float bigRadius = 3;       // metres
    float bigSpeed = 0.5f;     // noise units per second
    float smallRadius = 0.5f;  // metres
    float smallSpeed = 2;      // noise units per second
    glm::vec3 initPos{0};

private:
    Noise bigX_, bigY_, smallX_, smallY_;
};
