// Hit points: clamps, death and the revive request, respawn, the automatic pack at a quarter, the
// restocker and the ragdoll of the procedural body.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "PlayerWorld.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/core/Generic.h"
#include "game/gameplay/GameController.h"
#include "game/player/Health.h"
#include "game/player/HumanoidBody.h"
#include "game/player/InputControl.h"
#include "game/player/RagdollManager.h"
#include "game/player/Restocker.h"
#include "game/services/AdsManager.h"
#include "game/ui/GamePlayUI.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

// Every row can be worked out by hand. 80 + 250 and 90 + 30 run past 100 and stop there, 40 + 250
// = 290 fits under 300, and 10 - 50 stops at 0. The restocker gives a fixed 30 hit points whatever
// the maximum: 50 becomes 80 and 200 becomes 230.
TEST(Health, ChangesAreClampedToTheirLimits) {
    struct Case {
        const char* name;
        float health, max;
        bool generate;  // HealthGenerate, else UpdateHealth(value)
        // HealthGenerate takes no amount, so value is unused in the rows with generate set.
        float value, expected;
    };
    const Case cases[] = {
        {"pack at 80 of 100", 80, 100, false, 250, 100},
        {"pack heals within the maximum", 40, 300, false, 250, 290},
        {"negative change stops at 0", 10, 100, false, -50, 0},
        {"restocker at 90 of 100", 90, 100, true, 0, 100},
        {"restocker at 50 of 100", 50, 100, true, 0, 80},
        {"restocker keeps a tripled maximum", 290, 300, true, 0, 300},
        {"restocker at 200 of 300", 200, 300, true, 0, 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld w(false);
        w.Frames(1);
        // The case's numbers go in after the first frame, because the starting health is settled
        // by then and would otherwise replace them. No frame runs between the change and the
        // check, so nothing else can alter the result.
        w.health->maxHealth = c.max;
        w.health->health = c.health;
        if (c.generate)
            w.health->HealthGenerate();
        else
            w.health->UpdateHealth(c.value);
        EXPECT_FLOAT_EQ(w.health->health, c.expected);
    }
}

TEST(Health, OneHitPointIsAliveAndLessIsDead) {
    // The limit lies at one whole hit point, not at zero: 0.99 already counts as dead.
    for (auto [hp, alive] : {std::pair{1.0f, true}, {0.99f, false}, {0.0f, false}, {55.0f, true}}) {
        SCOPED_TRACE(hp);
        PlayerWorld w(false);
        w.Frames(1);
        w.health->health = hp;
        // Writing health directly changes neither alive nor the animator's "Dead"; both follow on
        // the next frame.
        w.Frames(1);
        EXPECT_EQ(w.health->alive, alive);
        EXPECT_EQ(w.anim->GetBool("Dead"), !alive);
    }
}

TEST(Health, ThePlayerTriplesInTheFirstMissionOnly) {
    for (auto [no, expected] : {std::pair{1, 300.0f}, {2, 100.0f}}) {
        PlayerWorld w(false);
        // The state object must exist with its mission number set before the first frame, which is
        // when the player's hit points are chosen.
        auto& g = w.world.Create("state").AddComponent<Generic>();
        auto m = g.gameData.SelectedMission();
        m.No = no;
        g.gameData.SetSelectedMission(m);
        w.Frames(1);
        EXPECT_FLOAT_EQ(w.health->health, expected) << "mission " << no;
        EXPECT_FLOAT_EQ(w.health->maxHealth, expected);
    }
}

TEST(Health, DeathAsksForTheReviveScreenAndRespawnRestores) {
    PlayerWorld w(false);
    auto& gc = w.world.Create("controller").AddComponent<Orvane::GameController>();
    w.Frames(1);
    w.health->health = 5;
    // The reminder is raised by hand so that the check below proves death clears it.
    w.health->isHealthReminder = true;
    // The event log is static, so it is emptied first; the event found below can then only come
    // from this death.
    AdsManager::ClearRecords();
    w.health->Takedamage(10);
    w.Frames(1);
    EXPECT_FALSE(w.health->alive);
    EXPECT_TRUE(AdsManager::HasEvent("Health_is_Zero"));
    EXPECT_FALSE(w.health->isHealthReminder);
    EXPECT_FALSE(gc.IsAlertEnemy) << "the player being hit is no hostility";
    w.Seconds(1);
    // The body falls as a ragdoll when the template has it on, else the death animation plays.
    auto* ragdoll = w.health->gameObject().GetComponent<RagdollManager>();
    // The ragdoll component is optional here, so a missing one counts as not ragdolled and the
    // death animation must play instead.
    bool ragdolled = ragdoll && ragdoll->isRagdoll();
    EXPECT_TRUE(ragdolled || w.anim->GetCurrentStateInfo(0).IsName("Death") ||
                w.anim->GetNextStateInfo(0).IsName("Death"));
    w.health->Respawn();
    w.Frames(1);
    EXPECT_TRUE(w.health->alive);
    EXPECT_FLOAT_EQ(w.health->health, w.health->maxHealth);
    EXPECT_FALSE(ragdoll && ragdoll->isRagdoll()) << "the body is animated again";
    // Half a second lets the blend out of the death animation finish before the current state is
    // checked.
    w.Seconds(0.5f);
    EXPECT_FALSE(w.anim->GetCurrentStateInfo(0).IsName("Death"));
}

TEST(Health, ARespawningCharacterComesBackOnceFiveSecondsAfterDeath) {
    PlayerWorld w(false);
    w.health->canRespawn = true;
    w.Frames(1);
    // 200 is more than the full 100, so one hit kills. The two waits then bracket the delay: still
    // dead after 4.9 s, alive by 5.1 s.
    w.health->Takedamage(200);
    w.Seconds(4.9f);
    EXPECT_FALSE(w.health->alive);
    w.Seconds(0.2f);
    EXPECT_TRUE(w.health->alive);
    EXPECT_FLOAT_EQ(w.health->health, 100);
    w.Frames(1);
    EXPECT_FALSE(w.health->IsInvoking("Respawn")) << "the calls added after the first are cancelled";
    // 40 serves as a marker: a leftover respawn would put it back to 100, and six seconds is
    // longer than the whole delay. It also lies above a quarter of the maximum, so the automatic
    // pack has no reason to change it.
    w.health->health = 40;
    w.Seconds(6);
    EXPECT_FLOAT_EQ(w.health->health, 40) << "no late second respawn";
}

// A NaN health is neither alive nor "Dead", so nothing would ever revive it: such a hit is refused,
// with a warning, and the character takes the next real hit as usual.
TEST(Health, NonFiniteDamageIsRefusedAndLogged) {
    for (float damage : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(damage);
        PlayerWorld w(false);
        w.health->canRespawn = true;
        w.Frames(1);
        auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
        // The extra sink listens only during the one hit. It comes off the shared default logger
        // again before any check, while the local pointer keeps its lines readable.
        spdlog::default_logger()->sinks().push_back(sink);
        w.health->Takedamage(damage);
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
        const auto lines = sink->last_formatted();
        // The default spdlog pattern prints the level in square brackets, which is what this
        // search relies on.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("[warning]") != std::string::npos;
        })) << "the refusal is logged";
        w.Frames(1);
        EXPECT_FLOAT_EQ(w.health->health, 100);
        EXPECT_TRUE(w.health->alive);
        EXPECT_FALSE(w.anim->GetBool("Dead"));
        w.health->Takedamage(200);
        w.Frames(1);
        EXPECT_TRUE(w.anim->GetBool("Dead"));
        w.Seconds(5.1f);
        EXPECT_TRUE(w.health->alive) << "a later real death still revives";
    }
}

TEST(Health, InvincibleEnemiesLoseNothingButAreStillAlerted) {
    PlayerWorld w(false);
    auto& gc = w.world.Create("controller").AddComponent<Orvane::GameController>();
    for (bool invincible : {true, false}) {
        // The controller is shared by both passes, so the flag is lowered again; the enemy itself
        // is new each time.
        gc.IsAlertEnemy = false;
        platform::GameObject& enemy = w.world.Create("enemy");
        auto& brain = enemy.AddComponent<TDKAI_Brain>();
        auto& h = enemy.AddComponent<Health>();
        h.Invincible = invincible;
        w.Frames(1);
        h.Takedamage(30);
        EXPECT_FLOAT_EQ(h.health, invincible ? 100.0f : 70.0f);
        EXPECT_TRUE(brain.isCalled());
        // The enemy's own brain is called in both passes, but the alert on the controller goes up
        // only when the hit takes health away.
        EXPECT_EQ(gc.IsAlertEnemy, !invincible);
    }
}

TEST(Health, AQuarterLeftUsesOnePackAndARefusalWaitsForARealHeal) {
    PlayerWorld w(false);
    auto& hud = w.world.Create("hud").AddComponent<Orvane::GamePlayUI>();
    w.world.Create("controller").AddComponent<Orvane::GameController>().gameplayUI = &hud;
    w.Frames(1);
    w.input->healthInPack = 250;
    w.health->maxHealth = 100;
    w.health->health = 100;
    w.input->SetHealthPackAmount(2);
    // 100 - 75 leaves exactly 25, so the quarter itself already triggers the pack. At 250 points
    // the pack is larger than the 75 missing, so it is refused, both packs stay and the reminder
    // goes up.
    w.health->Takedamage(75);
    w.Frames(1);
    EXPECT_TRUE(w.health->isHealthReminder);
    EXPECT_EQ(hud.messageText(), "Health Pack Greater than Consume Health");
    EXPECT_EQ(w.input->HealthPackAmount(), 2);
    // The message is blanked so that a second attempt would show itself by writing it again.
    hud.ShowMessage("", "", false);
    w.Frames(10);
    EXPECT_EQ(hud.messageText(), "") << "no second attempt while the reminder stands";

    // A small pack heals at once and re-arms the reminder.
    w.input->healthInPack = 20;
    w.health->health = 20;
    // With the reminder up no pack would be tried, so it is lowered by hand. Then 20 + 20 = 40 is
    // above the quarter and only one pack goes.
    w.health->isHealthReminder = false;
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.health->health, 40);
    EXPECT_EQ(w.input->HealthPackAmount(), 1);
    EXPECT_FALSE(w.health->isHealthReminder);
}

TEST(Restocker, HealthActsOnContactAndBulletsWaitForInteract) {
    for (auto type : {Restocker::TypeStock::Health, Restocker::TypeStock::Bullet}) {
        SCOPED_TRACE(static_cast<int>(type));
        PlayerWorld w(false, glm::vec3(0, 0, 0));
        int restocks = 0;
        w.input->Weap_Script.restock = [&] { ++restocks; };
        platform::GameObject& zone = w.world.Create("restocker");
        // The box is centred at height 1 and is 2 high, so it spans 0 to 2 around the player
        // standing at the origin: contact needs no walking.
        zone.transform().SetPosition(glm::vec3(0, 1, 0));
        auto& box = zone.AddComponent<platform::BoxCollider>();
        box.SetSize(glm::vec3(2, 2, 2));
        box.SetTrigger(true);
        auto& r = zone.AddComponent<Restocker>();
        r.TypeOfRestalk = type;
        w.Frames(1);
        w.health->health = 50;
        w.Seconds(0.5f);
        if (type == Restocker::TypeStock::Health) {
            EXPECT_FLOAT_EQ(w.health->health, 80);
            EXPECT_FALSE(zone.activeSelf());
            continue;
        }
        EXPECT_TRUE(zone.activeSelf()) << "nothing before Interact";
        EXPECT_EQ(restocks, 0);
        auto s = std::make_shared<platform::ScriptedInput>();
        s->Tap(0, "Interact");
        w.Play(s);
        w.Seconds(0.2f);
        EXPECT_EQ(restocks, 1);
        EXPECT_FALSE(zone.activeSelf());
        EXPECT_FLOAT_EQ(w.health->health, 50);
    }
}

TEST(RagdollManager, TheBodyFallsUnderPhysicsOnDeathAndReturnsOnRespawn) {
    PlayerWorld w(false);
    // Switched on before the first frame, so the test does not depend on the template's setting.
    w.player->GetComponent<RagdollManager>()->Ragdoll = true;
    w.Frames(2);
    auto* body = w.player->GetComponent<HumanoidBody>();
    platform::GameObject* head = body->Part(platform::HumanBone::Head);
    ASSERT_NE(head, nullptr);
    auto* rb = head->GetComponent<platform::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    // While the character lives the animation moves the bones, so the head's body is kinematic and
    // its collider off. Death reverses both and disables the animator; respawn has to undo that.
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_FALSE(head->GetComponent<platform::BoxCollider>()->enabled());
    const float standing = head->transform().position().y;
    EXPECT_GT(standing, 1.4f);

    w.health->Takedamage(500);
    w.Seconds(2);
    EXPECT_FALSE(w.anim->enabled());
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_TRUE(head->GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_LT(head->transform().position().y, 0.6f) << "the head lies near the floor";
    EXPECT_GT(head->transform().position().y, -0.2f) << "and not through it";

    w.health->Respawn();
    w.Frames(2);
    EXPECT_TRUE(w.anim->enabled());
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_GT(head->transform().position().y, 1.3f);
}
