// The commando's contact dispatcher: which handler a touched object's layer leads to, in which
// order an interactive object's handlers are tried, what is remembered for the leaving, and the
// same through the real trigger volume of the commando template.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerWorld.h"
#include "game/core/PlayerContact.h"
#include "game/player/CollisionDetector.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace {

using Kind = Orvane::PlayerContact::Kind;
using Log = std::vector<std::string>;
using Orvane::Inventory::CollisionDetector;

// A mission object of any kind that writes "<name>:in" / "<name>:out" when the commando reaches it.
struct Probe : platform::Component, Orvane::PlayerContact {
    Kind kind = Kind::Crate;
    bool accepts = true;
    std::string name;
    // Not owned: Object points it at the fixture's log. OnPlayerContact writes through it without
    // a check, so a probe has to be created through Object.
    Log* log = nullptr;
    Kind contactKind() const override { return kind; }
    // Set to false to play an object that declines the contact, such as the defused bomb in the
    // table below.
    bool acceptsContact() const override { return accepts; }
    void OnPlayerContact(bool entered) override { log->push_back(name + (entered ? ":in" : ":out")); }
};

// A plain description that the case tables can hold, since a Probe itself has to be added to a
// game object. Leaving out the third value gives a probe that accepts.
struct ProbeDef {
    Kind kind;
    std::string name;
    bool accepts = true;
};

struct Fixture {
    PlayerWorld w{false};
    Log log;
    CollisionDetector* detector = nullptr;

    // A missing commando or volume leaves the detector null instead of crashing here, which is why
    // the tests assert on it before anything else.
    Fixture() {
        platform::Transform* volume = w.player ? w.player->transform().Find("ContactVolume") : nullptr;
        if (volume) detector = volume->gameObject().GetComponent<CollisionDetector>();
    }
    // Components are added in the order of the list, which lets a case prove that the dispatcher's
    // choice does not depend on that order. An empty list makes a bare object that has a layer but
    // no handler.
    platform::GameObject& Object(const std::string& layer, const std::vector<ProbeDef>& probes,
                                 platform::Transform* parent = nullptr) {
        platform::GameObject& o = w.world.Create("object", parent);
        o.layer = platform::Physics::NameToLayer(layer);
        for (const ProbeDef& d : probes) {
            Probe& p = o.AddComponent<Probe>();
            p.kind = d.kind;
            p.name = d.name;
            p.accepts = d.accepts;
            p.log = &log;
        }
        return o;
    }
};

TEST(PlayerContacts, TheCommandoTemplateCarriesTheDispatcherOnATriggerOfThePlayerLayer) {
    Fixture f;
    ASSERT_NE(f.detector, nullptr);
    const platform::GameObject& volume = f.detector->gameObject();
    EXPECT_EQ(volume.layer, platform::Physics::NameToLayer("Player"));
    auto* collider = volume.GetComponent<platform::Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger());
    // Compares addresses: the volume has to be a direct child of this very commando, not merely
    // somewhere below it.
    EXPECT_EQ(&volume.transform().parent()->gameObject(), f.w.player);
}

// Calls the dispatcher directly, without physics, so each row tests the routing alone. A row with
// two probes expects a single log line, which shows that only the chosen handler is called.
TEST(PlayerContacts, EachLayerLeadsToItsHandlerOnEnteringAndLeaving) {
    struct Case {
        const char* what;
        std::string layer;
        std::vector<ProbeDef> probes;
        // An empty list means that no handler may be called. The scripted trigger has one entry
        // and no leaving, so its second list is empty.
        Log enter, leave;
    };
    const std::vector<Case> cases{
        {"crate", "Interactive", {{Kind::Crate, "crate"}}, {"crate:in"}, {"crate:out"}},
        {"bomb site", "Interactive", {{Kind::BombSite, "site"}}, {"site:in"}, {"site:out"}},
        {"enemy bomb", "Interactive", {{Kind::EnemyBomb, "bomb"}}, {"bomb:in"}, {"bomb:out"}},
        {"key lock", "Interactive", {{Kind::KeyLock, "lock"}}, {"lock:in"}, {"lock:out"}},
        {"crate before a key lock, whatever the component order",
         "Interactive",
         {{Kind::KeyLock, "lock"}, {Kind::Crate, "crate"}},
         {"crate:in"},
         {"crate:out"}},
        {"bomb site before an enemy bomb",
         "Interactive",
         {{Kind::EnemyBomb, "bomb"}, {Kind::BombSite, "site"}},
         {"site:in"},
         {"site:out"}},
        {"a defused bomb is passed over for the key lock",
         "Interactive",
         {{Kind::EnemyBomb, "bomb", false}, {Kind::KeyLock, "lock"}},
         {"lock:in"},
         {"lock:out"}},
        {"hostage, both ways", "Hostage", {{Kind::Hostage, "hostage"}}, {"hostage:in"}, {"hostage:out"}},
        {"scripted trigger, entering only", "Trigger", {{Kind::Trigger, "trigger"}}, {"trigger:in"}, {}},
        {"a crate on the default layer", "Default", {{Kind::Crate, "crate"}}, {}, {}},
        {"a hostage on the interactive layer", "Interactive", {{Kind::Hostage, "hostage"}}, {}, {}},
        {"a crate on the hostage layer", "Hostage", {{Kind::Crate, "crate"}}, {}, {}},
        {"a vehicle on the trigger layer", "Trigger", {{Kind::RescueVehicle, "vehicle"}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each row, because the detector remembers its last contact and would
        // carry it into the next case.
        Fixture f;
        ASSERT_NE(f.detector, nullptr);
        platform::GameObject& o = f.Object(c.layer, c.probes);
        f.detector->CollisionAction(&o, true);
        EXPECT_EQ(f.log, c.enter);
        // Cleared so that the second comparison sees only what leaving wrote.
        f.log.clear();
        f.detector->CollisionAction(&o, false);
        EXPECT_EQ(f.log, c.leave);
    }
}

TEST(PlayerContacts, TheRescueVehicleIsFoundAmongTheTouchedPartsParentsOnEnteringOnly) {
    Fixture f;
    ASSERT_NE(f.detector, nullptr);
    platform::GameObject& vehicle = f.Object("Rescue", {{Kind::RescueVehicle, "vehicle"}});
    // The body and the door carry no probe of their own, so a line in the log can only come from
    // climbing two levels, from door to body to vehicle.
    platform::GameObject& body = f.Object("Rescue", {}, &vehicle.transform());
    platform::GameObject& door = f.Object("Rescue", {}, &body.transform());
    f.detector->CollisionAction(&door, true);
    EXPECT_EQ(f.log, Log{"vehicle:in"});
    f.detector->CollisionAction(&door, false);
    // Leaving is tried from a part and from the vehicle itself; the log must still hold just the
    // one entry.
    f.detector->CollisionAction(&vehicle, false);
    EXPECT_EQ(f.log, Log{"vehicle:in"});
    // A part of something else on the layer: nothing to call.
    platform::GameObject& loose = f.Object("Rescue", {});
    f.detector->CollisionAction(&loose, true);
    EXPECT_EQ(f.log, Log{"vehicle:in"});
}

TEST(PlayerContacts, LeavingCallsWhatTheLastEntryRemembered) {
    Fixture f;
    ASSERT_NE(f.detector, nullptr);
    platform::GameObject& crate = f.Object("Interactive", {{Kind::Crate, "crate"}});
    platform::GameObject& hostage = f.Object("Hostage", {{Kind::Hostage, "hostage"}});
    f.detector->CollisionAction(&crate, true);
    // The hostage is entered while the crate is still remembered. The two are kept apart, so
    // neither entry displaces the other.
    f.detector->CollisionAction(&hostage, true);
    EXPECT_EQ(f.detector->pickUpScript(), crate.GetComponent<Orvane::PlayerContact>());
    EXPECT_EQ(f.detector->rescueControl(), hostage.GetComponent<Orvane::PlayerContact>());
    f.log.clear();
    // A bare interactive object leaving reaches the crate entered last; a bare hostage-layer one the
    // hostage.
    platform::GameObject& bareInteractive = f.Object("Interactive", {});
    platform::GameObject& bareHostage = f.Object("Hostage", {});
    // These objects have no handler, so the lines below can only come from what was remembered on
    // entering.
    f.detector->CollisionAction(&bareInteractive, false);
    f.detector->CollisionAction(&bareHostage, false);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma inside the list would split the macro's arguments.
    EXPECT_EQ(f.log, (Log{"crate:out", "hostage:out"}));
    // Entering a bare object forgets the crate: nothing is called on its way out.
    f.log.clear();
    f.detector->CollisionAction(&bareInteractive, true);
    f.detector->CollisionAction(&bareInteractive, false);
    EXPECT_EQ(f.log, Log{});
    // An entry that finds no handler still overwrites the remembered one, leaving null and not the
    // old crate.
    EXPECT_EQ(f.detector->pickUpScript(), nullptr);
}

TEST(PlayerContacts, AMissingOrDyingObjectIsNotRouted) {
    Fixture f;
    ASSERT_NE(f.detector, nullptr);
    platform::GameObject& crate = f.Object("Interactive", {{Kind::Crate, "crate"}});
    // A null object must be ignored quietly; the log check below covers this call and the next one
    // together.
    f.detector->CollisionAction(nullptr, true);
    f.w.world.Destroy(crate);
    f.detector->CollisionAction(&crate, true);  // still there until the frame ends, but going
    EXPECT_EQ(f.log, Log{});
    // What was remembered and then destroyed reads as missing.
    platform::GameObject& hostage = f.Object("Hostage", {{Kind::Hostage, "hostage"}});
    f.detector->CollisionAction(&hostage, true);
    f.w.world.Destroy(hostage);
    // Destruction takes effect at the end of a frame, so one frame has to pass before the
    // remembered hostage is really gone.
    f.w.Frames(1);
    f.log.clear();
    platform::GameObject& bare = f.Object("Hostage", {});
    // The bare object would normally pass the leaving on to the remembered hostage, as in the test
    // above; here that hostage no longer exists, so nothing may be called.
    f.detector->CollisionAction(&bare, false);
    EXPECT_EQ(f.log, Log{});
}

// The commando's own trigger volume meeting the objects' trigger volumes as it moves: in, out, and no
// leaving for a commando switched off inside (it enters again when switched on there).
TEST(PlayerContacts, TheCommandosTriggerMeetsTheObjectsTriggersInAndOut) {
    struct Case {
        std::string layer;
        Kind kind;
    };
    for (const Case& c : {Case{"Interactive", Kind::Crate}, Case{"Hostage", Kind::Hostage}}) {
        SCOPED_TRACE(c.layer);
        Fixture f;
        ASSERT_NE(f.detector, nullptr);
        platform::GameObject& o = f.Object(c.layer, {{c.kind, "it"}});
        // Half a metre up, so a 1 m cube centred on the object stands on y = 0, at the height of
        // the commando's lower body.
        o.transform().SetPosition({0, 0.5f, 6});
        auto& box = o.AddComponent<platform::BoxCollider>();
        box.SetSize({1, 1, 1});
        // A trigger, so the commando can stand inside the box and is not pushed out of it.
        box.SetTrigger(true);
        // Proves that creating the object causes no contact by itself, before the commando is
        // moved.
        f.w.Seconds(0.2f);
        EXPECT_EQ(f.log, Log{}) << "6 m away";
        f.w.player->transform().SetPosition({0, 0, 6});
        // Setting the position only moves the commando; the overlap is found while the world runs,
        // so time has to pass before the log is read.
        f.w.Seconds(0.3f);
        EXPECT_EQ(f.log, Log{"it:in"});
        f.w.player->transform().SetPosition({0, 0, 0});
        f.w.Seconds(0.3f);
        EXPECT_EQ(f.log, (Log{"it:in", "it:out"}));
        f.log.clear();
        f.w.player->transform().SetPosition({0, 0, 6});
        f.w.Seconds(0.3f);
        f.w.player->SetActive(false);
        f.w.Seconds(0.3f);
        EXPECT_EQ(f.log, Log{"it:in"}) << "switched off inside: no leaving";
        f.w.player->SetActive(true);
        f.w.Seconds(0.3f);
        // Switching on again counts as a new entry, so the handler gets two entries in a row with
        // no leaving between them. Code that counts entries against leavings has to allow for
        // this.
        EXPECT_EQ(f.log, (Log{"it:in", "it:in"}));
    }
}

}  // namespace
