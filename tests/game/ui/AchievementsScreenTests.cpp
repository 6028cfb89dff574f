// The menu's achievements screen made from its data template and the real catalogue: the rows show
// the stored progress, the arrows walk the rows and keep the focused one in view, and Enter on a
// finished row collects its XP once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/core/Generic.h"
#include "game/meta/AchievementsManager.h"
#include "game/ui/AchievementsUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInputSource.h"
#include "platform/ui/UISystem.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Orvane::Achievements;

// The world owns the manager, the state object and the screen; the pointers here are borrowed from
// it. screen stays null until Open has run, so Row and Badge may only be used after that. dir
// comes first among the members and is therefore destroyed last, so the progress folder outlasts
// the world.
struct Menu {
    testsupport::TempDir dir{"orvane-ach-screen"};
    platform::World world;
    platform::UISystem* ui = nullptr;
    platform::ScriptedUIInput keys;
    AchievementsManager* manager = nullptr;
    Generic* generic = nullptr;
    AchievementsUI* screen = nullptr;

    // The types are registered and the store and UI systems added before an object is created.
    // When the constructor ends the catalogue is already in manager->data, since the tests read
    // its entries before a frame has run.
    Menu() {
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
        ui = &world.AddSystem<platform::UISystem>();
        ui->SetInputSource(&keys);
        ui->SetScreenSize({1280, 720});
        generic = &world.Create("state").AddComponent<Generic>();
        manager = &world.Create("achievements").AddComponent<AchievementsManager>();
        // Points the progress file at this test's own directory, so Save and Load never meet the
        // progress of another test.
        manager->folder = dir.path();
    }
    // Stores a state the way the game does (through the progress file) and reads it back.
    void Store(const std::vector<ItemValue>& firstEntries) {
        // Values are matched to catalogue entries by index. Entries past the end of the list keep
        // what they hold, and the list must not be longer than the catalogue because the index is
        // not checked.
        auto& entries = manager->data.gameAchievements;
        for (size_t i = 0; i < firstEntries.size(); ++i) entries[i].values = firstEntries[i];
        ASSERT_TRUE(manager->Save());
        // Memory is wiped between saving and loading, so whatever the screen shows afterwards can
        // only have come from the file.
        for (auto& e : entries) e.values = ItemValue{};
        manager->Load();
    }
    // The screen as the menu makes it: the template under a canvas, bound by the menu at its start.
    void Open() {
        platform::GameObject& canvas = world.Create("canvas");
        canvas.AddComponent<platform::RectTransform>();
        canvas.AddComponent<platform::Canvas>();
        platform::DataErrors errors;
        platform::GameObject* o = platform::SceneLoader::InstantiateTemplate(world, "ui/menu/Achievements",
                                                                             &canvas.transform(), errors);
        // Each load error is reported without stopping, so the whole list is seen before the null
        // check below ends the helper.
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        ASSERT_NE(o, nullptr);
        screen = o->GetComponent<AchievementsUI>();
        ASSERT_NE(screen, nullptr);
        manager->ShowStartDetail(screen);
        // The frames run after the binding, so tests read rows and send keys to a screen that has
        // already been updated.
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    // The move is queued on the scripted input and one frame lets the UI system read it. In these
    // tests y of -1 goes down a row and 1 goes up.
    void Nav(int x, int y) {
        keys.Navigate(x, y);
        Frames(1);
    }
    void Enter() {
        keys.Submit();
        Frames(1);
    }
    AchievementItem& Row(size_t i) { return *screen->rows().at(i); }
    // Folds visibility and text into one string, so a single comparison tells a badge that is off
    // from one that shows a number.
    std::string Badge() const {
        return screen->completedCounter->activeSelf() ? screen->counterText->text() : "hidden";
    }
};

TEST(AchievementsScreen, RowsShowTheStoredProgressAndTheirState) {
    Menu m;
    // This is a reference to the manager's own list, not a copy, so after Store it shows the
    // values read back from the file.
    const auto& catalogue = m.manager->data.gameAchievements;
    ASSERT_GE(catalogue.size(), 3u) << "the game's catalogue";
    // Entry 0 finished and waiting, entry 1 under way, entry 2 finished and collected.
    m.Store({{catalogue[0].max, true, false}, {3, false, false}, {catalogue[2].max, true, true}});
    m.Open();
    ASSERT_EQ(m.screen->rows().size(), catalogue.size());

    // Exactly one of the three flags is true in each case: the button for a reward that waits, the
    // collected mark, or the progress bar.
    struct Want {
        size_t row;
        std::string count;
        bool button, collected, progress;
    };
    // Counts are padded to two digits, so a stored 3 reads "03". Row 3 had nothing stored and
    // covers the untouched state, "00" with its progress bar.
    for (const Want& w :
         {Want{0, AchievementItem::CountText(catalogue[0].max, catalogue[0].max), true, false, false},
          Want{1, "03 / " + std::to_string(catalogue[1].max), false, false, true},
          Want{2, AchievementItem::CountText(catalogue[2].max, catalogue[2].max), false, true, false},
          Want{3, "00 / " + std::to_string(catalogue[3].max), false, false, true}}) {
        AchievementItem& row = m.Row(w.row);
        EXPECT_EQ(row.title->text(), catalogue[w.row].Title) << w.row;
        EXPECT_EQ(row.count->text(), w.count) << w.row;
        EXPECT_EQ(row.rewardButton->activeSelf(), w.button) << w.row;
        EXPECT_EQ(row.collectedObject->activeSelf(), w.collected) << w.row;
        EXPECT_EQ(row.progressObject->activeSelf(), w.progress) << w.row;
    }
    EXPECT_FLOAT_EQ(m.Row(1).filler->fillAmount(), 3.f / static_cast<float>(catalogue[1].max));
    // Rows 0 and 2 are both finished, yet the ratio reads 01, so it is not a count of finished
    // rows. The badge is 01 for the one reward still waiting, and the next test sees it disappear
    // on collection.
    EXPECT_EQ(m.screen->ratioText->text(), "01 / " + std::to_string(catalogue.size()));
    EXPECT_EQ(m.Badge(), "01");
}

TEST(AchievementsScreen, EnterOnAFinishedRowPaysItsXpOnceAndTheFileKeepsIt) {
    Menu m;
    const auto& catalogue = m.manager->data.gameAchievements;
    m.Store({{catalogue[0].max, true, false}});
    m.Open();
    // Taken before Enter, because the checks compare against the XP held at this point and not
    // against zero.
    const int before = m.generic->Xp();
    const int reward = catalogue[0].valueOfReward;
    ASSERT_GT(reward, 0);

    // The focus goes onto the first row; Enter there collects, a second Enter pays nothing more.
    m.ui->events().SetSelected(&m.Row(0).gameObject());
    m.Frames(1);
    m.Enter();
    EXPECT_EQ(m.generic->Xp(), before + reward);
    EXPECT_TRUE(m.Row(0).collectedObject->activeSelf());
    EXPECT_FALSE(m.Row(0).rewardButton->activeSelf());
    EXPECT_EQ(m.Badge(), "hidden");
    // The focus is still on row 0, so this press reaches the same row in its collected state.
    m.Enter();
    EXPECT_EQ(m.generic->Xp(), before + reward) << "paid once";

    // Down to an unfinished row: Enter there does nothing.
    m.Nav(0, -1);
    // Checked before Enter, because a press on the wrong row would also leave the XP unchanged and
    // prove nothing.
    ASSERT_EQ(m.ui->events().selected(), &m.Row(1).gameObject());
    m.Enter();
    EXPECT_EQ(m.generic->Xp(), before + reward);
    EXPECT_TRUE(m.Row(1).progressObject->activeSelf());

    // The collection is in the file: a fresh read has it collected and still pays nothing.
    for (auto& e : m.manager->data.gameAchievements) e.values = ItemValue{};
    m.manager->Load();
    EXPECT_TRUE(catalogue[0].values.isRewadCollect);
    // Goes past the screen and asks the manager directly, so the refusal to pay again is shown to
    // rest on the loaded state and not on a hidden button.
    EXPECT_EQ(m.manager->Collect(0), 0);
}

TEST(AchievementsScreen, TheFocusedRowIsScrolledIntoView) {
    Menu m;
    m.Open();
    platform::ScrollRect* scroll = m.screen->scroll.get();
    ASSERT_NE(scroll, nullptr);
    auto* view = scroll->gameObject().GetComponent<platform::RectTransform>();
    // A row counts as in view only when its whole height fits, with half a unit of slack for
    // rounding. With a view from 100 to 500, a row starting at 99.6 passes and one at 99.4 does
    // not.
    const auto inView = [&](size_t i) {
        const platform::UIRect r = m.Row(i).gameObject().GetComponent<platform::RectTransform>()->rect();
        const platform::UIRect v = view->rect();
        return r.y >= v.y - 0.5f && r.yMax() <= v.yMax() + 0.5f;
    };
    m.ui->events().SetSelected(&m.Row(0).gameObject());
    m.Frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-3f) << "the list starts at its top";
    const size_t last = m.screen->rows().size() - 1;
    // A list that fitted entirely would pass the later checks without any scrolling, so the last
    // row must start out of view.
    ASSERT_FALSE(inView(last)) << "the catalogue is longer than the view";
    // Takes one step per row below the first: with 10 rows, 9 presses lead from index 0 to index
    // 9.
    for (size_t i = 0; i < last; ++i) m.Nav(0, -1);
    ASSERT_EQ(m.ui->events().selected(), &m.Row(last).gameObject()) << "the arrows walk every row";
    // One more frame after the last move, so the scroll position has followed the focus before the
    // rectangles are read.
    m.Frames(1);
    EXPECT_TRUE(inView(last));
    EXPECT_FALSE(inView(0));
    m.Nav(0, 1);
    m.Frames(1);
    EXPECT_TRUE(inView(last - 1));
    // The focus is already one row above the last, so this is one press more than needed. With 10
    // rows it starts at index 8, eight presses reach row 0 and the ninth finds no row above; row 0
    // must still be in view.
    for (size_t i = 0; i < last; ++i) m.Nav(0, 1);
    m.Frames(1);
    EXPECT_TRUE(inView(0));
    EXPECT_FALSE(inView(last));
}

}  // namespace
