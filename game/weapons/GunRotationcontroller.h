#pragma once
// A display turntable: spins its object about its own vertical axis at `speed` degrees per second of
// game time (a weapon on the store's stand), so it stands still while the game is paused.
#include "platform/core/Component.h"

class GunRotationcontroller : public platform::Component {
public:
    void Update() override;
    void Describe(platform::Fields& f) override;

    float speed = 60;  // degrees per second; negative turns the other way
};
