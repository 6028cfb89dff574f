// The experience bar (level thresholds, the count-up, one level per test) and the statistics screen
// (rows from the records, counts and times as shown).
#include <gtest/gtest.h>

#include <string>

#include "FrontWorld.h"
#include "game/core/Generic.h"
#include "game/ui/GameStats.h"
#include "game/ui/XPs.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

using Orvane::XPs;
using Orvane::Statistics::ItemStats;
using Orvane::Statistics::StatsData;
using Orvane::Statistics::TextType;

namespace {

// The XP bar template under a canvas, on a profile with the given stored figures.
struct XpWorld : fronttest::FrontWorld {
    // Stays null when the template cannot be built or has no XPs on it; the text and bar helpers
    // below read through it unchecked.
    XPs* xp = nullptr;
    // A negative figure leaves its key unset, which is how a test asks for a fresh profile. The
    // figures are stored before the template is built because the bar reads them when it starts.
    XpWorld(int storedXp, int storedLevel) {
        if (storedXp >= 0) platform::Prefs::SetInt("GameXP", storedXp);
        if (storedLevel >= 0) platform::Prefs::SetInt("GameLevel", storedLevel);
        platform::GameObject& canvas = Object("canvas");
        canvas.AddComponent<platform::Canvas>();
        platform::DataErrors errors;
        platform::GameObject* o =
            platform::SceneLoader::InstantiateTemplate(world, "ui/menu/XpBar", &canvas.transform(), errors);
        // The message is evaluated on failure alone, so front() is not called on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front().ToString();
        xp = o ? o->GetComponent<XPs>() : nullptr;
    }
    std::string Count() const { return xp->count->text(); }
    std::string Level() const { return xp->noText->text(); }
    float Bar() const { return xp->progressFiller->fillAmount(); }
};

TEST(XpBar, ThresholdsFollowTheLevel) {
    XPs xp;
    // From level 1 on the threshold is 100 + 124 × level, so level 3 needs 100 + 372 = 472. Level
    // 0 and anything below it need nothing.
    for (auto [level, needed] : {std::pair{-1, 0}, {0, 0}, {1, 224}, {2, 348}, {3, 472}, {10, 1340}})
        EXPECT_EQ(xp.getXP(level), needed) << "level " << level;
}

TEST(XpBar, AFreshProfileCountsUpThenRisesToLevelOneWithNothing) {
    XpWorld w(-1, -1);
    ASSERT_NE(w.xp, nullptr);
    w.Frames(1);
    EXPECT_EQ(w.Level(), "0");
    // With nothing stored the bar starts from 5 experience at level 0. That level needs 0, so the
    // 5 are enough to rise, and they are dropped when it does.
    EXPECT_EQ(w.Count(), "05");
    EXPECT_EQ(w.xp->countUpdate->text(), "+ 00");
    EXPECT_TRUE(w.xp->animating());
    w.Run(0.6f);
    EXPECT_TRUE(w.xp->countParticle->activeSelf()) << "the sparkle after the flight";
    w.Run(1.2f);
    EXPECT_FALSE(w.xp->animating());
    EXPECT_FALSE(w.xp->countParticle->activeSelf());
    EXPECT_EQ(w.Level(), "1");
    EXPECT_EQ(w.Count(), "00");
    EXPECT_FLOAT_EQ(w.Bar(), 0);
    // The default of -1 tells a stored figure from a missing key, which matters most for the
    // experience, where 0 is the value expected.
    EXPECT_EQ(platform::Prefs::GetInt("GameLevel", -1), 1);
    EXPECT_EQ(platform::Prefs::GetInt("GameXP", -1), 0);
}

TEST(XpBar, EachTestRaisesAtMostOneLevelAndDropsTheExcess) {
    struct Case {
        int xp, level;
        const char* countAfter;
        const char* levelAfter;
        float bar;
    };
    // 200 is short of the 224 that level 1 needs, so it stays and fills 200/224 of the bar. 230
    // passes it and the extra 6 are lost. 1000 passes the 348 of level 2, and the remaining 652
    // would cover level 3's 472 as well, yet the level goes up by one.
    for (const Case c :
         {Case{200, 1, "200", "1", 200.0f / 224}, Case{230, 1, "00", "2", 0}, Case{1000, 2, "00", "3", 0}}) {
        SCOPED_TRACE(std::to_string(c.xp) + " XP at level " + std::to_string(c.level));
        XpWorld w(c.xp, c.level);
        w.Run(2);
        EXPECT_EQ(w.Count(), c.countAfter);
        EXPECT_EQ(w.Level(), c.levelAfter);
        EXPECT_NEAR(w.Bar(), c.bar, 1e-4f);
    }
}

TEST(XpBar, TwoGainsWithinOneAnimationAreBothStored) {
    XpWorld w(10, 3);  // level 3 needs 472
    // Lets the opening animation end first. 10 is below 472, so the level and the stored 10 are
    // unchanged when the gains arrive.
    w.Run(2);
    w.xp->UpdateXps(30);
    w.Run(0.2f);
    w.xp->UpdateXps(45);  // replaces the running animation
    EXPECT_EQ(w.xp->countUpdate->text(), "+ 45");
    // The sum 10 + 30 + 45 is stored by the calls themselves, not at the end of the animation. If
    // storing waited for the end, replacing the first animation would lose its 30.
    EXPECT_EQ(platform::Prefs::GetInt("GameXP", -1), 85);
    w.Run(2);
    EXPECT_EQ(w.Count(), "85");
    EXPECT_EQ(w.Level(), "3");
    EXPECT_NEAR(w.Bar(), 85.0f / 472, 1e-4f);
}

TEST(XpBar, AMissionsExperienceShowsOnTheNextMenuVisit) {
    fronttest::FrontWorld w;
    Generic& g = w.world.Create("state").AddComponent<Generic>();
    w.Frames(1);
    platform::Prefs::SetInt("GameXP", 200);
    platform::Prefs::SetInt("GameLevel", 1);
    // Paid while no bar exists, so the gain can reach the bar through the stored figures alone:
    // 200 + 30 = 230. That passes the 224 of level 1, hence level 2 with 0 left at the end.
    g.SetXp(30);  // the success screen pays the mission's experience
    platform::GameObject& canvas = w.Object("canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::DataErrors errors;
    XPs* xp =
        platform::SceneLoader::InstantiateTemplate(w.world, "ui/menu/XpBar", &canvas.transform(), errors)
            ->GetComponent<XPs>();
    w.Frames(1);
    EXPECT_EQ(xp->count->text(), "230");
    w.Run(2);
    EXPECT_EQ(xp->noText->text(), "2");
    EXPECT_EQ(xp->count->text(), "00");
}

TEST(Statistics, CountsAndTimesAreShownAsOnTheScreen) {
    struct Case {
        TextType type;
        int current;
        const char* shown;
    };
    // Counts are padded to two digits and grow beyond that when needed. Times split into hours,
    // minutes and seconds: 3725 = 1 × 3600 + 2 × 60 + 5. Hours start again after 24, so 25 hours
    // show as 01, and a negative time shows as zero.
    for (const Case c :
         {Case{TextType::String, 0, "00"}, Case{TextType::String, 7, "07"},
          Case{TextType::String, 123, "123"}, Case{TextType::Time, 0, "00 : 00 : 00"},
          Case{TextType::Time, 7, "00 : 00 : 07"}, Case{TextType::Time, 123, "00 : 02 : 03"},
          Case{TextType::Time, 3725, "01 : 02 : 05"}, Case{TextType::Time, 25 * 3600, "01 : 00 : 00"},
          Case{TextType::Time, -5, "00 : 00 : 00"}}) {
        StatsData d;
        d.textType = c.type;
        d.current = c.current;
        EXPECT_EQ(ItemStats::CountText(d), c.shown) << c.current;
    }
}

TEST(Statistics, TheScreenBuildsARowPerRecordFromTheStoredTotals) {
    fronttest::FrontWorld w;
    Generic& g = w.world.Create("state").AddComponent<Generic>();
    w.Frames(1);
    ASSERT_EQ(g.gameData.gameStats.size(), 5u);
    // Two of the five records get a stored total before the screen is built; the others have none
    // and must show 00.
    platform::Prefs::SetInt("EnemyKill", 7);
    platform::Prefs::SetInt("SurvivalTime", 3725);
    platform::GameObject& canvas = w.Object("canvas");
    canvas.AddComponent<platform::Canvas>();
    platform::DataErrors errors;
    platform::GameObject* screen = platform::SceneLoader::InstantiateTemplate(w.world, "ui/menu/Statistics",
                                                                              &canvas.transform(), errors);
    ASSERT_NE(screen, nullptr);
    auto* stats = screen->GetComponent<Orvane::Statistics::GameStats>();
    w.Frames(1);
    // Rows keep the order of the records, so the loop can compare them by index. The size check
    // comes first because the loop reads both lists with the same index.
    ASSERT_EQ(stats->rows().size(), g.gameData.gameStats.size());
    for (size_t i = 0; i < stats->rows().size(); ++i) {
        const StatsData& record = g.gameData.gameStats[i];
        ItemStats& row = *stats->rows()[i];
        EXPECT_EQ(row.title->text(), record.Title);
        EXPECT_EQ(row.description->text(), record.description);
        // The expected text is chosen by the record's type rather than its position, so the
        // records can be reordered without touching this test.
        const char* expected = record.type == Orvane::Statistics::Type::EnemyKill      ? "07"
                               : record.type == Orvane::Statistics::Type::SurvivalTime ? "01 : 02 : 05"
                                                                                       : "00";
        EXPECT_EQ(row.count->text(), expected) << record.Title;
    }
    // The back button and Escape on it ask the menu to leave; with no menu they do nothing harmful.
    auto* back = stats->backButton->GetComponent<Orvane::BackOnCancel>();
    ASSERT_NE(back, nullptr);
    back->OnCancel();
    // The counter proves that Escape reached the handler, which nothing else would show here
    // because there is no menu to leave.
    EXPECT_EQ(back->cancels(), 1);
    stats->OnBackButtonClick();
}

}  // namespace
