// The services the rest of the game calls by name: the sound controller's clip table and volumes,
// the screen fader's timeline and switch, and the loading screen's progress, activation and advert.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "FrontWorld.h"
#include "game/core/GameData.h"
#include "game/core/Generic.h"
#include "game/core/Loading.h"
#include "game/core/ScreenFader.h"
#include "game/core/SoundController.h"
#include "game/services/AdsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneManager.h"
#include "platform/store/Prefs.h"

using fronttest::FrontWorld;
using Orvane::Loading;
using Orvane::ScreenFader;
using Orvane::SoundController;
namespace fs = std::filesystem;

namespace {

// A tenth of a second of constant signal: 2205 mono samples at 22050 Hz. The tests compare clips
// by name only, so the content does not matter.
std::shared_ptr<platform::AudioClip> Tone(const std::string& name) {
    return std::make_shared<platform::AudioClip>(name, 22050, 1, std::vector<float>(2205, 0.25f));
}

// Builds things in the order they depend on each other: the audio system and its two clips, then
// the stored volumes, then the controller that works from both. The volumes 0.7 and 0.4 differ, so
// a mix-up of music and sound would show.
struct SoundFixture : FrontWorld {
    platform::AudioSystem* audio = nullptr;
    Generic* generic = nullptr;
    SoundController* sound = nullptr;
    SoundFixture() {
        audio = &world.AddSystem<platform::AudioSystem>(platform::AudioBackendKind::Null, "/nonexistent");
        audio->AddClip("Click", Tone("Click"));
        audio->AddClip("MenuLoop", Tone("MenuLoop"));
        generic = &world.Create("state").AddComponent<Generic>();
        generic->gameData.SetMusicVolume(0.7f);
        generic->gameData.SetSoundVolume(0.4f);
        auto& o = world.Create("sound");
        sound = &o.AddComponent<SoundController>();
        using T = SoundController::SoundType;
        // Two entries share Click and the first has no clip name, so a lookup that stopped at the
        // first matching type would come back empty. PopUp names a clip that was never added to
        // the audio system.
        sound->audios = {{"no clip yet", T::Click, ""},
                         {"click", T::Click, "Click"},
                         {"menu", T::MainMenu, "MenuLoop"},
                         {"missing file", T::PopUp, "NoSuchSound"}};
        Frames(1);
    }
};

TEST(SoundController, VolumesStartFromTheGameDataAndAreWrittenBack) {
    SoundFixture s;
    EXPECT_FLOAT_EQ(s.sound->musicSource->volume(), 0.7f);
    EXPECT_FLOAT_EQ(s.sound->soundSource->volume(), 0.4f);
    // The setters have two effects to check: the value stored in the game data and the volume of
    // the source that is already there.
    s.sound->SetMusicVolume(0.2f);
    s.sound->SetSoundVolume(0.9f);
    EXPECT_FLOAT_EQ(s.generic->gameData.MusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(s.generic->gameData.SoundVolume(), 0.9f);
    EXPECT_FLOAT_EQ(s.sound->musicSource->volume(), 0.2f);
    EXPECT_FLOAT_EQ(s.sound->soundSource->volume(), 0.9f);
}

TEST(SoundController, RegisteredSourcesGetTheSoundVolumeAsVolumeAndPitch) {
    SoundFixture s;
    // Set before any source is registered, so the checks below show that AddAudioSource applies
    // the current volume at once, without waiting for the next change.
    s.sound->SetSoundVolume(0.5f);
    auto& siren = s.world.Create("siren").AddComponent<platform::AudioSource>();
    auto& engine = s.world.Create("engine").AddComponent<platform::AudioSource>();
    s.sound->AddAudioSource(&siren);
    s.sound->AddAudioSource(&engine);
    s.sound->AddAudioSource(&engine);
    EXPECT_EQ(s.sound->soundListSize(), 2u) << "a source is registered once";
    EXPECT_FLOAT_EQ(siren.volume(), 0.5f);
    EXPECT_FLOAT_EQ(siren.pitch(), 0.5f);
    // The list is looked at only after the next SetSoundVolume, because that call is what drops
    // the destroyed engine: the size goes from 2 to 1 while the siren still gets 0.8.
    s.world.Destroy(engine.gameObject());
    s.Frames(1);
    s.sound->SetSoundVolume(0.8f);
    EXPECT_EQ(s.sound->soundListSize(), 1u) << "destroyed sources drop out at the next change";
    EXPECT_FLOAT_EQ(siren.volume(), 0.8f);
    EXPECT_FLOAT_EQ(siren.pitch(), 0.8f);
    // Clearing only forgets the sources. The siren keeps its last 0.8, since the change to 0.3 no
    // longer reaches it.
    s.sound->ClearSoundList();
    s.sound->SetSoundVolume(0.3f);
    EXPECT_FLOAT_EQ(siren.volume(), 0.8f);
}

TEST(SoundController, ClipTableTakesTheFirstEntryThatHasAClip) {
    SoundFixture s;
    using T = SoundController::SoundType;
    struct Case {
        T type;
        const char* clip;  // nullptr: none
    };
    // The two empty results have different causes: PopUp has an entry whose clip cannot be found,
    // and Coins has no entry in the table.
    for (Case c : {Case{T::Click, "Click"}, Case{T::MainMenu, "MenuLoop"}, Case{T::PopUp, nullptr},
                   Case{T::Coins, nullptr}}) {
        auto clip = s.sound->GetClip(c.type);
        if (c.clip) {
            ASSERT_TRUE(clip) << int(c.type);
            EXPECT_EQ(clip->name(), c.clip);
        } else {
            EXPECT_FALSE(clip) << int(c.type);
        }
    }
    s.sound->PlayMusic(T::MainMenu);
    EXPECT_EQ(s.sound->musicSource->clip()->name(), "MenuLoop");
    EXPECT_TRUE(s.sound->musicSource->loop());
    s.sound->PlaySound(T::Coins);  // no entry: plays nothing, and does not fail
    s.sound->PlaySound(T::Click);
    EXPECT_EQ(s.sound->soundRequests(), 2);
}

TEST(SoundController, SensitivityIsStoredAndKeptForTheRun) {
    SoundFixture s;
    // The sensitivity belongs to the class, not to an object, so the first check needs a process
    // in which nothing has set another value yet.
    EXPECT_FLOAT_EQ(SoundController::getSensitivity(), 0.5f);
    SoundController::SetSensitivity(0.8f);
    // Called without a value, this must leave the 0.8 from the line before as it is.
    SoundController::SetSensitivity();
    EXPECT_FLOAT_EQ(SoundController::getSensitivity(), 0.8f);
    // The fallback of -1 can't be mistaken for a stored sensitivity, so a missing key would fail
    // here.
    EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("Sensitivity", -1), 0.8f);
}

// Samples the fade image once a frame, so that a test can ask afterwards when a given alpha was
// reached. Subscribers put their call times in `switches`; Record fills `alphas`.
struct FadeFixture : FrontWorld {
    ScreenFader* fader = nullptr;
    platform::Image* image = nullptr;
    std::vector<double> switches;
    std::vector<std::pair<double, float>> alphas;  // (time, alpha) each frame
    FadeFixture() {
        Frames(1);
        auto& o = Object("fader");
        image = &o.AddComponent<platform::Image>();
        fader = &o.AddComponent<ScreenFader>();
        fader->fadeColor = {0.1f, 0.2f, 0.3f, 1};
    }
    void Record(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count, so 0.5 s gives 30 frames
        // even if the division comes out just below 30.
        int frames = static_cast<int>(seconds / fronttest::kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world.Frame(fronttest::kFrame);
            alphas.emplace_back(Now(), image->colour.a);
        }
    }
    // The first time the alpha reached at least `a` after `from`.
    double FirstAtLeast(float a, double from = 0) const {
        // Samples are in time order, so the first match is the earliest. The result -1 lies before
        // every recorded time and makes the callers' time checks fail.
        for (auto [t, v] : alphas)
            if (t >= from && v >= a) return t;
        return -1;
    }
};

TEST(ScreenFader, TimelineCoversSwitchesAndUncovers) {
    struct Case {
        float time;
        double switchAt;   // seconds after Fade
        double uncoverAt;  // full alpha set again, seconds after Fade
    };
    // With a hold of `time` seconds the switch comes at 1 + time / 2 and the uncovering starts at
    // 1 + time. A hold of 3 gives 2.5 and 4; a hold of 0 puts both at 1.
    for (Case c : {Case{0, 1.0, 1.0}, Case{1, 1.5, 2.0}, Case{3, 2.5, 4.0}}) {
        // Each pass has its own fixture, so the recorded lists start empty and times are measured
        // from this pass's own start.
        FadeFixture s;
        double start = s.Now();
        ScreenFader::Switch().Add(nullptr, "first", [&] { s.switches.push_back(s.Now() - start); });
        ScreenFader::Switch().Add(nullptr, "second", [&] { s.switches.push_back(s.Now() - start); });
        s.fader->Fade(c.time);
        EXPECT_FLOAT_EQ(s.image->colour.a, 0) << "a fade starts clear";
        EXPECT_FLOAT_EQ(s.image->colour.r, 0.1f);
        // Uncovering takes one second, and the extra 0.2 s lets it finish before the last alpha is
        // checked.
        s.Record(c.uncoverAt + 1.2f);
        ASSERT_EQ(s.switches.size(), 2u) << "both subscribers are called at the one switch";
        // The tolerance of 0.04 s is a little more than two frames of 1/60 s.
        EXPECT_NEAR(s.switches[0], c.switchAt, 0.04) << c.time;
        EXPECT_DOUBLE_EQ(s.switches[0], s.switches[1]);
        EXPECT_NEAR(s.FirstAtLeast(0.5f) - start, 0.5, 0.04) << "covering takes a second";
        // The alpha stays just under 1 through the hold and is set to full only when the
        // uncovering begins. For a hold of 3 the first sample at 1 is therefore expected near 4 s,
        // not near 1 s.
        double full = s.FirstAtLeast(1.0f);
        EXPECT_NEAR(full - start, c.uncoverAt, 0.04) << c.time;
        EXPECT_NEAR(s.FirstAtLeast(0.0f, full + 0.5) - start, c.uncoverAt + 0.5, 0.04);
        EXPECT_LT(s.image->colour.a, 0.02f) << "uncovered after another second";
        EXPECT_TRUE(s.image->gameObject().activeSelf()) << "the image stays active";
        EXPECT_FALSE(s.image->raycastTarget) << "the fade image never takes a pointer";
    }
}

TEST(ScreenFader, AFadeStartedDuringAFadeReplacesIt) {
    FadeFixture s;
    int calls = 0;
    ScreenFader::Switch().Add(nullptr, "count", [&] { ++calls; });
    // This fade would switch after 1 s, but it is replaced at 0.5 s. The second one switches 1 s
    // after its own start, and the 3 s recorded below cover both moments, so a single call proves
    // that the first was dropped.
    s.fader->Fade(0);
    s.Record(0.5f);
    s.fader->Fade(0);
    EXPECT_FLOAT_EQ(s.image->colour.a, 0);
    s.Record(3);
    EXPECT_EQ(calls, 1);
}

// A probe beside the advert manager that counts the loading adverts it is asked for.
struct AdvertProbe : platform::Component {
    // Static, so a test can read the count without looking for the component. LoadingFixture sets
    // it back to 0 for each new world.
    static inline int loadingAdverts = 0;
    AdvertProbe() { Handles("OnLoading", &AdvertProbe::OnLoading); }
    void OnLoading() { ++loadingAdverts; }
};

// Gives each test a data folder of its own with three tiny scenes, and a world whose scene manager
// reads them. The advert object is marked to survive scene changes, so the probe still hears
// messages while scenes are replaced.
struct LoadingFixture : FrontWorld {
    fs::path root;
    // Read while the members are initialised, before the constructor body changes the root, so the
    // destructor can put the earlier value back.
    fs::path oldRoot = platform::DataPaths::Root();
    platform::SceneManager* scenes = nullptr;
    LoadingFixture() {
        // The process id and the test name keep runs side by side out of each other's folder. Two
        // fixtures in one test share the name, so the first must be gone before the second is
        // built.
        root = fs::temp_directory_path() / ("orvane-front-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "scenes");
        platform::DataPaths::SetRoot(root);
        // The position in this list is the build index: Loading is 0, MainMenu 1 and Gameplay 2.
        Write("scenes/index.json", R"({"scenes": ["Loading", "MainMenu", "Gameplay"]})");
        Write("scenes/Loading.json",
              R"({"objects": [{"id": "loading", "components": [{"type": "Loading"}]}]})");
        Write("scenes/MainMenu.json", R"({"objects": [{"id": "menu"}]})");
        Write("scenes/Gameplay.json", R"({"objects": [{"id": "play"}]})");
        scenes = &world.AddSystem<platform::SceneManager>();
        scenes->LoadBuildList();
        auto& ads = world.Create("ads");
        ads.AddComponent<AdsManager>();
        ads.AddComponent<AdvertProbe>();
        world.DontDestroyOnLoad(ads);
        AdvertProbe::loadingAdverts = 0;
    }
    ~LoadingFixture() {
        platform::DataPaths::SetRoot(oldRoot);
        // With an error code remove_all reports a failure instead of throwing, which matters
        // because an exception leaving a destructor ends the program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next line runs. Writing the same path again replaces the old content.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // Frames until the scene manager has no load left. Headless frames take no time while the file
    // is parsed on another thread, so the bound is the clock (10 s), not a number of frames.
    void RunUntilLoaded() {
        RunWhile([&] { return scenes->loading(); });
    }
    static bool InTime(const std::chrono::steady_clock::time_point& start) {
        return std::chrono::steady_clock::now() - start < std::chrono::seconds(10);
    }
    template <class F>
    void RunWhile(F busy) {
        // Running out of time ends the loop without a failure of its own, so callers must check
        // the state they waited for.
        for (auto start = std::chrono::steady_clock::now(); busy() && InTime(start);) {
            world.Frame(fronttest::kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
};

TEST(Loading, FirstSceneLoadsTheMainMenuWithoutAdvert) {
    LoadingFixture s;
    // Loading.json holds a Loading component, and the test never asks it for a scene: the menu
    // load has to come from the component itself.
    ASSERT_TRUE(s.scenes->LoadScene("Loading"));
    s.Frames(1);
    EXPECT_TRUE(s.scenes->loading()) << "the first scene starts the menu load by itself";
    s.RunUntilLoaded();
    EXPECT_EQ(s.scenes->activeScene(), "MainMenu");
    EXPECT_EQ(AdvertProbe::loadingAdverts, 0);
}

TEST(Loading, GameplayLoadShowsTheAdvertOnceAndActivatesAtNinety) {
    struct Case {
        std::string scene;
        int adverts;
    };
    for (const Case& c : {Case{"Gameplay", 1}, Case{"MainMenu", 0}}) {
        LoadingFixture s;
        ASSERT_TRUE(s.scenes->LoadScene("MainMenu"));
        auto& panel = s.Object("loadingPanel");
        auto& bar = s.ImageObject("bar", &panel);
        auto& text = s.TextObject("text", &panel);
        auto& loading = panel.AddComponent<Loading>();
        // The bar and the text are connected before the first frame, so the component has both
        // from the start.
        loading.LoadingFiller = &bar;
        loading.LoadingPercentage = &text;
        s.Frames(1);
        EXPECT_FALSE(s.scenes->loading()) << "outside the first scene nothing loads by itself";
        ASSERT_TRUE(loading.LoadScene(c.scene));
        // Kept in a local because the loop and the checks after it still need the operation when
        // the scene has changed.
        auto op = loading.operation();
        ASSERT_TRUE(op);
        EXPECT_FALSE(op->allowSceneActivation) << "activation is held back";
        // Below any fill amount, so the first comparison passes.
        float lastFill = -1;
        for (auto start = std::chrono::steady_clock::now(); !op->isDone && LoadingFixture::InTime(start);) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            float seen = op->progress;  // what the screen reads this frame; the load moves at its end
            s.world.Frame(fronttest::kFrame);
            // The panel belongs to the scene that a finished load replaces, so the bar and the
            // text must not be touched after this point.
            if (op->isDone) break;
            EXPECT_GE(bar.fillAmount(), lastFill) << "the bar never goes back";
            lastFill = bar.fillAmount();
            EXPECT_EQ(text.text(), Loading::PercentText(seen));
            // Compared as an equality, this checks both directions: activation stays off at every
            // value below 0.9 and is on in the first frame that reads 0.9.
            EXPECT_EQ(op->allowSceneActivation, seen >= 0.9f) << "activation is allowed at 0.9, not before";
        }
        EXPECT_TRUE(op->isDone);
        EXPECT_FALSE(op->failed);
        EXPECT_EQ(s.scenes->activeScene(), c.scene);
        EXPECT_EQ(AdvertProbe::loadingAdverts, c.adverts) << c.scene;
    }
}

TEST(Loading, BuildIndexOutsideTheListIsRefused) {
    LoadingFixture s;
    auto& loading = s.Object("panel").AddComponent<Loading>();
    // The list has three scenes, so valid indexes are 0 to 2. The values are one below, one past
    // the end and one far outside.
    for (int index : {-1, 3, 99}) EXPECT_FALSE(loading.LoadScene(index)) << index;
    EXPECT_FALSE(s.scenes->loading());
    ASSERT_TRUE(loading.LoadScene(2));
    EXPECT_TRUE(loading.ShowAds) << "index 2 is \"Gameplay\"";
    s.RunUntilLoaded();
    EXPECT_EQ(s.scenes->activeScene(), "Gameplay");
}

TEST(Loading, ABrokenSceneKeepsTheCurrentOneAndSaysSo) {
    LoadingFixture s;
    // Overwrites the good file from the fixture before anything has loaded it.
    s.Write("scenes/Gameplay.json",
            R"({"objects": [ {"id": "play", )");  // cut off: the file does not parse
    ASSERT_TRUE(s.scenes->LoadScene("MainMenu"));
    auto& panel = s.Object("panel");
    auto& text = s.TextObject("text", &panel);
    auto& loading = panel.AddComponent<Loading>();
    loading.LoadingPercentage = &text;
    // The request itself is accepted; the broken file shows only when it is parsed, so the failure
    // has to arrive through the operation.
    ASSERT_TRUE(loading.LoadScene("Gameplay"));
    s.RunUntilLoaded();
    // Lets the loading screen run after the load has ended, so it can notice the failure and
    // change its text.
    s.Frames(2);
    EXPECT_EQ(s.scenes->activeScene(), "MainMenu");
    EXPECT_EQ(text.text(), "Loading failed") << "the screen does not sit at 90 % forever";
    EXPECT_FALSE(loading.operation());
}

TEST(Loading, PercentTextRoundsToTwoDecimalsAndDropsTrailingZeros) {
    struct Case {
        float progress;
        const char* text;
    };
    // Zeros are dropped only behind the decimal point: 45.50 becomes 45.5, but 90.00 becomes 90
    // and not 9. The value 0.123456 is 12.3456 % and rounds to 12.35, while 0.00004 is 0.004 % and
    // rounds down to 0.
    for (Case c :
         {Case{0.9f, "90 %"}, Case{0.05f, "5 %"}, Case{0.4555f, "45.55 %"}, Case{0.123456f, "12.35 %"},
          Case{0.455f, "45.5 %"}, Case{1, "100 %"}, Case{0, "0 %"}, Case{0.00004f, "0 %"}}) {
        EXPECT_EQ(Loading::PercentText(c.progress), c.text) << c.progress;
    }
}

}  // namespace
