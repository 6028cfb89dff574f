// Hit boxes and breakable objects: the multiplier, the weapon filter, the learnt bar and one death.
#include <gtest/gtest.h>

#include "game/player/Health.h"
#include "game/weapons/Hitmark.h"
#include "game/weapons/ObjectHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

using Orvane::Damage;
using Orvane::ObjectHealth;
using Type = Orvane::Enum::InventoryType;

namespace {

// Counts the "Death" messages its object receives.
class DeathCounter : public platform::Component {
public:
    // Handles ties the message name to the method, so the counter hears a death only as a message
    // sent to its own object and needs no link to ObjectHealth.
    void Awake() override { Handles("Death", &DeathCounter::Death); }
    void Death() { ++deaths; }
    int deaths = 0;
};

}  // namespace

TEST(Hitmark, ScalesTheHitByItsMultiplierAndAbsorbsItWithoutHealth) {
    platform::World world;
    auto& body = world.Create("body");
    auto* health = &body.AddComponent<Health>();
    auto& head = world.Create("head");
    auto* headBox = &head.AddComponent<Hitmark>();
    headBox->HealthScript = health;
    headBox->DamageMultiplier = 2.5f;
    auto& numb = world.Create("numb");
    // The multiplier is left unset here, so the zero-harm check below also pins the default of a
    // new Hitmark to 0.
    auto* numbBox = &numb.AddComponent<Hitmark>();
    numbBox->HealthScript = health;
    auto& loose = world.Create("loose");
    auto* looseBox = &loose.AddComponent<Hitmark>();
    looseBox->DamageMultiplier = 3;
    world.Frame(0.016f);

    // 10 x 2.5 takes 25 from the body, and landing on 75 also pins a new Health to 100.
    headBox->ApplyDamage(10);
    EXPECT_FLOAT_EQ(health->health, 75);
    numbBox->ApplyDamage(10);  // multiplier 0: hit, no harm
    EXPECT_FLOAT_EQ(health->health, 75);
    looseBox->ApplyDamage(10);  // no Health: absorbed
    EXPECT_FLOAT_EQ(health->health, 75);
}

TEST(ObjectHealth, OnlyTheListedWeaponsHurtIt) {
    struct Case {
        const char* name;
        bool allWeapons;
        Type weapon;
        float expected;
    };
    // Each case deals 40 to an object that starts at 100, so 60 means the weapon got through the
    // filter and 100 means it was turned away.
    const Case cases[] = {
        {"rifle against the default list", false, Type::AK47, 100},
        {"pistol against the default list", false, Type::Pistol, 100},
        {"sniper rifle", false, Type::AWP, 60},
        {"heavy sniper", false, Type::AWP48, 60},
        {"rocket", false, Type::RPG, 60},
        {"a barrel's blast, default list", false, Type::Bomb, 100},
        {"a barrel's blast, every weapon", true, Type::Bomb, 60},
        {"rifle, every weapon", true, Type::AK47, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case keeps damage from carrying over into the next row.
        platform::World world;
        auto* object = &world.Create("crate").AddComponent<ObjectHealth>();
        object->allWeapons = c.allWeapons;
        object->TakeDamage(Damage{.value = 40, .weapon = c.weapon});
        EXPECT_FLOAT_EQ(object->health(), c.expected);
    }
}

TEST(ObjectHealth, LearnsItsMaximumFromTheFirstHitAndDiesOnce) {
    platform::World world;
    auto& crate = world.Create("crate");
    auto* counter = &crate.AddComponent<DeathCounter>();
    auto* object = &crate.AddComponent<ObjectHealth>();
    // The hits below name no weapon, so the filter is opened to keep it out of this test.
    object->allWeapons = true;
    auto& barBack = world.Create("bar");
    auto& fillObject = world.Create("fill");
    // ObjectHealth is given only the fill image; the bar that must vanish on death is that image's
    // parent, so this link has to exist before the first hit.
    fillObject.transform().SetParent(&barBack.transform());
    auto* fill = &fillObject.AddComponent<platform::Image>();
    object->healthFiller = fill;
    world.Frame(0.016f);

    // The maximum is taken before the 40 comes off, so it is 100 and not 60, and the fill becomes
    // 60 / 100 = 0.6.
    object->TakeDamage(Damage{.value = 40});
    EXPECT_FLOAT_EQ(object->maxHealth, 100);
    EXPECT_NEAR(fill->fillAmount(), 0.6f, 1e-6f);
    EXPECT_TRUE(barBack.activeSelf());

    // 60 - 70 leaves -10. Health is not clamped, as the last check shows, but the fill stops at 0
    // instead of going to -0.1.
    object->TakeDamage(Damage{.value = 70});
    EXPECT_FALSE(object->isAlive());
    EXPECT_EQ(counter->deaths, 1);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    EXPECT_FALSE(barBack.activeSelf());

    // A second hit that counted would leave -80 and might send Death again.
    object->TakeDamage(Damage{.value = 70});  // already dead: ignored
    EXPECT_EQ(counter->deaths, 1);
    EXPECT_FLOAT_EQ(object->health(), -10);
}

TEST(ObjectHealth, GodModeIgnoresEverything) {
    platform::World world;
    auto* object = &world.Create("statue").AddComponent<ObjectHealth>();
    object->allWeapons = true;
    object->godMode = true;
    // The rocket is a weapon that hurts by default and allWeapons is on as well, so only godMode
    // can be what stops this hit.
    object->TakeDamage(Damage{.value = 1000, .weapon = Type::RPG});
    EXPECT_TRUE(object->isAlive());
    EXPECT_FLOAT_EQ(object->health(), 100);
}
