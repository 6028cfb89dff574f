/*
 * Reads the settings out of the profile into one Values object per world, checks each on the way
 * in, and pushes them to the audio, input, UI and window code. The first Get calls Reload, and
 * each setter goes through Mutable, so the profile is read before anything is overwritten. A
 * setter changes the Values, stores the result under its key and hands it on if some system needs
 * telling. Bindings take a separate path: they live in the input system's InputRebinding, and
 * ApplyAll must load them before a rebind saves them. The display hook is shared by all worlds.
 */
#include "game/core/PlayerSettings.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <set>

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UISystem.h"

namespace Orvane {

namespace {

using platform::InputDevice;
using platform::Prefs;
using platform::WindowMode;

// The per-device arrays in Values are indexed by the enum value, not by the position in this list,
// so each value must stay within 0..2.
constexpr InputDevice kDevices[] = {InputDevice::Mouse, InputDevice::Gamepad, InputDevice::Touch};
constexpr glm::ivec2 kMinResolution{320, 240}, kMaxResolution{7680, 4320};

// A function-local static, built on first call. It is not part of the world state, so a hook set
// once outlives a change of world.
PlayerSettings::DisplayHook& Hook() {
    static PlayerSettings::DisplayHook hook;
    return hook;
}

// The profile's bad values, each said once per world.
struct Warned {
    std::set<std::string> keys;
};

// The insert succeeds only the first time a key is seen, so a second bad value under the same key
// stays silent in this world. Reload also looks in this set to tell whether the field of view was
// refused.
void Warn(const std::string& key, const std::string& what, const std::string& fallback) {
    if (platform::CurrentState<Warned>().keys.insert(key).second)
        spdlog::warn("settings: '{}' in the profile is {}; using the default {}", key, what, fallback);
}

float ReadFloat(const std::string& key, float def, float min, float max) {
    if (!Prefs::HasKey(key)) return def;
    // NaN as the fallback makes a value that cannot be read as a float fail the isfinite check
    // below, instead of passing for a real setting.
    const float v = Prefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (!std::isfinite(v) || v < min || v > max) {
        Warn(key, std::isfinite(v) ? "outside " + fmt::format("{}..{}", min, max) : "not a number",
             fmt::format("{}", def));
        return def;
    }
    return v;
}

bool ReadFlag(const std::string& key, bool def) {
    if (!Prefs::HasKey(key)) return def;
    // INT_MIN plays the part NaN plays in ReadFloat: it is neither 0 nor 1, so an unreadable value
    // is refused.
    const int v = Prefs::GetInt(key, INT_MIN);
    if (v != 0 && v != 1) {
        Warn(key, "not 0 or 1", def ? "1" : "0");
        return def;
    }
    return v == 1;
}

// A stored text of the wrong type reads as this, which no setting uses.
constexpr const char* kNotText = "\x01";

// A missing key gives an empty text, which Reload takes as no choice and does not warn about. A
// wrong type gives kNotText, which matches no name and so ends in a warning.
std::string ReadText(const std::string& key) {
    return Prefs::HasKey(key) ? Prefs::GetString(key, kNotText) : std::string();
}

// Sends all three volumes whichever one changed. Without a world or an audio system it does
// nothing; the values stay in Values for a later ApplyAll.
void ApplyAudio(const PlayerSettings::Values& v) {
    auto* w = platform::World::Current();
    auto* audio = w ? w->GetSystem<platform::AudioSystem>() : nullptr;
    if (!audio) return;
    audio->mixer().SetMasterVolume(v.masterVolume);
    audio->SetBusVolume(platform::AudioBus::Music, v.musicVolume);
    audio->SetBusVolume(platform::AudioBus::Effects, v.effectsVolume);
}

void ApplyLook(const PlayerSettings::Values& v) {
    platform::VirtualInput* input = platform::Input::Current();
    if (!input) return;
    // Mouse and stick reach the look through these axes; touch drags reach the camera rig, which
    // reads its setting itself (and an on-screen stick bound to them gets it here too).
    for (InputDevice d : kDevices) {
        // One sensitivity serves both axes of a device, but only the vertical axis takes the
        // invert flag.
        const size_t i = static_cast<size_t>(d);
        input->SetAxisTuning("Mouse X", d, v.lookSensitivity[i], false);
        input->SetAxisTuning("Mouse Y", d, v.lookSensitivity[i], v.invertY[i]);
    }
}

void ApplyUIScale(const PlayerSettings::Values& v) {
    auto* w = platform::World::Current();
    if (auto* ui = w ? w->GetSystem<platform::UISystem>() : nullptr) ui->SetUIScale(v.uiScale);
}

// Mode and size go to the hook together, so changing one sends the current value of the other
// again.
void ApplyDisplay(const PlayerSettings::Values& v) {
    if (Hook()) {
        Hook()(v.windowMode, v.resolution);
        return;
    }
    spdlog::debug("settings: no window ({} {}): the display settings are kept for a windowed run",
                  PlayerSettings::WindowModeName(v.windowMode), PlayerSettings::ResolutionText(v.resolution));
}

// Built from the row's id rather than its index, so reordering the rows keeps stored bindings
// attached. A row with id "Fire" gives "Settings.Binding.Fire.Keys" and
// "Settings.Binding.Fire.Pad".
std::string BindingKey(const platform::InputRebinding::Row& row, platform::BindColumn column) {
    return std::string(PlayerSettings::kBindingPrefix) + row.id +
           (column == platform::BindColumn::KeyboardMouse ? ".Keys" : ".Pad");
}

constexpr platform::BindColumn kColumns[] = {platform::BindColumn::KeyboardMouse,
                                             platform::BindColumn::Gamepad};

platform::InputSystem* Inputs() {
    auto* w = platform::World::Current();
    return w ? w->GetSystem<platform::InputSystem>() : nullptr;
}

// The stored overrides onto the defaults; a bad one leaves its column at the default.
void LoadBindings(platform::InputRebinding& rebinding) {
    // Resetting first matters because columns without a stored key are skipped below; they would
    // otherwise keep whatever was bound before.
    rebinding.ResetAll();
    for (size_t r = 0; r < rebinding.rows().size(); ++r)
        for (platform::BindColumn c : kColumns) {
            const std::string key = BindingKey(rebinding.rows()[r], c);
            if (!Prefs::HasKey(key)) continue;
            const std::string text = Prefs::GetString(key, kNotText);
            std::string why = "not a text";
            // The sentinel is tested first, so ApplyColumn never sees it and the reason stays "not
            // a text".
            if (text == kNotText || !rebinding.ApplyColumn(r, c, text, why))
                Warn(key, "unusable (" + why + ")", rebinding.BoundText(r, c));
        }
}

// Only columns that differ from the defaults are kept, so a later change of data/input.json
// reaches every player who did not rebind that action.
void SaveBindings(const platform::InputRebinding& rebinding) {
    // Walks all rows, not just the one edited, because a swap can change several at once.
    for (size_t r = 0; r < rebinding.rows().size(); ++r)
        for (platform::BindColumn c : kColumns) {
            const std::string key = BindingKey(rebinding.rows()[r], c);
            if (rebinding.IsDefault(r, c))
                Prefs::DeleteKey(key);
            else
                Prefs::SetString(key, rebinding.EncodeColumn(r, c));
        }
}

// The Get call loads the profile before a setter writes. Without it, a first SetMasterVolume would
// write into unloaded values, and the Get that follows would reload the old volume over the new
// one and store that.
PlayerSettings::Values& Mutable() {
    PlayerSettings::Get();
    return platform::CurrentState<PlayerSettings::Values>();
}

}  // namespace

// These names end the look and invert keys, so changing one cuts players off from what they
// stored. The return after the switch is reached only by a value outside the enum.
const char* PlayerSettings::DeviceName(InputDevice device) {
    switch (device) {
        case InputDevice::Mouse:
            return "Mouse";
        case InputDevice::Gamepad:
            return "Gamepad";
        case InputDevice::Touch:
            return "Touch";
    }
    return "";
}

// Reload compares the stored text with these same names, so writing and reading cannot drift
// apart.
const char* PlayerSettings::WindowModeName(WindowMode mode) {
    switch (mode) {
        case WindowMode::Windowed:
            return "windowed";
        case WindowMode::Borderless:
            return "borderless";
        case WindowMode::Fullscreen:
            return "fullscreen";
    }
    return "";
}

const char* PlayerSettings::PaletteName(HudPalette palette) {
    return palette == HudPalette::ColourBlind ? "colourblind" : "standard";
}

std::string PlayerSettings::ResolutionText(glm::ivec2 size) { return fmt::format("{}x{}", size.x, size.y); }

// Accepts two plain integers around the first 'x', each used up to its last character: "1920x1080"
// passes, while "1920x1080p", "x720" and "1920 x 1080" fail. Numbers too large for an int fail
// through the error code. On failure size is left untouched, which Reload relies on to keep its
// default.
bool PlayerSettings::ParseResolution(std::string_view text, glm::ivec2& size) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    auto a = std::from_chars(text.data(), text.data() + x, w);
    auto b = std::from_chars(text.data() + x + 1, end, h);
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != end) return false;
    if (w < kMinResolution.x || h < kMinResolution.y || w > kMaxResolution.x || h > kMaxResolution.y)
        return false;
    size = {w, h};
    return true;
}

// The reference is to the world's own state, and Reload assigns into that same object, so a held
// reference shows later changes too.
const PlayerSettings::Values& PlayerSettings::Get() {
    Values& v = platform::CurrentState<Values>();
    if (!v.loaded) Reload();
    return v;
}

// Fills a fresh Values that starts at the defaults and assigns it whole at the end. Nothing is
// handed to the other systems here and bindings are not read; ApplyAll does both.
void PlayerSettings::Reload() {
    Values v;
    v.loaded = true;
    v.aimToggle = ReadFlag(kAimToggleKey, false);
    v.masterVolume = ReadFloat(kMasterVolumeKey, 1, 0, 1);
    v.musicVolume = ReadFloat(kMusicVolumeKey, 1, 0, 1);
    v.effectsVolume = ReadFloat(kEffectsVolumeKey, 1, 0, 1);
    for (InputDevice d : kDevices) {
        const size_t i = static_cast<size_t>(d);
        v.lookSensitivity[i] = ReadFloat(std::string(kLookSensitivityPrefix) + DeviceName(d), 1,
                                         kMinLookSensitivity, kMaxLookSensitivity);
        v.invertY[i] = ReadFlag(std::string(kInvertYPrefix) + DeviceName(d), false);
    }
    v.fieldOfView = ReadFloat(kFieldOfViewKey, kDefaultFieldOfView, kMinFieldOfView, kMaxFieldOfView);
    // Must follow the ReadFloat above, whose warning marks the key as refused. A stored 120
    // exceeds 100, so fieldOfView becomes 70 but counts as not chosen, and FieldOfView(60) returns
    // 60.
    v.fieldOfViewChosen =
        Prefs::HasKey(kFieldOfViewKey) && !platform::CurrentState<Warned>().keys.count(kFieldOfViewKey);
    v.uiScale = ReadFloat(kUIScaleKey, 1, platform::UISystem::kMinUIScale, platform::UISystem::kMaxUIScale);
    if (const std::string mode = ReadText(kWindowModeKey); !mode.empty()) {
        bool known = false;
        for (WindowMode m : {WindowMode::Windowed, WindowMode::Borderless, WindowMode::Fullscreen})
            if (mode == WindowModeName(m)) {
                v.windowMode = m;
                known = true;
            }
        if (!known) Warn(kWindowModeKey, "not windowed, borderless or fullscreen", "windowed");
    }
    if (const std::string size = ReadText(kResolutionKey);
        !size.empty() && !ParseResolution(size, v.resolution))
        Warn(kResolutionKey, "not a size such as 1920x1080 between 320x240 and 7680x4320",
             ResolutionText(kDefaultResolution));
    if (const std::string palette = ReadText(kHudPaletteKey); !palette.empty()) {
        if (palette == PaletteName(HudPalette::ColourBlind))
            v.palette = HudPalette::ColourBlind;
        else if (palette != PaletteName(HudPalette::Standard))
            Warn(kHudPaletteKey, "not standard or colourblind", "standard");
    }
    platform::CurrentState<Values>() = v;
}

void PlayerSettings::SetAimToggle(bool toggle) {
    Prefs::SetInt(kAimToggleKey, toggle ? 1 : 0);
    Mutable().aimToggle = toggle;
    Apply();
}

void PlayerSettings::SetMasterVolume(float volume) {
    // The clamped volume is what gets stored, so the next Reload finds it in range.
    Mutable().masterVolume = platform::AudioMixer::ClampVolume(volume);
    Prefs::SetFloat(kMasterVolumeKey, Get().masterVolume);
    ApplyAudio(Get());
}

void PlayerSettings::SetMusicVolume(float volume) {
    Mutable().musicVolume = platform::AudioMixer::ClampVolume(volume);
    Prefs::SetFloat(kMusicVolumeKey, Get().musicVolume);
    ApplyAudio(Get());
}

void PlayerSettings::SetEffectsVolume(float volume) {
    Mutable().effectsVolume = platform::AudioMixer::ClampVolume(volume);
    Prefs::SetFloat(kEffectsVolumeKey, Get().effectsVolume);
    ApplyAudio(Get());
}

void PlayerSettings::SetLookSensitivity(InputDevice device, float sensitivity) {
    // The finite check comes first because std::clamp would let NaN through. A sensitivity of 9
    // becomes 5, 0 becomes 0.1, and NaN or infinity becomes 1.
    const float s =
        std::isfinite(sensitivity) ? std::clamp(sensitivity, kMinLookSensitivity, kMaxLookSensitivity) : 1;
    Mutable().lookSensitivity[static_cast<size_t>(device)] = s;
    Prefs::SetFloat(std::string(kLookSensitivityPrefix) + DeviceName(device), s);
    ApplyLook(Get());
}

void PlayerSettings::SetInvertY(InputDevice device, bool invert) {
    Mutable().invertY[static_cast<size_t>(device)] = invert;
    Prefs::SetInt(std::string(kInvertYPrefix) + DeviceName(device), invert ? 1 : 0);
    ApplyLook(Get());
}

// Nothing is pushed from here; the new angle takes effect when FieldOfView is next asked.
void PlayerSettings::SetFieldOfView(float degrees) {
    const float f =
        std::isfinite(degrees) ? std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView) : kDefaultFieldOfView;
    Mutable().fieldOfView = f;
    Mutable().fieldOfViewChosen = true;
    Prefs::SetFloat(kFieldOfViewKey, f);
}

void PlayerSettings::SetWindowMode(WindowMode mode) {
    Mutable().windowMode = mode;
    Prefs::SetString(kWindowModeKey, WindowModeName(mode));
    ApplyDisplay(Get());
}

void PlayerSettings::SetResolution(glm::ivec2 size) {
    glm::ivec2 checked;
    // Going through text and back applies the same limits as Reload, so no size is stored that
    // would later be refused. 800x200 fails because 200 is below 240.
    if (!ParseResolution(ResolutionText(size), checked)) {
        spdlog::warn("settings: {} is not a window size; keeping {}", ResolutionText(size),
                     ResolutionText(Get().resolution));
        return;
    }
    Mutable().resolution = checked;
    Prefs::SetString(kResolutionKey, ResolutionText(checked));
    ApplyDisplay(Get());
}

void PlayerSettings::SetUIScale(float scale) {
    const float s = std::isfinite(scale)
                        ? std::clamp(scale, platform::UISystem::kMinUIScale, platform::UISystem::kMaxUIScale)
                        : 1.0f;
    Mutable().uiScale = s;
    Prefs::SetFloat(kUIScaleKey, s);
    ApplyUIScale(Get());
}

// No system is told: MeaningColour reads the palette on each call, so a colour obtained earlier
// must be asked for again.
void PlayerSettings::SetHudPalette(HudPalette palette) {
    Mutable().palette = palette;
    Prefs::SetString(kHudPaletteKey, PaletteName(palette));
}

platform::InputRebinding* PlayerSettings::Rebinding() {
    platform::InputSystem* s = Inputs();
    return s ? &s->rebinding() : nullptr;
}

// A refused input returns before anything is stored. Otherwise the profile is written first, then
// the input system takes up the new bindings.
bool PlayerSettings::Rebind(size_t row, const platform::InputRef& input) {
    platform::InputSystem* s = Inputs();
    if (!s || !s->rebinding().Assign(row, input)) return false;
    SaveBindings(s->rebinding());
    s->ApplyRebinding();
    return true;
}

bool PlayerSettings::SwapBinding(size_t row, const platform::InputRef& input,
                                 const std::vector<size_t>& others) {
    platform::InputSystem* s = Inputs();
    if (!s || !s->rebinding().Swap(row, input, others)) return false;
    SaveBindings(s->rebinding());
    s->ApplyRebinding();
    return true;
}

void PlayerSettings::ResetBindings() {
    platform::InputSystem* s = Inputs();
    if (!s) return;
    s->rebinding().ResetAll();
    // Columns back at their defaults have their keys deleted here, so a reset clears the stored
    // overrides instead of writing the defaults out.
    SaveBindings(s->rebinding());
    s->ApplyRebinding();
}

void PlayerSettings::Apply() {
    // The game's zoom stays a toggle; in hold mode the input layer reads letting go as a second press.
    platform::Input::SetToggleOnRelease(!AimToggle());
    ApplyLook(Get());
}

// The only place the stored bindings are loaded. Run it before Rebind or SwapBinding, because
// SaveBindings would delete the keys of overrides that were never loaded.
void PlayerSettings::ApplyAll() {
    const Values& v = Get();
    if (platform::InputSystem* s = Inputs()) {
        LoadBindings(s->rebinding());
        s->ApplyRebinding();
    }
    Apply();
    ApplyAudio(v);
    ApplyUIScale(v);
    ApplyDisplay(v);
}

void PlayerSettings::SetDisplayHook(DisplayHook hook) { Hook() = std::move(hook); }

glm::vec4 PlayerSettings::MeaningColour(glm::vec4 authored) {
    if (Get().palette != HudPalette::ColourBlind) return authored;
    struct Swap {
        glm::vec3 from, to;
    };
    static const Swap swaps[] = {
        {{0.298f, 0.686f, 0.314f}, {0.337f, 0.706f, 0.914f}},  // success green → sky blue
        {{0.839f, 0.271f, 0.255f}, {0.835f, 0.369f, 0.0f}},    // danger red → vermilion
        {{0.86f, 0.2f, 0.16f}, {0.835f, 0.369f, 0.0f}},        // enemy health bars → vermilion
        {{0.949f, 0.663f, 0.231f}, {0.941f, 0.894f, 0.259f}},  // accent → yellow
    };
    // Each channel must lie within 0.02 of the listed colour, and the first match wins. (0.30,
    // 0.69, 0.31) is off by at most 0.004 from the green and turns sky blue; alpha is kept as
    // authored.
    for (const Swap& s : swaps)
        if (glm::all(glm::lessThan(glm::abs(glm::vec3(authored) - s.from), glm::vec3(0.02f))))
            return glm::vec4(s.to, authored.a);
    return authored;
}

}  // namespace Orvane
