// Layer names and the collision matrix from data files.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/PhysicsLayers.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

// Into a folder of this test program's own, removed when it ends.
std::filesystem::path Write(const std::string& name, const std::string& text) {
    // The folder is a function-local static, so it is made on the first call and shared by later
    // ones. Files are kept apart by name alone, and a second write under the same name replaces
    // the first.
    static const testsupport::TempDir dir("orvane-physics");
    const auto path = dir / (name + ".json");
    std::ofstream(path) << text;
    return path;
}

// Builds a layers file with 32 names of which only 0, 8 and 16 are filled. The extra text lands
// after the array but still inside the object, so it must be empty or start with a comma.
std::string Layers(const std::string& extra) {
    std::string names = "\"Default\"";
    for (int i = 1; i < 32; ++i) names += i == 8 ? ", \"Player\"" : i == 16 ? ", \"Trigger\"" : ", \"\"";
    return "{\"layers\": [" + names + "]" + extra + "}";
}

TEST(Physics_Layers, TheShippedFileNamesTheGameLayers) {
    PhysicsLayers layers;
    DataErrors errors;
    ASSERT_TRUE(layers.LoadDefault(errors)) << (errors.empty() ? "" : errors[0].ToString());
    struct Case {
        const char* name;
        int layer;
    };
    for (Case c : {Case{"Default", 0},
                   {"Ignore Raycast", 2},
                   {"Player", 8},
                   {"Enemy", 9},
                   {"Cover", 10},
                   {"Ground", 11},
                   {"HitBox", 12},
                   {"Parkour", 13},
                   {"Pickup", 14},
                   {"Vehicle", 15},
                   {"Trigger", 16}}) {
        EXPECT_EQ(layers.NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(layers.LayerToName(c.layer), c.name);
    }
    EXPECT_FALSE(layers.Collide(12, 12));  // hit boxes never touch each other
    EXPECT_TRUE(layers.Collide(8, 16));
}

TEST(Physics_Layers, BadFilesAreRefusedWithTheKeyAndLeaveTheLayersAlone) {
    struct Case {
        const char* name;
        std::string text;
        const char* pointer;
    };
    // The pointer names the value that was refused. In "number" the eight characters of "Player"
    // with its quotes become a bare 7, so entry 8 is at fault; in "unknown" the whole pair is
    // named, not the name inside it.
    const Case cases[] = {
        {"notjson", "{", ""},
        {"short", "{\"layers\": [\"Default\"]}", "/layers"},
        {"number", Layers("").replace(Layers("").find("\"Player\""), 8, "7"), "/layers/8"},
        {"unknown", Layers(", \"ignoredPairs\": [[\"Player\", \"Ghost\"]]"), "/ignoredPairs/0"},
        {"pairshape", Layers(", \"ignoredPairs\": [\"Player\"]"), "/ignoredPairs/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsLayers layers;
        DataErrors errors;
        EXPECT_FALSE(layers.Load(Write(c.name, c.text), errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].pointer, c.pointer);
        // In the two pair cases the names array is valid and puts Player at 8, so -1 here shows
        // that names read before the failing key are not kept.
        EXPECT_EQ(layers.NameToLayer("Player"), -1);  // unchanged built-ins
        EXPECT_EQ(layers.NameToLayer("Default"), 0);
    }
    PhysicsLayers layers;
    DataErrors errors;
    ASSERT_TRUE(
        layers.Load(Write("good", Layers(", \"ignoredPairs\": [[\"Player\", \"Trigger\"]]")), errors));
    EXPECT_FALSE(layers.Collide(8, 16));
    // The file lists the pair once, in the other order, and that switches off both directions.
    EXPECT_FALSE(layers.Collide(16, 8));
    EXPECT_TRUE(layers.Collide(8, 8));
    // A name that no layer has adds no bit, so the mask is 256 + 65536.
    EXPECT_EQ(layers.GetMask({"Player", "Trigger", "Nobody"}), (1u << 8) | (1u << 16));
}

// Scenes name layers as the physics module reads them, from the data folder's own layers file
// (read again when the folder or the file changes), with no physics system in the world.
TEST(Physics_Layers, ScenesNameTheLayersOfTheDataFoldersFile) {
    const testsupport::TempDir dir("orvane-physics-scene");
    std::filesystem::create_directories(dir / "scenes");
    std::string layers = Layers("");
    // Nine characters are "Trigger" with its quotes, so slot 16 becomes Ghost. The shipped file
    // calls that slot Trigger, which means the scene can only resolve Ghost from this folder.
    layers.replace(layers.find("\"Trigger\""), 9, "\"Ghost\"");
    std::ofstream(dir / "physics.json") << layers;
    std::ofstream(dir / "scenes" / "S.json") << R"({"objects": [{"id": "a", "layer": "Ghost"}]})";
    const std::filesystem::path realRoot = DataPaths::Root();
    DataPaths::SetRoot(dir.path());
    PhysicsLayers read;
    DataErrors errors;
    ASSERT_TRUE(read.LoadDefault(errors));
    World world;
    SceneDocument doc;
    ASSERT_TRUE(SceneLoader::ParseScene("S", doc, errors));
    auto roots = SceneLoader::Instantiate(world, doc, errors);
    DataPaths::SetRoot(realRoot);
    ASSERT_EQ(roots.size(), 1u) << (errors.empty() ? "" : errors[0].ToString());
    EXPECT_EQ(roots[0]->layer, read.NameToLayer("Ghost"));
    // The fixed number is needed as well: two failed lookups would both give -1 and still agree in
    // the check above.
    EXPECT_EQ(roots[0]->layer, 16);
}

}  // namespace
}  // namespace platform
