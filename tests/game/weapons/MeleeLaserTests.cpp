// The small weapon pieces: a fist volume hurts other people's hit boxes and never its owner's, the
// laser stops at the nearest solid surface and counts its points by rounding half to even, and the
// display turntable turns on game time; the weapon read-out follows the shots and the spray.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/AnimStates.h"
#include "game/player/Health.h"
#include "game/weapons/FistDamage.h"
#include "game/weapons/GunRotationcontroller.h"
#include "game/weapons/Hitmark.h"
#include "game/weapons/UIControl.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponDetail.h"
#include "game/weapons/WeaponInfo.h"
#include "game/weapons/laser.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/CommandoWorld.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A bare world without a floor, in which each test places its own volumes by hand and steps time
// in frames of a sixtieth of a second.
struct Arena {
    Arena() {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    platform::GameObject& Box(const char* name, glm::vec3 centre, glm::vec3 size, bool trigger = false,
                              platform::GameObject* parent = nullptr) {
        platform::GameObject& o = world.Create(name, parent ? &parent->transform() : nullptr);
        // The position is set after parenting and in world space, so callers give world
        // coordinates for children too. The enemy at (1, 0, 0) with a chest at (1, 1, 0) has that
        // chest right above its origin, not at x 2.
        o.transform().SetPosition(centre);
        auto& c = o.AddComponent<platform::BoxCollider>();
        c.SetSize(size);
        c.SetTrigger(trigger);
        return o;
    }
    // A character with a Health and, when asked, the enemy's animation controller (for the flinch).
    Health& Character(const char* name, glm::vec3 at, bool animated) {
        platform::GameObject& o = world.Create(name);
        o.transform().SetPosition(at);
        if (animated) o.AddComponent<platform::Animator>(std::string("Enemy"));
        return o.AddComponent<Health>();
    }
    // Makes a solid 0.4 m cube under its owner and links it to that owner's Health by hand. A null
    // owner gives a box at the root of the scene with no Health behind it.
    Hitmark& HitBox(const char* name, Health* owner, glm::vec3 at, float multiplier) {
        platform::GameObject& o =
            Box(name, at, glm::vec3(0.4f), false, owner ? &owner->gameObject() : nullptr);
        auto& h = o.AddComponent<Hitmark>();
        h.HealthScript = owner;
        h.DamageMultiplier = multiplier;
        return h;
    }
    platform::World world;
};

}  // namespace

TEST(FistDamage, ABlowHurtsAnotherCharactersHitBoxAndMakesItFlinch) {
    Arena a;
    Health& fighter = a.Character("fighter", glm::vec3(0), false);
    Health& enemy = a.Character("enemy", glm::vec3(1, 0, 0), true);
    a.HitBox("own chest", &fighter, glm::vec3(0.5f, 1, 0), 1);
    a.HitBox("enemy chest", &enemy, glm::vec3(1, 1, 0), 1.5f);
    a.Box("crate", glm::vec3(0.8f, 1, 0.3f), glm::vec3(0.3f));  // solid, no hit box
    // The volume spans x 0.45 to 1.05, so it overlaps the owner's chest (0.3 to 0.7), the enemy's
    // chest (0.8 to 1.2) and the crate (0.65 to 0.95) at once. One blow out of three contacts
    // therefore shows that the choice is made by what was touched, not by reach.
    platform::GameObject& fist =
        a.Box("fist", glm::vec3(0.75f, 1, 0), glm::vec3(0.6f), true, &fighter.gameObject());
    auto& blow = fist.AddComponent<FistDamage>();
    blow.SFXHit.clear();
    // Switched off before a frame has run, so that no blow lands until the test turns the volume
    // on.
    fist.SetActive(false);
    a.Frames(3);
    EXPECT_EQ(blow.plyahealth.get(), &fighter) << "the owner is found above the volume";

    fist.SetActive(true);  // FistOn
    // The overlap lasts for several frames, yet the count below must stay at one: a blow lands
    // when contact begins and not again while it goes on.
    a.Frames(3);
    EXPECT_EQ(blow.blows(), 1) << "one blow: the enemy's box, not the owner's, not the crate";
    // The blow takes 25 points, a value not set in this test, times the box's 1.5: 37.5 lost and
    // 62.5 left.
    EXPECT_FLOAT_EQ(enemy.health, 100 - 25 * 1.5f);
    EXPECT_FLOAT_EQ(fighter.health, 100) << "the owner's own hit box is passed by";
    a.Frames(2);
    auto* anim = enemy.gameObject().GetComponent<platform::Animator>();
    bool flinched = false;  // the flinch plays on whichever layer the controller keeps it
    // Both the current and the next state are looked at, because a flinch that is still blending
    // in shows only as the next one.
    for (int layer = 0; layer < 2; ++layer)
        flinched = flinched || anim->GetCurrentStateInfo(layer).IsTag("Hurt") ||
                   anim->GetNextStateInfo(layer).IsTag("Hurt");
    EXPECT_TRUE(flinched) << "the hurt reaction plays";

    fist.SetActive(false);  // FistOff, and the next swing lands again
    a.Frames(2);
    // Turning the volume off and on starts a new contact without anyone moving. The second blow
    // brings the enemy from 62.5 to 25, still alive, so the full loss can be measured.
    fist.SetActive(true);
    a.Frames(2);
    EXPECT_EQ(blow.blows(), 2);
    EXPECT_FLOAT_EQ(enemy.health, 100 - 2 * 25 * 1.5f);
}

TEST(FistDamage, AHitBoxOfNobodyTakesTheBlowWithoutAFlinch) {
    Arena a;
    Health& fighter = a.Character("fighter", glm::vec3(0), false);
    // With no owner the mark's HealthScript stays null, so the blow has neither a Health to reduce
    // nor a character to make flinch. It must still be counted.
    Hitmark& dummy = a.HitBox("training dummy", nullptr, glm::vec3(1, 1, 0), 2);
    platform::GameObject& fist =
        a.Box("fist", glm::vec3(0.8f, 1, 0), glm::vec3(0.6f), true, &fighter.gameObject());
    auto& blow = fist.AddComponent<FistDamage>();
    blow.SFXHit.clear();
    blow.bloodfx = "effects/NoSuchEffect";  // a missing effect is reported once and the blow still lands
    fist.SetActive(false);
    a.Frames(2);
    fist.SetActive(true);
    a.Frames(3);
    EXPECT_EQ(blow.blows(), 1);
    // The fighter is the only Health in this arena, so a blow wrongly led back to the owner would
    // show here.
    EXPECT_FLOAT_EQ(fighter.health, 100);
    (void)dummy;
}

TEST(Laser, RoundsHalvesToEven) {
    struct Case {
        float value;
        int expected;
    };
    // 6.5 and 2.5 tell this rule from rounding halves up, which would give 7 and 3. The values
    // 0.49 and 7.51 lie beside a half and go to the nearest integer. NaN has no integer value and
    // converting it directly is undefined in C++, so a fixed 0 is expected.
    for (const Case c : {Case{7.5f, 8},
                         {6.5f, 6},
                         {2.5f, 2},
                         {3.5f, 4},
                         {0.5f, 0},
                         {0.49f, 0},
                         {7.51f, 8},
                         {-1.5f, -2},
                         {NAN, 0}}) {
        EXPECT_EQ(laser::RoundHalfToEven(c.value), c.expected) << c.value;
    }
}

TEST(Laser, StopsAtTheNearestSolidSurfaceAndGlowsThere) {
    Arena a;
    platform::GameObject& beam = a.world.Create("laser");
    beam.transform().SetPosition(glm::vec3(0, 1, 0));  // forward is +z
    platform::GameObject& glow = a.world.Create("glow", &beam.transform());
    glow.AddComponent<platform::ParticleSystem>();
    glow.SetActive(false);
    auto& l = beam.AddComponent<laser>();
    // Sets the bound for the jitter checked further down: a point may stray by at most 0.2 along x
    // and z.
    l.noise = 0.2f;
    a.Frames(2);
    // Nothing in the way: the sky.
    EXPECT_EQ(l.length, 50);
    EXPECT_FALSE(l.endEffectPlaying());

    // A wall 7.5 m away and a farther one; a trigger volume on the way does not stop the beam.
    a.Box("far wall", glm::vec3(0, 1, 12.25f), glm::vec3(4, 4, 0.5f));
    // The front face is at 7.75 - 0.25 = 7.5 m, and the far wall's at 12 m. The far wall is
    // created first, so taking the first one made would not pass for taking the nearest.
    a.Box("wall", glm::vec3(0, 1, 7.75f), glm::vec3(4, 4, 0.5f));
    // The trigger spans z 2 to 4, in front of both walls, so a beam that counted it would come out
    // much shorter.
    a.Box("zone", glm::vec3(0, 1, 3), glm::vec3(2, 2, 2), true);
    a.Frames(3);
    EXPECT_EQ(l.length, 10) << "round-half-even(7.5) + 2";
    ASSERT_EQ(l.position.size(), 10u);
    EXPECT_TRUE(l.endEffectPlaying());
    // The glow takes the exact point of the hit, whereas the points of the beam are about a metre
    // apart and run on to about z 9, behind the wall's face.
    EXPECT_NEAR(glow.transform().position().z, 7.5f, 1e-3f) << "the glow sits on the wall";
    EXPECT_EQ(l.position[0], glm::vec3(0, 1, 0));
    // The first point sits exactly on the laser and is left out of this check. Point i lies about
    // i metres ahead, moved only by the jitter, and the extra 1e-5 allows for float rounding.
    for (size_t i = 1; i < l.position.size(); ++i) {
        const glm::vec3 p = l.position[i];
        EXPECT_LE(std::fabs(p.x), 0.2f + 1e-5f);
        EXPECT_LE(std::fabs(p.z - static_cast<float>(i)), 0.2f + 1e-5f);
        EXPECT_FLOAT_EQ(p.y, 1) << "the beam keeps the laser's height";
    }
    // A copy, because the next frame changes the laser's own list.
    const std::vector<glm::vec3> before = l.position;
    a.Frames(1);
    EXPECT_NE(l.position, before) << "the jitter is drawn anew every frame";
    auto* line = beam.GetComponent<platform::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->positions.size(), 10u);
    EXPECT_FLOAT_EQ(line->width, 1);
    EXPECT_EQ(line->colour, glm::vec4(1, 0, 0, 1));

    // Turned to the sky again: full length and the glow goes out.
    beam.transform().SetRotation(platform::math::Euler(0, 180, 0));
    a.Frames(2);
    EXPECT_EQ(l.length, 50);
    EXPECT_FALSE(l.endEffectPlaying());
}

TEST(GunRotationcontroller, TurnsAboutItsVerticalAxisOnGameTime) {
    Arena a;
    platform::GameObject& stand = a.world.Create("stand");
    stand.AddComponent<GunRotationcontroller>();
    a.Frames(30);  // half a second at 60 degrees a second
    EXPECT_NEAR(platform::math::ToEuler(stand.transform().rotation()).y, 30, 0.3f);
    // Another 30 frames would bring the stand to 60 degrees if it turned by frame count or real
    // time. With game time stopped it has to stay at 30.
    a.world.time().timeScale = 0;
    a.Frames(30);
    EXPECT_NEAR(platform::math::ToEuler(stand.transform().rotation()).y, 30, 0.3f) << "paused, it stands";
}

TEST(UIControl, TheReadOutFollowsEveryShotAndTheCrosshairShowsUnlessScopedOpeningWithTheSpray) {
    Arena a;
    platform::GameObject& player = a.world.Create("player");
    auto& states = player.AddComponent<AnimStates>();
    auto& wpc = player.AddComponent<WeaponControl>();
    auto& ui = player.AddComponent<UIControl>();
    platform::GameObject& gun = a.world.Create("rifle", &player.transform());
    auto& info = gun.AddComponent<WeaponInfo>();
    auto& detail = gun.AddComponent<WeaponDetail>();
    platform::GameObject& cross = a.world.Create("crosshair");
    auto& up = cross.AddComponent<platform::RectTransform>();
    auto& ammo = a.world.Create("ammo").AddComponent<platform::Text>();
    auto& clips = a.world.Create("clips").AddComponent<platform::Text>();
    ui.Crosshair = &cross;
    ui.armUp = &up;
    ui.Ammo = &ammo;
    ui.Magazine = &clips;
    a.Frames(1);
    // The weapon is put in hand directly, after one frame has run, instead of being picked through
    // the weapon list.
    wpc.CurrentWeapon = &detail;
    // The test plays the shots itself: with no shot detection the weapon keeps the spray set here
    // (it clears it whenever the firing pose's window is closed).
    wpc.BlockedAim = true;
    info.AmmoLeft = 30;
    info.megazine = 3;
    // The read-out is brought up to date while the world runs a frame, so each change in this test
    // needs one frame before it can be checked.
    a.Frames(1);
    EXPECT_EQ(ammo.text(), "30");
    EXPECT_EQ(clips.text(), "3");
    EXPECT_TRUE(cross.activeSelf());
    EXPECT_FLOAT_EQ(up.anchoredPosition.y, ui.crosshairGap) << "closed at rest";

    info.AmmoLeft = 29;  // a shot, with its spray step
    // The angles are -2 and 1: the sign is dropped and the larger one counts, so the gap grows by
    // 2 times gapPerDegree and not by 1 or 3 times.
    info.XRotation = -2;
    info.YRotation = 1;
    a.Frames(1);
    EXPECT_EQ(ammo.text(), "29");
    EXPECT_FLOAT_EQ(up.anchoredPosition.y, ui.crosshairGap + 2 * ui.gapPerDegree)
        << "opened by the wider angle";
    // Far more spray than the gap may show, so the result has to be maxGap itself and not the sum.
    info.XRotation = 50;
    a.Frames(1);
    EXPECT_FLOAT_EQ(up.anchoredPosition.y, ui.maxGap) << "and never wider than its limit";

    states.Zooming = true;
    a.Frames(1);
    EXPECT_TRUE(cross.activeSelf()) << "zoomed without a scope, the crosshair marks the shot";
    // The crosshair goes only when both hold, zooming and a scope. Zooming alone left it on just
    // above, and the scope alone leaves it on again at the end, where HasUIScope is still set.
    detail.HasUIScope = true;
    a.Frames(1);
    EXPECT_FALSE(cross.activeSelf()) << "zoomed through a scope, its reticle replaces the crosshair";
    states.Zooming = false;
    a.Frames(1);
    EXPECT_TRUE(cross.activeSelf());
}
