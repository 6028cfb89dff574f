/*
 * Runs a door that swings between its starting angles and openAngle, offered to the player only
 * when the key count allows it. ShowButton checks the key, shows the HUD button and subscribes to
 * its click. A click or the "Use" key then goes through OnButtonClick and Open to a delayed Swing,
 * whose direction depends on isOpen. The key record is only read here, so opening does not use up
 * a key.
 */
#include "game/player/KeySystem.h"

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/ui/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/core/WorldState.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"

namespace Orvane {

namespace {
struct KeyEvents {
    platform::Event<> unlock;
};
}  // namespace

platform::Event<>& KeySystem::Unlock() { return platform::CurrentState<KeyEvents>().unlock; }

void KeySystem::Awake() {
    // The closed pose is taken from the scene before anything moves, and CloseRotation returns to
    // it.
    if (openRotationObj) startAngle = openRotationObj->localEulerAngles();
    FindKey();
}

void KeySystem::Start() {
    // A catalogue made later in the same load than this door is there by now.
    if (!keyDetail) {
        // Awake may have reached a catalogue that had no key record yet; without this reset
        // FindKey would return at once.
        keyLooked_ = false;
        FindKey();
    }
}

// The search counts as done only once a catalogue was reached, so an early call without one can be
// repeated.
void KeySystem::FindKey() {
    if (keyLooked_) return;
    Generic* generic = Generic::Instance();
    if (!generic || !generic->ivDetail) return;
    keyLooked_ = true;
    keyDetail = generic->ivDetail->getCurrentDetail(Enum::InventoryType::LockKey);
    if (keyDetail) iconSprite = keyDetail->ivSprite;
}

// Drops the click subscription, so a disabled door no longer answers the shared HUD button.
void KeySystem::OnDisable() {
    GamePlayUI::onClick().Remove(this, &KeySystem::OnButtonClick);
    listening_ = false;
}

void KeySystem::ShowButton(bool show) {
    // An open door is not offered again, but a hide request still passes, so the button can be
    // taken away.
    if (isOpen && show) return;
    // Checked on each call, so a key gained since the last one counts. A door with no key record
    // needs no key.
    isKey = !keyDetail || keyDetail->amount > 0;
    GamePlayUI* hud = GamePlayUI::Current();
    if (isKey) {
        if (show)
            GamePlayUI::onClick().Add(this, &KeySystem::OnButtonClick);
        else
            GamePlayUI::onClick().Remove(this, &KeySystem::OnButtonClick);
        listening_ = show;
        if (hud) hud->ShowButton(iconSprite, show);
    } else if (show) {
        if (hud) hud->ShowMessage(kFindTitle, kFindDetail, true);
    }
}

// Unsubscribing after the first press keeps a second one from starting another swing until
// ShowButton offers the door again.
void KeySystem::OnButtonClick() {
    Open();
    GamePlayUI::onClick().Remove(this, &KeySystem::OnButtonClick);
    listening_ = false;
    if (GamePlayUI* hud = GamePlayUI::Current()) hud->ShowButton(iconSprite, false);
}

void KeySystem::Update() {
    // On a keyboard or a pad the "Use" key is the action button.
    if (listening_ && platform::Input::GetButtonDown("Use")) OnButtonClick();
}

void KeySystem::Open() { StartRoutine("AnimationDelay", AnimationDelay()); }

platform::Routine KeySystem::AnimationDelay() {
    tempTime = 0;
    // isOpen is read after this wait, so the direction follows the door's state when the swing
    // begins, not when the button was pressed.
    co_await platform::Wait(animationDelay);
    if (!isOpen)
        StartRoutine("Rotation", OpenRotation());
    else
        StartRoutine("Rotation", CloseRotation());
}

platform::Routine KeySystem::OpenRotation() { return Swing(startAngle, openAngle, true); }

platform::Routine KeySystem::CloseRotation() { return Swing(openAngle, startAngle, false); }

// Turns the leaf by the share tempTime * openSpeed: at openSpeed 2 it is halfway after 0.25 s and
// done after 0.5 s. The leaf is fetched again after each wait because it may be destroyed in
// between, which ends the loop.
platform::Routine KeySystem::Swing(glm::vec3 from, glm::vec3 to, bool opening) {
    if (!openRotationObj) {
        spdlog::warn("door '{}': nothing to move (openRotationObj)", gameObject().name);
        co_return;
    }
    moving_ = true;
    const glm::quat a = platform::math::Euler(from);
    const glm::quat b = platform::math::Euler(to);
    for (;;) {
        tempTime += world().time().deltaTime;
        if (platform::Transform* leaf = openRotationObj.get())
            leaf->SetLocalRotation(platform::math::Slerp(a, b, tempTime * openSpeed));
        co_await platform::WaitFrame();
        // The same rotation however its angles are written: an end test on the raw angles would
        // never hold for angles given outside [0, 360).
        const platform::Transform* leaf = openRotationObj.get();
        if (!leaf || platform::math::Approximately(leaf->localRotation(), b)) break;
    }
    // Changes only when the swing is over; until then isOpen still tells the state the door is
    // leaving.
    isOpen = opening;
    moving_ = false;
}

void KeySystem::Describe(platform::Fields& f) {
    f.Field("openRotationObj", openRotationObj, {.doc = "the moving part, turned about its own pivot"});
    f.Field("openAngle", openAngle, {.doc = "its local Euler angles when open, degrees"});
    f.Field("openSpeed", openSpeed, {.min = 0, .doc = "1/s: a swing takes 1 / openSpeed seconds"});
    f.Field("animationDelay", animationDelay, {.min = 0, .doc = "seconds between the press and the swing"});
    f.Field("animationKickDelay", animationKickDelay, {.doc = "seconds; no behaviour"});
}

}  // namespace Orvane
