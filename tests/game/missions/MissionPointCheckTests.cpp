// The data checker's mission-point check: a scene's missions against the navigation mesh its level
// builds. A small broken scene gives exactly its faults, each at the entry to edit; the gameplay
// scene the game ships passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/missions/MissionPointChecks.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneLoader.h"

namespace {

// One error per line, so a failed count shows what was found instead.
std::string Report(const platform::DataErrors& errors) {
    std::string s;
    for (const auto& e : errors) s += e.ToString() + "\n";
    return s;
}

// The error list starts empty on every call, so the errors returned belong to that run alone. The
// gameplay test relies on this when it checks the same document twice.
platform::DataErrors Check(const platform::SceneDocument& doc) {
    platform::DataErrors errors;
    Orvane::Missions::CheckMissionPoints(doc, errors);
    return errors;
}

}  // namespace

TEST(MissionPointCheck, ABrokenSceneGivesExactlyItsFaultsAtTheirEntries) {
    RegisterGameTypes(platform::TypeRegistry::Get());
    platform::SceneDocument doc;
    platform::DataErrors parse;
    ASSERT_TRUE(platform::SceneLoader::ParseFile(MISSIONS_FIXTURES "/BrokenMissionPoints.json", doc, parse))
        << Report(parse);
    const platform::DataErrors errors = Check(doc);
    struct Expected {
        const char* pointer;
        const char* message;
    };
    // Pointers count from 0 and messages from 1, so "/waves/1" is reported as wave 2 and the
    // waypoint at "/children/4/children/1" as waypoint 2.
    const std::vector<Expected> expected{
        {"/objects/2/children/3",
         "mission \"Broken\", wave 1: the spawn point of enemy 2 at (20.00, 0.00, 0.00) is off the "
         "navigation "
         "mesh: no walkable ground within 0.50 m"},
        {"/objects/2/components/0/waves/1",
         "mission \"Broken\", wave 2 has 3 enemies but only 1 waypoint: each enemy patrols from a waypoint "
         "of its "
         "own (a child of the wave's waypoint parent)"},
        {"/objects/2/children/4/children/1",
         "mission \"Broken\", wave 1: waypoint 2 at (40.00, 0.00, 1.00) cannot be reached on foot from the "
         "mission's start"},
    };
    // The expected pointers all differ, so an equal count together with a match for each pointer
    // leaves no room for an extra fault or a repeated one. The order of the errors is not checked.
    ASSERT_EQ(errors.size(), expected.size()) << Report(errors);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.pointer);
        bool found = false;
        for (const platform::DataError& got : errors)
            if (got.pointer == e.pointer) {
                found = true;
                EXPECT_EQ(got.file, doc.file);
                // rfind with position 0 can only match at the very start, which makes this a
                // prefix test: the message may go on after the expected text.
                EXPECT_EQ(got.message.rfind(e.message, 0), 0u) << got.message;
            }
        EXPECT_TRUE(found) << Report(errors);
    }
}

// The scene entry with `id`, searched through the entries' children.
nlohmann::json* Entry(nlohmann::json& entries, const std::string& id) {
    // Searches depth first and hands back a pointer into the document itself, so a write through
    // it edits the scene. An entry without an id reads as "" and is passed over when a real id is
    // sought.
    for (nlohmann::json& e : entries) {
        if (e.value("id", "") == id) return &e;
        if (e.contains("children"))
            if (nlohmann::json* found = Entry(e["children"], id)) return found;
    }
    return nullptr;
}

TEST(MissionPointCheck, TheGameplaySceneHasEveryMissionPointOnTheMeshAndReachable) {
    RegisterGameTypes(platform::TypeRegistry::Get());
    platform::SceneDocument doc;
    platform::DataErrors parse;
    ASSERT_TRUE(platform::SceneLoader::ParseScene("Gameplay", doc, parse)) << Report(parse);
    const platform::DataErrors errors = Check(doc);
    EXPECT_TRUE(errors.empty()) << errors.size() << " problems:\n" << Report(errors);
    // The city's points are all looked at: one spawn point lifted 10 m into the air is caught.
    nlohmann::json* spawn = Entry(doc.root["objects"], "mission03_w1_spawn2");
    ASSERT_NE(spawn, nullptr);
    (*spawn)["position"][1] = 10.0;
    // The pointer reaches into doc.root, so this run sees the raised height. The id counts from 0
    // and the message from 1: w1_spawn2 is reported as wave 2, enemy 3.
    const platform::DataErrors lifted = Check(doc);
    ASSERT_EQ(lifted.size(), 1u) << Report(lifted);
    EXPECT_NE(lifted[0].message.find("mission \"Assault 3\", wave 2: the spawn point of enemy 3"),
              std::string::npos)
        << lifted[0].message;
    EXPECT_NE(lifted[0].message.find("off the navigation mesh"), std::string::npos) << lifted[0].message;
}
