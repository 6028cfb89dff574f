/*
 * Turns a button press or key into a thrown grenade in two stages and keeps the count on the
 * button up to date. OnButton only asks the weapon control; the grenade is made later, when the
 * control passes on the animation's "Throw" text and AnimationEvents calls Throw. The count has
 * two sources, the catalogue record or a private yard count, and InYard chooses between them on
 * each read, so amount, Throw and the label follow the same rule.
 */
#include "game/weapons/ThrowGrenade.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/player/HumanoidBody.h"
#include "game/weapons/WeaponControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using Orvane::Enum::InventoryType;

Orvane::Inventory::Details* ThrowGrenade::detail() const {
    Generic* g = Generic::Instance();
    // Null when there is no Generic, no inventory or no Grenade record; callers must check.
    return g && g->ivDetail ? g->ivDetail->getCurrentDetail(InventoryType::Grenade) : nullptr;
}

bool ThrowGrenade::InYard() const { return weaponController && weaponController->allWeaponsOnHand; }

float ThrowGrenade::amount() const {
    // A negative yardCount_ means nothing has been thrown in the yard yet, so the full
    // yardGrenades is reported without being stored. Throw is what stores it.
    if (InYard()) return static_cast<float>(yardCount_ < 0 ? yardGrenades : yardCount_);
    const Orvane::Inventory::Details* d = detail();
    return d ? d->amount : 0;
}

bool ThrowGrenade::IsAvailable() const { return amount() > 0; }

void ThrowGrenade::AddItem(float) { ShowCount(); }

void ThrowGrenade::Awake() {
    Handles("AddItem", &ThrowGrenade::AddItem);
    Handles("AnimationEvents", &ThrowGrenade::AnimationEvents);
    // Throw schedules the refill by this same text, so the two strings must stay equal.
    Handles("RefillYardGrenade", &ThrowGrenade::RefillYardGrenade);
}

void ThrowGrenade::RefillYardGrenade() {
    if (yardCount_ < 0) return;
    // Each throw schedules its own refill; the cap keeps the count from rising above the yard's
    // full stock.
    yardCount_ = std::min(yardCount_ + 1, yardGrenades);
    ShowCount();
}

void ThrowGrenade::Start() {
    if (!hand)
        if (auto* body = gameObject().GetComponentInParent<HumanoidBody>())
            if (platform::GameObject* h = body->Part(platform::HumanBone::RightHand))
                hand = h->transformRef();
    // Must come before ButtonStart: the count shown there depends on InYard, which needs
    // weaponController. In the other order the yard would first show the catalogue's count.
    LinkWeaponControl();
    ButtonStart();
}

void ThrowGrenade::LinkWeaponControl() {
    if (!weaponController) weaponController = gameObject().GetComponentInParent<WeaponControl>();
    WeaponControl* control = weaponController.get();
    if (!control) return;
    // The callback holds a Ref and not a bare pointer, so a count asked for after this component
    // is gone gives 0.
    platform::Ref<ThrowGrenade> me(this);
    control->grenades.count = [me] { return me ? me->amount() : 0.0f; };
    control->GrenadeAnimation.Add(this, "ThrowGrenade",
                                  [this](std::string value) { AnimationEvents(value); });
}

void ThrowGrenade::Update() {
    // The HUD may come into the scene after the commando woke.
    if (!throwButton) ButtonStart();
    // The key takes the same path as the button, so both go through the weapon control and its
    // animation.
    if (platform::Input::GetButtonDown("Grenade")) OnButton();
}

void ThrowGrenade::ButtonStart() {
    if (!throwButton)
        if (platform::GameObject* o = world().FindById(kThrowButtonId))
            throwButton = o->GetComponent<platform::Button>();
    if (platform::Button* button = throwButton.get()) {
        // Clearing first leaves a single listener however often ButtonStart runs, so one press
        // asks for one throw. It also drops listeners that other code put on this button.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, &ThrowGrenade::OnButton);
        if (!countText) countText = button->gameObject().GetComponentInChildren<platform::Text>(true);
    }
    ShowCount();
}

void ThrowGrenade::OnButton() {
    if (!weaponController) LinkWeaponControl();
    if (WeaponControl* control = weaponController.get()) control->OnGrenadeButton();
}

void ThrowGrenade::ShowCount() {
    if (platform::Text* text = countText.get())
        text->SetText(Orvane::Inventory::Details::CountText(amount()));
}

void ThrowGrenade::AnimationEvents(const std::string& value) {
    if (value == "Throw")
        Throw();
    else if (value == "End")
        if (WeaponControl* control = weaponController.get()) control->IsThrow = false;
}

platform::GameObject* ThrowGrenade::Throw() {
    if (!weaponController) LinkWeaponControl();
    const bool yard = InYard();
    // The first yard throw fixes the starting stock, so the decrement below has a real number to
    // work on: 5 becomes 4, not -1 becoming -2.
    if (yard && yardCount_ < 0) yardCount_ = yardGrenades;
    // Stays null in the yard, which keeps the profile's record out of reach for the rest of the
    // method.
    Orvane::Inventory::Details* d = yard ? nullptr : detail();
    if (!yard && !d) {
        // Logged once per component, since every further throw would fail in the same way.
        if (!reported_)
            spdlog::error("ThrowGrenade '{}': the catalogue has no Grenade record", gameObject().name);
        reported_ = true;
        return nullptr;
    }
    // An event with nothing left to throw (a second throw clip, a count spent elsewhere) throws
    // nothing, so the count never goes below zero.
    if (amount() <= 0) return nullptr;
    platform::World& w = world();
    platform::DataErrors errors;
    const platform::Transform& from = hand ? *hand : transform();
    w.BeginLoadBatch();
    platform::GameObject* g = platform::SceneLoader::InstantiateTemplate(w, grenade, nullptr, errors);
    if (g) g->transform().SetPositionAndRotation(from.position(), glm::quat(1, 0, 0, 0));
    w.EndLoadBatch();
    if (!g) {
        spdlog::error("ThrowGrenade '{}': no usable grenade template \"{}\"", gameObject().name, grenade);
        return nullptr;
    }
    // Covers a template saved as inactive. PlayerGrenade counts down from its activation, so the
    // grenade is put at the hand first.
    g->SetActive(true);
    // With range 20 the acceleration is 2000 m/s², which over 0.02 s gives 40 m/s along the view
    // and 4 m/s along its up axis. A grenade without a Rigidbody is still made and counted, but
    // gets no launch.
    if (auto* body = g->GetComponent<platform::Rigidbody>()) {
        glm::vec3 view = transform().forward();
        glm::vec3 up = transform().up();
        // The main camera sets the aim, so the throw follows what the player sees; the thrower's
        // own axes serve when there is none.
        if (platform::Camera* camera = platform::Camera::Main(w)) {
            view = camera->transform().forward();
            up = camera->transform().up();
        }
        // An acceleration for one 0.02 s step: 2 × range m/s along the view, lifted a tenth.
        body->AddForce((view + up / 10.0f) * 100.0f * range, platform::ForceMode::Acceleration);
    }
    // The count is spent only after the grenade exists, so an unusable template costs nothing.
    if (yard) {
        --yardCount_;
        // One timer per throw: with a 4 s refill, throws at 0 s and 1 s come back at 4 s and 5 s.
        Invoke("RefillYardGrenade", yardRefillSeconds);
    } else {
        d->amount -= 1;
    }
    ShowCount();
    return g;
}

void ThrowGrenade::Describe(platform::Fields& f) {
    f.Field("grenade", grenade, {.doc = "template of the thrown grenade", .assetFolder = "templates"});
    f.Field("throwButton", throwButton, {.doc = "the HUD button; none: the object with id grenadeButton"});
    f.Field("range", range, {.min = 0, .doc = "throw strength factor (launch 2 × range m/s)"});
    f.Field("countText", countText, {.doc = "the count inside the button; none: the button's text"});
    f.Field("hand", hand, {.doc = "where grenades leave from; none: the right hand"});
    f.Field("weaponController", weaponController, {.doc = "the weapon control; none: found in the parents"});
    // With 0 the yard has no grenades at all: Throw stops at its count check, before a refill is
    // scheduled.
    f.Field("yardGrenades", yardGrenades,
            {.min = 0, .doc = "grenades on hand in the training yard (allWeaponsOnHand)"});
    f.Field("yardRefillSeconds", yardRefillSeconds,
            {.min = 0, .doc = "seconds before a grenade thrown in the yard is back"});
}
