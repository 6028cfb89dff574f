#pragma once
// The commando's contact dispatcher. It sits on a trigger volume that is a child of the commando
// (data/templates/Player.json) and hands every object that volume walks into or out of to the
// mission object that handles it, chosen by the object's physics layer:
//   "Rescue"      a rescue vehicle on the object or one of its parents, on entering only;
//   "Trigger"     a scripted trigger on the object, on entering only;
//   "Interactive" the first of crate, bomb site, enemy bomb, key lock that the object carries (on
//                 leaving: the ones remembered from the last entry), in both directions;
//   "Hostage"     the hostage on the object (on leaving: the one remembered), in both directions.
// Anything on another layer is left alone. The handlers are reached through Orvane::PlayerContact,
// so this needs nothing of the folders above the player's.
#include "game/core/PlayerContact.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

namespace Orvane::Inventory {

class CollisionDetector : public platform::Component {
public:
    // Routes one contact: `action` true when `actionObject` entered the volume, false when it left.
    // A missing or dying object is not routed.
    void CollisionAction(platform::GameObject* actionObject, bool action);

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    // What the last entries left remembered, one per kind (null when the object had none).
    PlayerContact* pickUpScript() const { return Contact(pickUpScript_); }
    PlayerContact* bombPoint() const { return Contact(bombPoint_); }
    PlayerContact* enemyBomb() const { return Contact(enemyBomb_); }
    PlayerContact* keySytem() const { return Contact(keySytem_); }
    PlayerContact* rescueControl() const { return Contact(rescueControl_); }

    // The component of `kind` on `object` itself, or null.
    static platform::Component* ContactOn(platform::GameObject& object, PlayerContact::Kind kind);

private:
    static PlayerContact* Contact(const platform::Ref<platform::Component>& c);
    void Interactive(platform::GameObject& object, bool action);

    platform::Ref<platform::Component> pickUpScript_, bombPoint_, enemyBomb_, keySytem_, rescueControl_;
    int rescueLayer_ = -1, triggerLayer_ = -1, interactiveLayer_ = -1, hostageLayer_ = -1;
};

}  // namespace Orvane::Inventory
