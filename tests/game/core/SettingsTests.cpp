// The player's settings as the profile keeps them: every setting and a rebinding survive a restart
// (a second world on the same profile file), a bad stored value falls back to its default with one
// warning, volumes reach the mixer's buses, invert-Y turns only its own device's look, and the
// display settings reach the window through the program's hook.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "game/core/PlayerSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/UISystem.h"
#include "tests/support/InputEvents.h"
#include "tests/support/TempDir.h"

using Orvane::HudPalette;
using Orvane::PlayerSettings;
using platform::InputDevice;
using platform::WindowMode;

namespace {

// Fixed step that GameRun::Frame hands to the world, so a test advances by counted frames and not
// by measured time.
constexpr float kFrame = 1.0f / 60.0f;

// Loads the bindings that the rebinding and look tests rely on, such as R for Reload and F for
// Interact. A failed load is recorded with EXPECT because ASSERT cannot be used in a function that
// returns a value, so the caller still gets an object back.
platform::InputBindings GameBindings() {
    platform::InputBindings b;
    platform::DataErrors errors;
    EXPECT_TRUE(platform::InputBindings::Load(std::string(ORVANE_TEST_DATA_DIR) + "/input.json", b, errors));
    return b;
}

// One run of the game on a profile file: the store, input with the game's bindings, audio and UI.
struct GameRun {
    platform::World world;
    // These three point at systems that were added to `world`, so they are good only while this
    // GameRun exists.
    platform::InputSystem* input = nullptr;
    platform::AudioSystem* audio = nullptr;
    platform::UISystem* ui = nullptr;

    // The order matters. The world is made current first, because the PlayerSettings calls take no
    // world argument. ApplyAll comes last, since it hands the stored settings to the input, audio
    // and UI systems, which have to be there by then. The restart tests read the mixer and the UI
    // scale straight after this constructor, without running a frame.
    explicit GameRun(const std::filesystem::path& profile) {
        world.MakeCurrent();
        auto opened = platform::Store::Open(profile);
        EXPECT_TRUE(opened) << opened.error;
        world.AddSystem<platform::StoreSystem>(std::move(opened.store));
        input = &world.AddSystem<platform::InputSystem>(GameBindings());
        ui = &world.AddSystem<platform::UISystem>();
        audio = &world.AddSystem<platform::AudioSystem>(platform::AudioBackendKind::Null);
        PlayerSettings::ApplyAll();
    }
    // Commits what was set since the last frame, so the next GameRun on the same file finds it. A
    // destructor's body runs before its members are destroyed, so the world still has its
    // StoreSystem here.
    ~GameRun() { world.GetSystem<platform::StoreSystem>()->store().CommitFrame(); }
    void Frame() { world.Frame(kFrame); }
    // A key pressed for one frame and let go in the next; whether `button` went down.
    bool Press(const char* key, const char* button) {
        input->HandleEvent(testsupport::Key(key, true));
        Frame();
        // Read between the two frames: the press belongs to the frame that took the event, and the
        // release frame that follows would already have ended it. That second frame also leaves
        // the key up for the next call.
        const bool down = input->input().GetButtonDown(button);
        input->HandleEvent(testsupport::Key(key, false));
        Frame();
        return down;
    }
};

// Warnings logged while `f` runs.
template <class F>
std::vector<std::string> Warnings(F&& f) {
    // The ring keeps the last 128 messages and drops older ones, so `f` has to log fewer than that
    // for a count to be exact.
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(128);
    spdlog::default_logger()->sinks().push_back(sink);
    f();
    auto& sinks = spdlog::default_logger()->sinks();
    // Takes out only this sink, compared by pointer, and leaves the logger's other sinks in place.
    // Without it, messages logged after the call would still be collected.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    std::vector<std::string> out;
    // The level is recognised by its text in the formatted line, which relies on a log pattern
    // that writes it as "[warning]", as spdlog's default pattern does.
    for (const std::string& l : sink->last_formatted())
        if (l.find("[warning]") != std::string::npos) out.push_back(l);
    return out;
}

// Builds the reference that Rebind and SwapBinding take from a key's name, so a test can write
// KeyRef("K").
platform::InputRef KeyRef(const char* name) {
    return {platform::InputRef::Kind::Key, platform::InputBindings::KeyFromName(name)};
}

}  // namespace

// The first run sits in its own block, so its destructor has committed and its store is closed
// before the second run opens the same file. What the second run reports therefore has to come
// from the profile.
TEST(Settings, EverySettingIsAppliedAtOnceAndSurvivesARestart) {
    testsupport::TempDir dir("orvane-settings");
    std::vector<std::pair<WindowMode, glm::ivec2>> shown;
    // Set before the first GameRun, so the calls that ApplyAll makes during construction are
    // recorded as well as those from the setters.
    PlayerSettings::SetDisplayHook([&](WindowMode m, glm::ivec2 s) { shown.emplace_back(m, s); });
    {
        GameRun run(dir / "profile.db");
        PlayerSettings::SetMasterVolume(0.5f);
        PlayerSettings::SetMusicVolume(0.25f);
        PlayerSettings::SetEffectsVolume(0.75f);
        EXPECT_FLOAT_EQ(run.audio->mixer().masterVolume(), 0.5f) << "at once";
        EXPECT_FLOAT_EQ(run.audio->busVolume(platform::AudioBus::Music), 0.25f);
        EXPECT_FLOAT_EQ(run.audio->busVolume(platform::AudioBus::Effects), 0.75f);
        PlayerSettings::SetLookSensitivity(InputDevice::Gamepad, 2.5f);
        PlayerSettings::SetInvertY(InputDevice::Touch, true);
        PlayerSettings::SetFieldOfView(85);
        PlayerSettings::SetUIScale(1.25f);
        EXPECT_FLOAT_EQ(run.ui->uiScale(), 1.25f);
        PlayerSettings::SetHudPalette(HudPalette::ColourBlind);
        PlayerSettings::SetResolution({1920, 1080});
        PlayerSettings::SetWindowMode(WindowMode::Borderless);
        ASSERT_FALSE(shown.empty());
        // Each call of the hook carries mode and size together, so the change of mode must bring
        // along the resolution set just before it. Only the last call counts here, as earlier ones
        // may hold a half-changed pair.
        EXPECT_EQ(shown.back(), std::make_pair(WindowMode::Borderless, glm::ivec2(1920, 1080)));
        PlayerSettings::SetAimToggle(true);
        run.Frame();
    }
    // Drops the first run's calls, so that the size check further down counts start-up calls of
    // the second run alone.
    shown.clear();
    GameRun again(dir / "profile.db");
    const PlayerSettings::Values& v = PlayerSettings::Get();
    EXPECT_FLOAT_EQ(v.masterVolume, 0.5f);
    EXPECT_FLOAT_EQ(v.musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(v.effectsVolume, 0.75f);
    // The array is indexed by device. Only the gamepad was changed, so the mouse must still read
    // its default of 1, which shows that the devices are stored apart.
    EXPECT_FLOAT_EQ(v.lookSensitivity[size_t(InputDevice::Gamepad)], 2.5f);
    EXPECT_FLOAT_EQ(v.lookSensitivity[size_t(InputDevice::Mouse)], 1.0f);
    EXPECT_TRUE(v.invertY[size_t(InputDevice::Touch)]);
    EXPECT_FALSE(v.invertY[size_t(InputDevice::Mouse)]);
    // The argument is the camera's authored angle, and a stored choice wins over it: 70 goes in
    // and 85 comes out.
    EXPECT_FLOAT_EQ(PlayerSettings::FieldOfView(70), 85);
    EXPECT_EQ(v.palette, HudPalette::ColourBlind);
    EXPECT_TRUE(v.aimToggle);
    // Applied at start-up as well as kept.
    EXPECT_FLOAT_EQ(again.audio->mixer().masterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(again.audio->busVolume(platform::AudioBus::Music), 0.25f);
    EXPECT_FLOAT_EQ(again.ui->uiScale(), 1.25f);
    // The two flags are opposites: SetAimToggle(true) must leave toggleOnRelease() false in the
    // input system.
    EXPECT_FALSE(again.input->input().toggleOnRelease()) << "press-to-aim";
    // Start-up must report the display once, with mode and size in a single call, and not once for
    // each setting.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(WindowMode::Borderless, glm::ivec2(1920, 1080)));
    // The hook holds `shown` by reference, so it is taken away before that vector ends. Otherwise
    // a later test that changes the window mode would write into a dead object.
    PlayerSettings::SetDisplayHook({});
}

// With nothing stored, FieldOfView returns its argument, so 64 gives 64. Once a choice is made the
// argument no longer matters: 200 is cut to kMaxFieldOfView when set, and that limit is returned
// whatever the camera asks for.
TEST(Settings, WithoutAChoiceTheCameraKeepsItsAuthoredFieldOfView) {
    testsupport::TempDir dir("orvane-settings");
    GameRun run(dir / "profile.db");
    EXPECT_FLOAT_EQ(PlayerSettings::FieldOfView(64), 64);
    PlayerSettings::SetFieldOfView(200);
    EXPECT_FLOAT_EQ(PlayerSettings::FieldOfView(64), PlayerSettings::kMaxFieldOfView) << "clamped";
}

TEST(Settings, AReboundKeySurvivesARestartAndTheOldKeyStaysDead) {
    testsupport::TempDir dir("orvane-settings");
    {
        GameRun run(dir / "profile.db");
        platform::InputRebinding* r = PlayerSettings::Rebinding();
        ASSERT_NE(r, nullptr);
        const size_t reload = *r->FindRow("Reload");
        const size_t interact = *r->FindRow("Interact");
        // Reload moves from R to K. The Press calls below check both sides, that K works in the
        // same run and that R no longer does.
        ASSERT_TRUE(PlayerSettings::Rebind(reload, KeyRef("K")));
        EXPECT_TRUE(run.Press("K", "Reload")) << "at once";
        EXPECT_FALSE(run.Press("R", "Reload"));
        // K is held by Reload at this point, which is why `reload` is listed as the row to swap
        // with. Interact goes from F to K and Reload from K to F. R stays unbound, as the check
        // for a dead R after the restart shows.
        ASSERT_TRUE(PlayerSettings::SwapBinding(interact, KeyRef("K"), {reload}));
        EXPECT_TRUE(run.Press("F", "Reload")) << "the swap hands Interact's F to Reload";
        EXPECT_TRUE(run.Press("K", "Interact"));
        run.Frame();
    }
    GameRun again(dir / "profile.db");
    EXPECT_TRUE(again.Press("K", "Interact"));
    EXPECT_FALSE(again.Press("F", "Interact"));
    EXPECT_TRUE(again.Press("F", "Reload")) << "the swap handed Interact's F to Reload";
    EXPECT_FALSE(again.Press("R", "Reload"));
    EXPECT_TRUE(platform::Prefs::HasKey("Settings.Binding.Reload.Keys"));
    EXPECT_FALSE(platform::Prefs::HasKey("Settings.Binding.Reload.Pad")) << "only changed columns are kept";

    // Resetting both restores the keys of the loaded bindings in the running game and removes the
    // stored overrides, so a later start would not bring the swap back.
    PlayerSettings::ResetBindings();
    EXPECT_TRUE(again.Press("R", "Reload"));
    EXPECT_TRUE(again.Press("F", "Interact"));
    EXPECT_FALSE(platform::Prefs::HasKey("Settings.Binding.Reload.Keys"))
        << "the profile forgets the overrides";
}

TEST(Settings, ABadStoredValueFallsBackToItsDefaultWithOneWarning) {
    struct Bad {
        // Used twice: as the label of a failing case, and as the name that the warning must quote.
        const char* key;
        // Writes straight through Prefs, because the PlayerSettings setters would clamp or refuse
        // such a value and it would never reach the profile.
        std::function<void()> store;
        std::function<bool()> isDefault;
    };
    using platform::Prefs;
    // The cases cover numbers out of range, text where a number belongs, a flag that is neither 0
    // nor 1, and words, sizes and key names that are not accepted. The plain indices follow the
    // device order: 0 is the mouse and 1 the gamepad.
    const Bad cases[] = {
        {"Settings.MasterVolume", [] { Prefs::SetFloat("Settings.MasterVolume", 7); },
         [] { return PlayerSettings::Get().masterVolume == 1; }},
        {"Settings.EffectsVolume", [] { Prefs::SetString("Settings.EffectsVolume", "loud"); },
         [] { return PlayerSettings::Get().effectsVolume == 1; }},
        {"Settings.LookSensitivity.Mouse", [] { Prefs::SetFloat("Settings.LookSensitivity.Mouse", -1); },
         [] { return PlayerSettings::Get().lookSensitivity[0] == 1; }},
        {"Settings.InvertY.Gamepad", [] { Prefs::SetInt("Settings.InvertY.Gamepad", 5); },
         [] { return !PlayerSettings::Get().invertY[1]; }},
        {"Settings.FieldOfView", [] { Prefs::SetFloat("Settings.FieldOfView", 10); },
         [] { return PlayerSettings::FieldOfView(66) == 66; }},
        {"Settings.UIScale", [] { Prefs::SetFloat("Settings.UIScale", 9); },
         [] { return PlayerSettings::Get().uiScale == 1; }},
        {"Settings.WindowMode", [] { Prefs::SetString("Settings.WindowMode", "tiny"); },
         [] { return PlayerSettings::Get().windowMode == WindowMode::Windowed; }},
        {"Settings.Resolution", [] { Prefs::SetString("Settings.Resolution", "10x99999"); },
         [] { return PlayerSettings::Get().resolution == PlayerSettings::kDefaultResolution; }},
        {"Settings.HudPalette", [] { Prefs::SetInt("Settings.HudPalette", 2); },
         [] { return PlayerSettings::Get().palette == HudPalette::Standard; }},
        {"Settings.Binding.Reload.Keys", [] { Prefs::SetString("Settings.Binding.Reload.Keys", "key:Nope"); },
         [] {
             const auto* r = PlayerSettings::Rebinding();
             return r && r->BoundText(*r->FindRow("Reload"), platform::BindColumn::KeyboardMouse) == "R";
         }},
    };
    for (const Bad& c : cases) {
        // A fresh folder for each case keeps one bad value from adding warnings to the next case.
        testsupport::TempDir dir("orvane-settings");
        {
            GameRun run(dir / "profile.db");
            // Stored after the constructor has already applied the settings, so this run does not
            // judge the bad value. The first read that counts happens in the second run, inside
            // Warnings.
            c.store();
            run.Frame();
        }
        std::vector<std::string> warned = Warnings([&] {
            GameRun again(dir / "profile.db");
            EXPECT_TRUE(c.isDefault()) << c.key;
            // Reads the same bad value again. The default must still hold, and the count below
            // must stay at one although the value was rejected more than once.
            PlayerSettings::Reload();
            PlayerSettings::ApplyAll();
            EXPECT_TRUE(c.isDefault()) << c.key;
        });
        const auto naming = std::count_if(warned.begin(), warned.end(), [&](const std::string& l) {
            // The key is searched with its quotes, so a longer key that merely contains this one
            // is not counted.
            return l.find(std::string("'") + c.key + "'") != std::string::npos;
        });
        EXPECT_EQ(naming, 1) << c.key << ": one warning, however often it is read";
    }
}

TEST(Settings, InvertYTurnsOnlyItsOwnDevice) {
    testsupport::TempDir dir("orvane-settings");
    GameRun run(dir / "profile.db");
    // Sends one look movement from the chosen device and returns the "Mouse Y" axis for that
    // frame. Both devices feed the same axis, so they are measured one after the other and never
    // together.
    auto look = [&](bool mouse) {
        if (mouse)
            run.input->HandleEvent(testsupport::MouseMotion(0, -10));
        else
            run.input->HandleEvent(testsupport::PadAxis(0, SDL_CONTROLLER_AXIS_RIGHTY, 1.0f));
        run.Frame();
        const float y = run.input->input().GetAxis("Mouse Y");
        // A stick holds its position until told otherwise, while mouse motion is a single step.
        // The stick is therefore centred by hand, and the extra frame lets the next measurement
        // start from rest.
        if (!mouse) run.input->HandleEvent(testsupport::PadAxis(0, SDL_CONTROLLER_AXIS_RIGHTY, 0.0f));
        run.Frame();
        return y;
    };
    // Baselines with nothing inverted. Despite its name `padUp` is negative, since the stick is
    // pushed down.
    const float mouseUp = look(true), padUp = look(false);
    ASSERT_GT(mouseUp, 0);
    ASSERT_LT(padUp, 0) << "the stick pushed down (SDL's +y) looks down";
    PlayerSettings::SetInvertY(InputDevice::Mouse, true);
    EXPECT_FLOAT_EQ(look(true), -mouseUp);
    EXPECT_FLOAT_EQ(look(false), padUp) << "the pad is not inverted";
    PlayerSettings::SetInvertY(InputDevice::Mouse, false);
    PlayerSettings::SetInvertY(InputDevice::Gamepad, true);
    PlayerSettings::SetLookSensitivity(InputDevice::Gamepad, 2);
    EXPECT_FLOAT_EQ(look(true), mouseUp);
    // Inversion and sensitivity multiply: if the baseline was -p, an inverted stick at sensitivity
    // 2 must give +2p. The mouse, set back to normal above, must be untouched by both gamepad
    // settings.
    EXPECT_FLOAT_EQ(look(false), -2 * padUp);
}

TEST(Settings, HeadlessKeepsTheDisplaySettingsWithoutAWindow) {
    testsupport::TempDir dir("orvane-settings");
    // Clears the hook, so the setters below run with nothing to call and must still store their
    // values.
    PlayerSettings::SetDisplayHook({});
    {
        GameRun run(dir / "profile.db");
        PlayerSettings::SetWindowMode(WindowMode::Fullscreen);
        PlayerSettings::SetResolution({100, 100});  // refused: not a window size
        EXPECT_EQ(PlayerSettings::Get().resolution, PlayerSettings::kDefaultResolution);
        run.Frame();
    }
    GameRun again(dir / "profile.db");
    EXPECT_EQ(PlayerSettings::Get().windowMode, WindowMode::Fullscreen) << "kept for a windowed run";
}

TEST(Settings, TheColourBlindPaletteSwapsOnlyTheColoursThatCarryMeaning) {
    testsupport::TempDir dir("orvane-settings");
    GameRun run(dir / "profile.db");
    // `danger` and `enemyBar` are two slightly different reds, and `danger` alone is half
    // transparent, so the checks below can tell a changed colour from a changed alpha.
    const glm::vec4 health{0.298f, 0.686f, 0.314f, 1}, danger{0.839f, 0.271f, 0.255f, 0.5f},
        accent{0.949f, 0.663f, 0.231f, 1}, enemyBar{0.86f, 0.2f, 0.16f, 1}, text{0.957f, 0.957f, 0.957f, 1};
    for (glm::vec4 c : {health, danger, accent, enemyBar, text})
        EXPECT_EQ(PlayerSettings::MeaningColour(c), c) << "the standard palette keeps every colour";
    PlayerSettings::SetHudPalette(HudPalette::ColourBlind);
    EXPECT_EQ(PlayerSettings::MeaningColour(text), text) << "plain text is not a meaning colour";
    const glm::vec4 h = PlayerSettings::MeaningColour(health), d = PlayerSettings::MeaningColour(danger),
                    a = PlayerSettings::MeaningColour(accent), e = PlayerSettings::MeaningColour(enemyBar);
    EXPECT_EQ(d.a, 0.5f) << "alpha is kept";
    // Compared as vec3 because the two inputs differ in alpha, 0.5 against 1, and each keeps its
    // own.
    EXPECT_EQ(glm::vec3(d), glm::vec3(e)) << "every enemy red is one colour";
    // Red-green blindness reads green and red alike: the new health and enemy colours differ in blue
    // and in lightness, and the objective yellow stands apart from both.
    auto luma = [](glm::vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
    EXPECT_GT(h.b - d.b, 0.5f);
    EXPECT_GT(luma(a) - luma(d), 0.25f);
    // Either colour may be the lighter one, only the distance counts. The standard pair would
    // fail: its green has a luma of about 0.528 and its red about 0.439, a gap of only 0.089.
    EXPECT_GT(std::fabs(luma(h) - luma(d)), 0.15f);
    for (glm::vec4 c : {health, danger, accent}) EXPECT_NE(PlayerSettings::MeaningColour(c), c);
}
