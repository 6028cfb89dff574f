#pragma once
// A mystery box standing in the city: when the commando walks into it, the lid opens, its prize shows
// growing for a second, and the box goes; it gives the player a crate of its kind to open in the loot
// store. "Collected" is stored under its `uniqueId`: a box outside gameplay does not come back once
// collected, while a box of a mission stands again in every run of it.
#include <string>

#include "game/core/PlayerContact.h"
#include "game/store/CrateModels.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Fields;
}

namespace Orvane::Crates {

class MysteryBox : public platform::Component, public Orvane::PlayerContact {
public:
    using Prize = Orvane::Crates::Prize;
    using CrateType = Orvane::Crates::CrateType;

    // Opens the box from code, without the checks of a walk-in.
    void OpenBox();
    bool opened() const { return opened_; }

    Kind contactKind() const override { return Kind::Crate; }
    void OnPlayerContact(bool entered) override;

    void Start() override;
    void Describe(platform::Fields& f) override;

    Prize prize = Prize::cash;
    CrateType crateType = CrateType::Crate1;
    platform::Ref<platform::GameObject> prizeModel;  // shown growing once the lid is open
    platform::Ref<platform::GameObject> lid;         // lifted by the opening
    platform::Ref<platform::GameObject> box;         // the look hidden at the end (default: this object)
    std::string description;
    std::string uniqueId;  // the stored key; unique per box
    bool isInGameplay = true;
    bool rewardReceived = false;

    static constexpr float kLidTime = 1.0f;   // seconds the lid takes before the prize shows
    static constexpr float kGrowTime = 0.2f;  // seconds the prize grows
    static constexpr float kShowTime = 1.0f;  // seconds the prize shows before the box goes

private:
    platform::Routine Opening();
    bool opened_ = false;
};

}  // namespace Orvane::Crates
