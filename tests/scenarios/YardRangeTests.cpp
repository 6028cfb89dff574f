// The training yard played headless as a new player plays it, through the game's own input path:
// the gameplay HUD without a mission's widgets, the grenade key at the hip, the rocket launcher
// against the car, and a range dummy that falls into a ragdoll and stands up again.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/player/CameraRig.h"
#include "game/player/Health.h"
#include "game/player/RagdollManager.h"
#include "game/weapons/CarHealth.h"
#include "game/weapons/PlayerGrenade.h"
#include "game/weapons/WeaponControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "tests/support/CommandoWorld.h"

namespace {

// Length of one simulated step. Waits in these tests count such frames, so they measure game time
// and do not depend on how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;

// A test builds its own Yard, queues input with Play, Tap or HoldFire, then calls Seconds to run
// the frames in which that input acts. The raw pointers are looked up once from the world and stay
// null when the lookup finds nothing.
struct Yard {
    platform::World world;
    platform::GameObject* player = nullptr;
    CameraRig* rig = nullptr;
    WeaponControl* weapons = nullptr;

    Yard() {
        platform::DataErrors errors;
        EXPECT_TRUE(testsupport::SetUpCommandoWorld(world, errors));
        platform::SceneDocument doc;
        EXPECT_TRUE(platform::SceneLoader::ParseScene("Yard", doc, errors));
        platform::SceneLoader::Instantiate(world, doc, errors);
        // Errors from all the loading steps gather in one list and are reported here as non-fatal
        // failures, since a constructor cannot use the ASSERT macros.
        for (auto& e : errors) ADD_FAILURE() << e.ToString();
        world.NotifySceneLoaded();
        player = world.FindWithTag("Player");
        rig = world.FindObjectOfType<CameraRig>();
        if (player) weapons = player->GetComponent<WeaponControl>();
        Seconds(1);
    }
    void Play(std::shared_ptr<platform::ScriptedInput> s) {
        world.GetSystem<platform::InputSystem>()->input().SetScript(std::move(s));
    }
    void Tap(const char* button) {
        auto s = std::make_shared<platform::ScriptedInput>();
        s->Tap(0, button);
        Play(s);
    }
    // The hold is counted in frames, not seconds: 30 frames are half a second. It runs none
    // itself, so the caller must follow with a wait at least that long for the whole hold to play.
    void HoldFire(int frames) {
        auto s = std::make_shared<platform::ScriptedInput>();
        s->Hold(0, "Fire1", frames);
        Play(s);
    }
    void Seconds(float s) {
        // Adding a half rounds to the nearest frame, so a quotient just under a whole number does
        // not lose one: 0.6 s gives 36 frames.
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) world.Frame(kFrame);
    }
    // Turns the view so the crosshair's ray from the camera passes through `point`.
    void LookAt(const glm::vec3& point) {
        // Turning the view can move the camera too, which makes the angles just computed slightly
        // off. Each pass measures again from the new position after 12 frames, so a full call
        // costs 0.6 s of game time.
        for (int i = 0; i < 3; ++i) {
            platform::Camera* camera = platform::Camera::Main(world);
            if (!camera) return;
            const glm::vec3 d = point - camera->transform().position();
            // Yaw is zero along +z and grows towards +x, so an offset of (1, 0, 1) gives 45
            // degrees. Pitch is negated: a point above the camera gives a negative angle.
            const float yaw = glm::degrees(std::atan2(d.x, d.z));
            const float pitch = -glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z))));
            rig->SetLook(yaw, pitch);
            Seconds(0.2f);
        }
    }
    platform::GameObject* Object(const char* id) const { return world.FindById(id); }
    // A missing object, a missing Text component and an empty label all read as "", so a non-empty
    // check also proves that the label exists.
    std::string Text(const char* id) const {
        platform::GameObject* o = world.FindById(id);
        auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
        return t ? t->text() : "";
    }
};

}  // namespace

TEST(YardRange, ShowsTheGameplayHudWithoutTheMissionsWidgets) {
    Yard y;
    ASSERT_TRUE(y.player && y.weapons);
    for (const char* id : {"crosshair", "ammoPanel", "status", "grenadeButton"}) {
        ASSERT_NE(y.Object(id), nullptr) << id;
        EXPECT_TRUE(y.Object(id)->activeInHierarchy()) << id << " shows";
    }
    for (const char* id : {"killPanel", "timer"}) {
        // The widget must exist and be inactive; without this check a wrong id would crash on the
        // null pointer below.
        ASSERT_NE(y.Object(id), nullptr) << id;
        EXPECT_FALSE(y.Object(id)->activeInHierarchy()) << id << " belongs to a mission";
    }
    EXPECT_FALSE(y.Text("ammoLeft").empty());
    EXPECT_FALSE(y.Text("weaponName").empty()) << "the weapon in hand is named";
    EXPECT_EQ(y.Text("grenadeCount"), "05");
}

TEST(YardRange, TheGrenadeKeyThrowsWithTheGunAtTheHip) {
    Yard y;
    y.Tap("Grenade");
    y.Seconds(1.5f);
    EXPECT_EQ(y.Text("grenadeCount"), "04");
    EXPECT_NE(y.world.FindObjectOfType<PlayerGrenade>(), nullptr) << "a grenade is on its way";
}

TEST(YardRange, TheRocketLauncherWrecksTheCarWhichBurnsOn) {
    Yard y;
    platform::GameObject* car = y.Object("rangeCar");
    ASSERT_NE(car, nullptr);
    auto* health = car->GetComponent<CarHealth>();
    ASSERT_NE(health, nullptr);
    const float full = health->health;
    y.weapons->SwitchWeapon(static_cast<int>(Orvane::Enum::InventoryType::RPG));
    y.Seconds(1);
    // Up to four rockets, stopping at the explosion. The view is aimed afresh for each one, and
    // the 40-frame hold ends well inside the 3.5 s wait, so the trigger is up before the next
    // shot.
    for (int shot = 0; shot < 4 && !health->Exploded; ++shot) {
        y.LookAt(car->transform().position() + glm::vec3(0, 0.8f, 0));
        y.HoldFire(40);
        y.Seconds(3.5f);
        // Only the first shot is checked, so a later hit cannot hide that it missed.
        if (shot == 0) {
            EXPECT_LT(health->health, full) << "from where the commando starts, nothing is in the way";
        }
    }
    EXPECT_TRUE(health->Exploded);
    ASSERT_TRUE(health->Fire && health->BurntSkin && health->DefaultSkin);
    EXPECT_TRUE(health->Fire->activeSelf()) << "the wreck burns";
    EXPECT_TRUE(health->BurntSkin->gameObject().activeSelf()) << "the burnt model shows";
    EXPECT_FALSE(health->DefaultSkin->gameObject().activeSelf());
}

TEST(YardRange, ADummyShotDownFallsIntoARagdollAndStandsUpAfterItsRespawn) {
    Yard y;
    platform::GameObject* dummy = y.Object("dummy1");
    ASSERT_NE(dummy, nullptr);
    auto* health = dummy->GetComponent<Health>();
    auto* ragdoll = dummy->GetComponent<RagdollManager>();
    ASSERT_TRUE(health && ragdoll);
    y.weapons->SwitchWeapon(static_cast<int>(Orvane::Enum::InventoryType::AK47));
    y.Seconds(1);
    bool hit = false;
    for (int burst = 0; burst < 10 && health->alive; ++burst) {
        y.LookAt(dummy->transform().position() + glm::vec3(0, 1.3f, 0));
        y.HoldFire(30);
        y.Seconds(0.6f);
        // Once set, the flag stays set through later bursts.
        hit = hit || health->health < 100;
    }
    EXPECT_TRUE(hit) << "the rifle's shots reach the dummy";
    ASSERT_FALSE(health->alive) << "shot down";
    y.Seconds(0.5f);
    EXPECT_TRUE(ragdoll->isRagdoll()) << "it falls as a ragdoll";
    // An empty script takes the place of the last burst, so no input fires at the dummy while it
    // waits to stand up.
    y.Play(std::make_shared<platform::ScriptedInput>());
    y.Seconds(5.5f);
    EXPECT_TRUE(health->alive) << "back after its respawn";
    EXPECT_FALSE(ragdoll->isRagdoll()) << "standing again";
}

TEST(YardRange, ASniperRifleZoomedShowsTheScopeInPlaceOfTheCrosshair) {
    Yard y;
    y.weapons->SwitchWeapon(static_cast<int>(Orvane::Enum::InventoryType::AWP));
    y.Seconds(1);
    // Both objects are looked up while the scope is still hidden, and the same pointers serve
    // before, during and after the zoom.
    platform::GameObject* scope = y.Object("UIScope");
    platform::GameObject* crosshair = y.Object("crosshair");
    ASSERT_TRUE(scope && crosshair);
    EXPECT_FALSE(scope->activeInHierarchy());
    y.Tap("Zoom");  // the zoom key toggles
    y.Seconds(1);
    EXPECT_TRUE(scope->activeInHierarchy()) << "the scope overlay shows while zoomed";
    EXPECT_FALSE(crosshair->activeInHierarchy()) << "and the crosshair does not";
    y.Tap("Zoom");
    y.Seconds(1);
    EXPECT_FALSE(scope->activeInHierarchy()) << "gone once zoomed out";
    EXPECT_TRUE(crosshair->activeInHierarchy());
}
