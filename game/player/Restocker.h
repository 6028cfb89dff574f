#pragma once
// A pick-up zone in the level: the commando standing in it gets health at once (the restocker then
// switches itself off) or, on "Interact", fresh spare clips for the current weapon.
#include <string>

#include "platform/core/Component.h"
#include "platform/data/EnumTable.h"

class Restocker : public platform::Component {
public:
    enum class TypeStock { Health = 0, Bullet = 1 };

    void FixedUpdate() override;
    void OnTriggerStay(platform::Collider& other) override;
    void Describe(platform::Fields& f) override;

    TypeStock TypeOfRestalk = TypeStock::Health;
    std::string Restalked;  // sound name played when used
    int uses() const { return uses_; }

private:
    void PlayRestalked(float volume);
    int uses_ = 0;
    bool interact_ = false;  // "Interact" went down since the previous physics step
};

ORVANE_ENUM_NAMES(Restocker::TypeStock, "Restocker.TypeStock", {{"Health", 0}, {"Bullet", 1}});
