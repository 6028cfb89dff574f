// The commando's weapons on a small range: the shot window and fire rate, real ray shots into hit
// boxes, spray, clips and spare clips through reloads, upgrades, switching, alerts, hints and the
// rocket launcher.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/GameSession.h"
#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/player/AnimStates.h"
#include "game/player/Health.h"
#include "game/player/InputControl.h"
#include "game/weapons/Hitmark.h"
#include "game/weapons/IKControl.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponDetail.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ControllerAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/CommandoWorld.h"

using Type = Orvane::Enum::InventoryType;

namespace {

// Sixty of these frames make one second, the scale on which the shot and reload counts below are
// worked out.
constexpr float kFrame = 1.0f / 60.0f;

// The animation parameters the weapons read, set by hand: no clips run.
constexpr const char* kController = R"({"name": "Range",
  "parameters": [{"name": "FireFree", "type": "float"}, {"name": "BZWep", "type": "float"},
                 {"name": "ParkourState", "type": "float"}, {"name": "RIFLE", "type": "bool"},
                 {"name": "SwitchWeapon", "type": "trigger"}, {"name": "Reload", "type": "trigger"},
                 {"name": "ThrowGrenade", "type": "trigger"}],
  "layers": [{"name": "Base", "default": "Idle", "states": [{"name": "Idle"}]}]})";

// A shooter at the origin facing +z with one weapon per listed kind, and whatever the test puts downrange.
struct Range {
    // Builds everything before the first frame: the animator and input components, then the
    // weapons as children, and the WeaponControl last with its list filled by hand. A test can
    // therefore still change or remove a weapon before the control first runs. Spray is off and
    // each clip holds 1000 rounds, so shots fly straight and no clip runs dry unless a test
    // changes that.
    explicit Range(int kinds = 15, bool catalogue = false) {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
        // The catalogue is optional: without a Generic in the world the weapons work from the
        // numbers set by hand here and in the tests.
        if (catalogue) generic = &world.Create("state").AddComponent<Generic>();
        shooter = &world.Create("commando");
        anim = &shooter->AddComponent<platform::Animator>();
        std::string error;
        platform::ClipLibrary clips;
        auto asset = platform::ControllerAsset::Parse(kController, "range.json", clips, error);
        EXPECT_TRUE(asset) << error;
        anim->SetController(asset);
        states = &shooter->AddComponent<AnimStates>();
        input = &shooter->AddComponent<InputControl>();
        shooter->AddComponent<IKControl>();
        for (int i = 0; i < kinds; ++i) {
            platform::GameObject& w = world.Create("weapon" + std::to_string(i), &shooter->transform());
            // 1.4 m is also the default height of HitBox, so a level shot along +z meets a box
            // placed with it.
            w.transform().SetLocalPosition({0, 1.4f, 0});
            auto& detail = w.AddComponent<WeaponDetail>();
            // The kind equals the position in the list, so one number serves Info, SwitchWeapon
            // and WeaponIndex; the tests use 10 for the AWP and 3 for the AK47.
            detail.ivType = static_cast<Type>(i);
            detail.IsPistol = i <= 1;
            detail.ZoomFOV = 20.0f + static_cast<float>(i);
            auto& info = w.AddComponent<WeaponInfo>();
            info.Totalammo = info.AmmoLeft = 1000;
            info.fireRate = 0.1f;
            info.MaxSpray = 0;
            weapons.push_back(&detail);
        }
        control = &shooter->AddComponent<WeaponControl>();
        for (WeaponDetail* d : weapons) control->weaponList.push_back(d);
        control->tracers = false;
    }

    // Finds a weapon by kind even when it is not in hand; a kind at or past the number built would
    // index outside the vector.
    WeaponInfo& Info(int kind) { return *weapons[static_cast<size_t>(kind)]->weaponInfo(); }
    // Dereferences the weapon in hand, so the control must hold one: the tests run a frame before
    // calling this, and the one with a holed list does not call it.
    WeaponInfo& Current() { return *control->CurrentInfo(); }
    // Writes FireFree again before each frame; a negative value, the default, leaves the parameter
    // as it stands.
    void Frames(int n, float fireFree = -1) {
        for (int i = 0; i < n; ++i) {
            if (fireFree >= 0) anim->SetFloat("FireFree", fireFree);
            world.Frame(kFrame);
        }
    }
    // A hit box `distance` metres ahead at the muzzle's height, owned by `health`.
    Hitmark& HitBox(float distance, float multiplier, Health* health, float y = 1.4f) {
        // The collider and the Hitmark sit on the same object, so what a ray strikes leads to the
        // multiplier and, through HealthScript, to a Health on another object.
        platform::GameObject& o = world.Create("box");
        o.transform().SetPosition({0, y, distance});
        o.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.4f));
        auto& box = o.AddComponent<Hitmark>();
        box.DamageMultiplier = multiplier;
        box.HealthScript = health;
        return box;
    }

    // Holds the objects that the raw pointers below refer to, so those are good only while this
    // Range lives.
    platform::World world;
    Generic* generic = nullptr;
    platform::GameObject* shooter = nullptr;
    platform::Animator* anim = nullptr;
    AnimStates* states = nullptr;
    InputControl* input = nullptr;
    WeaponControl* control = nullptr;
    // Keeps the weapons in kind order apart from the control's own list, so a test can clear an
    // entry there and still reach the weapon here.
    std::vector<WeaponDetail*> weapons;
};

}  // namespace

// Counts ShotTaken events over one second and checks that the clip lost the same number of rounds.
// Shots fall on whole frames, so a period is rounded up: 0.11 s is 6.6 frames, which becomes 7,
// and the shots land on frames 1, 8, 15 and so on to 57, nine in all.
TEST(WeaponControl, ShotsComeOnlyInTheWindowAndAtTheFireRate) {
    struct Case {
        const char* name;
        float fireFree;
        bool zoomed;
        float fireRate;
        int expectedShots;  // in 60 frames (one second): the first frame, then once the period has passed
    };
    // The 0.4, 0.2 and 0.05 rows bracket the window: 0.4 is still closed without zoom, while
    // zoomed 0.2 is open and 0.05 is closed, so zooming lowers the threshold. For the slow gun 0.7
    // s is 42 frames, which leaves room for one shot after the first; a third would come past
    // frame 60.
    const Case cases[] = {
        {"window closed", 0.4f, false, 0.1f, 0},
        {"window barely open when zoomed", 0.2f, true, 0.11f, 9},
        {"zoomed but closed", 0.05f, true, 0.11f, 0},
        {"one shot per period: every 7th frame at 0.11 s", 1.0f, false, 0.11f, 9},
        {"a slow gun fires twice a second at most", 1.0f, false, 0.7f, 2},
        {"FireRate at 100 fires every frame", 1.0f, false, 0.0f, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range r;
        // One frame with the window closed gives the control its weapon, which Current needs,
        // without firing.
        r.Frames(1, 0);
        r.Current().fireRate = c.fireRate;
        if (c.zoomed) r.input->Zoom();
        int shots = 0;
        r.control->ShotTaken.Add(r.shooter, "count", [&](WeaponDetail*) { ++shots; });
        r.Frames(60, c.fireFree);
        EXPECT_EQ(shots, c.expectedShots);
        EXPECT_EQ(r.Current().AmmoLeft, 1000 - c.expectedShots);
    }
}

// The loss is the weapon's damage times the multiplier of the box: 20 * 2.5 takes 50 off for the
// head and leaves 450, while a multiplier of 0 leaves the full 500 although the box is struck.
TEST(WeaponControl, ARayShotHurtsThroughTheHitBoxItStrikes) {
    struct Case {
        const char* name;
        float multiplier;
        float expectedLoss;
    };
    for (const Case c :
         {Case{"head", 2.5f, 50}, Case{"body", 1, 20}, Case{"a part that takes nothing", 0, 0}}) {
        SCOPED_TRACE(c.name);
        Range r;
        auto& target = r.world.Create("enemy");
        Health& health = target.AddComponent<Health>();
        // 500 is far above the largest loss, so neither death nor a stop at zero can hide a wrong
        // number.
        health.health = health.maxHealth = 500;
        r.HitBox(6, c.multiplier, &health);
        r.Frames(2, 0);
        r.Current().Damage = 20;
        // One open frame is exactly one shot, as the 0.1 s fire rate is about six frames long.
        r.Frames(1, 1);
        EXPECT_FLOAT_EQ(health.health, 500 - c.expectedLoss);
    }
}

// Nothing stands downrange, so the alert has to come from the shot itself. The five closed frames
// show first that merely holding a weapon raises none.
TEST(WeaponControl, EveryShotAlertsTheEnemiesEvenWhenItHitsNothing) {
    Range r;
    bool alerted = false;
    Orvane::GameSession::Current().enemyAlert.Add(r.shooter, "alert", [&](bool on) { alerted = on; });
    r.Frames(5, 0);
    EXPECT_FALSE(alerted);
    r.Frames(1, 1);
    EXPECT_TRUE(alerted);
}

// With a fire rate of 0 each of the 20 open frames is a shot. One shot turns an axis by at most
// half of MaxSpray either way, here 1, so the burst stays within 20. A single frame with the
// window closed brings both axes back to exactly 0.
TEST(WeaponInfo, SprayGrowsWithTheBurstAndResetsWhenTheWindowCloses) {
    Range r;
    r.Frames(1, 0);
    WeaponInfo& info = r.Current();
    info.MaxSpray = 2;
    info.fireRate = 0;
    r.Frames(20, 1);
    const float spread = std::abs(info.XRotation) + std::abs(info.YRotation);
    EXPECT_GT(spread, 0);
    EXPECT_LE(std::abs(info.XRotation), 20 * 0.5f * 2);
    r.Frames(1, 0);
    EXPECT_EQ(info.XRotation, 0);
    EXPECT_EQ(info.YRotation, 0);
}

// The rotation is zeroed before each direct call of BulletSpray, so a sample is one kick and not a
// sum. With MaxSpray 1 the player's kick stays within 0.5 and the enemy's within 5 * 0.5 = 2.5.
// Over 400 tries the enemy must pass 1.0 at least once, which is twice what the player can reach.
TEST(WeaponInfo, AnEnemySpraysFiveTimesWider) {
    Range r;
    platform::GameObject& enemy = r.world.Create("enemy");
    auto& gun = r.world.Create("enemyGun").AddComponent<WeaponInfo>();
    // Having a GunUser is what sets this gun apart from the commando's weapons, on which Range
    // leaves it unset.
    gun.GunUser = &enemy;
    gun.MaxSpray = 1;
    WeaponInfo& mine = r.Info(3);
    mine.MaxSpray = 1;
    float enemyMax = 0, playerMax = 0;
    for (int i = 0; i < 400; ++i) {
        gun.XRotation = mine.XRotation = 0;
        gun.BulletSpray();
        mine.BulletSpray();
        enemyMax = std::max(enemyMax, std::abs(gun.XRotation));
        playerMax = std::max(playerMax, std::abs(mine.XRotation));
    }
    EXPECT_LE(playerMax, 0.5f);
    EXPECT_GT(enemyMax, 1.0f);
    EXPECT_LE(enemyMax, 2.5f);
}

// Both guns start with two spare clips. The player's count goes from 2 to 1, then using the last
// one brings it to 5 instead of 0, then to 4. The enemy's goes to 1, then 0, and after that the
// gun stays empty.
TEST(WeaponInfo, ThePlayersSpareClipsNeverRunOutAndAnEnemysDo) {
    Range r;
    r.Frames(1, 0);
    WeaponInfo& info = r.Current();
    info.Totalammo = info.AmmoLeft = 30;
    info.megazine = 2;
    info.reloadDelay = 0.2f;
    r.Frames(2, 0);  // a clip that held rounds arms its reload
    const int expectedSpares[] = {1, 5, 4};
    for (int spares : expectedSpares) {
        // Assigning 0 empties the clip without a shot, so the reload's time stamp is set to the
        // current world time by hand as well.
        info.AmmoLeft = 0;
        info.tempReloadTime = static_cast<float>(r.world.time().time);
        r.Frames(100, 0);  // the empty clip reloads itself, 1.5 s
        EXPECT_EQ(info.AmmoLeft, 30);
        EXPECT_EQ(info.megazine, spares);
    }

    platform::GameObject& enemy = r.world.Create("enemy");
    auto& gun = r.world.Create("enemyGun").AddComponent<WeaponInfo>();
    gun.GunUser = &enemy;
    gun.Totalammo = 10;
    gun.megazine = 2;
    r.Frames(2);
    for (int spares : {1, 0}) {
        gun.AmmoLeft = 0;
        r.Frames(160);  // 2.5 s and a little
        EXPECT_EQ(gun.AmmoLeft, 10);
        EXPECT_EQ(gun.megazine, spares);
    }
    // 200 frames are 3.3 s, well past the 2.5 s of the earlier reloads, so a clip that is still
    // empty was refused and is not just late.
    gun.AmmoLeft = 0;
    r.Frames(200);
    EXPECT_EQ(gun.AmmoLeft, 0) << "no spare clip left";
}

// A full clip keeps its three spares. A clip of 29 comes back as 30 and costs a whole spare, so
// the rounds left in it are not added to the new ones.
TEST(WeaponInfo, TheReloadButtonIsRefusedWithAFullClip) {
    for (int inClip : {30, 29}) {
        SCOPED_TRACE(inClip);
        Range r;
        r.Frames(1, 0);
        WeaponInfo& info = r.Current();
        info.Totalammo = 30;
        info.AmmoLeft = inClip;
        info.megazine = 3;
        // The button state is static and outlives this Range, so it is released after one frame;
        // left down, it would still be held in the next case.
        platform::Input::PressButton("Reload");
        r.Frames(1, 0);
        platform::Input::ReleaseButton("Reload");
        r.Frames(100, 0);
        EXPECT_EQ(info.AmmoLeft, 30);
        EXPECT_EQ(info.megazine, inClip == 30 ? 3 : 2);
    }
}

// A quarter of 30 is 7.5, so 7 rounds show the hint and 8 do not. Small clips are stricter: a clip
// of 6 shows nothing with 1 round left, only when empty, and a clip of 3 shows nothing even at 0.
// Without spares there is no hint at all, as there is nothing to reload with.
TEST(WeaponInfo, TheReloadHintShowsBelowAQuarterOnlyWithSpareClips) {
    struct Case {
        int ammo, clip, spares;
        bool hint;
    };
    for (const Case c : {Case{7, 30, 1, true}, Case{8, 30, 1, false}, Case{0, 30, 0, false},
                         Case{1, 6, 3, false}, Case{0, 6, 3, true}, Case{0, 3, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.ammo << "/" << c.clip << " spares " << c.spares);
        WeaponInfo info;
        info.AmmoLeft = c.ammo;
        info.Totalammo = c.clip;
        info.megazine = c.spares;
        EXPECT_EQ(info.IsReloadHints(), c.hint);
    }
}

// Switching to a weapon copies its catalogue values into its WeaponInfo, track by track. The
// sniper rifle serves as the record without a FireRate track and the AK47 as the one that has it.
TEST(WeaponDetail, UpgradesReachTheWeaponOnlyForTheTracksItsRecordHas) {
    Range r(15, true);
    ASSERT_TRUE(r.generic && r.generic->ivDetail) << "data/catalogue.json did not load";
    auto* sniper = r.generic->ivDetail->getCurrentDetail(Type::AWP);
    ASSERT_NE(sniper, nullptr);
    // The test rests on this gap in the data; should the catalogue gain such a track, it stops
    // here and not at a puzzling rate further down.
    ASSERT_EQ(sniper->GetUpgrade(Orvane::Enum::InventoryUpgradeType::FireRate), nullptr);
    auto* rifle = r.generic->ivDetail->getCurrentDetail(Type::AK47);
    rifle->purchased = sniper->purchased = true;
    // 0.9 differs from the 0.1 that Range gives each weapon, so a rate left alone can be told from
    // one written again.
    r.Info(10).fireRate = 0.9f;
    r.Frames(1, 0);

    r.control->SwitchWeapon(static_cast<int>(Type::AWP));
    r.Frames(1, 0);
    WeaponInfo& awp = r.Info(10);
    EXPECT_FLOAT_EQ(awp.fireRate, 0.9f) << "no FireRate track: the template's rate stays";
    EXPECT_EQ(awp.Totalammo,
              static_cast<int>(sniper->getUpgardeValue(Orvane::Enum::InventoryUpgradeType::ClipSize)));
    EXPECT_FLOAT_EQ(awp.Damage, sniper->getUpgardeValue(Orvane::Enum::InventoryUpgradeType::Damage));

    r.control->SwitchWeapon(static_cast<int>(Type::AK47));
    r.Frames(1, 0);
    WeaponInfo& ak = r.Info(3);
    // The track's value is turned into a period in seconds: 90 would give 0.1 s, and 100 gives 0,
    // a shot on every frame.
    EXPECT_NEAR(ak.fireRate, 1 - rifle->getUpgardeValue(Orvane::Enum::InventoryUpgradeType::FireRate) / 100,
                1e-5);
    ak.AmmoLeft = 3;
    r.control->SwitchWeapon(static_cast<int>(Type::AWP));
    r.Frames(1, 0);
    r.control->SwitchWeapon(static_cast<int>(Type::AK47));
    r.Frames(1, 0);
    EXPECT_EQ(ak.AmmoLeft, 3) << "switching back does not refill the clip";
}

// An index past the end and a negative one both land on 0, so -1 does not wrap round to the last
// weapon. The list of requests ends on 7, which the cycling step below starts from.
TEST(WeaponControl, SwitchingUsesTheItemKindAndWrapsPastTheEnd) {
    Range r;
    r.Frames(1, 0);
    EXPECT_EQ(r.control->WeaponIndex, 0);
    for (auto [asked, expected] :
         std::vector<std::pair<int, int>>{{3, 3}, {14, 14}, {15, 0}, {-1, 0}, {7, 7}}) {
        r.control->SwitchWeapon(asked);
        EXPECT_EQ(r.control->WeaponIndex, expected) << "asked " << asked;
        EXPECT_EQ(r.control->CurrentWeapon.get(), r.weapons[static_cast<size_t>(expected)]);
        EXPECT_TRUE(r.weapons[static_cast<size_t>(expected)]->gameObject().activeSelf());
    }
    EXPECT_FALSE(r.weapons[3]->gameObject().activeSelf()) << "one weapon shown at a time";
    r.control->CycleWeapon(-1);
    EXPECT_EQ(r.control->WeaponIndex, 6);
    // This call counts from one, unlike SwitchWeapon: asking for 2 gives index 1.
    r.control->PickWeaponOnHand(2);
    EXPECT_EQ(r.control->WeaponIndex, 1);
}

// A single empty entry is enough to leave the control without a weapon: index 2 is present, yet
// switching to it is refused and the index stays at -1. The open window during the frames also
// shows that firing without a weapon does no harm.
TEST(WeaponControl, AHoledListHoldsNoWeaponAndSwitchingDoesNothing) {
    Range r;
    // Cleared before the first frame, because that is when the control takes up its first weapon.
    r.control->weaponList[4].reset();
    r.Frames(2, 1);
    EXPECT_EQ(r.control->CurrentWeapon.get(), nullptr);
    r.control->SwitchWeapon(2);
    EXPECT_EQ(r.control->WeaponIndex, -1);
    EXPECT_EQ(r.control->CurrentWeapon.get(), nullptr);
}

TEST(WeaponControl, ASwitchDropsZoomAndTakesTheWeaponsZoomView) {
    Range r;
    r.Frames(1, 0);
    r.control->SwitchWeapon(10);
    r.input->Zoom();
    r.Frames(1, 0);
    ASSERT_TRUE(r.states->Zooming);
    // No frame runs between the switch and the checks, so the switch itself must clear both the
    // zoom state and the input's flag.
    r.control->SwitchWeapon(3);
    EXPECT_FALSE(r.states->Zooming);
    EXPECT_FALSE(r.input->zoom);
}

// The box stands where the ray shots of the other test strike, so an untouched health of 100 means
// that no ray was cast. One frame is enough to see the shot's other effects: the animator drops to
// half speed and the clip goes from 1000 to 999.
TEST(WeaponControl, TheRocketLauncherCastsNoRay) {
    Range r;
    auto& target = r.world.Create("enemy");
    Health& health = target.AddComponent<Health>();
    r.HitBox(6, 1, &health);
    r.Frames(1, 0);
    r.control->SwitchWeapon(14);
    r.Current().Damage = 50;
    r.Frames(1, 1);
    EXPECT_FLOAT_EQ(health.health, 100) << "the rocket's own object does the harm";
    EXPECT_FLOAT_EQ(r.anim->speed(), 0.5f);
    EXPECT_EQ(r.Current().AmmoLeft, 999) << "the rocket counts as a round";
}
