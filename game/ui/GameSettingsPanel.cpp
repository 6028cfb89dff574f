#include "game/ui/GameSettingsPanel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "game/core/PlayerSettings.h"
#include "game/core/SoundController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace Orvane {

namespace {

using platform::BindColumn;
using platform::Button;
using platform::GameObject;
using platform::InputDevice;
using platform::RectTransform;
using platform::TextAnchor;
using platform::Transform;
using platform::WindowMode;

constexpr glm::vec4 kButton = platform::UIColour(0x2a303c);
constexpr glm::vec4 kButtonHover = platform::UIColour(0x3a4150);
constexpr glm::vec4 kFocus = platform::uicolours::kAccent;
constexpr glm::vec4 kFocusPressed = platform::UIColour(0xc98a2c);
constexpr glm::vec4 kMuted = platform::UIColour(0xa8b0bc);
constexpr float kRowGap = 4;
constexpr int kRowsShown = 7;     // rows a Sound, Display or Look page is divided into
constexpr int kControlsPage = 3;  // the first Controls page; Sound, Display and Look come before
constexpr double kCaptureSeconds = 8;
constexpr float kCompactBelow = 360;  // canvas units of height under which the panel is a button

const glm::ivec2 kResolutions[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
const WindowMode kModes[] = {WindowMode::Windowed, WindowMode::Borderless, WindowMode::Fullscreen};

RectTransform& Place(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                     glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) rt = &o.AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    rt->pivot = pivot;
    return *rt;
}

void Tint(platform::Selectable& s) {
    s.normalColour = kButton;
    s.highlightedColour = kButtonHover;
    s.selectedColour = kFocus;
    s.pressedColour = kFocusPressed;
}

const char* ModeText(WindowMode m) {
    switch (m) {
        case WindowMode::Windowed:
            return "Windowed";
        case WindowMode::Borderless:
            return "Borderless";
        case WindowMode::Fullscreen:
            return "Fullscreen";
    }
    return "";
}

std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + " %"; }

std::string Times(float v) {
    const int tenths = static_cast<int>(std::lround(v * 10));
    return "x" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

void GameSettingsPanel::Describe(platform::Fields& f) {
    f.Field("showClose", showClose, {.doc = "a Close button that hides the panel (over the pause screen)"});
    f.Field("rowsPerPage", rowsPerPage, {.min = 1, .max = 20, .doc = "bindings per Controls page"});
}

std::string GameSettingsPanel::ActionLabel(const platform::InputRebinding::Row& row) {
    static const std::map<std::string, std::string> names{
        {"Fire1", "Fire"},
        {"Fire2", "Aim"},
        {"Zoom", "Zoom (hold to aim)"},
        {"Jump", "Jump / roll"},
        {"Sprint", "Sprint / walk"},
        {"Crouch", "Crouch"},
        {"Climb", "Climb"},
        {"Interact", "Interact"},
        {"Reload", "Reload"},
        {"Switch", "Switch weapon"},
        {"NextWeapon", "Next weapon"},
        {"PreviousWeapon", "Previous weapon"},
        {"Melee", "Melee"},
        {"Taunt", "Taunt"},
        {"Health", "Health pack"},
        {"Grenade", "Grenade"},
        {"ShoulderChange", "Change shoulder"},
        {"Cancel", "Back / pause"},
        {"Inventory", "Inventory"},
        {"Submit", "Confirm"},
        {"Horizontal+", "Move right"},
        {"Horizontal-", "Move left"},
        {"Vertical+", "Move forward"},
        {"Vertical-", "Move back"},
    };
    if (auto it = names.find(row.id); it != names.end()) return it->second;
    if (row.id.rfind("Weapon", 0) == 0 && row.id.size() == 7) return "Weapon " + row.id.substr(6);
    return row.label;
}

void GameSettingsPanel::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) Place(gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

void GameSettingsPanel::OnEnable() {
    if (auto* ui = world().GetSystem<platform::UISystem>(); ui && ui->events().selected())
        returnFocus_ = platform::Ref<GameObject>(ui->events().selected()->life(), ui->events().selected());
    if (!built_) {
        // How to build depends on the room the layout gives: decided in the first frame.
        if (!BuildWhenLaidOut()) return;
    }
    if (compact_) return;
    RefreshChoices();
    RefreshBindings();
    ShowPage(std::min(page_, pageCount() - 1));
}

bool GameSettingsPanel::BuildWhenLaidOut() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt || !rt->laidOut()) return false;
    if (rt->rect().h >= kCompactBelow || showClose) {
        Build();
        return true;
    }
    // Too small a place for the pages (a slot on another screen): a button there opens the full
    // panel over the whole canvas, with its own Close.
    built_ = compact_ = true;
    Button& open = MakeButton(gameObject(), "More settings", "More settings", {0, 0}, {0, 0}, [this] {
        if (full_) full_->SetActive(true);
    });
    Place(open.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Transform* top = &transform();
    for (Transform* t = top; t; t = t->parent())
        if (t->gameObject().GetComponent<platform::Canvas>()) top = t;
    GameObject& full = world().Create("Game Settings (full)", top);
    full.SetActive(false);
    Place(full, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    full.AddComponent<GameSettingsPanel>().showClose = true;
    full_ = platform::Ref<GameObject>(full.life(), &full);
    return true;
}

void GameSettingsPanel::OnDisable() {
    if (captureRow_ >= 0) EndCapture();
    // Back to what had the focus before (the button that opened the panel).
    if (auto* ui = world().GetSystem<platform::UISystem>();
        ui && returnFocus_ && returnFocus_->activeInHierarchy()) {
        ui->events().SetSelected(returnFocus_.get());
        ui->events().firstSelected = returnFocus_;
    }
}

GameObject& GameSettingsPanel::Panel(const std::string& name, GameObject& parent, glm::vec2 anchorMin,
                                     glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) {
    GameObject& o = world().Create(name, &parent.transform());
    Place(o, anchorMin, anchorMax, position, size);
    return o;
}

platform::Text& GameSettingsPanel::Label(GameObject& parent, const std::string& text, float size,
                                         int alignment, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                         glm::vec2 position, glm::vec2 extent) {
    GameObject& o = Panel(text.empty() ? "Text" : text, parent, anchorMin, anchorMax, position, extent);
    auto& t = o.AddComponent<platform::Text>();
    t.SetText(text);
    t.fontSize = size;
    t.alignment = static_cast<TextAnchor>(alignment);
    t.colour = platform::uicolours::kText;
    t.raycastTarget = false;
    t.wrap = false;
    return t;
}

Button& GameSettingsPanel::MakeButton(GameObject& parent, const std::string& name, const std::string& text,
                                      glm::vec2 position, glm::vec2 size, std::function<void()> onClick,
                                      platform::Text** textOut) {
    GameObject& o = Panel(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& img = o.AddComponent<platform::Image>();
    img.cornerRadius = 8;
    img.raycastTarget = true;
    auto& b = o.AddComponent<Button>();
    Tint(b);
    b.onClick.AddListener([this, onClick = std::move(onClick)] {
        if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Click);
        onClick();
    });
    platform::Text& t =
        Label(o, text, 20, static_cast<int>(TextAnchor::MiddleCenter), {0, 0}, {1, 1}, {0, 0}, {-12, 0});
    if (textOut) *textOut = &t;
    buttons_.emplace_back(name, platform::Ref<Button>(o.life(), &b));
    return b;
}

platform::Slider& GameSettingsPanel::MakeSlider(GameObject& parent, const std::string& name,
                                                glm::vec2 position, float min, float max, float value,
                                                std::function<void(float)> onChange,
                                                std::function<std::string(float)> format) {
    // The bar on the left of the row's control area, its value as text on the right.
    GameObject& o = Panel(name, parent, {0, 0.5f}, {0.78f, 0.5f}, position, {0, 30});
    auto& back = o.AddComponent<platform::Image>();
    back.cornerRadius = 8;
    back.raycastTarget = true;
    GameObject& area = Panel("Fill Area", o, {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    GameObject& fill = Panel("Fill", area, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& fillImage = fill.AddComponent<platform::Image>();
    fillImage.colour = platform::UIColour(0x6b7485);
    fillImage.cornerRadius = 5;
    fillImage.raycastTarget = false;
    auto& s = o.AddComponent<platform::Slider>();
    Tint(s);
    s.minValue = min;
    s.maxValue = max;
    s.fillRect = platform::Ref<RectTransform>(fill.life(), fill.GetComponent<RectTransform>());
    s.SetValue(value);
    platform::Text& shown = Label(parent, format(value), 20, static_cast<int>(TextAnchor::MiddleRight),
                                  {0.8f, 0}, {1, 1}, {-8, 0}, {-16, 0});
    platform::Ref<platform::Text> text(shown.gameObject().life(), &shown);
    s.onValueChanged.AddListener([text, onChange = std::move(onChange), format](float v) {
        onChange(v);
        if (text) text->SetText(format(v));
    });
    sliders_.emplace_back(name, platform::Ref<platform::Slider>(o.life(), &s));
    return s;
}

GameObject& GameSettingsPanel::Row(GameObject& page, int index, const std::string& label) {
    // Rows share the page's height, so a larger UI scale (fewer canvas units) still fits them all.
    const float top = 1 - static_cast<float>(index) / kRowsShown,
                bottom = 1 - static_cast<float>(index + 1) / kRowsShown;
    GameObject& row = Panel(label, page, {0, bottom}, {1, top}, {0, 0}, {-32, -kRowGap});
    Label(row, label, 22, static_cast<int>(TextAnchor::MiddleLeft), {0, 0}, {0.4f, 1}, {8, 0}, {-16, 0});
    return Panel("Control", row, {0.42f, 0}, {1, 1}, {0, 0}, {0, 0});
}

void GameSettingsPanel::Build() {
    built_ = true;
    GameObject& root = gameObject();
    GameObject& card = Panel("Card", root, {0, 0}, {1, 1}, {0, 0}, {-24, -24});
    auto& cardImage = card.AddComponent<platform::Image>();
    cardImage.colour = platform::uicolours::kPanel;
    cardImage.cornerRadius = 16;
    cardImage.raycastTarget = true;
    // Held while the capture prompt or the conflict warning is up: navigation stays in the dialog.
    auto& group = card.AddComponent<platform::CanvasGroup>();
    cardGroup_ = platform::Ref<platform::CanvasGroup>(card.life(), &group);
    // No title of its own: the tabs say where the player is, and they must fit at every UI scale.
    GameObject& tabs = Panel("Tabs", card, {0.5f, 1}, {0.5f, 1}, {showClose ? -80.0f : 0.0f, -44}, {720, 64});
    tabs_ = platform::Ref<GameObject>(tabs.life(), &tabs);
    const char* tabNames[] = {"Sound", "Display", "Look", "Controls"};
    for (int i = 0; i < 4; ++i) {
        Button& b = MakeButton(tabs, std::string("Tab ") + tabNames[i], tabNames[i], {-270 + i * 180.0f, 0},
                               {170, 64}, [this, i] { ShowPage(i); });
        tabButtons_.emplace_back(b.gameObject().life(), &b);
    }

    GameObject& content = Panel("Pages", card, {0, 0}, {1, 1}, {0, -5}, {-24, -190});
    content_ = platform::Ref<GameObject>(content.life(), &content);
    GameObject& sound = Panel("Sound", content, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject& display = Panel("Display", content, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    BuildGeneral(sound, display);
    pages_.emplace_back(sound.life(), &sound);
    pages_.emplace_back(display.life(), &display);
    GameObject& look = Panel("Look", content, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    BuildLook(look);
    pages_.emplace_back(look.life(), &look);
    BuildControls(card);

    if (showClose)
        MakeButton(card, "Close", "Close", {0, 0}, {150, 64}, [this] { gameObject().SetActive(false); });
    if (Button* close = ButtonNamed("Close"))
        Place(close->gameObject(), {1, 1}, {1, 1}, {-100, -44}, {150, 64});

    // The capture prompt and the conflict warning, over everything.
    GameObject& dialog = Panel("Dialog", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& dim = dialog.AddComponent<platform::Image>();
    dim.colour = {0, 0, 0, 0.6f};
    dim.raycastTarget = true;
    GameObject& box = Panel("Box", dialog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {680, 300});
    auto& boxImage = box.AddComponent<platform::Image>();
    boxImage.colour = platform::UIColour(0x141820, 0.96f);
    boxImage.cornerRadius = 16;
    platform::Text& text = Label(box, "", 26, static_cast<int>(TextAnchor::MiddleCenter), {0, 0.45f}, {1, 1},
                                 {0, -10}, {-48, -30});
    text.wrap = true;
    dialogText_ = platform::Ref<platform::Text>(text.gameObject().life(), &text);
    platform::Text& hint = Label(box, "", 18, static_cast<int>(TextAnchor::MiddleCenter), {0, 0.3f},
                                 {1, 0.5f}, {0, 0}, {-40, 0});
    hint.colour = kMuted;
    dialogHint_ = platform::Ref<platform::Text>(hint.gameObject().life(), &hint);
    Button& swap = MakeButton(box, "Swap", "Swap", {-110, -92}, {190, 64}, [this] { Swap(); });
    Button& cancel = MakeButton(box, "Cancel", "Cancel", {110, -92}, {190, 64}, [this] { EndCapture(); });
    swapButton_ = platform::Ref<Button>(swap.gameObject().life(), &swap);
    cancelButton_ = platform::Ref<Button>(cancel.gameObject().life(), &cancel);
    dialog_ = platform::Ref<GameObject>(dialog.life(), &dialog);
    dialog.SetActive(false);
}

void GameSettingsPanel::BuildGeneral(GameObject& sound, GameObject& display) {
    GameObject* page = &sound;
    const PlayerSettings::Values& v = PlayerSettings::Get();
    int r = 0;
    MakeSlider(
        Row(*page, r++, "Master volume"), "Master volume", {0, 0}, 0, 1, v.masterVolume,
        [](float x) { PlayerSettings::SetMasterVolume(x); }, Percent);
    MakeSlider(
        Row(*page, r++, "Music volume"), "Music volume", {0, 0}, 0, 1, v.musicVolume,
        [](float x) { PlayerSettings::SetMusicVolume(x); }, Percent);
    MakeSlider(
        Row(*page, r++, "Effects volume"), "Effects volume", {0, 0}, 0, 1, v.effectsVolume,
        [](float x) { PlayerSettings::SetEffectsVolume(x); }, Percent);
    page = &display;
    r = 0;
    auto& fov = MakeSlider(
        Row(*page, r++, "Field of view"), "Field of view", {0, 0}, PlayerSettings::kMinFieldOfView,
        PlayerSettings::kMaxFieldOfView, PlayerSettings::FieldOfView(PlayerSettings::kDefaultFieldOfView),
        [](float x) { PlayerSettings::SetFieldOfView(x); },
        [](float x) { return std::to_string(static_cast<int>(std::lround(x))) + " deg"; });
    fov.wholeNumbers = true;
    // Whole steps of 5 %: the slider counts twentieths.
    auto& scale = MakeSlider(
        Row(*page, r++, "UI scale"), "UI scale", {0, 0}, platform::UISystem::kMinUIScale * 20,
        platform::UISystem::kMaxUIScale * 20, v.uiScale * 20,
        [](float x) { PlayerSettings::SetUIScale(x / 20); }, [](float x) { return Percent(x / 20); });
    scale.wholeNumbers = true;

    auto choice = [&](const std::string& label, std::function<std::string()> text,
                      std::function<void()> next) {
        GameObject& control = Row(*page, r++, label);
        platform::Text* shown = nullptr;
        Button& b = MakeButton(control, label, text(), {0, 0}, {0, 0}, std::move(next), &shown);
        Place(b.gameObject(), {0, 0}, {1, 1}, {0, 0}, {-8, 0});
        platform::Ref<platform::Text> t(shown->gameObject().life(), shown);
        choiceRefreshers_.push_back([t, text] {
            if (t) t->SetText(text());
        });
    };
    choice(
        "Window", [] { return std::string(ModeText(PlayerSettings::Get().windowMode)); },
        [this] {
            const WindowMode now = PlayerSettings::Get().windowMode;
            size_t i = 0;
            while (i < std::size(kModes) && kModes[i] != now) ++i;
            PlayerSettings::SetWindowMode(kModes[(i + 1) % std::size(kModes)]);
            RefreshChoices();
        });
    choice(
        "Resolution", [] { return PlayerSettings::ResolutionText(PlayerSettings::Get().resolution); },
        [this] {
            const glm::ivec2 now = PlayerSettings::Get().resolution;
            size_t i = 0;
            while (i < std::size(kResolutions) && kResolutions[i] != now) ++i;
            // A size not in the list (set on the command line of an earlier run) steps to the first.
            PlayerSettings::SetResolution(
                kResolutions[i < std::size(kResolutions) ? (i + 1) % std::size(kResolutions) : 0]);
            RefreshChoices();
        });
    choice(
        "HUD colours",
        [] {
            return std::string(PlayerSettings::Get().palette == HudPalette::ColourBlind ? "Colour-blind safe"
                                                                                        : "Standard");
        },
        [this] {
            PlayerSettings::SetHudPalette(PlayerSettings::Get().palette == HudPalette::ColourBlind
                                              ? HudPalette::Standard
                                              : HudPalette::ColourBlind);
            RefreshChoices();
        });
}

void GameSettingsPanel::BuildLook(GameObject& page) {
    const PlayerSettings::Values& v = PlayerSettings::Get();
    int r = 0;
    for (InputDevice d : {InputDevice::Mouse, InputDevice::Gamepad, InputDevice::Touch}) {
        const std::string device = PlayerSettings::DeviceName(d);
        const size_t i = static_cast<size_t>(d);
        auto& s = MakeSlider(
            Row(page, r++, device + " sensitivity"), device + " sensitivity", {0, 0},
            PlayerSettings::kMinLookSensitivity * 10, PlayerSettings::kMaxLookSensitivity * 10,
            v.lookSensitivity[i] * 10, [d](float x) { PlayerSettings::SetLookSensitivity(d, x / 10); },
            [](float x) { return Times(x / 10); });
        s.wholeNumbers = true;
        GameObject& control = Row(page, r++, device + " invert Y");
        platform::Text* shown = nullptr;
        Button& b = MakeButton(
            control, device + " invert Y", "", {0, 0}, {0, 0},
            [this, d, i] {
                PlayerSettings::SetInvertY(d, !PlayerSettings::Get().invertY[i]);
                RefreshChoices();
            },
            &shown);
        Place(b.gameObject(), {0, 0}, {1, 1}, {0, 0}, {-8, 0});
        platform::Ref<platform::Text> t(shown->gameObject().life(), shown);
        choiceRefreshers_.push_back([t, i] {
            if (t) t->SetText(PlayerSettings::Get().invertY[i] ? "Inverted" : "Normal");
        });
    }
    GameObject& control = Row(page, r++, "Aim");
    platform::Text* shown = nullptr;
    Button& b = MakeButton(
        control, "Aim", "", {0, 0}, {0, 0},
        [this] {
            PlayerSettings::SetAimToggle(!PlayerSettings::AimToggle());
            RefreshChoices();
        },
        &shown);
    Place(b.gameObject(), {0, 0}, {1, 1}, {0, 0}, {-8, 0});
    platform::Ref<platform::Text> t(shown->gameObject().life(), shown);
    choiceRefreshers_.push_back([t] {
        if (t) t->SetText(PlayerSettings::AimToggle() ? "Press to toggle" : "Hold to aim");
    });
}

void GameSettingsPanel::BuildControls(GameObject& card) {
    const platform::InputRebinding* rebinding = PlayerSettings::Rebinding();
    GameObject& content = *content_;
    const size_t rows = rebinding ? rebinding->rows().size() : 0;
    const int per = std::max(1, rowsPerPage);
    const int pages = std::max(1, static_cast<int>((rows + per - 1) / per));
    for (int p = 0; p < pages; ++p) {
        GameObject& page =
            Panel("Controls " + std::to_string(p + 1), content, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        pages_.emplace_back(page.life(), &page);
        // Column heads.
        GameObject& head = Panel("Heads", page, {0, 1 - 1.0f / (per + 1)}, {1, 1}, {0, 0}, {-32, -kRowGap});
        const int left = static_cast<int>(TextAnchor::MiddleLeft),
                  centre = static_cast<int>(TextAnchor::MiddleCenter);
        Label(head, "Action", 18, left, {0, 0}, {0.34f, 1}, {8, 0}, {-16, 0}).colour = kMuted;
        Label(head, "Keyboard & mouse", 18, centre, {0.36f, 0}, {0.66f, 1}, {0, 0}, {0, 0}).colour = kMuted;
        Label(head, "Gamepad", 18, centre, {0.68f, 0}, {0.98f, 1}, {0, 0}, {0, 0}).colour = kMuted;
        if (!rebinding) {
            Label(page, "No input here: the bindings cannot be changed.", 20, left, {0, 1}, {1, 1}, {8, -60},
                  {-16, 40});
            continue;
        }
        for (int k = 0; k < per; ++k) {
            const size_t row = static_cast<size_t>(p * per + k);
            if (row >= rows) break;
            const auto& info = rebinding->rows()[row];
            const float top = 1 - static_cast<float>(k + 1) / (per + 1);
            const float bottom = 1 - static_cast<float>(k + 2) / (per + 1);
            GameObject& line = Panel(info.id, page, {0, bottom}, {1, top}, {0, 0}, {-32, -kRowGap});
            Label(line, ActionLabel(info), 21, left, {0, 0}, {0.34f, 1}, {8, 0}, {-16, 0});
            BindingWidgets w;
            w.row = row;
            w.page = kControlsPage + p;
            for (BindColumn c : {BindColumn::KeyboardMouse, BindColumn::Gamepad}) {
                platform::Text* shown = nullptr;
                const bool keys = c == BindColumn::KeyboardMouse;
                Button& b = MakeButton(
                    line, info.id + (keys ? " keys" : " pad"), "", {0, 0}, {0, 0},
                    [this, row, c] { StartCapture(row, c); }, &shown);
                Place(b.gameObject(), {keys ? 0.36f : 0.68f, 0}, {keys ? 0.66f : 0.98f, 1}, {0, 0}, {0, -4});
                (keys ? w.keys : w.pad) = platform::Ref<Button>(b.gameObject().life(), &b);
                (keys ? w.keysText : w.padText) =
                    platform::Ref<platform::Text>(shown->gameObject().life(), shown);
            }
            bindings_.push_back(w);
        }
    }
    GameObject& bar = Panel("Controls Bar", card, {0.5f, 0}, {0.5f, 0}, {0, 44}, {900, 50});
    controlsBar_ = platform::Ref<GameObject>(bar.life(), &bar);
    MakeButton(bar, "Previous page", "Previous", {-330, 0}, {170, 64},
               [this] { ShowPage(std::max(kControlsPage, page_ - 1), false); });
    platform::Text& pageText = Label(bar, "", 20, static_cast<int>(TextAnchor::MiddleCenter), {0.5f, 0},
                                     {0.5f, 1}, {-170, 0}, {120, 0});
    pageText_ = platform::Ref<platform::Text>(pageText.gameObject().life(), &pageText);
    MakeButton(bar, "Next page", "Next", {-10, 0}, {170, 64},
               [this] { ShowPage(std::min(pageCount() - 1, page_ + 1), false); });
    MakeButton(bar, "Reset to defaults", "Reset to defaults", {260, 0}, {260, 64}, [this] {
        PlayerSettings::ResetBindings();
        RefreshBindings();
    });
}

int GameSettingsPanel::pageCount() const { return static_cast<int>(pages_.size()); }

void GameSettingsPanel::ShowPage(int page, bool moveFocus) {
    if (pages_.empty()) return;
    page_ = std::clamp(page, 0, pageCount() - 1);
    for (int i = 0; i < pageCount(); ++i)
        if (pages_[static_cast<size_t>(i)]) pages_[static_cast<size_t>(i)]->SetActive(i == page_);
    if (controlsBar_) controlsBar_->SetActive(page_ >= kControlsPage);
    if (pageText_)
        pageText_->SetText(std::to_string(page_ - kControlsPage + 1) + " / " +
                           std::to_string(pageCount() - kControlsPage));
    for (size_t i = 0; i < tabButtons_.size(); ++i)
        if (Button* b = tabButtons_[i].get()) {
            // The tab of the page shown stays lit, so the page is known without the focus on it.
            b->normalColour = static_cast<int>(i) == std::min(page_, kControlsPage) ? kButtonHover : kButton;
            b->UpdateVisual();
        }
    // The focus moves into the page, so the keyboard and the pad carry on from its first control.
    platform::Button* first = nullptr;
    if (page_ >= kControlsPage) {
        for (const BindingWidgets& w : bindings_)
            if (w.page == page_ && w.keys) {
                first = w.keys.get();
                break;
            }
    } else if (Button* tab = tabButtons_[static_cast<size_t>(page_)].get()) {
        first = tab;
    }
    if (first && moveFocus && isActiveAndEnabled()) Select(first);
}

void GameSettingsPanel::Select(Button* b) {
    if (!b) return;
    if (auto* ui = world().GetSystem<platform::UISystem>()) {
        ui->events().SetSelected(&b->gameObject());
        ui->events().firstSelected = platform::Ref<GameObject>(b->gameObject().life(), &b->gameObject());
    }
}

void GameSettingsPanel::RefreshChoices() {
    for (auto& f : choiceRefreshers_) f();
    const PlayerSettings::Values& v = PlayerSettings::Get();
    auto set = [&](const char* name, float value) {
        if (platform::Slider* s = SliderNamed(name)) s->Set(value, true);
    };
    // Values changed elsewhere (the profile read again) show here; Set raises the listener only on a change.
    set("Master volume", v.masterVolume);
    set("Music volume", v.musicVolume);
    set("Effects volume", v.effectsVolume);
}

void GameSettingsPanel::RefreshBindings() {
    const platform::InputRebinding* r = PlayerSettings::Rebinding();
    if (!r) return;
    for (BindingWidgets& w : bindings_) {
        if (w.keysText) w.keysText->SetText(r->BoundText(w.row, BindColumn::KeyboardMouse));
        if (w.padText) w.padText->SetText(r->BoundText(w.row, BindColumn::Gamepad));
    }
}

Button* GameSettingsPanel::BindingButton(size_t row, BindColumn column) const {
    for (const BindingWidgets& w : bindings_)
        if (w.row == row) return (column == BindColumn::KeyboardMouse ? w.keys : w.pad).get();
    return nullptr;
}

Button* GameSettingsPanel::ButtonNamed(const std::string& name) const {
    for (const auto& [n, b] : buttons_)
        if (n == name && b) return b.get();
    return nullptr;
}

platform::Slider* GameSettingsPanel::SliderNamed(const std::string& name) const {
    for (const auto& [n, s] : sliders_)
        if (n == name && s) return s.get();
    return nullptr;
}

std::string GameSettingsPanel::dialogText() const {
    std::string text = dialogText_ ? dialogText_->text() : "";
    if (dialogHint_ && !dialogHint_->text().empty()) text += "\n" + dialogHint_->text();
    return dialog_ && dialog_->activeSelf() ? text : "";
}

void GameSettingsPanel::ShowDialog(const std::string& text, bool conflict) {
    if (!dialog_) return;
    dialog_->SetActive(true);
    if (cardGroup_) cardGroup_->interactable = false;
    conflictShown_ = conflict;
    if (dialogText_) dialogText_->SetText(text);
    if (swapButton_) swapButton_->gameObject().SetActive(conflict);
    if (cancelButton_) cancelButton_->gameObject().SetActive(conflict);
    if (auto* ui = world().GetSystem<platform::UISystem>()) ui->events().SetSuspended(!conflict);
    if (conflict) Select(swapButton_.get());
}

void GameSettingsPanel::StartCapture(size_t row, BindColumn column) {
    platform::VirtualInput* input = platform::Input::Current();
    const platform::InputRebinding* r = PlayerSettings::Rebinding();
    if (!input || !r || row >= r->rows().size()) return;
    captureRow_ = static_cast<int>(row);
    captureColumn_ = column;
    captureStarted_ = world().time().unscaledTime;
    input->BeginCapture();
    const bool keys = column == BindColumn::KeyboardMouse;
    ShowDialog(std::string(keys ? "Press a key or mouse button for " : "Press a gamepad button for ") +
                   ActionLabel(r->rows()[row]),
               false);
    if (dialogHint_) dialogHint_->SetText("Escape, or eight seconds without a press, cancels");
}

void GameSettingsPanel::EndCapture() {
    if (platform::VirtualInput* input = platform::Input::Current()) input->CancelCapture();
    const int row = captureRow_;
    captureRow_ = -1;
    conflictShown_ = false;
    if (dialog_) dialog_->SetActive(false);
    if (cardGroup_) cardGroup_->interactable = true;
    if (dialogHint_) dialogHint_->SetText("");
    if (auto* ui = world().GetSystem<platform::UISystem>()) ui->events().SetSuspended(false);
    RefreshBindings();
    if (row >= 0) Select(BindingButton(static_cast<size_t>(row), captureColumn_));
}

void GameSettingsPanel::Update() {
    if (!built_) {
        if (BuildWhenLaidOut()) OnEnable();
        return;
    }
    if (captureRow_ < 0 || conflictShown_) return;
    platform::VirtualInput* input = platform::Input::Current();
    if (!input) {
        EndCapture();
        return;
    }
    if (std::optional<platform::InputRef> got = input->TakeCaptured()) {
        Captured(*got);
        return;
    }
    if (world().time().unscaledTime - captureStarted_ > kCaptureSeconds) EndCapture();
}

void GameSettingsPanel::Captured(const platform::InputRef& input) {
    const platform::InputRebinding* r = PlayerSettings::Rebinding();
    platform::VirtualInput* in = platform::Input::Current();
    if (!r || !in || captureRow_ < 0) return;
    const size_t row = static_cast<size_t>(captureRow_);
    if (input ==
        platform::InputRef{platform::InputRef::Kind::Key, platform::InputBindings::KeyFromName("Escape")}) {
        EndCapture();
        return;
    }
    std::string refused;
    if (input.column() != captureColumn_)
        refused = captureColumn_ == BindColumn::KeyboardMouse
                      ? "That is the gamepad's: press a key or mouse button"
                      : "That is the keyboard's: press a gamepad button";
    else if (!r->Accepts(row, input))
        refused = input.DisplayName() + " cannot move the commando";
    if (!refused.empty()) {
        if (dialogHint_) dialogHint_->SetText(refused + " (Escape cancels)");
        captureStarted_ = world().time().unscaledTime;
        in->BeginCapture();
        return;
    }
    const std::vector<size_t> holders = r->Conflicts(row, input);
    if (holders.empty()) {
        PlayerSettings::Rebind(row, input);
        EndCapture();
        return;
    }
    pending_ = input;
    pendingHolders_ = holders;
    std::string names;
    for (size_t h : holders) names += (names.empty() ? "" : " and ") + ActionLabel(r->rows()[h]);
    // Say exactly what the swap would leave the holder with (it hands on nothing a third action holds).
    platform::InputRebinding preview = *r;
    preview.Swap(row, input, holders);
    const std::string left = preview.BoundText(holders.front(), captureColumn_);
    ShowDialog(input.DisplayName() + " is already used by " + names + ".\nSwap, so that " + names +
                   (left == "(none)" ? " is left without one?" : " takes " + left + " instead?"),
               true);
    if (dialogHint_) dialogHint_->SetText("");
}

void GameSettingsPanel::Swap() {
    if (captureRow_ < 0 || !conflictShown_) return;
    PlayerSettings::SwapBinding(static_cast<size_t>(captureRow_), pending_, pendingHolders_);
    EndCapture();
}

}  // namespace Orvane
