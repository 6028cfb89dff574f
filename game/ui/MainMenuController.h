#pragma once
// The menu scene's screen switcher: one screen at a time out of a fixed list, addressed by the
// indices of `screenIndex`. Other menu screens reach it through Instance() to switch screens, go back,
// start the chosen mission and refresh the cash.
//
// First cut: screen switching, back, loading and the cash text; the top bar, cash animations,
// rewards, links and the rest of the menu arrive with the full menu.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Orvane {

class MainMenuController : public platform::Component {
public:
    struct Screen {
        std::string name;  // editor label
        platform::Ref<platform::GameObject> _Object;
        platform::Ref<platform::Image> buttonImage;  // the screen's tab, optional
        std::string normal, selected;                // tab pictures, optional
        bool hasTopBar = true;
        bool hasPlayer = false;
        void Describe(platform::Fields& f);
    };
    struct ScreenIndex {
        int exit = 0, menu = 1, inventory = 2, settings = 3, store = 4, freeSpin = 5, assualtMission = 6,
            loading = 7, moregame = 8, stats = 9, achievements = 10, dailyBonus = 11, character = 12,
            vehicle = 13, lootStore = 14, modeSelection = 15, sniperMission = 16;
        void Describe(platform::Fields& f);
    };

    static MainMenuController* Instance();

    void Awake() override;
    void Start() override;
    void Describe(platform::Fields& f) override;

    // Shows screen `index` and hides the current one; the current index does nothing.
    void OpenScreen(int index);
    void OnBackToMainMenu();
    // The exit and back buttons: on the menu, the exit screen; elsewhere, back to the menu.
    void OnExitButtonClicked();
    // A mission was chosen: the loading screen, then the gameplay scene.
    void OnLoadingButtonClick();
    void updateDollarsText();
    // Adds `val` cash to the balance (the full menu animates it first).
    void addCurrency(int val);

    int currentIndex = 0;
    int previousIndex = 0;
    std::vector<Screen> screens;
    ScreenIndex screenIndex;
    platform::Ref<platform::Text> totalDollarsText;
    int dollars = 0;
    glm::vec4 selectedColor{1, 0.72f, 0.2f, 1};
    glm::vec4 normalColor{1, 1, 1, 1};
};

}  // namespace Orvane
