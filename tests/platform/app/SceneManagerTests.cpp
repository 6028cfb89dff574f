// Scene loading by name: the fixed build list, background parsing with progress held at 0.9,
// kept objects surviving a load, and a bad scene leaving the old one in place.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/TypeRegistry.h"
#include "platform/data/DataPaths.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneManager.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The component the scene files carry. Its value tells which scene is loaded, and Describe binds
// it to the "value" key of the JSON. The starts counter is static, so it runs on across tests and
// must be reset before it is read.
struct Marker : Component {
    int value = 0;
    static inline int starts = 0;
    void Start() override { ++starts; }
    void Describe(Fields& f) override { f.Field("value", value); }
};

struct ScenesFixture : ::testing::Test {
    fs::path root;
    World world;
    SceneManager* scenes = nullptr;

    void SetUp() override {
        // The process id and the test's name keep apart the folders of tests that run at the same
        // time.
        root = fs::temp_directory_path() / ("orvane-scenes-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "scenes");
        // The root, the Marker type and the files are all in place before LoadBuildList runs
        // below, since it reads the index from disk and the scenes name the type.
        DataPaths::SetRoot(root);
        TypeRegistry::Get().Component<Marker>("Marker");
        // Broken is listed on purpose, so that its load fails on its content and not on its name.
        Write("scenes/index.json", R"({"scenes": ["Menu", "Play", "Broken"]})");
        Write("scenes/Menu.json",
              R"({"objects": [{"id": "menu", "components": [{"type": "Marker", "value": 1}]}]})");
        Write("scenes/Play.json",
              R"({"objects": [{"id": "play", "components": [{"type": "Marker", "value": 2}]}]})");
        // The text "two" stands where Marker needs an integer. The JSON itself is well formed, so
        // the error comes from reading the field.
        Write("scenes/Broken.json",
              R"({"objects": [{"id": "x", "components": [{"type": "Marker", "value": "two"}]}]})");
        scenes = &world.AddSystem<SceneManager>();
        ASSERT_TRUE(scenes->LoadBuildList());
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // Gives 1 for Menu, 2 for Play and -1 when no Marker exists, so one number tells which scene
    // is in the world.
    int MarkerValue() {
        Marker* m = world.FindObjectOfType<Marker>();
        return m ? m->value : -1;
    }
};

}  // namespace

TEST_F(ScenesFixture, BuildListNamesScenesAndRefusesOthers) {
    EXPECT_EQ(scenes->IndexOf("Play"), 1);
    EXPECT_EQ(scenes->NameAt(0), "Menu");
    // An index past the end of the three names yields an empty string.
    EXPECT_EQ(scenes->NameAt(7), "");
    EXPECT_FALSE(scenes->LoadScene("Elsewhere"));
    EXPECT_EQ(scenes->LoadSceneAsync("../Menu"), nullptr);
}

TEST_F(ScenesFixture, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(scenes->LoadScene("Menu"));
    EXPECT_EQ(MarkerValue(), 1);
    auto op = scenes->LoadSceneAsync("Play");
    ASSERT_NE(op, nullptr);
    // Set before any frame runs, because a frame may finish the load as soon as the parse is
    // ready.
    op->allowSceneActivation = false;
    EXPECT_EQ(scenes->LoadSceneAsync("Menu"), nullptr);      // one load at a time
    // Frames drive the load on the main thread, while the sleep gives the background parse time to
    // run. The limit is 5000 rounds of 2 ms.
    for (int i = 0; i < 5000 && op->progress < 0.9f; ++i) {  // up to 10 s on a busy machine
        world.Frame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(op->progress, 0.9f);
    // One more frame shows that the hold lasts, and is not just a value seen on the way to 1.
    world.Frame(0.02f);
    EXPECT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(MarkerValue(), 1);  // the old scene runs on meanwhile
    op->allowSceneActivation = true;
    world.Frame(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(MarkerValue(), 2);
    EXPECT_EQ(scenes->activeScene(), "Play");
}

// A headless run's load takes the same frames on a fast or a slow machine: it is built at the end
// of the frame it was started in, whatever the worker's pace (held back, it waits at 0.9 as ever).
TEST_F(ScenesFixture, WaitingForTheParseBuildsTheSceneAtTheEndOfTheStartingFrame) {
    // From here a frame waits for the parse, so the test needs neither a loop nor a sleep: a
    // single Frame call has to complete the load.
    scenes->SetWaitForParse(true);
    ASSERT_TRUE(scenes->LoadScene("Menu"));
    auto op = scenes->LoadSceneAsync("Play");
    ASSERT_NE(op, nullptr);
    world.Frame(0.02f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(MarkerValue(), 2);

    auto held = scenes->LoadSceneAsync("Menu");
    ASSERT_NE(held, nullptr);
    held->allowSceneActivation = false;
    world.Frame(0.02f);
    EXPECT_EQ(held->progress, 0.9f);
    EXPECT_FALSE(held->isDone);
    held->allowSceneActivation = true;
    world.Frame(0.02f);
    EXPECT_TRUE(held->isDone);
    EXPECT_EQ(MarkerValue(), 1);
}

TEST_F(ScenesFixture, KeptObjectsSurviveAndNewObjectsStartBeforeTheirFirstFrame) {
    GameObject& keeper = world.Create("keeper");
    world.DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is gone, so it can be tested after the load where a plain
    // reference would dangle.
    Ref<GameObject> kept(&keeper);
    Marker::starts = 0;
    ASSERT_TRUE(scenes->LoadScene("Menu"));
    Ref<GameObject> menu(world.Find("menu"));
    ASSERT_TRUE(scenes->LoadScene("Play"));
    EXPECT_TRUE(kept);
    EXPECT_FALSE(menu);
    // Two scenes have been loaded but no frame has run. Menu's Marker is destroyed before it could
    // start, so the next frame brings the count to 1, not 2.
    EXPECT_EQ(Marker::starts, 0);
    world.Frame(0.02f);
    EXPECT_EQ(Marker::starts, 1);
}

TEST_F(ScenesFixture, ABrokenSceneFailsWithItsErrorsAndKeepsTheOldScene) {
    ASSERT_TRUE(scenes->LoadScene("Menu"));
    auto op = scenes->LoadSceneAsync("Broken");
    ASSERT_NE(op, nullptr);
    for (int i = 0; i < 10000 && !op->isDone; ++i) {  // up to 10 s on a busy machine
        world.Frame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    ASSERT_FALSE(op->errors.empty());
    // The pointer gives the path to the bad value: first object, first component, its "value" key.
    EXPECT_EQ(op->errors[0].pointer, "/objects/0/components/0/value");
    EXPECT_EQ(MarkerValue(), 1) << "the running scene is untouched";
    EXPECT_EQ(scenes->activeScene(), "Menu");
    // The direct load must refuse the scene as well, and leave the running one alone just as the
    // background load did.
    EXPECT_FALSE(scenes->LoadScene("Broken"));
    EXPECT_EQ(MarkerValue(), 1);
    world.Frame(0.02f);
    // The one object counted is Menu's own.
    EXPECT_EQ(world.objectCount(), 1u) << "nothing of the refused scene is left behind";
}
