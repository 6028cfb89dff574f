// The mission lists: the lock of each button by the campaign's unlocked count, the scroll to the
// newest unlocked mission, choosing a mission, the detail panel, and the mission records file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FrontWorld.h"
#include "game/common/MissionBook.h"
#include "game/core/Generic.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MissionDetail.h"
#include "game/ui/MissionSelection.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UISystem.h"

using Orvane::MissionBook;
using Orvane::MissionRecord;
using Orvane::MissionSelection;
using Orvane::Enum::GameType;

namespace {

// The list template under a 1280×720 canvas, with the game state and (optionally) a menu.
struct ListWorld : fronttest::FrontWorld {
    Generic* generic = nullptr;
    platform::GameObject* canvas = nullptr;
    MissionSelection* list = nullptr;

    // The order of the steps matters: the game state first, then the unlocked count, then the
    // list, which reads that count when it wakes.
    explicit ListWorld(GameType campaign, int unlocked) {
        world.AddSystem<platform::UISystem>().SetScreenSize({1280, 720});
        generic = &world.Create("state").AddComponent<Generic>();
        // The frame lets the game state finish its start before the count is written, so that
        // nothing loaded there can replace it.
        Frames(1);
        // The two campaigns keep their counts in different places: the sniper count is written to
        // Prefs, the assault count straight into the game data.
        if (campaign == GameType::Sniper)
            platform::Prefs::SetInt("SniperMission", unlocked);
        else
            generic->gameData.detail.unlockedMission = unlocked;
        canvas = &Object("canvas");
        canvas->AddComponent<platform::Canvas>();
        platform::DataErrors errors;
        // The canvas is inactive while the template is built, so the list cannot wake before its
        // campaign is set and lock its buttons by the wrong count.
        canvas->SetActive(false);
        platform::GameObject* o = platform::SceneLoader::InstantiateTemplate(
            world, "ui/menu/MissionSelection", &canvas->transform(), errors);
        EXPECT_TRUE(errors.empty()) << errors.front().ToString();
        // Stays null if the template could not be built. Button() does not check for that, so a
        // test relying on it needs a list that loaded.
        list = o ? o->GetComponent<MissionSelection>() : nullptr;
        if (list) list->campaign = campaign;
        canvas->SetActive(true);
        Frames(1);
    }
    // Takes the mission number, which starts at 1, and turns it into a list index. A number
    // outside the list makes at() throw instead of reading past the end.
    MissionDetail& Button(int no) { return *list->buttons().at(static_cast<size_t>(no - 1)); }
};

TEST(MissionList, ButtonsLockBeyondTheUnlockedCountAndTheListScrollsToTheNewest) {
    struct Case {
        GameType campaign;
        int unlocked;
        float scroll;  // normalised, clamped
    };
    // The expected positions fit (unlocked - 1) × 0.055, held between 0 and 1. For 7 that is 6 ×
    // 0.055 = 0.33, and for 20 it is 19 × 0.055 = 1.045, which is cut to 1.
    for (const Case c : {Case{GameType::Assualt, 1, 0.0f}, Case{GameType::Assualt, 7, 0.33f},
                         Case{GameType::Assualt, 20, 1.0f}, Case{GameType::Sniper, 3, 0.11f}}) {
        SCOPED_TRACE(std::string(c.campaign == GameType::Sniper ? "sniper " : "assault ") +
                     std::to_string(c.unlocked));
        ListWorld w(c.campaign, c.unlocked);
        ASSERT_NE(w.list, nullptr);
        // The number of buttons is compared with the records themselves, so adding a mission to
        // the file does not break this check.
        const size_t records = MissionBook::Shared().Of(c.campaign).size();
        ASSERT_EQ(w.list->buttons().size(), records);
        for (size_t i = 0; i < records; ++i) {
            MissionDetail& b = w.Button(static_cast<int>(i) + 1);
            // The unlocked count is inclusive: with 7 unlocked, mission 7 is open and mission 8 is
            // the first locked one.
            const bool open = static_cast<int>(i) + 1 <= c.unlocked;
            EXPECT_EQ(b.mission.IsUnLocked, open) << "mission " << i + 1;
            EXPECT_EQ(b.lockImage->activeSelf(), !open) << "mission " << i + 1;
            EXPECT_EQ(b.gameObject().GetComponent<platform::Button>()->IsInteractable(), open);
            EXPECT_EQ(b.title->text(), std::to_string(i + 1));
            EXPECT_EQ(b.nameText->text(), MissionBook::Shared().Of(c.campaign)[i].Title);
        }
        EXPECT_NEAR(MissionSelection::ScrollTarget(c.unlocked), c.scroll, 1e-5f);
        // The tolerance is wider than for ScrollTarget() because this is the position read back
        // from the laid-out scroll area, not the computed target.
        EXPECT_NEAR(w.list->scrollBar->horizontalNormalizedPosition(), c.scroll, 0.01f);
        // The newest unlocked mission has the focus and fills the panel.
        EXPECT_EQ(w.world.GetSystem<platform::UISystem>()->events().selected(),
                  &w.Button(c.unlocked).gameObject());
        EXPECT_EQ(w.list->shownMission().No, c.unlocked);
        EXPECT_EQ(w.list->titleText->text(), w.Button(c.unlocked).mission.Title);
    }
    // Past twenty the position stays at the end of the row.
    EXPECT_FLOAT_EQ(MissionSelection::ScrollTarget(21), 1.0f);
    // Zero would come out below the start of the row, so it is held at 0.
    EXPECT_FLOAT_EQ(MissionSelection::ScrollTarget(0), 0.0f);
}

TEST(MissionList, TheSniperListUsesTheSniperCount) {
    ListWorld w(GameType::Sniper, 4);
    // Far above the sniper count of 4. If the list read this one by mistake, mission 5 would be
    // open and the last check would fail.
    w.generic->gameData.detail.unlockedMission = 15;  // the assault count plays no part
    // Switching the list off and on makes it work out its locks again, now with both counts in
    // place.
    w.list->gameObject().SetActive(false);
    w.list->gameObject().SetActive(true);
    EXPECT_TRUE(w.Button(4).mission.IsUnLocked);
    EXPECT_FALSE(w.Button(5).mission.IsUnLocked);
}

TEST(MissionList, ChoosingAnUnlockedMissionSelectsItsRecordAndAsksForLoading) {
    ListWorld w(GameType::Sniper, 3);
    platform::GameObject& menuObject = w.Object("menu");
    auto& menu = menuObject.AddComponent<Orvane::MainMenuController>();
    w.Frames(1);
    ASSERT_EQ(Orvane::MainMenuController::Instance(), &menu);
    // Set to the other campaign on purpose, so that the final check can tell that choosing a
    // sniper mission changed it.
    w.generic->gameData.gameType = GameType::Assualt;

    // Invoking the event directly does not depend on the button accepting a press, so the lock has
    // to hold in the mission code as well.
    w.Button(5).gameObject().GetComponent<platform::Button>()->onClick.Invoke();  // locked
    EXPECT_EQ(w.list->loadRequests(), 0);
    EXPECT_EQ(w.generic->gameData.SelectedMission().No, 1) << "a locked mission is not selected";

    w.Button(2).gameObject().GetComponent<platform::Button>()->onClick.Invoke();
    EXPECT_EQ(w.list->loadRequests(), 1);
    const MissionRecord& chosen = w.generic->gameData.SelectedMission();
    // Records are indexed from 0, so mission 2 is at position 1.
    const MissionRecord& record = MissionBook::Shared().sniper.at(1);
    EXPECT_EQ(chosen.No, 2);
    EXPECT_EQ(chosen.Title, record.Title);
    EXPECT_EQ(chosen.Cash, record.Cash);
    EXPECT_EQ(chosen.Gun, record.Gun);
    EXPECT_TRUE(chosen.IsUnLocked);
    EXPECT_EQ(w.generic->gameData.gameType, GameType::Sniper) << "the record counts within its campaign";
}

TEST(MissionList, FocusShowsTheMissionAndScrollsItIntoView) {
    ListWorld w(GameType::Assualt, 1);
    MissionDetail& last = w.Button(20);
    // Selecting moves the focus without a click, and that alone must fill the panel and scroll the
    // row. With one mission unlocked the row starts at 0, so reaching 1 shows that it moved.
    last.gameObject().GetComponent<platform::Button>()->Select();
    EXPECT_EQ(w.list->shownMission().No, 20);
    EXPECT_EQ(w.list->detailText->text(), last.mission.Detail);
    EXPECT_EQ(w.list->cashText->text(), std::to_string(last.mission.Cash));
    EXPECT_EQ(w.list->enemyText->text(), std::to_string(last.mission.Enemy));
    EXPECT_TRUE(w.list->lockButton->activeSelf()) << "a locked mission shows the lock, not play";
    EXPECT_FALSE(w.list->playButton->activeSelf());
    EXPECT_NEAR(w.list->scrollBar->horizontalNormalizedPosition(), 1.0f, 0.01f)
        << "the last button scrolled in";
    // The panel's play button starts nothing for a locked mission.
    w.list->OnMissionClick();
    EXPECT_EQ(w.list->loadRequests(), 0);
}

// A mission records file written to a scratch folder.
std::string WriteBook(const std::string& name, const std::string& body) {
    const auto dir = std::filesystem::temp_directory_path() / "front2_missions";
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned. A file of the same name from an earlier case is overwritten.
    std::ofstream(path) << body;
    return path.string();
}

TEST(MissionRecordsFile, TheGamesFilePassesAndMatchesTheCampaigns) {
    platform::DataErrors errors;
    auto book = MissionBook::LoadFile((platform::DataPaths::Root() / "missions.json").string(), errors);
    ASSERT_TRUE(book) << (errors.empty() ? "" : errors.front().ToString());
    EXPECT_EQ(book->assault.size(), 20u);
    EXPECT_EQ(book->sniper.size(), 10u);
    // Find() takes a mission number, not an index, so number 10 is the last of the ten sniper
    // records.
    EXPECT_EQ(book->Find(GameType::Sniper, 10).Gun, book->sniper.back().Gun);
    EXPECT_EQ(book->Find(GameType::Assualt, 99).No, 99) << "an unknown number reads as a default record";
}

TEST(MissionRecordsFile, ABadRecordIsRefusedWithAMessageNamingIt) {
    // A valid first record puts the faulty one at index 1, which is why the expected pointers
    // begin with /assault/1.
    const std::string good =
        R"({"No": 1, "Title": "Depot", "Detail": "Clear it.", "Cash": 500, "Xp": 100, "Enemy": 6, "Time": 120, "Gun": "Pistol"})";
    const std::string sniperGood =
        R"({"No": 1, "Title": "Eyes", "Detail": "Aim.", "Cash": 500, "Xp": 100, "Enemy": 3, "Time": 120, "Gun": "AWP48"})";
    struct Case {
        const char* what;
        std::string second;  // the assault campaign's second record
        // Compared as a prefix, so "/assault/1" also accepts an error reported on a field inside
        // that record.
        const char* pointer;
        const char* words;
    };
    for (
        const Case& c : {
            // Each second record departs from a valid one in a single field, so the refusal can be
            // traced to that field.
            Case{
                "numbered out of order",
                R"({"No": 3, "Title": "Two", "Detail": "x", "Cash": 1, "Xp": 1, "Enemy": 1, "Time": 60, "Gun": "MP5"})",
                "/assault/1/No", "assault mission 2 \"Two\""},
            Case{
                "no briefing",
                R"({"No": 2, "Title": "Two", "Detail": "", "Cash": 1, "Xp": 1, "Enemy": 1, "Time": 60, "Gun": "MP5"})",
                "/assault/1/Detail", "no briefing"},
            Case{
                "a sniper rifle in the assault campaign",
                R"({"No": 2, "Title": "Two", "Detail": "x", "Cash": 1, "Xp": 1, "Enemy": 1, "Time": 60, "Gun": "AWP"})",
                "/assault/1/Gun", "features the AWP"},
            Case{
                "no enemies",
                R"({"No": 2, "Title": "Two", "Detail": "x", "Cash": 1, "Xp": 1, "Enemy": 0, "Time": 60, "Gun": "MP5"})",
                "/assault/1/Enemy", "has no enemies"},
            Case{
                "an unknown gun",
                R"({"No": 2, "Title": "Two", "Detail": "x", "Cash": 1, "Xp": 1, "Enemy": 1, "Time": 60, "Gun": "Laser"})",
                "/assault/1/Gun", ""},
            Case{
                "a misspelt field",
                R"({"No": 2, "Title": "Two", "Detail": "x", "Cash": 1, "XP": 1, "Enemy": 1, "Time": 60, "Gun": "MP5"})",
                "/assault/1", ""},
        }) {
        SCOPED_TRACE(c.what);
        // The sniper campaign gets a valid record, because an empty one would be refused for its
        // own reason and hide what the case is about.
        const std::string path = WriteBook("bad.json", R"({"assault": [)" + good + ", " + c.second +
                                                           R"(], "sniper": [)" + sniperGood + "]}");
        platform::DataErrors errors;
        EXPECT_FALSE(MissionBook::LoadFile(path, errors));
        // Asserted, because the failure message further down reads the first error and needs the
        // list to have one.
        ASSERT_FALSE(errors.empty());
        bool named = false;
        // The loop looks through all the errors, since the loader may report more than one and the
        // expected one need not come first.
        for (const auto& e : errors)
            if (e.pointer.starts_with(c.pointer) && e.ToString().find(c.words) != std::string::npos)
                named = true;
        EXPECT_TRUE(named) << errors.front().ToString();
    }
    // A campaign without missions is refused too.
    platform::DataErrors errors;
    EXPECT_FALSE(MissionBook::LoadFile(
        WriteBook("empty.json", R"({"assault": [)" + good + R"(], "sniper": []})"), errors));
    // Exactly one error: the valid assault record must not cause any of its own.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().message.find("sniper campaign has no missions"), std::string::npos);
}

}  // namespace
