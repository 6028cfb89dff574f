#pragma once
// The settings a PC player expects, on one panel (the template ui/menu/GameSettings): pages behind
// four tabs — Sound (volumes), Display (field of view, UI scale, window, resolution, HUD colours),
// Look (sensitivity and invert-Y per device, aim mode) and Controls (every action with its
// keyboard-and-mouse and gamepad binding, a few per page). Buttons keep the house's touch size. Every change
// goes to PlayerSettings, which stores and applies it at once.
//
// Rebinding: choosing a binding opens "press a key" (Escape, or eight seconds without a press,
// cancels); an input another action holds opens a warning naming that action with Swap and Cancel;
// "Reset to defaults" gives back data/input.json's bindings. While it waits for the press the UI's
// navigation is held, so the Enter or click that is the new binding presses nothing else.
//
// The panel builds its widgets in its first frame, filling the rectangle it is given; given less than
// 360 units of height (a slot on another screen) it is a "More settings" button that opens the full
// panel over the whole canvas instead; it works with the
// mouse, the keyboard alone and the pad alone (the focus is the accent colour), and at time scale 0
// (over the pause screen). `showClose` adds a Close button that hides the panel (the pause screen's
// use); the menu's settings screen has its own back.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/InputRebinding.h"

namespace platform {
class Button;
class CanvasGroup;
class GameObject;
class Slider;
class Text;
}  // namespace platform

namespace Orvane {

class GameSettingsPanel : public platform::Component {
public:
    bool showClose = false;
    int rowsPerPage = 6;  // bindings per Controls page, >= 1

    void Describe(platform::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // For tests and the focus: the page shown (0 Sound, 1 Display, 2 Look, 3.. Controls), and its widgets.
    int page() const { return page_; }
    int pageCount() const;
    // Shows a page; `moveFocus` puts the focus on its tab (or its first binding), else it stays put
    // (the page buttons of the Controls pages).
    void ShowPage(int page, bool moveFocus = true);
    platform::Button* BindingButton(size_t row, platform::BindColumn column) const;
    platform::Button* ButtonNamed(const std::string& name) const;
    platform::Slider* SliderNamed(const std::string& name) const;
    bool capturing() const { return captureRow_ >= 0 && !conflictShown_; }
    bool conflictShown() const { return conflictShown_; }
    std::string dialogText() const;

    // Friendly name of a rebinding row ("Fire", "Move forward"); the row's own label otherwise.
    static std::string ActionLabel(const platform::InputRebinding::Row& row);

private:
    struct BindingWidgets {
        size_t row = 0;
        platform::Ref<platform::Button> keys, pad;
        platform::Ref<platform::Text> keysText, padText;
        int page = 0;
    };

    bool BuildWhenLaidOut();
    void Build();
    platform::GameObject& Panel(const std::string& name, platform::GameObject& parent, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size);
    platform::Text& Label(platform::GameObject& parent, const std::string& text, float size, int alignment,
                          glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position, glm::vec2 extent);
    platform::Button& MakeButton(platform::GameObject& parent, const std::string& name,
                                 const std::string& text, glm::vec2 position, glm::vec2 size,
                                 std::function<void()> onClick, platform::Text** textOut = nullptr);
    platform::Slider& MakeSlider(platform::GameObject& parent, const std::string& name, glm::vec2 position,
                                 float min, float max, float value, std::function<void(float)> onChange,
                                 std::function<std::string(float)> format);
    platform::GameObject& Row(platform::GameObject& page, int index, const std::string& label);
    void BuildGeneral(platform::GameObject& sound, platform::GameObject& display);
    void BuildLook(platform::GameObject& page);
    void BuildControls(platform::GameObject& card);
    void RefreshBindings();
    void RefreshChoices();

    void StartCapture(size_t row, platform::BindColumn column);
    void EndCapture();
    void Captured(const platform::InputRef& input);
    void ShowDialog(const std::string& text, bool conflict);
    void Swap();
    void Select(platform::Button* b);

    bool built_ = false;
    bool compact_ = false;                      // only the button that opens full_
    platform::Ref<platform::GameObject> full_;  // the full panel over the canvas (compact)
    int page_ = 0;
    platform::Ref<platform::GameObject> content_, tabs_, controlsBar_, dialog_;
    platform::Ref<platform::CanvasGroup> cardGroup_;
    platform::Ref<platform::GameObject> returnFocus_;
    std::vector<platform::Ref<platform::GameObject>> pages_;  // General, Look, then the Controls pages
    std::vector<platform::Ref<platform::Button>> tabButtons_;
    std::vector<BindingWidgets> bindings_;
    std::vector<std::pair<std::string, platform::Ref<platform::Button>>> buttons_;
    std::vector<std::pair<std::string, platform::Ref<platform::Slider>>> sliders_;
    std::vector<std::function<void()>> choiceRefreshers_;
    platform::Ref<platform::Text> pageText_, dialogText_, dialogHint_;
    platform::Ref<platform::Button> swapButton_, cancelButton_;

    int captureRow_ = -1;
    platform::BindColumn captureColumn_ = platform::BindColumn::KeyboardMouse;
    double captureStarted_ = 0;
    bool conflictShown_ = false;
    platform::InputRef pending_;
    std::vector<size_t> pendingHolders_;
};

}  // namespace Orvane
