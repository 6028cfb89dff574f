/*
 * Runs StoreSystem inside worlds to see when writes reach the database and which store gets them.
 * Components write through the system's store, World::Frame ends with a commit, and destroying the
 * world saves what was written last. Prefs calls name no store, so they land in the one owned by
 * the current world.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/store/Prefs.h"
#include "platform/store/StoreSystem.h"
#include "tests/platform/store/TestSupport.h"

using namespace storetest;

namespace {

// Writes its high score on destruction, the way game objects save at the end of a run.
class SavesOnDestroy : public platform::Component {
public:
    void Update() override { world().GetSystem<platform::StoreSystem>()->store().SetInt("frames", ++frames); }
    void OnDestroy() override {
        world().GetSystem<platform::StoreSystem>()->store().SetInt("destroyed", frames);
    }
    int frames = 0;
};

}  // namespace

TEST(StoreSystem, EachFrameEndCommitsAndTheWorldsEndSavesTheLastWrites) {
    TempDir dir;
    const fs::path db = dir / "profile.db";
    // A second connection, kept outside the inner block so it can still read after the world and
    // its store are gone.
    RawDb raw(db);
    {
        auto opened = platform::Store::Open(db);
        ASSERT_TRUE(opened) << opened.error;
        platform::World world;
        world.AddSystem<platform::StoreSystem>(std::move(opened.store));
        world.Create("saver").AddComponent<SavesOnDestroy>();
        for (int frame = 1; frame <= 3; ++frame) {
            world.Frame(1.0f / 60);
            // Keys are stored as blobs, and SQLite does not treat a text value as equal to a blob,
            // hence the cast.
            EXPECT_EQ(raw.One("SELECT value FROM kv WHERE key = CAST('frames' AS BLOB)"),
                      std::to_string(frame));
        }
        EXPECT_EQ(raw.One("SELECT count(*) FROM kv WHERE key = CAST('destroyed' AS BLOB)"), "0");
    }
    // OnDestroy wrote frames, which is 3 by then, so the components must be torn down before the
    // store's last commit.
    EXPECT_EQ(raw.One("SELECT value FROM kv WHERE key = CAST('destroyed' AS BLOB)"), "3");
}

TEST(StoreSystem, WithoutAStoreTheGameRunsOnAnInMemoryOneAndSaysSo) {
    LogCapture log;
    platform::World world;
    auto& system = world.AddSystem<platform::StoreSystem>(nullptr);
    EXPECT_EQ(log.Count("error", {"will not be saved"}), 1);
    system.store().SetInt("cash", 3);
    world.Frame(1.0f / 60);
    EXPECT_FALSE(system.store().HasPending());
    EXPECT_EQ(system.store().GetInt("cash"), 3);
}

TEST(StoreSystem, PrefsReachTheStoreOfTheCurrentWorld) {
    platform::World first;
    auto& firstStore = first.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory()).store();
    {
        platform::World second;  // the newest world is current
        auto& secondStore = second.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory()).store();
        platform::Prefs::SetInt("cash", 40);
        EXPECT_EQ(secondStore.GetInt("cash"), 40);
        EXPECT_FALSE(firstStore.HasKey("cash"));
    }
    // With second gone, first is current again; cash went to the other store and is not found
    // here.
    platform::Prefs::SetString("name", "Freind");
    EXPECT_EQ(firstStore.GetString("name"), "Freind");
    EXPECT_TRUE(platform::Prefs::HasKey("name"));
    EXPECT_FALSE(platform::Prefs::HasKey("cash"));
}
