#pragma once
// The menu scene: one screen at a time out of a fixed list addressed by the indices of
// `screenIndex`, a top bar with the cash balance that slides in and out, the settings the menu owns
// (music, graphics quality, look sensitivity), the campaign choice, the cash animations, the video
// rewards, the one-time loot-store opening and the promotion screen. Other menu screens reach it
// through Instance() (null when a screen runs on its own) to switch screens, go back, start the chosen
// mission, refresh the cash and play the cash animations.
//
// The scene wires its buttons through `buttons`: each entry names a button object and the handler it
// calls ("OnStatsButtonClick", "watchVideoOnClick"...), so a layout can add a button without code.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Dropdown;
class Image;
class ParticleSystem;
class Slider;
class Text;
}  // namespace platform

enum class RewardVideoResults;
enum class RewardType;

namespace Orvane {

class GameBox;
namespace Inventory {
class MissionClaimInventory;
}

class MainMenuController : public platform::Component {
public:
    struct Screen {
        std::string name;  // editor label
        platform::Ref<platform::GameObject> _Object;
        platform::Ref<platform::Image> buttonImage;  // the screen's tab, optional
        std::string normal, selected;                // tab pictures, optional
        bool hasTopBar = true;
        bool hasPlayer = false;
        // The control a keyboard or pad player starts on when the screen opens (optional).
        platform::Ref<platform::GameObject> firstSelected;
        void Describe(platform::Fields& f);
    };
    struct ScreenIndex {
        int exit = 0, menu = 1, inventory = 2, settings = 3, store = 4, freeSpin = 5, assualtMission = 6,
            loading = 7, moregame = 8, stats = 9, achievements = 10, dailyBonus = 11, character = 12,
            vehicle = 13, lootStore = 14, modeSelection = 15, sniperMission = 16;
        void Describe(platform::Fields& f);
    };
    // A scene button and the handler it calls.
    struct ButtonBinding {
        platform::Ref<platform::GameObject> button;
        std::string action;
        void Describe(platform::Fields& f);
    };
    // The screens `--screen` opens, by their lower-case names, in the list's order.
    struct NamedScreen {
        const char* name;
        int ScreenIndex::*index;
    };
    static const std::vector<NamedScreen>& ScreenNames();
    // "menu, inventory, ...": every name of ScreenNames().
    static std::string ScreenNameList();
    // The screen the next menu opens at its start instead of the menu; false (with `why`) for a name
    // that is not in ScreenNames(). An empty name clears the choice.
    static bool SetStartScreen(const std::string& name, std::string& why);
    static const std::string& StartScreen();

    static MainMenuController* Instance();

    MainMenuController();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    // Shows screen `index` and hides the current one; the current index does nothing at all.
    void OpenScreen(int index);
    int ScreenIndexOf(const std::string& lowerCaseName) const;  // -1 when unknown
    void ShowTopBar();
    void HideTopBar();

    // The tabs and the screen buttons.
    void OnMenuButtonClick();
    void OnBackToMainMenu();
    void OnInventoryButtonClick();
    void OnStoreButtonClick();
    void OnFreeSpinButtonClick();
    void OnDailyBonusButtonClick();
    void OnCharacterIVButtonClick();
    void OnVehicleIVButtonClick();
    void OnLootsButtonClick();
    void OnStatsButtonClick();
    void OnAchievementsButtonClick();
    void OnMissionButtonClick();
    // The next-step button: menu → inventory → mission list → loading.
    void OnPlayButtonClick();
    // A mission was chosen: the loading screen, then the gameplay scene.
    void OnLoadingButtonClick();
    void OnSettingsButtonClick();
    void OnSensitivityValueChanged();
    void SetUpGraphicsSettings();
    void soundsBtnOnClick();
    // The exit and back buttons: on the menu, the exit screen; elsewhere, back to the menu.
    void OnExitButtonClicked();
    // Ends the game in order, through the hook the program sets (nothing happens without one).
    void OnGameQuit();
    static void SetQuitLink(std::function<void()> quit);
    // Escape or a pad's B: closes a pop-up, else backs out (the menu's back is the exit screen).
    void OnCancel();
    // Hands the claim pop-up what it reads of the game and offers the claim of the unlocked count.
    void CheckClaim();
    // A screen's own handler already answered this frame's Escape (closed its pop-up): no back-out.
    void CancelUsed();
    void OnRateUsButtonClick();
    void OnMoreGameButtonClick();
    void OnConsentButtonClick();
    void OnPromotionButtonClick();
    void OnPromotionCloseClick();
    void OnModeSelectionClick();
    void OnAssaultMissionClick();
    void OnSniperMissionClick();
    void CommingSoon();
    void OnLeaderboardButtonClick() {}
    void ShowLeaderBoard() {}

    // Cash.
    void updateDollarsText();
    void showSpendCurrencyParticles();
    // The floating amount flies to the counter after `startWait` s; the cash is credited when it
    // arrives (0.5 s later). Several can fly at once, each crediting its own amount once.
    void showAddCurrencyParticles(glm::vec3 startPos, int amountToAd, float startWait);
    void addCurrency(int val);
    void addRewardAfterWatchingAd();
    void ShowStartReward();
    void takeStartCashOnClick();

    // Rewarded videos.
    void watchVideoOnClick();
    void WatchVideoForGrenades();
    void ShowMessageText(const std::string& text);
    void HideMessgae();

    // Amounts still flying to the counter (not yet credited).
    int pendingCash() const;

    int currentIndex = 0;
    int previousIndex = 0;
    std::vector<Screen> screens;
    ScreenIndex screenIndex;
    std::vector<ButtonBinding> buttons;
    glm::vec4 selectedColor{1, 0.72f, 0.2f, 1};
    glm::vec4 normalColor{1, 1, 1, 1};

    platform::Ref<platform::GameObject> topBar;
    platform::Ref<platform::GameObject> tabBar;  // the tabs: shown and hidden with the top bar
    bool isTopBar = false;
    platform::Ref<platform::Text> totalDollarsText;
    int dollars = 0;
    platform::Ref<platform::ParticleSystem> spendCurrenyParticles;
    platform::Ref<platform::GameObject> currencyParent;
    platform::Ref<platform::GameObject> currencyToAdObj;
    platform::Ref<platform::Text> currencyToAdText;  // the floating element's child text
    glm::vec3 currencyFlyTo{500, 323, 0};            // where the floating amount meets the counter
    platform::Ref<platform::GameObject> welcomeMsgObj;
    platform::Ref<platform::Text> MessageText;
    platform::Ref<platform::Image> soundsImg;
    platform::Ref<platform::Slider> sensitivitySlider;
    platform::Ref<platform::Dropdown> graphicsSettingsDropDown;
    platform::Ref<GameBox> gameBox;
    platform::Ref<Inventory::MissionClaimInventory> claimIV;  // the free item of a mission count
    platform::Ref<platform::GameObject> mainPlayer;
    platform::Ref<platform::GameObject> promotionScreen;
    platform::Ref<platform::Text> assaultMissionCount;
    platform::Ref<platform::Text> sniperMissionCount;
    int lootBoxLevelNo = 2;
    static constexpr int kSniperMissions = 10;  // the sniper campaign's missions
    int assaultTotal = 20;                      // missions of each campaign, as mode selection prints them
    int sniperTotal = kSniperMissions;
    // Addresses opened by the link buttons (https only, see LinkOpener).
    std::string promotionLink;
    std::string rateUsLink;
    std::string moreGamesLink;

    // Menu starts in this run of the game: the promotion is offered on the first only.
    static int promotionTime;

private:
    Screen* ScreenAt(int index);
    void Click();
    void SetSound();
    void SelectFirst(Screen& screen);
    void ShowAchievementsDetail();  // the achievements screen's counts, when both exist
    void OnCashVideo(RewardVideoResults result, RewardType type, int amount);
    void OnGrenadeVideo(RewardVideoResults result, RewardType type, int amount);
    void Credit(int id);
    void PopCounter();

    struct Flight {
        int id;
        int amount;
    };
    std::vector<Flight> flights_;
    int nextFlight_ = 1;
    bool dropdownWasOpen_ = false;
    int64_t openedFrame_ = -1;  // the frame the last screen switch happened in
    bool cashVideoSubscribed_ = false;
    bool grenadeVideoSubscribed_ = false;
};

}  // namespace Orvane
