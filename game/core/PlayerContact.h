#pragma once
// Something in the world that reacts when the commando walks into it or out of it: a loot crate, a
// bomb site, an enemy bomb, a key lock, a hostage, the rescue vehicle, a scripted trigger. The
// player's contact dispatcher finds it on the object its trigger volume touched (by the object's
// layer, see data/physics.json: "Interactive", "Hostage", "Rescue", "Trigger") and calls it; the
// components that implement it derive from this beside platform::Component, so the dispatcher needs
// no knowledge of the folders above the player's.
namespace Orvane {

class PlayerContact {
public:
    // The dispatcher's order of preference when one object carries several.
    enum class Kind { Crate, BombSite, EnemyBomb, KeyLock, Hostage, RescueVehicle, Trigger };

    virtual ~PlayerContact() = default;
    virtual Kind contactKind() const = 0;
    // False while the object should be left alone (a bomb that is already defused).
    virtual bool acceptsContact() const { return true; }
    // The commando's trigger volume entered (true) or left (false) the object.
    virtual void OnPlayerContact(bool entered) = 0;
};

}  // namespace Orvane
