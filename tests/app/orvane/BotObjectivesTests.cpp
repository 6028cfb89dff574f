// What the autoplay bot reads off a world: who counts as a foe (the foot gangsters, the tagged
// armoured ones while they can be hurt, the boss's helicopter; not a breakable barrel), which gun on
// hand it fights each with, which crates are worth the "Use" key, and what it walks to when nobody is
// to be fought.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/orvane/BotObjectives.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/common/Enum.h"
#include "game/missions/BombPlantingPoint.h"
#include "game/missions/EnemyEscape.h"
#include "game/missions/HelicopterRemoter.h"
#include "game/missions/HostageRescue.h"
#include "game/player/Health.h"
#include "game/player/PickUpItem.h"
#include "game/weapons/ObjectHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using Type = Orvane::Enum::InventoryType;

namespace {

// Pins down the bot's decisions on small worlds built by hand, without playing a mission. Two
// tests ask a live world through GatherFoes and ChooseGoal; the other two are tables over
// WeaponFor and CrateWorthIt, which take the foe, the guns and the contents as arguments. State is
// changed in place between queries, so the order of steps within a test matters. The bot's
// functions take weapon and item kinds as plain ints, hence the cast here.
int K(Type t) { return static_cast<int>(t); }

// The objects live in the world, so the references the builders return, and the pointers taken
// from them, must not be used after this fixture is gone.
struct BotWorld {
    platform::World world;

    platform::GameObject& Gangster(const glm::vec3& at) {
        auto& o = world.Create("gangster");
        o.tag = "Enemy";
        o.transform().SetPosition(at);
        o.AddComponent<Health>();
        o.AddComponent<TDKAI_Brain>();
        return o;
    }
    // An armoured enemy that only the listed weapons hurt.
    Orvane::ObjectHealth& Armoured(const glm::vec3& at, std::vector<Type> weapons,
                                   const char* tag = "Enemy") {
        auto& o = world.Create("armoured");
        o.tag = tag;
        o.transform().SetPosition(at);
        auto& armour = o.AddComponent<Orvane::ObjectHealth>();
        armour.WeaponList = std::move(weapons);
        // The armour is returned rather than its object because the tests switch godMode and
        // IsAlive on it; gameObject() leads back to the object.
        return armour;
    }
    // Gathers afresh on each call, so a change to the world counts from the next call on. The
    // match is by address: two enemies alike in tag and armour are still told apart.
    bool IsFoe(const platform::GameObject& o) {
        const std::vector<bot::Foe> foes = bot::GatherFoes(world);
        return std::any_of(foes.begin(), foes.end(), [&](const bot::Foe& f) { return f.object == &o; });
    }
};

}  // namespace

TEST(BotObjectives, FoesAreTheGangstersAndTheTaggedArmourThatCanBeHurt) {
    BotWorld w;
    auto& gangster = w.Gangster({0, 0, 10});
    auto& sniper = w.Armoured({5, 8, 40}, {Type::AWP48, Type::AWP});
    auto& barrel = w.Armoured({2, 0, 3}, {}, "Untagged");
    auto& shielded = w.Armoured({0, 0, 20}, {Type::AWP});
    shielded.godMode = true;  // the boss before his last leg
    // Left untagged so that the HelicopterRemoter added next is what makes it an enemy; the
    // barrel, untagged and without one, must stay out.
    auto& heli = w.Armoured({0, 20, 60}, {Type::RPG}, "Untagged");
    heli.gameObject().AddComponent<Orvane::Mission::HelicopterRemoter>();
    auto& asleep = w.Gangster({0, 0, 30});
    asleep.SetActive(false);
    // The helicopter must be protected before the first checks. The test never sets its godMode,
    // so that has to come from its own component by the end of this frame.
    w.world.Frame(0.02f);

    EXPECT_TRUE(w.IsFoe(gangster));
    EXPECT_TRUE(w.IsFoe(sniper.gameObject()));
    EXPECT_FALSE(w.IsFoe(heli.gameObject())) << "parked, the helicopter is out of reach";
    EXPECT_FALSE(w.IsFoe(barrel.gameObject())) << "a breakable is not an enemy";
    EXPECT_FALSE(w.IsFoe(shielded.gameObject())) << "bullets do nothing to him yet";
    EXPECT_FALSE(w.IsFoe(asleep)) << "a gangster not yet woken is not there";

    // He falls: no longer a foe, nor is a sniper whose armour gave out.
    gangster.GetComponent<Health>()->health = 0;
    // Armoured enemies have no Health here; their life is this flag on ObjectHealth, so each kind
    // of foe is felled in its own way.
    sniper.IsAlive = false;
    w.world.Frame(0.02f);
    EXPECT_FALSE(w.IsFoe(gangster)) << "a fallen gangster";
    EXPECT_FALSE(w.IsFoe(sniper.gameObject()));
    // No frame runs between changing this flag and asking again, so GatherFoes has to read godMode
    // at the moment of the call. The same holds for the helicopter below.
    shielded.godMode = false;
    EXPECT_TRUE(w.IsFoe(shielded.gameObject())) << "on his last leg he can be shot";
    heli.godMode = false;  // as its take-off leaves it
    EXPECT_TRUE(w.IsFoe(heli.gameObject())) << "the boss's helicopter is his, tag or not";
}

TEST(BotObjectives, TheGunForEachFoeIsOneThatHurtsHim) {
    BotWorld w;
    // The foes are filled in by hand instead of gathered. The flag is false for the gangster and
    // true for the two that carry ObjectHealth, whose weapon list then limits the choice of gun.
    const bot::Foe gangster{&w.Gangster({0, 0, 10}), false};
    const bot::Foe sniper{&w.Armoured({0, 8, 40}, {Type::AWP48, Type::AWP}).gameObject(), true};
    const bot::Foe heli{&w.Armoured({0, 20, 60}, {Type::RPG}).gameObject(), true};
    const std::vector<int> rifleAndRockets = {K(Type::M4), K(Type::AWP), K(Type::RPG)};
    const std::vector<int> rifleOnly = {K(Type::M4)};
    // The foe is held by reference, so the foes above must outlive the table. The expected value
    // is a weapon number, or -1 when no gun on hand can hurt him.
    struct Case {
        const char* what;
        const bot::Foe& foe;
        std::vector<int> onHand;
        int current, primary, expected;
    };
    // The sniper yields to AWP48 or AWP and the commando carries M4, AWP and RPG, so AWP is the
    // one gun in both lists. With only the M4 the helicopter has no match, which gives -1. In the
    // last row the AWP is in hand and the primary is the M4: a gun that works is kept, not swapped
    // for the primary.
    const Case cases[] = {
        {"a gangster: the gun in hand", gangster, rifleAndRockets, K(Type::M4), K(Type::M4), K(Type::M4)},
        {"a gangster with rockets in hand: back to the mission's gun", gangster, rifleAndRockets,
         K(Type::RPG), K(Type::M4), K(Type::M4)},
        {"a sniper: the rifle his armour yields to", sniper, rifleAndRockets, K(Type::M4), K(Type::M4),
         K(Type::AWP)},
        {"a helicopter: the rocket launcher", heli, rifleAndRockets, K(Type::M4), K(Type::M4), K(Type::RPG)},
        {"a helicopter and no launcher: none", heli, rifleOnly, K(Type::M4), K(Type::M4), -1},
        {"a sniper fought with the rifle already in hand", sniper, rifleAndRockets, K(Type::AWP), K(Type::M4),
         K(Type::AWP)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bot::WeaponFor(c.foe, c.onHand, c.current, c.primary), c.expected) << c.what;
}

TEST(BotObjectives, ACrateIsWorthTheKeyOnlyForWhatTheCommandoLacks) {
    const std::vector<int> onHand = {K(Type::M4), K(Type::AWP)};
    struct Case {
        const char* what;
        std::vector<int> contents;
        bot::Needs needs;
        bool worth;
    };
    // Needs left out of an initializer keep their defaults, so a row with onHand alone is a
    // commando who is well and has rounds enough. One useful item is enough: cash with food counts
    // when hurt, cash alone does not. M4 rounds count because the M4 is on hand and AK47 rounds do
    // not, while the RPG counts without being on hand because wantsRockets asks for the launcher
    // itself. The named fields must stay in the order Needs declares them.
    const Case cases[] = {
        {"health when hurt", {K(Type::Health)}, {.health = true, .onHand = onHand}, true},
        {"food when hurt", {K(Type::Cash), K(Type::Foods)}, {.health = true, .onHand = onHand}, true},
        {"health when well", {K(Type::Health)}, {.onHand = onHand}, false},
        {"rounds for a gun on hand when short", {K(Type::M4)}, {.ammo = true, .onHand = onHand}, true},
        {"rounds for a gun not on hand", {K(Type::AK47)}, {.ammo = true, .onHand = onHand}, false},
        {"a rocket launcher when a helicopter waits",
         {K(Type::RPG)},
         {.onHand = onHand, .wantsRockets = true},
         true},
        {"cash alone", {K(Type::Cash)}, {.health = true, .ammo = true, .onHand = onHand}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(bot::CrateWorthIt(c.contents, c.needs), c.worth) << c.what;
}

TEST(BotObjectives, WithNobodyToFightTheBotGoesForAHostageABombSiteAWorthyCrateThenTheArrows) {
    BotWorld w;
    const glm::vec3 feet{0, 0, 0};
    auto& gangster = w.Gangster({0, 0, 50});
    auto& crateObject = w.world.Create("crate");
    // This is 5 m from the feet (3, 4, 5) against the gangster's 50, so when the crate is passed
    // by, it is for its contents and not its distance.
    crateObject.transform().SetPosition({3, 0, 4});
    auto& crate = crateObject.AddComponent<Orvane::Inventory::PickUpItem>();
    crate.pickUpItems = {Type::Health};
    w.world.Frame(0.02f);

    const bot::Needs well{.onHand = {K(Type::M4)}};
    const bot::Needs hurt{.health = true, .onHand = {K(Type::M4)}};
    // The foes are gathered again for every call, so the list handed over matches the world as it
    // stands. The arrow's goal is the far gangster's own position.
    bot::Goal goal = bot::ChooseGoal(w.world, feet, well, bot::GatherFoes(w.world));
    EXPECT_STREQ(bot::GoalName(goal.kind), "arrow") << "a crate of no use is passed by";
    EXPECT_EQ(goal.at, gangster.transform().position());
    goal = bot::ChooseGoal(w.world, feet, hurt, bot::GatherFoes(w.world));
    EXPECT_STREQ(bot::GoalName(goal.kind), "crate");
    EXPECT_EQ(goal.at, crateObject.transform().position());

    auto& hostageObject = w.world.Create("hostage");
    // About 22 m away, more than four times as far as the crate, so the hostage wins by rank and
    // not by nearness.
    hostageObject.transform().SetPosition({-10, 0, 20});
    auto& hostage = hostageObject.AddComponent<Orvane::Mission::HostageRescue>();
    w.world.Frame(0.02f);
    goal = bot::ChooseGoal(w.world, feet, hurt, bot::GatherFoes(w.world));
    EXPECT_STREQ(bot::GoalName(goal.kind), "hostage") << "his countdown runs";
    hostage.isRescue = true;
    goal = bot::ChooseGoal(w.world, feet, hurt, bot::GatherFoes(w.world));
    EXPECT_STREQ(bot::GoalName(goal.kind), "crate") << "a freed hostage needs nobody";

    // A bomb site woken at its wave comes before a crate: its countdown runs.
    auto& siteObject = w.world.Create("site");
    // About 21 m off against the crate's 5, so here too rank decides.
    siteObject.transform().SetPosition({20, 0, -5});
    siteObject.AddComponent<Orvane::Bomb::BombPlantingPoint>();
    w.world.Frame(0.02f);
    goal = bot::ChooseGoal(w.world, feet, hurt, bot::GatherFoes(w.world));
    EXPECT_STREQ(bot::GoalName(goal.kind), "bomb site");
    EXPECT_EQ(goal.at, siteObject.transform().position());
    // An inactive site is no goal any more; the crate, still full and still needed, takes its
    // place.
    siteObject.SetActive(false);  // planted
    goal = bot::ChooseGoal(w.world, feet, hurt, bot::GatherFoes(w.world));
    EXPECT_STREQ(bot::GoalName(goal.kind), "crate");
}
