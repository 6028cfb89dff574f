#pragma once
// A door or gate that opens with a key. Its trigger volume sits on the "Interactive" layer; when the
// commando's contact dispatcher says he walked in, a commando holding a "LockKey" (or any commando,
// where the catalogue has no such item) sees the HUD's action button with the key's icon, and a press
// of it (or of the "Use" key) swings the door open after `animationDelay` seconds; the next press
// swings it shut again. Without a key he is told to find one. The key is not used up. The moving
// part (`openRotationObj`) carries the door's solid collider, so the way is closed until it opens.
#include <string>

#include <glm/vec3.hpp>

#include "game/core/PlayerContact.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Transform;
}

namespace Orvane {

namespace Inventory {
class Details;
}

class KeySystem : public platform::Component, public PlayerContact {
public:
    // Kept for the data's sake: nothing raises it.
    static platform::Event<>& Unlock();

    // The commando walked in (true) or out: the action button, or the "find a key" message.
    void ShowButton(bool show);
    // The action button was pressed: the door moves, and the button goes until the next approach.
    void OnButtonClick();
    // Opens a closed door or closes an open one, after animationDelay.
    void Open();

    Kind contactKind() const override { return Kind::KeyLock; }
    void OnPlayerContact(bool entered) override { ShowButton(entered); }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void Describe(platform::Fields& f) override;

    bool buttonShown() const { return listening_; }
    bool moving() const { return moving_; }

    bool isKey = false;                                  // the commando held a key at the last check
    bool isOpen = false;                                 // the door stands open
    platform::Ref<platform::Transform> openRotationObj;  // the moving part (the leaf on its hinge)
    glm::vec3 startAngle{0};                             // its local Euler angles at start, degrees
    glm::vec3 openAngle{0, 100, 0};                      // its local Euler angles when open, degrees
    float openSpeed = 3;                                 // 1/s: a swing takes 1 / openSpeed seconds
    float tempTime = 0;                                  // seconds into the current swing
    std::string iconSprite;                              // the key's icon on the action button
    Inventory::Details* keyDetail = nullptr;  // the catalogue's LockKey; the catalogue outlives the scene
    float animationDelay = 0.3f;              // seconds between the press and the swing, >= 0
    float animationKickDelay = 0;             // kept for the data's sake; no behaviour

    static constexpr const char* kFindTitle = "Find";
    static constexpr const char* kFindDetail = "Find Door lock in 5m Range ";

private:
    void FindKey();
    platform::Routine AnimationDelay();
    platform::Routine OpenRotation();
    platform::Routine CloseRotation();
    platform::Routine Swing(glm::vec3 from, glm::vec3 to, bool opening);

    bool listening_ = false;  // subscribed to the HUD's button
    bool moving_ = false;
    bool keyLooked_ = false;
};

}  // namespace Orvane
