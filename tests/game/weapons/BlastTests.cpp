// Grenades, explosive barrels, kill volumes, cars and rockets: how hard each blast hits at a distance,
// what it reaches, that it goes off once, and that a rocket strikes the first thing in its path
// (never its own shooter, never through a thin wall).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/Generic.h"
#include "game/inventory/Details.h"
#include "game/inventory/InventoryDetail.h"
#include "game/player/Health.h"
#include "game/weapons/CarHealth.h"
#include "game/weapons/EffectEmitter.h"
#include "game/weapons/ExplosionDeath.h"
#include "game/weapons/ExplosiveItem.h"
#include "game/weapons/ObjectHealth.h"
#include "game/weapons/PlayerGrenade.h"
#include "game/weapons/RocketProjectile.h"
#include "game/weapons/ThrowGrenade.h"
#include "game/weapons/WeaponControl.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/CommandoWorld.h"

using Orvane::Damage;
using Orvane::ExplosiveItem;
using Orvane::ObjectHealth;
using Type = Orvane::Enum::InventoryType;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A world with the game's physics and no floor: things stay where they are put unless pushed.
struct BlastWorld {
    // Sets up the types and physics that the game's components need, so it has to run before any
    // test adds one to the world.
    BlastWorld() {
        platform::DataErrors errors;
        testsupport::SetUpCommandoWorld(world, errors);
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
    // Rounds to the nearest frame count. Plain truncation could drop a frame when the division
    // lands just under a whole number, and the fuse and lifetime tests depend on the exact time.
    void Seconds(float s, float dt = kFrame) { Frames(static_cast<int>(std::lround(s / dt)), dt); }

    // A character: Health on an object with a small box around its position.
    Health& Character(const glm::vec3& at, float health = 1000) {
        // The default of 1000 is far above what a single blast takes in most tests, so the damage
        // can be read as 1000 minus what is left. The blasts measure distance to this position and
        // not to the side of the box: at 2 m a grenade takes 100 / 2 = 50.
        auto& o = world.Create("character");
        o.transform().SetPosition(at);
        o.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.2f));
        auto& h = o.AddComponent<Health>();
        h.health = health;
        return h;
    }
    // A breakable with a box around its position.
    ObjectHealth& Breakable(const glm::vec3& at, bool allWeapons, float health = 1000) {
        auto& o = world.Create("breakable");
        o.transform().SetPosition(at);
        o.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.2f));
        auto& b = o.AddComponent<ObjectHealth>();
        // When false, the breakable accepts damage from the weapons on its default list alone, so
        // the weapon named in a hit decides whether it counts.
        b.allWeapons = allWeapons;
        // Health is the figure it starts with; the tests read what is left through health().
        b.Health = health;
        return b;
    }
    // A barrel that blows up when its ObjectHealth (every weapon, 100) runs out.
    ExplosiveItem& Barrel(const glm::vec3& at, bool withBody = true) {
        auto& o = world.Create("barrel");
        o.transform().SetPosition(at);
        o.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.6f, 0.9f, 0.6f));
        // Gravity is off because there is no floor: a falling barrel would change the distances
        // that the expected damage is worked out from.
        if (withBody) o.AddComponent<platform::Rigidbody>().SetUseGravity(false);
        o.AddComponent<ObjectHealth>().allWeapons = true;
        return o.AddComponent<ExplosiveItem>();
    }
    platform::GameObject& Wall(const glm::vec3& centre, const glm::vec3& size) {
        auto& o = world.Create("wall");
        o.transform().SetPosition(centre);
        o.AddComponent<platform::BoxCollider>().SetSize(size);
        return o;
    }
    // A rocket at `at` flying along +z, with no blast effect (the tests read the damage).
    RocketProjectile& Rocket(const glm::vec3& at, platform::GameObject* shooter = nullptr) {
        auto& o = world.Create("rocket");
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<RocketProjectile>();
        r.explosionEffect.clear();
        r.trailEvery = 0;
        // With a shooter set, the rocket passes through that object and the colliders under it.
        // Null means there is nobody to pass through.
        r.shooter = shooter;
        return r;
    }
    // Objects of that name, active or not, that are not on their way out.
    int Count(const std::string& name) const {
        int n = 0;
        for (platform::GameObject* r : world.roots()) n += CountUnder(r->transform(), name);
        return n;
    }
    static int CountUnder(platform::Transform& t, const std::string& name) {
        platform::GameObject& o = t.gameObject();
        int n = o.name == name && !o.IsDestroying();
        for (platform::Transform* c : t.children()) n += CountUnder(*c, name);
        return n;
    }

    platform::World world;
};

}  // namespace

TEST(PlayerGrenade, HitsByDamageOverDistanceOnlyAfterItsFuse) {
    struct Case {
        float distance;
        float expected;  // damage taken
    };
    // Damage is 100 / distance: 50 at 2 m, 25 at 4 m, and 200 at half a metre because closer than
    // 1 m still divides. Distance 0 is treated as 1, which avoids a division by zero and gives
    // 100. 6 m is out of reach.
    const Case cases[] = {{2, 50}, {0.5f, 200}, {0, 100}, {1, 100}, {4, 25}, {6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        BlastWorld w;
        Health& victim = w.Character({c.distance, 0, 0});
        auto& g = w.world.Create("grenade");
        g.AddComponent<PlayerGrenade>();
        // The blast is bracketed from both sides: 2.9 s is just before the fuse ends, 3.1 s just
        // after. One more second makes 4.1 s, past the removal a second after the blast.
        w.Seconds(2.9f);
        EXPECT_FLOAT_EQ(victim.health, 1000) << "the fuse is 3 s";
        w.Seconds(0.2f);
        EXPECT_NEAR(1000 - victim.health, c.expected, 1e-3f);
        w.Seconds(1.0f);
        EXPECT_EQ(w.Count("grenade"), 0) << "removed a second after the blast";
    }
}

TEST(PlayerGrenade, ShowsItsBlastAndReachesOnlyItsLayers) {
    BlastWorld w;
    Health& inRange = w.Character({1, 0, 0});
    // Stands as far from the grenade as the first character, so the layer is the one thing that
    // can make their results differ.
    Health& onOtherLayer = w.Character({-1, 0, 0});
    onOtherLayer.gameObject().layer = platform::Physics::NameToLayer("Vehicle");
    auto& g = w.world.Create("grenade");
    auto& effect = w.world.Create("blast", &g.transform());
    effect.SetActive(false);
    auto& grenade = g.AddComponent<PlayerGrenade>();
    grenade.detail.maskLayer = {"Default"};
    grenade.detail.blastEffect = &effect;
    w.Frames(3);  // a physics step sees the new layer
    // Sets the grenade off directly, without waiting for the fuse. The result is the number of
    // targets hurt, and the character on the other layer is not counted.
    EXPECT_EQ(grenade.Detonate(), 1);
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_FLOAT_EQ(inRange.health, 900);
    EXPECT_FLOAT_EQ(onOtherLayer.health, 1000);
}

// The thrower with the game's catalogue and a HUD button of its own, as the gameplay scene has them.
struct ThrowWorld : BlastWorld {
    ThrowWorld() {
        // The store comes before Generic, which loads the catalogue from the game's state. It is
        // held in memory, so amounts changed by one test do not reach the next.
        world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
        generic = &world.Create("state").AddComponent<Generic>();
        auto& button = world.Create("GrenadeButton");
        // The thrower finds its button by this id and writes the amount to the Text under it, so
        // the button and its child are in place before the thrower is added and the first frame
        // runs.
        button.id = ThrowGrenade::kThrowButtonId;
        button.AddComponent<platform::Button>();
        count = &world.Create("Count", &button.transform()).AddComponent<platform::Text>();
        auto& player = world.Create("player");
        player.transform().SetPosition({0, 1.5f, 0});
        thrower = &player.AddComponent<ThrowGrenade>();
        Frames(1);
    }
    Orvane::Inventory::Details* Grenades() const {
        // Returns the catalogue's own record, not a copy: a test that writes its amount changes
        // what the thrower has to throw.
        return generic->ivDetail->getCurrentDetail(Type::Grenade);
    }

    Generic* generic = nullptr;
    platform::Text* count = nullptr;
    ThrowGrenade* thrower = nullptr;
};

TEST(ThrowGrenade, TheLastGrenadeLeavesZeroAndNothingMoreIsThrown) {
    ThrowWorld w;
    ASSERT_NE(w.Grenades(), nullptr);
    w.Grenades()->amount = 1;
    // This does not add to the amount written above: the label reads 01 and a single throw brings
    // the stock to zero.
    w.thrower->AddItem(1);
    EXPECT_EQ(w.count->text(), "01");
    EXPECT_TRUE(w.thrower->IsAvailable());

    // The animation event is what releases the grenade, so the amount and the label change at this
    // moment and not when a throw is asked for.
    w.thrower->AnimationEvents("Throw");
    EXPECT_FLOAT_EQ(w.Grenades()->amount, 0);
    EXPECT_EQ(w.count->text(), "00");
    EXPECT_FALSE(w.thrower->IsAvailable());
    EXPECT_EQ(w.Count("Grenade"), 1);

    w.thrower->AnimationEvents("Throw");  // a second release with nothing in hand
    w.thrower->AnimationEvents("Wave");   // not an event of the thrower's
    EXPECT_FLOAT_EQ(w.Grenades()->amount, 0) << "never below zero";
    EXPECT_EQ(w.count->text(), "00");
    // Still the one grenade from the first release. The empty second release and the unknown event
    // created nothing, and the amount did not drop to -1.
    EXPECT_EQ(w.Count("Grenade"), 1);
}

TEST(ThrowGrenade, HurlsTheGrenadeAlongTheViewFromTheHand) {
    ThrowWorld w;
    w.Grenades()->amount = 3;
    platform::GameObject* g = w.thrower->Throw();
    ASSERT_NE(g, nullptr);
    // The grenade starts at the thrower's own position, which the fixture put 1.5 m up.
    EXPECT_NEAR(glm::distance(g->transform().position(), glm::vec3(0, 1.5f, 0)), 0, 1e-4f);
    auto* body = g->GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(g->GetComponent<PlayerGrenade>(), nullptr);
    // A frame of 0.02 s holds one physics step, so the push is applied once. The forward
    // acceleration is 40 / 0.02 = 2000, which means a range of 20.
    w.Frames(1, 0.02f);
    // No camera here: the thrower's own forward (+z) and up. One step of 100 × range as an
    // acceleration is 40 m/s along the view and 4 m/s up, less one step of gravity and drag.
    const glm::vec3 v = body->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_GT(v.z, 35);
    // The upper bounds catch a push that is applied for more than one step: a second one would
    // bring the speed close to 80. The lower bounds leave room for drag and gravity, which takes
    // about 0.2 m/s in this step.
    EXPECT_LT(v.z, 40.01f);
    EXPECT_GT(v.y, 2.5f);
    EXPECT_LT(v.y, 4.01f);
    EXPECT_FLOAT_EQ(w.Grenades()->amount, 2);
    EXPECT_EQ(w.count->text(), "02");
}

TEST(ThrowGrenade, ThrowsOnTheClipsEventsThroughTheWeaponControl) {
    // The commando's throw clip releases the grenade and then ends the throw.
    BlastWorld w;  // registers the game's types, and with them the commando's clips
    auto clip = platform::ClipLibrary::Humanoid().Find("throw");
    ASSERT_NE(clip, nullptr);
    std::vector<std::string> said;
    for (const auto& e : clip->events)
        if (e.name == "GrenadeAnimationEvent") said.push_back(e.stringValue);
    EXPECT_NE(std::find(said.begin(), said.end(), "Throw"), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), "End"), said.end());

    w.world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
    Generic& generic = w.world.Create("state").AddComponent<Generic>();
    auto& player = w.world.Create("player");
    auto& control = player.AddComponent<WeaponControl>();
    // The thrower sits on a child while the messages go to the player, so the weapon control on
    // the player has to pass them on.
    auto& thrower = w.world.Create("hand", &player.transform()).AddComponent<ThrowGrenade>();
    w.Frames(1);
    Orvane::Inventory::Details* grenades = generic.ivDetail->getCurrentDetail(Type::Grenade);
    grenades->amount = 2;
    // Checked before the first call because the thrower fills in this callback when it starts;
    // left empty, it could not be called below.
    ASSERT_TRUE(control.grenades.count) << "the thrower tells the weapon control its count";
    EXPECT_FLOAT_EQ(control.grenades.count(), 2);
    // Set by hand because no throw is started through the input here. It shows that "End" is the
    // event that clears it.
    control.IsThrow = true;
    player.SendMessage("GrenadeAnimationEvent", std::string("Take"));
    // "Take" belongs to the same event but releases nothing; the grenade appears with "Throw".
    EXPECT_EQ(w.Count("Grenade"), 0);
    player.SendMessage("GrenadeAnimationEvent", std::string("Throw"));
    EXPECT_EQ(w.Count("Grenade"), 1);
    EXPECT_FLOAT_EQ(control.grenades.count(), 1);
    // Releasing the grenade does not end the throw: the clip still has to play on to its "End"
    // event.
    EXPECT_TRUE(control.IsThrow);
    player.SendMessage("GrenadeAnimationEvent", std::string("End"));
    EXPECT_FALSE(control.IsThrow);
    EXPECT_EQ(thrower.amount(), 1);
}

TEST(ExplosiveItem, HurtsCharactersAndHandsBreakablesABomb) {
    BlastWorld w;
    ExplosiveItem& barrel = w.Barrel({0, 0, 0});
    Health& five = w.Character({5, 0, 0});
    Health& ten = w.Character({0, 0, 10.5f});  // out of range
    ObjectHealth& picky = w.Breakable({-2, 0, 0}, false);
    ObjectHealth& any = w.Breakable({0, 0, -2}, true);
    // One frame lets the physics take in the new colliders before the blast looks for them.
    w.Frames(1);
    // 150 is more than the barrel's 100, and the barrel accepts any weapon. It explodes inside
    // this call, so the checks below need no further frame.
    barrel.gameObject().GetComponent<ObjectHealth>()->TakeDamage(Damage{.value = 150, .weapon = Type::AK47});
    EXPECT_TRUE(barrel.exploded());
    EXPECT_FLOAT_EQ(five.health, 900) << "500 / 5";
    EXPECT_FLOAT_EQ(ten.health, 1000);
    // It is as close as the other breakable, 2 m away. The blast names Bomb as its weapon, so this
    // one refuses the 250 that the other one takes.
    EXPECT_FLOAT_EQ(picky.health(), 1000) << "a Bomb is not on the default list";
    EXPECT_FLOAT_EQ(any.health(), 750) << "500 / 2, as a Bomb";
}

TEST(ExplosiveItem, BarrelsSetEachOtherOffInOneBlast) {
    BlastWorld w;
    ExplosiveItem& first = w.Barrel({0, 0, 0});
    ExplosiveItem& second = w.Barrel({4, 0, 0});   // 125 from the first
    ExplosiveItem& third = w.Barrel({12, 0, 0});   // beyond the first's reach, 62.5 from the second
    ExplosiveItem& fourth = w.Barrel({30, 0, 0});  // beyond everyone's
    // The second barrel is 8 m away and deals 500 / 8 = 62.5, which would not empty the usual 100.
    // Starting at 60 lets the chain reach this barrel.
    third.gameObject().GetComponent<ObjectHealth>()->Health = 60;
    Health& bystander = w.Character({8, 0, 0});
    w.Frames(1);
    // The whole chain runs inside this call. Each barrel has to be marked as exploded before its
    // blast goes out, because the second one's blast reaches back to the first and they would
    // otherwise set each other off without end.
    first.Death();
    EXPECT_TRUE(second.exploded());
    EXPECT_TRUE(third.exploded()) << "set off by the second barrel";
    // 18 m from the third barrel, the nearest one that goes off, while the blasts reach about 10
    // m.
    EXPECT_FALSE(fourth.exploded());
    // 500/8 from the first, 500/4 from the second, 500/4 from the third.
    EXPECT_NEAR(bystander.health, 1000 - 62.5f - 125 - 125, 1e-3f);
}

TEST(ExplosiveItem, LeavesAWreckOrGoesAndThrowsItselfOnlyWithABody) {
    struct Case {
        const char* name;
        bool IsDestory;
        bool withBody;
    };
    for (const Case& c : {Case{"wreck with a body", false, true}, Case{"wreck without a body", false, false},
                          Case{"destroyed", true, true}}) {
        SCOPED_TRACE(c.name);
        BlastWorld w;
        ExplosiveItem& barrel = w.Barrel({0, 0, 0}, c.withBody);
        barrel.IsDestory = c.IsDestory;
        platform::GameObject& item = barrel.gameObject();
        auto& mesh = item.AddComponent<platform::MeshRenderer>();
        auto& blast = w.world.Create("blast", &item.transform());
        auto& wreck = w.world.Create("wreck", &item.transform());
        // Both effects start hidden, so finding them active later shows that the barrel switched
        // them on.
        blast.SetActive(false);
        wreck.SetActive(false);
        barrel.blastEffect = &blast;
        barrel.itemEffect = &wreck;
        w.Frames(1);
        barrel.Death();
        EXPECT_TRUE(blast.activeSelf());
        // A frame of one physics step, in which the push given by Death() turns into velocity.
        w.Frames(1, 0.02f);
        if (c.withBody) {
            EXPECT_GT(item.GetComponent<platform::Rigidbody>()->velocity().y, 0) << "thrown up";
        }
        // The blast shows at once but the change of model comes later. About 0.62 s after the
        // blast the wreck has replaced the barrel, or, when the barrel is to be destroyed, it
        // still looks whole and is about to go.
        w.Seconds(0.6f);
        if (c.IsDestory) {
            EXPECT_TRUE(mesh.enabled());
            EXPECT_FALSE(wreck.activeSelf());
            w.Seconds(0.5f);
            EXPECT_EQ(w.Count("barrel"), 0);
        } else {
            EXPECT_FALSE(mesh.enabled()) << "the intact barrel is hidden";
            EXPECT_TRUE(wreck.activeSelf()) << "the wreck stays";
            // Waits beyond the time at which the destroyed kind is removed, to show that a wreck
            // is not cleaned up with it.
            w.Seconds(1.0f);
            EXPECT_EQ(w.Count("barrel"), 1);
        }
    }
}

TEST(ExplosionDeath, KillsWhatEntersAndBlowsBodiesAway) {
    BlastWorld w;
    auto& volume = w.world.Create("volume");
    volume.AddComponent<platform::SphereCollider>().SetRadius(2);
    // As a trigger the sphere reports what enters it without blocking it, so a character can stand
    // inside.
    volume.GetComponent<platform::SphereCollider>()->SetTrigger(true);
    auto& death = volume.AddComponent<ExplosionDeath>();
    death.power = 10;
    // A velocity change ignores mass, so the push on the crate does not depend on how heavy its
    // body is.
    death.forcemode = platform::ForceMode::VelocityChange;
    auto& crate = w.world.Create("crate");
    // The crate's near side is at 2.75 m, outside the 2 m sphere. It is pushed all the same, so
    // the push reaches further than the volume that hurts.
    crate.transform().SetPosition({3, 0, 0});
    crate.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.5f));
    auto& body = crate.AddComponent<platform::Rigidbody>();
    body.SetUseGravity(false);
    Health& walker = w.Character({0, 0, 6});
    // Standing at 6 m costs the character nothing; it is entering the sphere that hurts.
    w.Frames(2);
    EXPECT_FLOAT_EQ(walker.health, 1000);
    walker.transform().SetPosition({0, 0, 1});
    w.Frames(3);
    // Entering costs 500, and it is charged once although the character stays inside for several
    // frames.
    EXPECT_FLOAT_EQ(walker.health, 500);
    EXPECT_GT(body.velocity().x, 1) << "pushed away from the volume";
}

TEST(CarHealth, BurnsBelowFiftyAndExplodesExactlyOnceBelowZero) {
    BlastWorld w;
    auto& car = w.world.Create("car");
    auto& intact = w.world.Create("intact", &car.transform());
    auto& burnt = w.world.Create("burnt", &car.transform());
    auto& fire = w.world.Create("fire", &car.transform());
    auto& spawn = w.world.Create("spawn", &car.transform());
    // One metre above the car, so an explosion at y = 1 can be told from one placed at the car's
    // own origin.
    spawn.transform().SetLocalPosition({0, 1, 0});
    burnt.SetActive(false);
    fire.SetActive(false);
    auto& health = car.AddComponent<CarHealth>();
    health.health = 100;
    health.Fire = &fire;
    health.DefaultSkin = intact.transformRef();
    health.BurntSkin = burnt.transformRef();
    health.SpawnPosition = spawn.transformRef();
    health.Emission = "effects/Explosion";
    w.Frames(2);
    EXPECT_FALSE(fire.activeSelf());

    // The damage also arrives as a message by name, the way a hit that does not know the car's
    // type sends it. The amount is a float to match the method's parameter.
    car.SendMessage("Takedamage", 60.0f);  // 40 left
    w.Frames(1);
    // 100 - 60 = 40 is below the limit of 50, so the fire is lit. The explosion needs the health
    // to go below zero, which is why exactly 0 does nothing yet.
    EXPECT_TRUE(fire.activeSelf()) << "burning";
    EXPECT_FALSE(health.Exploded);
    EXPECT_EQ(w.Count("Explosion"), 0);

    health.Takedamage(40);  // exactly 0: not yet
    w.Frames(1);
    EXPECT_FALSE(health.Exploded);

    health.Takedamage(1);  // -1
    w.Frames(1);
    EXPECT_TRUE(health.Exploded);
    // The explosion is a separate object made from the Emission template, so it can be counted by
    // name apart from the car.
    ASSERT_EQ(w.Count("Explosion"), 1);
    EXPECT_NEAR(w.world.Find("Explosion")->transform().position().y, 1, 1e-4f) << "at the spawn point";
    w.Frames(1);  // the models change at the start of a frame's step
    EXPECT_TRUE(burnt.activeSelf());
    EXPECT_FALSE(intact.activeSelf());

    health.Takedamage(100);
    // Neither more damage nor a direct call makes a second explosion: the car remembers that it
    // has exploded.
    health.EmitExplosion();
    w.Frames(10);
    EXPECT_EQ(w.Count("Explosion"), 1) << "one explosion per car";
    EXPECT_TRUE(burnt.activeSelf());
}

TEST(RocketProjectile, BlastFallsWithDistanceAndReachesEveryKindOfTarget) {
    BlastWorld w;
    RocketProjectile& rocket = w.Rocket({0, 0, 0});
    rocket.damage = 400;
    rocket.blastRadius = 6;
    Health& near = w.Character({1, 0, 0});
    Health& mid = w.Character({0, 2, 0});
    Health& far = w.Character({-4, 0, 0});
    // 7 m away, past the blast radius of 6. Without that limit it would still take 400 / 7, about
    // 57.
    Health& outside = w.Character({0, 0, 7});
    // A character on two colliders (its own and a hit box under it) is one target.
    auto& box = w.world.Create("hitbox", &far.transform());
    box.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.3f));
    // It refuses weapons outside its default list. The rocket's blast counts as an RPG hit, which
    // is on that list, unlike the Bomb of a barrel.
    ObjectHealth& armoured = w.Breakable({0, -5, 0}, false);
    auto& carObject = w.world.Create("car");
    carObject.transform().SetPosition({0, 0, -4});
    carObject.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(1.8f, 1.4f, 4));
    // The car's centre is 4 m away, so it takes 400 / 4 = 100 and is left with exactly 0. That is
    // not below zero, so it does not explode and add a blast of its own.
    auto& car = carObject.AddComponent<CarHealth>();
    auto& crate = w.world.Create("crate");
    crate.transform().SetPosition({3, 0, 3});
    crate.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.5f));
    auto& crateBody = crate.AddComponent<platform::Rigidbody>();
    crateBody.SetUseGravity(false);
    w.Frames(1);

    // The five are three characters, the breakable and the car. The crate is pushed but has no
    // health, so it is not counted, and the character with two colliders counts once.
    EXPECT_EQ(rocket.Explode({0, 0, 0}), 5);
    EXPECT_FLOAT_EQ(1000 - near.health, 400);
    EXPECT_FLOAT_EQ(1000 - mid.health, 200);
    EXPECT_FLOAT_EQ(1000 - far.health, 100) << "hit once for its two colliders";
    EXPECT_FLOAT_EQ(outside.health, 1000);
    EXPECT_FLOAT_EQ(1000 - armoured.health(), 80) << "an RPG hit gets through the default list";
    EXPECT_FLOAT_EQ(100 - car.health, 100);
    EXPECT_EQ(rocket.Explode({0, 0, 0}), 0) << "one blast per rocket";
    w.Frames(1, 0.02f);
    const glm::vec3 v = crateBody.velocity();
    // The crate stands at (3, 0, 3), so a push straight away from the blast has to show on both
    // axes.
    EXPECT_GT(v.x, 0.5f);
    EXPECT_GT(v.z, 0.5f);
    EXPECT_EQ(w.Count("rocket"), 0);
}

TEST(RocketProjectile, LeavesItsShooterAndStrikesTheWallBeyond) {
    struct Case {
        const char* name;
        float wallZ;  // metres ahead of the shooter
    };
    for (const Case& c : {Case{"a far wall", 20}, Case{"a wall too close", 3}}) {
        SCOPED_TRACE(c.name);
        BlastWorld w;
        Health& shooter = w.Character({0, 0, 0});
        shooter.gameObject().GetComponent<platform::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
        auto& hitbox = w.world.Create("hitbox", &shooter.transform());
        // The hit box covers z from 0.1 to 0.4 and the shooter's own box reaches 0.3, so the
        // rocket starting at 0.2 is inside both. It has to ignore the shooter's children as well
        // as the shooter.
        hitbox.transform().SetLocalPosition({0, 0, 0.25f});
        hitbox.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.3f));
        // The wall is 0.2 m thick and centred 0.1 m further on, which puts its near face at
        // exactly wallZ.
        w.Wall({0, 0, c.wallZ + 0.1f}, {4, 4, 0.2f});
        RocketProjectile& rocket = w.Rocket({0, 0, 0.2f}, &shooter.gameObject());  // inside its shooter
        w.Frames(1);
        EXPECT_FALSE(rocket.exploded()) << "not on its own shooter";
        w.Seconds(1);
        ASSERT_EQ(w.Count("rocket"), 0) << "it struck something";
        // The rocket's centre stops its own radius short of the wall, and the blast starts there.
        // Within 6 m the shooter takes 400 / contact, so a wall 3 m away hurts and one 20 m away
        // does not. Ignoring the shooter covers the flight, not the blast.
        const float contact = c.wallZ - rocket.hitRadius;
        EXPECT_NEAR(1000 - shooter.health, contact < 6 ? 400 / contact : 0, 0.5f)
            << "its blast hurts whoever stands in it, the shooter too";
    }
}

TEST(RocketProjectile, NeverPassesThroughAThinWall) {
    // At 30 frames a second these speeds cover about 1.3, 13 and 133 m per frame, against a wall 2
    // cm thick. Looking only at where the rocket ends each frame would miss it, so the whole path
    // has to be checked.
    for (float speed : {40.0f, 400.0f, 4000.0f}) {
        SCOPED_TRACE(speed);
        BlastWorld w;
        w.Wall({0, 0, 30}, {4, 4, 0.02f});
        Health& behind = w.Character({0, 0, 31});
        RocketProjectile& rocket = w.Rocket({0, 0, 0});
        rocket.speed = speed;
        platform::GameObject& o = rocket.gameObject();
        float lastZ = 0;
        // The slowest rocket needs about 23 frames to get there; the limit of 200 ends the loop if
        // one is never stopped.
        for (int i = 0; i < 200 && w.Count("rocket") == 1; ++i) {
            // Read before the frame runs, so it is the last place the rocket was seen while it
            // still existed. The fastest one strikes within its first frame and leaves this at 0.
            lastZ = o.transform().position().z;
            w.Frames(1, 1.0f / 30.0f);
        }
        EXPECT_TRUE(rocket.exploded());
        EXPECT_LT(lastZ, 30) << "it never got past the wall";
        EXPECT_LT(behind.health, 1000) << "the blast at the wall reaches a metre behind it";
    }
}

TEST(RocketProjectile, GoesOffByItselfAtTheEndOfItsLife) {
    BlastWorld w;
    Health& witness = w.Character({0, 0, 0});
    auto& rocket = w.Rocket({0, 0, 0});
    rocket.speed = 0;  // hangs in the air
    rocket.life = 2;
    w.Seconds(1.9f);
    // The rocket hangs inside the witness's box all this time. With no speed it strikes nothing,
    // so its life of 2 s is what sets it off.
    EXPECT_FALSE(rocket.exploded());
    EXPECT_FLOAT_EQ(witness.health, 1000);
    w.Seconds(0.2f);
    EXPECT_EQ(w.Count("rocket"), 0);
    // The distance is 0, which counts as 1 like for the grenade, so the full 400 is taken.
    EXPECT_FLOAT_EQ(witness.health, 600);
}

TEST(BlastContent, BarrelsFromTheTemplateChainAndLeaveWrecks) {
    BlastWorld w;
    platform::DataErrors errors;
    std::vector<platform::GameObject*> barrels;
    for (float x : {0.0f, 4.0f}) {
        w.world.BeginLoadBatch();
        platform::GameObject* b =
            platform::SceneLoader::InstantiateTemplate(w.world, "props/ExplosiveBarrel", nullptr, errors);
        if (b) b->transform().SetPosition({x, 0, 0});
        w.world.EndLoadBatch();
        ASSERT_NE(b, nullptr);
        // With no floor the barrels would fall; without gravity they stay 4 m apart, close enough
        // to set each other off.
        b->GetComponent<platform::Rigidbody>()->SetUseGravity(false);
        barrels.push_back(b);
    }
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
    Health& bystander = w.Character({0, 0, 5});
    w.Frames(3);
    barrels[0]->GetComponent<ObjectHealth>()->TakeDamage(Damage{.value = 100, .weapon = Type::AK47});
    // The first barrel alone was shot, so the second one can have gone off through the first one's
    // blast alone.
    for (platform::GameObject* b : barrels) EXPECT_TRUE(b->GetComponent<ExplosiveItem>()->exploded());
    // At 500 over distance the first barrel, 5 m away, takes 100 and the second, about 6.4 m away,
    // some 78. Falling below 900 therefore takes both.
    EXPECT_LT(bystander.health, 1000 - 100) << "two blasts reach it";
    w.Seconds(1.0f);
    for (platform::GameObject* b : barrels) {
        EXPECT_FALSE(b->GetComponent<platform::MeshRenderer>()->enabled());
        // Both barrels come from one template and share this id, so the lookup shows that a wreck
        // exists but not whose it is. The count after the loop makes sure there are two.
        platform::GameObject* wreck = w.world.FindById("barrelWreck");
        EXPECT_NE(wreck, nullptr);
    }
    EXPECT_EQ(w.Count("Wreck"), 2) << "both stay as wrecks";
}

TEST(BlastContent, TheCarTemplateBurnsThenExplodesIntoItsKillingBlast) {
    BlastWorld w;
    platform::DataErrors errors;
    w.world.BeginLoadBatch();
    platform::GameObject* car =
        platform::SceneLoader::InstantiateTemplate(w.world, "props/WreckableCar", nullptr, errors);
    w.world.EndLoadBatch();
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
    ASSERT_NE(car, nullptr);
    Health& driver = w.Character({0, 1, 2.4f});  // beside the bonnet
    w.Frames(2);
    auto* health = car->GetComponent<CarHealth>();
    ASSERT_NE(health, nullptr);
    // The template's car starts with 150. 40 is below the burning limit of 50, and the 50 that
    // follow bring it to -10, below zero.
    health->Takedamage(110);  // 40 left
    w.Frames(2);
    EXPECT_TRUE(w.world.FindById("carFire")->activeSelf());
    health->Takedamage(50);
    // Several frames, because the explosion is created first and its volume then needs a physics
    // step to notice the driver.
    w.Frames(5);
    EXPECT_TRUE(health->Exploded);
    EXPECT_TRUE(w.world.FindById("carBurnt")->activeSelf());
    EXPECT_FALSE(w.world.FindById("carIntact")->activeSelf());
    // The driver never took part in the damage to the car, so the 500 come from the volume alone,
    // taken once over these frames.
    EXPECT_FLOAT_EQ(driver.health, 500) << "the blast volume kills what it finds in it";
    w.Seconds(1.0f);
    EXPECT_EQ(w.Count("CarExplosion"), 0) << "the volume is gone soon after";
}
