// Interstitials at the named placements (spaced by the game clock, never in the action), banners,
// and the analytics event log in the profile folder with its report.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "game/services/AdsManager.h"
#include "game/services/AdvertProvider.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/GameClock.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"

namespace {

using namespace std::chrono;
// Runs the advert manager against a scripted provider and checks which adverts and banners really
// appear, then checks the event log through the manager and on its own. AdvertWorld joins a store,
// a manager and the provider; a test calls a placement, runs frames and reads the provider's
// counters. MovableClock replaces the game clock, so minutes pass without waiting, and is declared
// before the world so that it outlives it. Restart tests give each run its own block over the same
// profile folder.
constexpr float kFrame = 1.0f / 60.0f;
// 09:00:00 UTC. The log tests compare against this time as literal text, so changing it breaks the
// strings they expect.
const system_clock::time_point kMorning = sys_days{year{2025} / 3 / 1} + hours{9};

// A game clock the test moves by hand.
struct MovableClock {
    system_clock::time_point now = kMorning;
    MovableClock() {
        // The function captures this object, so it sees each later Advance. The destructor must
        // reset the clock, or the next test would call into a destroyed object.
        Orvane::GameClock::Set([this] { return now; });
    }
    ~MovableClock() { Orvane::GameClock::Reset(); }
    void Advance(seconds s) { now += s; }
};

std::filesystem::path Scratch(const std::string& name) {
    // The process id keeps parallel test programs apart, the name keeps tests apart. The folder is
    // emptied first, so a leftover store or log can't change a result.
    auto dir =
        std::filesystem::temp_directory_path() / ("services-tests-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The world is made current, the game types are registered and the store is in place before the
// manager component is created. Without an argument the store lives in memory, so the profile
// starts empty.
struct AdvertWorld {
    platform::World world;
    AdsManager* ads = nullptr;
    ScriptedAdvertProvider* provider = nullptr;

    explicit AdvertWorld(std::unique_ptr<platform::Store> store = platform::Store::OpenInMemory()) {
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        world.AddSystem<platform::StoreSystem>(std::move(store));
        AdsManager::SetPlayerPresent(world, true);
        ads = &world.Create("ads").AddComponent<AdsManager>();
        auto p = std::make_unique<ScriptedAdvertProvider>();
        // Taken before the move, because p is null afterwards. The manager owns the provider; this
        // pointer only steers and reads it.
        provider = p.get();
        ads->SetProvider(std::move(p));
    }
    // The action check is static and outlives the world. Clearing it stops the next test from
    // calling a lambda that refers to a local of this one.
    ~AdvertWorld() { AdsManager::SetActionCheck(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
};

// The gap of 3 is in minutes. After the advert at 0 s the steps land at 30, 150, 179 and 180 s:
// the first three are refused, and at 180 s the Home button, tried first, takes the advert. At 190
// s the new gap is running and the count stays at 2.
TEST(Interstitials, AtMostOneShowsPerGapOfTheGameClock) {
    MovableClock clock;
    AdvertWorld w;
    ASSERT_FLOAT_EQ(w.ads->InterstitialGap(), 3);
    w.ads->OnGameComplete();
    EXPECT_EQ(w.provider->interstitialShows(), 1);
    EXPECT_EQ(w.provider->lastInterstitial(), InterstitialPlacement::GameComplete);
    // Every placement within the gap shows nothing, however many frames pass.
    struct Step {
        seconds advance;
        int shows;
    };
    for (Step s : {Step{seconds{30}, 1}, Step{seconds{120}, 1}, Step{seconds{29}, 1}, Step{seconds{1}, 2},
                   Step{seconds{10}, 2}}) {
        clock.Advance(s.advance);
        w.ads->OnHomeButton();
        w.ads->OnNextButton();
        w.Frames(2);
        EXPECT_EQ(w.provider->interstitialShows(), s.shows) << "after " << (clock.now - kMorning).count();
    }
    EXPECT_EQ(w.provider->lastInterstitial(), InterstitialPlacement::Home);
}

// With the gap set to 10 minutes, an advert at 0 is followed by a refusal at 5 minutes and a show
// at 10. The refusal proves that both values were kept: a lost setting would mean 3 minutes, a
// lost time no gap at all.
TEST(Interstitials, TheGapIsAPlayerSettingAndSurvivesARestart) {
    MovableClock clock;
    const auto dir = Scratch("gap");
    {
        AdvertWorld w(platform::Store::Open(dir / "store.db").store);
        platform::Prefs::SetFloat(AdsManager::kInterstitialGapKey, 10);
        EXPECT_FLOAT_EQ(w.ads->InterstitialGap(), 10);
        EXPECT_TRUE(w.ads->ShowInterstitial(InterstitialPlacement::Exit));
        w.Frames(1);
    }
    clock.Advance(minutes{5});
    {
        // A new run of the game: the last advert's time and the setting come from the profile.
        AdvertWorld w(platform::Store::Open(dir / "store.db").store);
        EXPECT_FALSE(w.ads->ShowInterstitial(InterstitialPlacement::Settings));
        clock.Advance(minutes{5});
        EXPECT_TRUE(w.ads->ShowInterstitial(InterstitialPlacement::Settings));
    }
}

TEST(Interstitials, BadGapSettingsFallBackAndAClockSetBackDoesNotLockThemOut) {
    MovableClock clock;
    AdvertWorld w;
    for (float bad : {0.0f, -4.0f, 600.0f}) {
        platform::Prefs::SetFloat(AdsManager::kInterstitialGapKey, bad);
        EXPECT_FLOAT_EQ(w.ads->InterstitialGap(), 3) << bad;
    }
    EXPECT_TRUE(w.ads->ShowInterstitial(InterstitialPlacement::Home));
    // The wall clock jumps a day back: the gap counts from the jump, not from the future stamp.
    clock.Advance(-hours{24});
    // The stamp says 09:00 on 1 March while the clock now says 09:00 on 28 February. A plain
    // comparison would refuse adverts for another 24 hours and 3 minutes; here 09:03 on 28
    // February is enough.
    EXPECT_FALSE(w.ads->ShowInterstitial(InterstitialPlacement::Home));
    clock.Advance(minutes{3});
    EXPECT_TRUE(w.ads->ShowInterstitial(InterstitialPlacement::Home));
}

// The clock never moves here. The advert that finally shows therefore proves that none of the
// three refusals before it started a gap.
TEST(Interstitials, NoneShowsInTheActionOverAVideoOrWhenNotLoaded) {
    MovableClock clock;
    AdvertWorld w;
    bool action = true;
    AdsManager::SetActionCheck([&] { return action; });
    w.ads->OnGamePause();
    EXPECT_EQ(w.provider->interstitialShows(), 0);
    action = false;
    w.provider->SetInterstitialsLoaded(false);
    w.ads->OnGamePause();
    EXPECT_EQ(w.provider->interstitialShows(), 0);
    // A refused or missing advert does not start the gap.
    w.provider->SetInterstitialsLoaded(true);
    w.provider->SetHoldOpen(true);
    w.ads->ShowRewardedVideo(RewardType::Cash, 10);
    w.ads->OnGamePause();
    EXPECT_EQ(w.provider->interstitialShows(), 0);
    w.provider->Finish();
    w.Frames(1);
    w.ads->OnGamePause();
    EXPECT_EQ(w.provider->interstitialShows(), 1);
    EXPECT_TRUE(w.ads->showingInterstitial());
    // While it shows, no video starts; it ends when the provider says it closed.
    EXPECT_TRUE(w.ads->HasRewardedVideo());
    w.ads->ShowRewardedVideo(RewardType::Cash, 10);
    EXPECT_EQ(w.provider->shows(), 1);
    w.provider->CloseInterstitial();
    w.Frames(1);
    EXPECT_FALSE(w.ads->showingInterstitial());
}

TEST(Interstitials, NoneShowsInARunThatDidNotTurnThemOn) {
    MovableClock clock;
    AdvertWorld w;
    AdsManager::SetPlayerPresent(w.world, false);
    w.ads->OnExitScreen();
    EXPECT_EQ(w.provider->interstitialShows(), 0);
}

// The order matters: the advert opens, the screen then sets the scale to 0, and the advert closes
// last. A manager that put back the scale it saw at opening would set the paused game running
// again.
TEST(Interstitials, TheTimeScaleTheScreenSetsUnderTheAdvertIsKept) {
    MovableClock clock;
    AdvertWorld w;
    w.provider->SetHoldOpen(true);
    w.ads->OnGamePause();
    // The pause screen freezes the game right after its placement; closing the advert keeps that.
    w.world.time().timeScale = 0;
    w.provider->CloseInterstitial();
    w.Frames(1);
    EXPECT_EQ(w.world.time().timeScale, 0);
}

TEST(Banners, TopAndBottomExcludeEachOtherAndTheRectangleStandsAlone) {
    AdvertWorld w;
    w.ads->ShowBannerTop();
    w.ads->ShowBannerBottom();
    EXPECT_FALSE(w.provider->bannerVisible(BannerSlot::Top));
    EXPECT_TRUE(w.provider->bannerVisible(BannerSlot::Bottom));
    w.ads->ShowBannerRectangle();
    w.ads->ShowBannerTop();
    EXPECT_TRUE(w.provider->bannerVisible(BannerSlot::Top));
    EXPECT_FALSE(w.provider->bannerVisible(BannerSlot::Bottom));
    EXPECT_TRUE(w.provider->bannerVisible(BannerSlot::Rectangle));
    w.ads->HideBannerRectangle();
    w.ads->HideBannerTop();
    // This asks the manager instead of the provider, so its own record must agree. Bottom is never
    // hidden by name; showing Top had already taken it down.
    for (BannerSlot s : {BannerSlot::Top, BannerSlot::Bottom, BannerSlot::Rectangle})
        EXPECT_FALSE(w.ads->bannerVisible(s));
}

TEST(Banners, ABannerThatCouldNotBeMadeIsNeverShown) {
    AdvertWorld w;
    auto p = std::make_unique<ScriptedAdvertProvider>();
    p->SetBannersAvailable(false);
    ScriptedAdvertProvider* none = p.get();
    w.ads->SetProvider(std::move(p));
    w.ads->ShowBannerBottom();
    EXPECT_FALSE(none->bannerVisible(BannerSlot::Bottom));
    EXPECT_FALSE(w.ads->bannerVisible(BannerSlot::Bottom));
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The source gives level 12 only for the first event. It is gone when AutoCompleted is sent, which
// still carries Level_12. ExitScreen, sent through SetEvent, gets no prefix, and its time is 2 s
// later because the clock was advanced.
TEST(AnalyticsLog, EventsAreJsonLinesInTheProfileFolderWithTheMissionPrefix) {
    MovableClock clock;
    const auto dir = Scratch("events");
    {
        AdvertWorld w(platform::Store::Open(dir / "store.db").store);
        EXPECT_EQ(AdsManager::AnalyticsFolder(), dir.string());
        AdsManager::SetLevelSource([] { return 12; });
        AdsManager::CustomEvent("Revive_Video_Click");
        AdsManager::SetLevelSource(nullptr);
        clock.Advance(seconds{2});
        AdsManager::SetEvent("ExitScreen");
        AdsManager::SetScreenName("MainMenu");
        // Outside gameplay the last mission seen stands.
        AdsManager::CustomEvent("AutoCompleted");
        EXPECT_TRUE(AdsManager::HasEvent("Revive_Video_Click"));
    }
    const std::string text = ReadAll(dir / Orvane::AnalyticsLog::kFileName);
    EXPECT_NE(
        text.find(
            R"({"fields":{},"name":"UnknownQOVEX_Level_12_Revive_Video_Click","time":"2025-03-01T09:00:00.000Z"})"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("name":"UnknownQOVEX_Level_12_AutoCompleted")"), std::string::npos) << text;
    EXPECT_NE(
        text.find(R"({"fields":{"screen_class":"Active","screen_name":"MainMenu"},"name":"screen_view")"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("name":"ExitScreen","time":"2025-03-01T09:00:02.000Z")"), std::string::npos)
        << text;
}

TEST(AnalyticsLog, SecretLookingFieldsAreNeverWritten) {
    const auto dir = Scratch("secrets");
    Orvane::AnalyticsLog log({dir});
    ASSERT_TRUE(log.Write(
        "purchase", {{"item", "Rifle"}, {"api_key", "abc123"}, {"AuthToken", "t0k"}, {"password", "pw"}},
        kMorning));
    const std::string text = ReadAll(dir / Orvane::AnalyticsLog::kFileName);
    EXPECT_NE(text.find(R"("item":"Rifle")"), std::string::npos);
    // The quote after pw ties the search to the end of a value, so the same two letters elsewhere
    // in the line don't count.
    for (const char* secret : {"abc123", "t0k", "pw\"", "api_key", "AuthToken"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

TEST(AnalyticsLog, RotatesAtItsSizeKeepsItsFilesAndTheReportCountsThemAll) {
    const auto dir = Scratch("rotate");
    // At most 2048 bytes a file, with two older files kept beside the current one. That makes
    // three in all, so analytics.3.jsonl must not appear.
    Orvane::AnalyticsLog log({dir, 2048, 2});
    // ~100 bytes a line: 120 lines make ~12 KB, far past three files of 2 KB.
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(log.Write(i % 3 == 0 ? "Start_Sniper" : "MainMenu_Sniper", {{"n", std::to_string(i)}},
                              kMorning + seconds{i}));
    const auto files = Orvane::AnalyticsLog::Files(dir);
    ASSERT_EQ(files.size(), 3u);
    for (const auto& f : files) EXPECT_LE(std::filesystem::file_size(f), 2048u) << f;
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.3.jsonl"));

    const auto summary = Orvane::AnalyticsLog::Summarise(dir);
    ASSERT_EQ(summary.events.size(), 2u);
    long kept = 0;
    for (const auto& e : summary.events) kept += e.count;
    EXPECT_EQ(kept, summary.lines);
    EXPECT_LT(summary.lines, 120);  // the oldest file went
    // The newest event is in the report, with its time as the last of its kind.
    const auto& sniper = summary.events[1].name == "Start_Sniper" ? summary.events[1] : summary.events[0];
    EXPECT_EQ(sniper.name, "Start_Sniper");
    EXPECT_EQ(sniper.last, Orvane::AnalyticsLog::FormatTime(kMorning + seconds{117}));
    EXPECT_LT(sniper.first, sniper.last);
    const std::string report = Orvane::AnalyticsLog::Report(summary);
    EXPECT_NE(report.find("Start_Sniper"), std::string::npos) << report;
    EXPECT_NE(report.find(std::to_string(summary.lines) + " events, 2 kinds"), std::string::npos) << report;
}

// Two lines named A count. The four unreadable ones are the plain text, the line whose time is a
// number, the line of 70,000 characters and the last one, which breaks off.
TEST(AnalyticsLog, TheReportSkipsBrokenLinesAndSaysSo) {
    const auto dir = Scratch("broken");
    {
        std::ofstream out(dir / Orvane::AnalyticsLog::kFileName);
        out << R"({"time":"2025-03-01T09:00:00.000Z","name":"A","fields":{}})"
            << "\n"
            << "not json at all\n"
            << R"({"time":5,"name":"B"})"
            << "\n"
            << R"({"time":"2025-03-01T09:00:01.000Z","name":"A","fields":{}})"
            << "\n"
            << std::string(70000, 'x') << "\n"
            << R"({"time":"2025-03-01T09)";  // cut off by a crash
    }
    const auto s = Orvane::AnalyticsLog::Summarise(dir);
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0].count, 2);
    EXPECT_EQ(s.unreadable, 4);
    EXPECT_NE(Orvane::AnalyticsLog::Report(s).find("4 unreadable lines skipped"), std::string::npos);
    EXPECT_EQ(Orvane::AnalyticsLog::Report(Orvane::AnalyticsLog::Summarise(dir / "none")),
              "no analytics events recorded\n0 events, 0 kinds\n");
}

}  // namespace
