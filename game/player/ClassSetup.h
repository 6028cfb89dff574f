#pragma once
// Shows the model of the chosen soldier class (0 Medic, 1 Recon, 2 Eng, 3 Heavy, 4 Assault) and hides
// the others, every frame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

class ClassSetup : public platform::Component {
public:
    void Update() override;
    void Describe(platform::Fields& f) override;

    int Class = 0;  // 0..4
    platform::Ref<platform::GameObject> Medic, Recon, Eng, Heavy, Assault;
};
