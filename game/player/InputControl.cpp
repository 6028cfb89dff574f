/*
 * Reads the player's axes and buttons each frame, keeps them as this component's decisions and
 * copies those to the animation driver. Update runs InputStep first, which drains or refills the
 * stamina meter and settles aim, fire, melee, zoom and weapon changes. It then turns the body and
 * writes the driver's flags, unless AssignInput is off. An empty meter switches AssignInput off
 * through ControlsPaused, and recovery switches it on again. Weapons are reached through the
 * optional hooks in Weap_Script. Health packs are counted in the catalogue record, or in a local
 * number when there is none.
 */
#include "game/player/InputControl.h"

#include <spdlog/spdlog.h>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/core/PlayerSettings.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/player/AnimStates.h"
#include "game/player/CameraRig.h"
#include "game/player/CoverSystemControl.h"
#include "game/player/GlobalVars.h"
#include "game/player/Health.h"
#include "game/player/LadderControl.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/ProgressUI.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using Orvane::Enum::InventoryType;
using platform::Input;

namespace {
constexpr int kWeaponKeys = 9;
// Weapon n sits at index n - 1. Raising kWeaponKeys without adding names would leave null pointers
// at the end of the table, which InputStep would then pass to the button lookup.
constexpr const char* kWeaponKeyNames[kWeaponKeys] = {"Weapon1", "Weapon2", "Weapon3", "Weapon4", "Weapon5",
                                                      "Weapon6", "Weapon7", "Weapon8", "Weapon9"};
}  // namespace

namespace {
// Both events live in the current state object, not in an InputControl, so a listener can
// subscribe before any commando exists.
struct PlayerEvents {
    platform::Event<InventoryType, bool, bool> instantPurchaseRequested;
    platform::Event<InputControl*> registering;
};
}  // namespace

platform::Event<InputControl*>& InputControl::Registering() {
    return platform::CurrentState<PlayerEvents>().registering;
}

platform::Event<InventoryType, bool, bool>& InputControl::InstantPurchaseRequested() {
    return platform::CurrentState<PlayerEvents>().instantPurchaseRequested;
}

void InputControl::OtherSettings::Describe(platform::Fields& f) {
    f.Field("lookSpeed", lookSpeed, {.min = 0, .doc = "body turn rate factor, 1/s"});
    f.Field("lookDistance", lookDistance, {.min = 0, .doc = "metres ahead of the pivot"});
}

// isUpdating is not offered as a field, so a meter starts out draining whatever level it is given.
void InputControl::Stamina::Describe(platform::Fields& f) {
    f.Field("max", max, {.min = 0});
    f.Field("current", current);
    f.Field("useRatio", useRatio, {.min = 0, .doc = "drain per second at full forward input"});
    f.Field("ui", ui, {.doc = "the stamina bar; found by the object name \"StaminaBar\" when unset"});
    f.Field("autoUpdateLimit", autoUpdateLimit, {.min = 0});
    f.Field("autoUpdate", autoUpdate, {.doc = "refill by itself once empty"});
}

void InputControl::Awake() {
    // Raised before the lookups below, so a listener that reads the component references during
    // this call finds them still unset.
    Registering().Raise(this);
    // A commando may lack some of these components; the methods below test each reference before
    // using it.
    AS_Script = gameObject().GetComponent<AnimStates>();
    Health_Script = gameObject().GetComponent<Health>();
    Cover_Script = gameObject().GetComponent<CoverSystemControl>();
    Ladder_Script = gameObject().GetComponent<LadderControl>();
    anim = gameObject().GetComponent<platform::Animator>();
    if (auto* g = gameObject().GetComponent<GlobalVars>()) {
        cam = g->cam;
        Mcamera = g->Mcamera;
    }
    // A press carried over from the previous screen must not start an aim.
    Input::ReleaseButton("Fire1");
    // Hold to aim or press to toggle, as the player chose.
    Orvane::PlayerSettings::Apply();
    Handles("SwitchShoulder", &InputControl::SwitchShoulder);
    Handles("StaminaAdd", &InputControl::StaminaAdd);
    Handles("UseHealthPack", &InputControl::UseHealthPack);
    Handles("ShowHealthPack", &InputControl::ShowHealthPack);
    Handles("ControlsPaused", &InputControl::ControlsPaused);
    HealthPackStart();
}

void InputControl::Start() {
    // The mission start may set the shared camera references after this object woke.
    if (auto* g = gameObject().GetComponent<GlobalVars>()) {
        // Only empty references are filled, so a camera found in Awake or assigned by other code
        // is kept.
        if (!cam) cam = g->cam;
        if (!Mcamera) Mcamera = g->Mcamera;
    }
    if (!stamina.ui)
        if (auto* o = world().Find("StaminaBar")) stamina.ui = o->GetComponent<Orvane::ProgressUI>();
    ShowStamina();
    // The HUD may come into the scene after the commando woke.
    if (!HealthPackButton) HealthPackStart();
}

Orvane::GamePlayUI* InputControl::UI() const {
    return Orvane::GameSession::Current().running ? Orvane::GamePlayUI::Current() : nullptr;
}

// The stamina pause must land on the commando the session knows, which need not be this component.
// With no commando, or one without an InputControl, this component stands in.
InputControl* InputControl::Registered() {
    // The one the gameplay controller keeps: its object is the session's commando.
    if (platform::GameObject* o = Orvane::GameSession::Current().commando.get())
        if (auto* registered = o->GetComponent<InputControl>()) return registered;
    return this;
}

// Without an animator the answer is 0, which the callers read as no parkour move and no weapon
// change under way, so the controls still work.
float InputControl::AnimFloat(const char* name) const { return anim ? anim->GetFloat(name) : 0.0f; }

void InputControl::ControlsPaused() {
    AssignInput = false;
    AtRest();
}

// Clears only the driver's copy. This component's own aim, fire and zoom keep their values, and
// Update copies them over again once control returns.
void InputControl::AtRest() {
    if (!AS_Script) return;
    AS_Script->Speed = 0;
    AS_Script->Direction = 0;
    AS_Script->Turn = 0;
    AS_Script->Sprint = false;
    AS_Script->Aiming = false;
    AS_Script->Firing = false;
    AS_Script->Fighting = false;
}

// A dead commando stops before InputStep, so the stamina meter stands still too. A paused one
// still goes through InputStep, because the recovery that lifts a stamina pause is counted there.
void InputControl::Update() {
    if (Health_Script && !Health_Script->alive) {
        AtRest();
        return;
    }
    // Kept from the previous frame so that the tutorial step is raised on the change from not
    // aiming to aiming, not on each aimed frame.
    const bool wasAiming = aim;
    InputStep();
    if (!AssignInput) return;
    // The tutorial's Aim step is done when the player starts to aim.
    if (aim && !wasAiming) Orvane::GameSession::Current().tutorialStepDone.Raise(Orvane::TutorialStep::Aim);

    const bool inCover = AS_Script && AS_Script->InCover;
    // While moving, the body turns to the camera's heading. In cover or during a parkour move that
    // turn is left out, so the body keeps the facing it has there.
    if ((v != 0 || H != 0) && !inCover && AnimFloat("ParkourState") == 0) LookStep();
    if (aim || (Weap_Script.isThrow && Weap_Script.isThrow())) LookStep();

    if (AS_Script) {
        AS_Script->Speed = v;
        // Sprinting cuts sideways input to a quarter: in run mode a full push gives H = 2 and a
        // Direction of 0.5.
        AS_Script->Direction = Sprint ? H * 0.25f : H;
        AS_Script->Sprint = Sprint;
        AS_Script->Turn = turn;
        AS_Script->Aiming = aim;
        AS_Script->Firing = fire;
        AS_Script->Fighting = melee;
    }
    // Stored at the end of the frame for the next InputStep, which uses both flags to decide
    // whether sideways input is held.
    if (Cover_Script) {
        leftfree = Cover_Script->CoverOutLeft;
        Rightfree = Cover_Script->CoverOutRight;
    }
}

void InputControl::InputStep() {
    // Runs before v is read again, so the drain is charged for the previous frame's forward input.
    // If the meter empties here, AssignInput is already off when Update tests it after this step.
    StaminaStep(v);

    const float scale = AS_Script && AS_Script->ToggleRun ? speedMultiply : 1.0f;
    v = Input::GetAxis("Vertical") * scale;
    // In cover with both flags set, H is not read and keeps its last value; Vertical is still
    // read.
    const bool holdSideways = Cover_Script && Cover_Script->Cover && leftfree && Rightfree;
    if (!holdSideways) H = Input::GetAxis("Horizontal") * scale;
    // Tested after scaling, so in run mode with a factor of 2 a half push (0.5 * 2 = 1.0) already
    // sprints, while in walk mode it takes nearly the full axis.
    Sprint = v >= 0.95f;

    const bool parkour = AnimFloat("ParkourState") != 0;
    // A roll also ends cover. During a parkour move the press is ignored, so no trigger is left
    // waiting in the animator.
    if (Input::GetButtonDown("Jump") && !parkour) {
        if (anim) anim->SetTrigger("Roll");
        if (Cover_Script) Cover_Script->Cover = false;
    }

    // Acts on each held frame, so the body goes on turning to the camera and the weapon at index 0
    // stays selected for as long as the button is down.
    if (Input::GetButton("Melee")) {
        if (AS_Script) AS_Script->Aggressive = false;
        melee = true;
        LookStep();
        SwitchToFirstWeapon();
    } else {
        melee = false;
    }

    // Once per press: flipping on every held frame would leave run mode to the length of the hold.
    if (Input::GetButtonDown("ToggleMovement") && AS_Script) AS_Script->ToggleRun = !AS_Script->ToggleRun;

    if (AS_Script) {
        // Holding T while climbing or in cover leaves Taunting as it was; letting go of T or
        // aiming clears it.
        if (Input::GetKey("T") && !aim) {
            const bool climbing = Ladder_Script && Ladder_Script->isClimbing;
            if (!climbing && !AS_Script->InCover) {
                AS_Script->Taunting = true;
                SwitchToFirstWeapon();
            }
        } else {
            AS_Script->Taunting = false;
        }
    }

    // While scoped the camera sits at the weapon's muzzle point, which moves it off its parent.
    // Once the scope is down, the local position must go back to zero or the camera would stay
    // where the muzzle was.
    if (Mcamera) {
        platform::Transform* spawn = Weap_Script.bulletSpawn ? Weap_Script.bulletSpawn() : nullptr;
        if (AS_Script && AS_Script->Scoped && spawn)
            Mcamera->transform().SetPosition(spawn->position());
        else if (Mcamera->transform().localPosition() != glm::vec3(0))
            Mcamera->transform().SetLocalPosition(glm::vec3(0));
    }

    // Counts held frames: unzoomed, frames 1 to 3 do nothing, frame 4 aims and frame 6 fires, so
    // the weapon is raised before the first shot. Release resets the count, and aim falls back to
    // the zoom state.
    if (Input::GetButton("Fire1") && !parkour) {
        ++touchCount;
        if (zoom) {
            fire = true;
        } else {
            if (touchCount >= 4) aim = true;
            if (touchCount >= 6) fire = true;
        }
    } else {
        touchCount = 0;
        fire = false;
        aim = zoom;
        Scope(zoom);
    }

    if (Input::GetButtonDown("Zoom")) Zoom();
    // The desktop key for the on-screen health-pack button.
    if (Input::GetButtonDown("Health")) UseHealthPack();

    // Weapon changes wait until the aim is down and BZWep is back at 0. Zoom and health packs are
    // handled above this return, so they work while aiming.
    if (aim || AnimFloat("BZWep") != 0) return;
    if (Input::GetButtonDown("NextWeapon") && Weap_Script.switchTo) {
        const int index = Weap_Script.index ? Weap_Script.index() : 0;
        Weap_Script.switchTo(index + 1);
    }
    // The mouse wheel and the pad's left shoulder cycle, the number keys pick the n-th weapon on hand.
    const float wheel = Input::GetAxisRaw("Mouse ScrollWheel");
    if (Weap_Script.cycle) {
        if (wheel > 0) Weap_Script.cycle(1);
        if (wheel < 0 || Input::GetButtonDown("PreviousWeapon")) Weap_Script.cycle(-1);
    }
    if (Weap_Script.pick)
        for (int n = 1; n <= kWeaponKeys; ++n)
            if (Input::GetButtonDown(kWeaponKeyNames[n - 1])) Weap_Script.pick(n);
}

void InputControl::SwitchToFirstWeapon() {
    const int index = Weap_Script.index ? Weap_Script.index() : 0;
    // Melee and taunt call this on each held frame; the index test keeps them from switching again
    // to the weapon already in hand.
    if (index > 0 && Weap_Script.switchTo) Weap_Script.switchTo(0);
}

// Turns the body part of the way towards a point ahead of the camera's parent, about the vertical
// axis only, so looking up or down does not tilt it. The share per call is deltaTime times the
// factor: at 0.02 s that is 0.2 normally and 0.6 while aiming. A slide keeps its own direction.
void InputControl::LookStep() {
    if (anim && anim->GetBool("Slide")) return;
    other.lookSpeed = aim ? 30.0f : 10.0f;
    platform::Transform* pivot = Mcamera ? Mcamera->transform().parent() : nullptr;
    if (!pivot) return;
    platform::Transform& t = transform();
    const glm::vec3 aimPoint = pivot->position() + pivot->forward() * other.lookDistance;
    const glm::quat current = t.rotation();
    const glm::quat target = platform::math::YawOnly(
        platform::math::LookRotation(aimPoint - t.position(), platform::math::kUp, current));
    t.SetRotation(platform::math::Slerp(current, target, world().time().deltaTime * other.lookSpeed));
}

// Two phases, draining and recovering, chosen by isUpdating. With the default values and run mode
// at full forward (v = 2), 100 points last 50 seconds; recovery then adds 5 a second and ends at
// 50, after 10 seconds. With autoUpdate off, the meter waits for StaminaAdd to lift it to the
// limit.
void InputControl::StaminaStep(float forward) {
    const float dt = world().time().deltaTime;
    const bool ended = Orvane::GameSession::Current().gameEnd;
    if (!stamina.isUpdating) {
        stamina.current -= dt * stamina.useRatio * forward;
        if (stamina.current < 0) {
            stamina.isUpdating = true;
            InputControl* target = Registered();
            target->ControlsPaused();
            if (!ended) {
                // Marks the pause as the meter's own, so recovery may lift it. After the game has
                // ended neither the mark nor the drinks offer is made.
                target->staminaPaused_ = true;
                InstantPurchaseRequested().Raise(InventoryType::Drinks, false, false);
            }
            stamina.current = 0;
        }
        ShowStamina();
    } else {
        if (stamina.autoUpdate) stamina.current += dt * stamina.useRatio * 5;
        ShowStamina();
        stamina.isUpdating = stamina.current < stamina.autoUpdateLimit;
        if (!stamina.isUpdating) {
            InputControl* target = Registered();
            // Only a pause the empty meter made is lifted; a mission that ended keeps its controls off.
            if (target->staminaPaused_ && !ended) target->AssignInput = true;
            // Cleared even when control is not given back, so an old mark cannot lift a later
            // pause that the meter did not cause.
            target->staminaPaused_ = false;
        }
    }
}

void InputControl::ShowStamina() {
    if (stamina.ui) stamina.ui->Show(stamina.current, stamina.max);
}

// During recovery the next StaminaStep sees the new level, so a large enough gain ends the pause
// at once.
void InputControl::StaminaAdd(float value) { stamina.current += value; }

void InputControl::SwitchShoulder(int shoulder) {
    if (!cam) return;
    if (auto* rig = cam->GetComponent<CameraRig>())
        rig->shoulder = shoulder == 1 ? CameraRig::Shoulder::Left : CameraRig::Shoulder::Right;
}

void InputControl::UnAgresive() {
    if (AS_Script) AS_Script->Aggressive = false;
}

// Aim follows the toggle, and InputStep keeps it up while zoom is set, so Fire1 then fires on its
// first held frame.
void InputControl::Zoom() {
    zoom = !zoom;
    aim = zoom;
    Scope(zoom);
    Orvane::GameSession::Current().tutorialStepDone.Raise(Orvane::TutorialStep::Zoom);
}

// Zooming is set even when no scope hook is connected, so the animation driver still learns of the
// zoom.
void InputControl::Scope(bool value) {
    if (Weap_Script.scope) Weap_Script.scope(value);
    if (AS_Script) AS_Script->Zooming = value;
}

// Null when the catalogue or its current health record is missing. Reading and writing the count
// both go through here, so they agree on where it is kept.
Orvane::Inventory::Details* InputControl::HealthPackDetail() const {
    Generic* g = Generic::Instance();
    if (!g || !g->ivDetail) return nullptr;
    return g->ivDetail->getCurrentDetail(InventoryType::Health);
}

float InputControl::HealthPackAmount() const {
    const Orvane::Inventory::Details* d = HealthPackDetail();
    return d ? d->amount : localPacks_;
}

void InputControl::SetHealthPackAmount(float amount) {
    if (Orvane::Inventory::Details* d = HealthPackDetail())
        d->amount = amount;
    else
        localPacks_ = amount;
    ShowHealthPack();
}

// Called again from Start if Awake found no button. Clearing the listeners first means repeated
// calls still leave one handler, so one press uses one pack; it also drops listeners that other
// code put on the button.
void InputControl::HealthPackStart() {
    // The HUD belongs to the scene, not to the commando's template: found by its id, shown or not.
    if (!HealthPackButton)
        if (platform::GameObject* o = world().FindById(kHealthPackButtonId))
            HealthPackButton = o->GetComponent<platform::Button>();
    if (HealthPackButton) {
        HealthPackButton->onClick.RemoveAllListeners();
        HealthPackButton->onClick.AddListener(this, &InputControl::UseHealthPack);
        if (!healthPackCount)
            healthPackCount = HealthPackButton->gameObject().GetComponentInChildren<platform::Text>(true);
    }
    ShowHealthPack();
}

void InputControl::ShowHealthPack() {
    if (healthPackCount) healthPackCount->SetText(Orvane::Inventory::Details::CountText(HealthPackAmount()));
}

void InputControl::UseHealthPack() {
    // A dead commando comes back only through the revive screen.
    if (Health_Script && !Health_Script->alive) return;
    if (HealthPackAmount() <= 0) {
        InstantPurchaseRequested().Raise(InventoryType::Health, false, true);
        return;
    }
    if (!Health_Script) return;
    Orvane::GamePlayUI* ui = UI();
    // A pack is used only if all its points fit. With 250 points and a maximum of 1000, say,
    // health 750 takes the pack and 751 is refused with a message and no pack spent.
    if (healthInPack <= Health_Script->maxHealth - Health_Script->health) {
        if (ui) ui->ShowMessage(" Health Pack ", "One Health Pack Add", true);
        SetHealthPackAmount(HealthPackAmount() - 1);
        Health_Script->UpdateHealth(healthInPack);
        ShowHealthPack();
    } else if (ui) {
        ui->ShowMessage(" Health Pack ", "Health Pack Greater than Consume Health", true);
    }
}

void InputControl::Describe(platform::Fields& f) {
    f.Field("AssignInput", AssignInput, {.doc = "controls live at start"});
    f.Field("speedMultiply", speedMultiply, {.min = 0, .doc = "axis factor in run mode"});
    f.Field("other", other);
    f.Field("stamina", stamina);
    f.Field(
        "HealthPackButton", HealthPackButton,
        {.doc = "the on-screen health-pack button; found by the scene id \"healthPackButton\" when unset"});
    f.Field("healthInPack", healthInPack, {.min = 0, .doc = "hit points one pack restores"});
    // Used only while HealthPackDetail finds no record; a catalogue record takes precedence over
    // this number.
    f.Field("healthPacks", localPacks_, {.min = 0, .doc = "packs owned when the catalogue keeps no count"});
}
