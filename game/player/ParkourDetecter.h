#pragma once
// Placeholder until parkour probing is built: the one-frame probe results and ground flags that the
// animation driver (AnimStates) turns into the "Vault", "Climb", "GetUp" and "Fall" parameters.
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

class ParkourDetecter : public platform::Component {
public:
    void Describe(platform::Fields& f) override;

    bool PHigh = false;   // high probe hit a parkour obstacle this frame
    bool PLow = false;    // low probe hit a parkour obstacle this frame
    bool PDense = false;  // ledge probe hit a parkour obstacle this frame
    bool PJump = false;   // ground below the feet
    bool Sliding = false;
    float prkrdtector = 0.4f;  // metres, length of the obstacle probes
    platform::RaycastHit VaultHit, ClimbHit, DenseHit;
};
