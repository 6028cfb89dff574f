/*
 * Runs the main menu: a list of screens of which OpenScreen shows one at a time, plus the pop-ups,
 * top bar, settings and cash counter around them. Scene buttons reach the handlers by name: the
 * constructor registers the names, Awake wires the buttons to them, and the navigation handlers
 * end in OpenScreen. Start then decides what lies on top and what holds the focus, and OnCancel
 * peels those layers off again. Cash gains travel as flights, recorded at once and credited when
 * their animation ends or the menu is destroyed. Game data comes from Generic, which is checked
 * for null before use.
 */
#include "game/ui/MainMenuController.h"

#include <algorithm>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/core/Loading.h"
#include "game/core/SoundController.h"
#include "game/inventory/InventoryDetail.h"
#include "game/inventory/MissionClaimInventory.h"
#include "game/meta/AchievementsManager.h"
#include "game/services/AdsManager.h"
#include "game/services/DialogBox.h"
#include "game/services/LinkOpener.h"
#include "game/ui/AchievementsUI.h"
#include "game/ui/GameBox.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Instance.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UISystem.h"

namespace Orvane {

// Static, so it counts menu starts across scene loads. Start offers the promotion only when this
// becomes 1, so coming back from a mission does not bring it up again.
int MainMenuController::promotionTime = 0;

namespace {
constexpr float kTopBarIn = 0.15f, kTopBarOut = 0.2f;
// The shown position is the zero vector, so this is the offset the bar slides to when a screen has
// no top bar.
constexpr glm::vec3 kTopBarHidden{0, 200, 0};
constexpr float kFlight = 0.5f;  // the floating amount's way to the counter
constexpr int kCounterParticles = 15;
constexpr float kNoticeSeconds = 4;
constexpr const char* kNoVideo = "Check Your Internet Connection...";

// A function-local static, so SetStartScreen can be called before a menu exists and the choice
// outlives the scene. An empty name means no screen was asked for.
std::string& StartScreenName() {
    static std::string name;
    return name;
}

// "07 / 20": the unlocked count in at least two digits.
std::string CountOf(int unlocked, int total) {
    // A negative count is shown as 00. Two ints give at most 24 characters here, so 32 bytes hold
    // the text and its terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%02d / %d", std::max(unlocked, 0), total);
    return text;
}
}  // namespace

void MainMenuController::Screen::Describe(platform::Fields& f) {
    f.Field("name", name);
    f.Field("_Object", _Object);
    f.Field("buttonImage", buttonImage);
    f.Field("normal", normal);
    f.Field("selected", selected);
    f.Field("hasTopBar", hasTopBar);
    f.Field("hasPlayer", hasPlayer);
    f.Field("firstSelected", firstSelected);
}

void MainMenuController::ScreenIndex::Describe(platform::Fields& f) {
    f.Field("exit", exit);
    f.Field("menu", menu);
    f.Field("inventory", inventory);
    f.Field("settings", settings);
    f.Field("store", store);
    f.Field("freeSpin", freeSpin);
    f.Field("assualtMission", assualtMission);
    f.Field("loading", loading);
    f.Field("moregame", moregame);
    f.Field("stats", stats);
    f.Field("achievements", achievements);
    f.Field("dailyBonus", dailyBonus);
    f.Field("character", character);
    f.Field("vehicle", vehicle);
    f.Field("lootStore", lootStore);
    f.Field("modeSelection", modeSelection);
    f.Field("sniperMission", sniperMission);
}

void MainMenuController::ButtonBinding::Describe(platform::Fields& f) {
    f.Field("button", button);
    f.Field("action", action);
}

// Pairs each name with a pointer to a ScreenIndex member rather than a number, because the numbers
// are scene data and are known only once a menu is loaded. The loading screen is left out, so it
// cannot be asked for as a start screen.
const std::vector<MainMenuController::NamedScreen>& MainMenuController::ScreenNames() {
    static const std::vector<NamedScreen> names{
        {"exit", &ScreenIndex::exit},
        {"menu", &ScreenIndex::menu},
        {"inventory", &ScreenIndex::inventory},
        {"settings", &ScreenIndex::settings},
        {"store", &ScreenIndex::store},
        {"freespin", &ScreenIndex::freeSpin},
        {"assaultmission", &ScreenIndex::assualtMission},
        {"moregames", &ScreenIndex::moregame},
        {"stats", &ScreenIndex::stats},
        {"achievements", &ScreenIndex::achievements},
        {"dailybonus", &ScreenIndex::dailyBonus},
        {"character", &ScreenIndex::character},
        {"vehicle", &ScreenIndex::vehicle},
        {"lootstore", &ScreenIndex::lootStore},
        {"modeselection", &ScreenIndex::modeSelection},
        {"snipermission", &ScreenIndex::sniperMission},
    };
    return names;
}

std::string MainMenuController::ScreenNameList() {
    std::string list;
    for (const NamedScreen& s : ScreenNames()) list += (list.empty() ? "" : ", ") + std::string(s.name);
    return list;
}

// An empty name is accepted and clears an earlier choice. An unknown one returns false, fills why
// with the list of valid names and leaves the earlier choice in place. The comparison is exact, so
// "Store" is refused where "store" is accepted.
bool MainMenuController::SetStartScreen(const std::string& name, std::string& why) {
    if (!name.empty()) {
        auto& names = ScreenNames();
        bool known =
            std::any_of(names.begin(), names.end(), [&](const NamedScreen& s) { return name == s.name; });
        if (!known) {
            why = "unknown menu screen \"" + name + "\"; the screens are: " + ScreenNameList();
            return false;
        }
    }
    StartScreenName() = name;
    return true;
}

const std::string& MainMenuController::StartScreen() { return StartScreenName(); }

MainMenuController* MainMenuController::Instance() {
    if (auto* menu = platform::Instance<MainMenuController>::Get()) return menu;
    // Found in the scene on first use when a screen asks before the menu woke.
    platform::World* world = platform::World::Current();
    return world ? world->FindObjectOfType<MainMenuController>() : nullptr;
}

// The strings are what the scene's button bindings refer to, and Awake skips a binding whose
// action is not registered here. Keep their spelling, odd ones included, even when a method is
// renamed; a new handler needs a line here before a button can call it.
MainMenuController::MainMenuController() {
    Handles("OnMenuButtonClick", &MainMenuController::OnMenuButtonClick);
    Handles("OnBackToMainMenu", &MainMenuController::OnBackToMainMenu);
    Handles("OnInventoryButtonClick", &MainMenuController::OnInventoryButtonClick);
    Handles("OnStoreButtonClick", &MainMenuController::OnStoreButtonClick);
    Handles("OnFreeSpinButtonClick", &MainMenuController::OnFreeSpinButtonClick);
    Handles("OnDailyBonusButtonClick", &MainMenuController::OnDailyBonusButtonClick);
    Handles("OnCharacterIVButtonClick", &MainMenuController::OnCharacterIVButtonClick);
    Handles("OnVehicleIVButtonClick", &MainMenuController::OnVehicleIVButtonClick);
    Handles("OnLootsButtonClick", &MainMenuController::OnLootsButtonClick);
    Handles("OnStatsButtonClick", &MainMenuController::OnStatsButtonClick);
    Handles("OnAchievementsButtonClick", &MainMenuController::OnAchievementsButtonClick);
    Handles("OnMissionButtonClick", &MainMenuController::OnMissionButtonClick);
    Handles("OnPlayButtonClick", &MainMenuController::OnPlayButtonClick);
    Handles("OnLoadingButtonClick", &MainMenuController::OnLoadingButtonClick);
    Handles("OnSettingsButtonClick", &MainMenuController::OnSettingsButtonClick);
    Handles("soundsBtnOnClick", &MainMenuController::soundsBtnOnClick);
    Handles("OnExitButtonClicked", &MainMenuController::OnExitButtonClicked);
    Handles("OnGameQuit", &MainMenuController::OnGameQuit);
    Handles("OnRateUsButtonClick", &MainMenuController::OnRateUsButtonClick);
    Handles("OnMoreGameButtonClick", &MainMenuController::OnMoreGameButtonClick);
    Handles("OnConsentButtonClick", &MainMenuController::OnConsentButtonClick);
    Handles("OnPromotionButtonClick", &MainMenuController::OnPromotionButtonClick);
    Handles("OnPromotionCloseClick", &MainMenuController::OnPromotionCloseClick);
    Handles("OnModeSelectionClick", &MainMenuController::OnModeSelectionClick);
    Handles("OnAssaultMissionClick", &MainMenuController::OnAssaultMissionClick);
    Handles("OnSniperMissionClick", &MainMenuController::OnSniperMissionClick);
    Handles("CommingSoon", &MainMenuController::CommingSoon);
    Handles("takeStartCashOnClick", &MainMenuController::takeStartCashOnClick);
    Handles("watchVideoOnClick", &MainMenuController::watchVideoOnClick);
    Handles("WatchVideoForGrenades", &MainMenuController::WatchVideoForGrenades);
    Handles("HideMessgae", &MainMenuController::HideMessgae);
    Handles("OnLeaderboardButtonClick", &MainMenuController::OnLeaderboardButtonClick);
}

void MainMenuController::Describe(platform::Fields& f) {
    f.Field("screens", screens);
    f.Field("screenIndex", screenIndex);
    f.Field("buttons", buttons, {.doc = "scene buttons and the menu handler each one calls"});
    f.Field("selectedColor", selectedColor);
    f.Field("normalColor", normalColor);
    f.Field("topBar", topBar);
    f.Field("tabBar", tabBar);
    f.Field("totalDollarsText", totalDollarsText);
    f.Field("spendCurrenyParticles", spendCurrenyParticles);
    f.Field("currencyParent", currencyParent);
    f.Field("currencyToAdObj", currencyToAdObj);
    f.Field("currencyToAdText", currencyToAdText);
    f.Field("currencyFlyTo", currencyFlyTo);
    f.Field("welcomeMsgObj", welcomeMsgObj);
    f.Field("MessageText", MessageText);
    f.Field("soundsImg", soundsImg);
    f.Field("sensitivitySlider", sensitivitySlider);
    f.Field("graphicsSettingsDropDown", graphicsSettingsDropDown);
    f.Field("gameBox", gameBox);
    f.Field("claimIV", claimIV, {.doc = "the mission-claim pop-up; none: no free items"});
    f.Field("mainPlayer", mainPlayer);
    f.Field("promotionScreen", promotionScreen);
    f.Field("assaultMissionCount", assaultMissionCount);
    f.Field("sniperMissionCount", sniperMissionCount);
    f.Field("lootBoxLevelNo", lootBoxLevelNo);
    f.Field("assaultTotal", assaultTotal, {.min = 1});
    f.Field("sniperTotal", sniperTotal, {.min = 1});
    f.Field("promotionLink", promotionLink);
    f.Field("rateUsLink", rateUsLink);
    f.Field("moreGamesLink", moreGamesLink);
}

// Gives null for an index outside the list, -1 included, so callers can pass currentIndex or a
// scene value unchecked. The pointer goes into the screens vector and is good only while that
// vector is not resized.
MainMenuController::Screen* MainMenuController::ScreenAt(int i) {
    return i >= 0 && i < static_cast<int>(screens.size()) ? &screens[static_cast<size_t>(i)] : nullptr;
}

// Reads the member through this menu's own screenIndex, so the same name can give different
// numbers in different scenes. Returns -1 for a name that is not in the list.
int MainMenuController::ScreenIndexOf(const std::string& name) const {
    for (const NamedScreen& s : ScreenNames())
        if (name == s.name) return screenIndex.*(s.index);
    return -1;
}

void MainMenuController::Click() {
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Click);
}

// Prepares the menu before anything is shown: wire the inputs, hide all screens and pop-ups, apply
// the stored settings, then open the menu screen. Hiding has to come before OpenScreen, which
// closes only the screen it knows as current and would leave others visible.
void MainMenuController::Awake() {
    platform::Instance<MainMenuController>::Set(this);
    // Time scale belongs to the world, so a value of 0 left from a paused game would hold up
    // whatever runs on scaled time here.
    world().time().timeScale = 1;
    for (const ButtonBinding& b : buttons) {
        // A faulty binding is reported and skipped, so one bad entry in the scene data does not
        // stop the remaining buttons from being wired.
        auto* button = b.button ? b.button->GetComponent<platform::Button>() : nullptr;
        if (!button) {
            spdlog::warn("main menu: the button for \"{}\" is missing or has no Button", b.action);
            continue;
        }
        if (!HasHandler(b.action)) {
            spdlog::warn("main menu: no handler \"{}\" for button \"{}\"", b.action, b.button->name);
            continue;
        }
        // The listener holds a Ref and tests it, since the button may outlive the menu. The action
        // is copied because b refers to an element of the buttons vector.
        platform::Ref<MainMenuController> self(this);
        std::string action = b.action;
        button->onClick.AddListener([self, action] {
            if (self) self->HandleMessage(action, {});
        });
    }
    if (sensitivitySlider)
        sensitivitySlider->onValueChanged.AddListener(
            [self = platform::Ref<MainMenuController>(this)](float) {
                if (self) self->OnSensitivityValueChanged();
            });
    if (graphicsSettingsDropDown)
        graphicsSettingsDropDown->onValueChanged.AddListener(
            [self = platform::Ref<MainMenuController>(this)](int) {
                if (self) self->SetUpGraphicsSettings();
            });
    // One screen at a time: whatever the layout left visible is hidden until it is opened.
    for (Screen& s : screens)
        if (s._Object) s._Object->SetActive(false);
    if (currencyToAdObj) currencyToAdObj->SetActive(false);
    if (welcomeMsgObj) welcomeMsgObj->SetActive(false);
    if (MessageText) MessageText->gameObject().SetActive(false);
    if (promotionScreen) promotionScreen->SetActive(false);
    if (topBar) topBar->SetActive(true);
    // Registered under this object and the key "menu-back"; OnDestroy removes it with the same
    // pair, as the callback holds a bare this.
    if (auto* ui = world().GetSystem<platform::UISystem>())
        ui->events().cancelled.Add(this, "menu-back", [this] { OnCancel(); });
    updateDollarsText();
    if (AdsManager::Instance()) AdsManager::SetEvent("MainMenu");
    // The dropdown shows what the game data holds before it is applied.
    if (Generic* g = Generic::Instance(); g && graphicsSettingsDropDown)
        graphicsSettingsDropDown->SetValue(static_cast<int>(g->gameData.GetGraphicsSettingsLevel()));
    SetUpGraphicsSettings();
    SetSound();
    // Runs before OpenScreen so that isTopBar is already true; OpenScreen then only has to hide
    // the bar again if the menu screen is set up without one.
    ShowTopBar();
    OpenScreen(screenIndex.menu);
    ShowAchievementsDetail();
}

void MainMenuController::ShowAchievementsDetail() {
    auto* manager = Achievements::AchievementsManager::Instance();
    // A negative index turns into a huge size_t here, so the single upper-bound test below rejects
    // it as well.
    const size_t i = static_cast<size_t>(screenIndex.achievements);
    platform::GameObject* screen = i < screens.size() ? screens[i]._Object.get() : nullptr;
    auto* ui = screen ? screen->GetComponentInChildren<Achievements::AchievementsUI>(true) : nullptr;
    if (manager && ui) manager->ShowStartDetail(ui);
}

// Settles what the player meets first. The steps run from the bottom layer up: claim pop-up, loot
// store, promotion, then a start screen asked for by name, which overrides the others. The focus
// is chosen last, because it depends on what is still showing by then.
void MainMenuController::Start() {
    if (AdsManager* ads = AdsManager::Instance()) {
        // Pop-ups go last on the menu's canvas, over the promotion and every panel beside the menu.
        platform::Transform* canvas = &gameObject().transform();
        while (canvas->parent()) canvas = canvas->parent();
        ads->SetCanvas(canvas);
        ads->AskOnceAtStart();
        ads->ShowBannerBottom();
        // Asks for the banner a second time after 3 seconds. The manager is looked up again inside
        // the call, since it may be gone by then.
        Invoke("CheckBanner", 3, [] {
            if (AdsManager* a = AdsManager::Instance()) a->ShowBannerBottom();
        });
    }
    CheckClaim();
    if (SoundController* s = SoundController::Instance()) s->PlayMusic(SoundController::SoundType::MainMenu);
    if (Generic* g = Generic::Instance()) {
        // The loot store opens by itself once per loot level: with lootBoxLevelNo 5 the key is
        // "LootBox_5", and it is set to 1 before the screen opens. The unlocked mission must equal
        // the level exactly, so a player already on mission 6 does not get it.
        const std::string key = "LootBox_" + std::to_string(lootBoxLevelNo);
        if (g->gameData.UnlockedMission() == lootBoxLevelNo && platform::Prefs::GetInt(key, 0) == 0) {
            platform::Prefs::SetInt(key, 1);
            OpenScreen(screenIndex.lootStore);
        }
    }
    ++promotionTime;
    // GamePromotion becomes 1 only when the player follows the promotion. One who merely closes it
    // sees it again on the next run of the game.
    if (promotionTime == 1 && platform::Prefs::GetInt("GamePromotion", 0) == 0 && promotionScreen)
        promotionScreen->SetActive(true);
    const bool promotionShown = promotionScreen && promotionScreen->activeSelf();
    if (const std::string& start = StartScreen(); !start.empty()) {
        int index = ScreenIndexOf(start);
        // These two go through their click handlers because those fill in the mission counts or
        // the sensitivity slider before opening. A plain OpenScreen would show the screen with
        // stale values.
        if (index == screenIndex.modeSelection)
            OnModeSelectionClick();
        else if (index == screenIndex.settings)
            OnSettingsButtonClick();
        else if (index >= 0)
            OpenScreen(index);
        if (promotionScreen) promotionScreen->SetActive(false);  // the screen asked for is what shows
    }
    // The focus goes to the topmost layer: the promotion if it is still up, then the claim pop-up,
    // then the current screen. Otherwise Enter would press a button hidden under a pop-up.
    platform::Button* promoted = promotionShown && promotionScreen->activeSelf()
                                     ? promotionScreen->GetComponentInChildren<platform::Button>()
                                     : nullptr;
    platform::Button* claim = claimIV && claimIV->IsShown() && claimIV->claimButton
                                  ? claimIV->claimButton->GetComponent<platform::Button>()
                                  : nullptr;
    if (promoted)
        promoted->Select();  // the pop-up on top has the focus
    else if (claim)
        claim->Select();
    else if (Screen* s = ScreenAt(currentIndex))
        SelectFirst(*s);
}

// Connects the claim pop-up to the game data and sound, then lets it decide whether to appear. The
// links are filled before CheckClaimInventory so they are in place when it runs. They look Generic
// up at call time and give 0 or null without it.
void MainMenuController::CheckClaim() {
    if (!claimIV) return;
    Inventory::MissionClaimInventory::Link& link = claimIV->link;
    link.unlockedMission = [] {
        Generic* g = Generic::Instance();
        return g ? g->gameData.UnlockedMission() : 0;
    };
    link.catalogue = [] {
        Generic* g = Generic::Instance();
        return g ? g->ivDetail.get() : nullptr;
    };
    link.popUpSound = [] {
        if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::PopUp);
    };
    // Back on the screen below once it is gone, so keyboard and pad keep a focus.
    link.closed = [self = platform::Ref<MainMenuController>(this)] {
        if (!self) return;
        if (Screen* s = self->ScreenAt(self->currentIndex)) self->SelectFirst(*s);
    };
    claimIV->CheckClaimInventory();
}

void MainMenuController::Update() {
    // Read after the UI's input: a cancel that closed the dropdown's list is not also a "back".
    dropdownWasOpen_ = graphicsSettingsDropDown && graphicsSettingsDropDown->isOpen();
}

// Handles one Back press and closes at most one layer, since each branch returns. The order is the
// stacking order: game box, promotion, claim pop-up, welcome message, then the screen itself. A
// new pop-up needs its own branch at the right height, or Back would change the screen beneath it.
void MainMenuController::OnCancel() {
    if (dropdownWasOpen_) return;
    // A pop-up or a full-screen advert on top takes the Escape itself.
    if (DialogBox::AnyOpen()) return;
    if (AdsManager* ads = AdsManager::Instance(); ads && ads->showingInterstitial()) return;
    // A screen's own back (a button that answers Escape itself) already used this cancel.
    if (openedFrame_ == world().time().frameCount) return;
    // Escape (or a pad's B) closes what lies on top first, then backs out of the screen.
    if (gameBox) {
        // The panel, when set, is the part that is shown and hidden; without one the game box's
        // own object tells whether it is open.
        platform::GameObject* box = gameBox->panel ? gameBox->panel.get() : &gameBox->gameObject();
        if (box->activeInHierarchy()) {
            gameBox->ExitButtonCallBack();
            return;
        }
    }
    if (promotionScreen && promotionScreen->activeSelf()) {
        OnPromotionCloseClick();
        return;
    }
    if (claimIV && claimIV->IsShown()) {
        claimIV->Close();
        return;
    }
    // Back accepts the welcome cash rather than dismissing it. The offer is marked as collected
    // when it is shown, so closing it without paying would lose the 250 for good.
    if (welcomeMsgObj && welcomeMsgObj->activeSelf()) {
        takeStartCashOnClick();
        return;
    }
    if (currentIndex == screenIndex.loading) return;  // a mission is on its way
    // Leads from the menu to the exit screen and from any other screen, the exit screen included,
    // back to the menu.
    OnExitButtonClicked();
}

// Stamps the current frame just as OpenScreen does, so OnCancel ignores a Back press that
// something else already acted on in this frame.
void MainMenuController::CancelUsed() { openedFrame_ = world().time().frameCount; }

void MainMenuController::OnDestroy() {
    // Amounts still in flight were promised to the player: credit each once.
    Generic* g = Generic::Instance();
    // SetCash is handed the amount of one flight, not a new total. Leaving with 250 and 100 still
    // in the air makes two calls, one for each.
    for (const Flight& f : flights_)
        if (g) g->SetCash(f.amount);
    flights_.clear();
    // Both video callbacks hold a bare this, so a result that came after the menu was destroyed
    // would call into a dead object.
    if (cashVideoSubscribed_) AdsManager::OnRewardedVideoCallBack().Remove(this, "menu-cash-video");
    if (grenadeVideoSubscribed_) AdsManager::OnRewardedVideoCallBack().Remove(this, "menu-grenade-video");
    if (auto* ui = world().GetSystem<platform::UISystem>()) ui->events().cancelled.Remove(this, "menu-back");
    // Cleared only if it still points here: a newer menu may have registered itself before this
    // one is destroyed.
    if (platform::Instance<MainMenuController>::Get() == this)
        platform::Instance<MainMenuController>::Set(nullptr);
}

// Does nothing when the screen names no first control or that control is hidden, so the focus
// stays where it was. The screen's object must be active before the call.
void MainMenuController::SelectFirst(Screen& screen) {
    platform::GameObject* first = screen.firstSelected.get();
    if (!first || !first->activeInHierarchy()) return;
    if (auto* s = first->GetComponent<platform::Selectable>()) s->Select();
}

// The one place that changes currentIndex. Asking for the screen already open does nothing at all,
// not even a click sound. Otherwise the old screen is hidden and its tab restored before the new
// one is shown. An index outside the list still closes the old screen and becomes current, so
// callers should pass a valid one.
void MainMenuController::OpenScreen(int index) {
    if (index == currentIndex) return;
    // Marks this frame as having changed screens. If the same Escape press also arrives at
    // OnCancel, it is dropped there instead of backing out of the new screen.
    openedFrame_ = world().time().frameCount;
    previousIndex = currentIndex;
    if (Screen* old = ScreenAt(previousIndex); old && old->_Object) {
        old->_Object->SetActive(false);
        // A tab with its own normal picture gets that picture back; one without is tinted with the
        // menu-wide colour instead. The selected state below follows the same rule.
        if (old->buttonImage) {
            if (!old->normal.empty())
                old->buttonImage->sprite = old->normal;
            else
                old->buttonImage->colour = normalColor;
        }
    }
    currentIndex = index;
    if (Screen* now = ScreenAt(index); now && now->_Object) {
        now->_Object->SetActive(true);
        if (now->buttonImage) {
            if (!now->selected.empty())
                now->buttonImage->sprite = now->selected;
            else
                now->buttonImage->colour = selectedColor;
        }
        // Comparing with isTopBar keeps the slide from starting over when both the old and the new
        // screen have the bar.
        if (now->hasTopBar && !isTopBar) ShowTopBar();
        if (!now->hasTopBar && isTopBar) HideTopBar();
        if (mainPlayer) mainPlayer->SetActive(now->hasPlayer);
        // Comes after SetActive, because SelectFirst refuses a control that is not active in the
        // hierarchy.
        SelectFirst(*now);
    }
    Click();
    // Closing the daily bonus is when the welcome cash is offered.
    if (previousIndex == screenIndex.dailyBonus) ShowStartReward();
}

// The tab bar switches at once while the top bar slides in. Cancelling first matters when screens
// change quickly: a hide still running for its 0.2 s would otherwise pull against this 0.15 s
// move.
void MainMenuController::ShowTopBar() {
    isTopBar = true;
    if (tabBar) tabBar->SetActive(true);
    if (topBar) {
        platform::Tween::Cancel(*topBar);
        platform::Tween::Move(*topBar, glm::vec3(0), kTopBarIn).SetEase(platform::Ease::Linear);
    }
}

// The top bar object stays active and is only moved away, so ShowTopBar can slide it back without
// switching it on. isTopBar changes at the start of the slide, not at its end.
void MainMenuController::HideTopBar() {
    isTopBar = false;
    if (tabBar) tabBar->SetActive(false);
    if (topBar) {
        platform::Tween::Cancel(*topBar);
        platform::Tween::Move(*topBar, kTopBarHidden, kTopBarOut).SetEase(platform::Ease::Linear);
    }
}

// These handlers add nothing to OpenScreen, so pressing the tab of the screen that is already open
// has no effect.
void MainMenuController::OnMenuButtonClick() { OpenScreen(screenIndex.menu); }
void MainMenuController::OnBackToMainMenu() { OpenScreen(screenIndex.menu); }
void MainMenuController::OnInventoryButtonClick() { OpenScreen(screenIndex.inventory); }
void MainMenuController::OnStoreButtonClick() { OpenScreen(screenIndex.store); }
void MainMenuController::OnFreeSpinButtonClick() { OpenScreen(screenIndex.freeSpin); }
void MainMenuController::OnDailyBonusButtonClick() { OpenScreen(screenIndex.dailyBonus); }
void MainMenuController::OnCharacterIVButtonClick() { OpenScreen(screenIndex.character); }
void MainMenuController::OnVehicleIVButtonClick() { OpenScreen(screenIndex.vehicle); }
void MainMenuController::OnLootsButtonClick() { OpenScreen(screenIndex.lootStore); }
void MainMenuController::OnStatsButtonClick() { OpenScreen(screenIndex.stats); }
void MainMenuController::OnAchievementsButtonClick() { OpenScreen(screenIndex.achievements); }

// Opens the mission list that fits the game type chosen on the mode screen, after preselecting a
// mission. Without Generic it opens the assault list and selects nothing.
void MainMenuController::OnMissionButtonClick() {
    Generic* g = Generic::Instance();
    bool sniper = g && g->gameData.gameType == Enum::GameType::Sniper;
    if (g) {
        // The list opens on the newest playable mission: what a returning player plays next, and
        // what PLAY starts unless another mission is picked on the list.
        auto mission = g->gameData.SelectedMission();
        // SelectedMission is copied here, so the change counts only once SetSelectedMission stores
        // it. With 20 missions in total, an unlocked count of 23 gives mission 20 and a count of 0
        // gives mission 1. The totals must be at least 1 for the clamp to be valid, which is the
        // minimum Describe sets.
        mission.No = std::clamp(g->gameData.UnlockedMission(), 1, sniper ? sniperTotal : assaultTotal);
        mission.Title = "Mission " + std::to_string(mission.No);
        mission.IsUnLocked = true;
        g->gameData.SetSelectedMission(mission);
    }
    OpenScreen(sniper ? screenIndex.sniperMission : screenIndex.assualtMission);
}

// One PLAY button serves several screens, and currentIndex decides the step: from the menu to the
// inventory, from there to the mission list, and from the assault list on to loading.
void MainMenuController::OnPlayButtonClick() {
    if (currentIndex == screenIndex.menu) {
        OnInventoryButtonClick();
    } else if (currentIndex == screenIndex.inventory) {
        OnMissionButtonClick();
    } else if (currentIndex == screenIndex.assualtMission) {
        // Nothing to load before a mission was picked on the list.
        Generic* g = Generic::Instance();
        if (!g || g->gameData.SelectedMission().No < 1) return;
        OnLoadingButtonClick();
    } else {
        OnInventoryButtonClick();
    }
}

// Starts the gameplay scene. The loading screen is opened first, so its object is active when
// LoadScene is called on it and OnCancel already ignores Back. If the screen or its Loading
// component is missing, the error is logged and no scene is loaded.
void MainMenuController::OnLoadingButtonClick() {
    Click();
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBannerTop();
    OpenScreen(screenIndex.loading);
    Screen* loadingScreen = ScreenAt(screenIndex.loading);
    Loading* l =
        loadingScreen && loadingScreen->_Object ? loadingScreen->_Object->GetComponent<Loading>() : nullptr;
    if (!l) {
        spdlog::error("main menu: no loading screen to load \"{}\"", Loading::kGameplayScene);
        return;
    }
    l->LoadScene(std::string(Loading::kGameplayScene));
}

// The stored sensitivity goes into the slider before the screen opens, so the player sees the
// value in force and not the one from the layout.
void MainMenuController::OnSettingsButtonClick() {
    if (Generic* g = Generic::Instance(); g && sensitivitySlider)
        sensitivitySlider->SetValue(g->gameData.SensitivityValue());
    OpenScreen(screenIndex.settings);
    if (AdsManager* ads = AdsManager::Instance()) ads->OnSettingsScreen();
}

void MainMenuController::OnSensitivityValueChanged() {
    if (Generic* g = Generic::Instance(); g && sensitivitySlider)
        g->gameData.SetSensitivityValue(sensitivitySlider->value());
}

// Takes the level from the dropdown, stores it and passes it to the renderer, both at start and on
// each change. Awake therefore has to set the dropdown from the game data first, or the layout's
// value would overwrite the saved one. Levels outside 0 to 2 change nothing, as they have no
// matching enum value.
void MainMenuController::SetUpGraphicsSettings() {
    if (!graphicsSettingsDropDown) return;
    int level = graphicsSettingsDropDown->value();
    if (level < 0 || level > 2) return;
    if (Generic* g = Generic::Instance())
        g->gameData.SetGraphicsSettingsLevel(static_cast<Enum::GraphicsSettings>(level));
    if (auto* render = world().GetSystem<platform::RenderSystem>()) render->SetQuality(level);
}

// Brings the icon, the pause state and the master volume in line with the game data. It only reads
// the flag, so it can be called again at any time; soundsBtnOnClick flips the flag first and then
// relies on this to apply it.
void MainMenuController::SetSound() {
    Generic* g = Generic::Instance();
    if (!g) return;
    const bool on = g->gameData.IsMusicOn();
    if (soundsImg) {
        soundsImg->sprite = g->gameData.getSoundIcon(on);
    }
    // The flag says the music plays, so the audio pauses while it is off.
    if (platform::AudioSystem* audio = platform::AudioSystem::Current()) {
        audio->SetPaused(!on);
        audio->mixer().SetMasterVolume(g->gameData.MusicVolume());
    }
}

void MainMenuController::soundsBtnOnClick() {
    if (Generic* g = Generic::Instance()) g->gameData.SetIsMusicOn(!g->gameData.IsMusicOn());
    SetSound();
}

void MainMenuController::OnExitButtonClicked() {
    if (currentIndex == screenIndex.menu) {
        OpenScreen(screenIndex.exit);
        if (AdsManager* ads = AdsManager::Instance()) {
            ads->OnExitScreen();
            AdsManager::SetEvent("ExitScreen");
        }
    } else {
        OpenScreen(screenIndex.menu);
    }
}

namespace {
// Shared by all menus and kept outside the scene, so the quit action can be set once through
// SetQuitLink before a menu exists.
std::function<void()>& QuitLink() {
    static std::function<void()> quit;
    return quit;
}
}  // namespace

void MainMenuController::OnGameQuit() {
    spdlog::info("main menu: quit");
    // Calling an empty std::function throws, so without a quit link the button only writes the log
    // line.
    if (QuitLink()) QuitLink()();
}

void MainMenuController::SetQuitLink(std::function<void()> quit) { QuitLink() = std::move(quit); }

void MainMenuController::OnRateUsButtonClick() { LinkOpener::Open(rateUsLink); }

void MainMenuController::OnMoreGameButtonClick() {
    if (AdsManager* ads = AdsManager::Instance()) ads->OnMoreGames();
    LinkOpener::Open(moreGamesLink);
}

void MainMenuController::OnConsentButtonClick() {
    if (AdsManager* ads = AdsManager::Instance()) ads->AskConsent();
}

void MainMenuController::OnPromotionButtonClick() {
    // Start tests this value, so a player who has followed the promotion is not shown it again.
    platform::Prefs::SetInt("GamePromotion", 1);
    LinkOpener::Open(promotionLink);
    if (promotionScreen) promotionScreen->SetActive(false);
}

// Nothing is stored here, unlike in OnPromotionButtonClick. The focus goes back to the current
// screen because the button that held it has just been hidden.
void MainMenuController::OnPromotionCloseClick() {
    Click();
    if (promotionScreen) promotionScreen->SetActive(false);
    if (Screen* s = ScreenAt(currentIndex)) SelectFirst(*s);
}

// Refreshes both counters before the screen appears. Without Generic each counts one mission as
// unlocked, so a total of 20 reads "01 / 20".
void MainMenuController::OnModeSelectionClick() {
    Generic* g = Generic::Instance();
    if (assaultMissionCount)
        assaultMissionCount->SetText(CountOf(g ? g->GetUnlockMission(true) : 1, assaultTotal));
    if (sniperMissionCount)
        sniperMissionCount->SetText(CountOf(g ? g->GetUnlockMission(false) : 1, sniperTotal));
    OpenScreen(screenIndex.modeSelection);
}

// Only the game type is recorded here. It takes effect later, when OnMissionButtonClick reads it
// to pick the list and the total, so it has to be set before the player moves on from the
// inventory.
void MainMenuController::OnAssaultMissionClick() {
    if (Generic* g = Generic::Instance()) g->gameData.gameType = Enum::GameType::Assualt;
    OnInventoryButtonClick();
    if (AdsManager::Instance()) AdsManager::CustomEvent("MainMenu_Assualt");
}

void MainMenuController::OnSniperMissionClick() {
    if (Generic* g = Generic::Instance()) g->gameData.gameType = Enum::GameType::Sniper;
    OnInventoryButtonClick();
    if (AdsManager::Instance()) AdsManager::CustomEvent("MainMenu_Sniper");
}

void MainMenuController::CommingSoon() {
    if (!gameBox) return;
    GameBox::Parameters p;
    p.TopBar = "Comming Soon !";
    p.Title = "Comming Soon !";
    p.Detail = "Battle Royal Mode is comming soon. ";
    p.Positive = "OK";
    // The OK button ends in ExitButtonCallBack, the same way out that OnCancel uses. The listener
    // takes itself off when it fires, so a later OK in another box does not reach it.
    GameBox::PositiveClick().Add(this, "menu-coming-soon", [this] {
        GameBox::PositiveClick().Remove(this, "menu-coming-soon");
        if (gameBox) gameBox->ExitButtonCallBack();
    });
    gameBox->Show(p);
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::PopUp);
}

// The counter and the dollars field are copies of Generic's cash and do not follow it by
// themselves, so call this after each change. Without Generic they show 0.
void MainMenuController::updateDollarsText() {
    Generic* g = Generic::Instance();
    dollars = g ? g->Cash() : 0;
    if (totalDollarsText) totalDollarsText->SetText(std::to_string(dollars));
}

void MainMenuController::PopCounter() {
    // The count is passed as a ratio to 15, which is 1.0 at present; raising kCounterParticles to
    // 30 would pass 2.0.
    if (spendCurrenyParticles)
        spendCurrenyParticles->Emit(spendCurrenyParticles->effect, kCounterParticles / 15.0f);
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Coins);
    if (currencyParent) {
        // Starting at half size and growing back with an overshooting ease gives the counter its
        // bounce.
        currencyParent->transform().SetLocalScale(glm::vec3(0.5f));
        platform::Tween::Scale(*currencyParent, glm::vec3(1), 0.2f).SetEase(platform::Ease::OutBack);
    }
}

// Takes no money itself. The caller must have deducted the price already, as this only plays the
// effect and reads the cash again.
void MainMenuController::showSpendCurrencyParticles() {
    PopCounter();
    updateDollarsText();
}

// Promises an amount now and pays it when the animation ends. The flight is recorded before the
// wait begins, so pendingCash counts it at once and OnDestroy can still pay it if the menu goes
// away in between. The position argument is not used, and a negative wait counts as 0.
void MainMenuController::showAddCurrencyParticles(glm::vec3, int amountToAd, float startWait) {
    const int id = nextFlight_++;
    flights_.push_back({id, amountToAd});
    Invoke("AddCurrencyFlight", std::max(startWait, 0.0f), [this, id, amountToAd] {
        if (currencyToAdObj) {
            if (currencyToAdText) currencyToAdText->SetText("+" + std::to_string(amountToAd));
            currencyToAdObj->transform().SetLocalScale(glm::vec3(1.5f));
            currencyToAdObj->SetActive(true);
            platform::Tween::Scale(*currencyToAdObj, glm::vec3(1), kFlight).SetEase(platform::Ease::Linear);
            platform::Tween::Move(*currencyToAdObj, currencyFlyTo, kFlight).SetEase(platform::Ease::InBack);
        }
        // Stands outside the check for the floating label, so the amount is still paid after the
        // same delay in a layout that has no label.
        Invoke("AddCurrencyFlight", kFlight, [this, id] { Credit(id); });
    });
}

// Pays one flight. An id no longer in the list returns at once, so a flight cannot be paid twice.
void MainMenuController::Credit(int id) {
    auto it = std::find_if(flights_.begin(), flights_.end(), [id](const Flight& f) { return f.id == id; });
    if (it == flights_.end()) return;
    // Copied out first, because erasing the element leaves the iterator invalid. The erase also
    // has to come before the empty test below.
    const int amount = it->amount;
    flights_.erase(it);
    PopCounter();
    // The label is shared by all flights, so it is hidden only when the last one lands. With 100
    // and 250 both on their way, paying the first leaves it visible.
    if (currencyToAdObj && flights_.empty()) currencyToAdObj->SetActive(false);
    if (Generic* g = Generic::Instance()) g->SetCash(amount);
    updateDollarsText();
}

// Cash promised to the player that Generic's total does not contain yet.
int MainMenuController::pendingCash() const {
    int sum = 0;
    for (const Flight& f : flights_) sum += f.amount;
    return sum;
}

// The wait of 1.5 s and the flight of 0.5 s mean that the cash arrives about 2 s after the call.
void MainMenuController::addCurrency(int val) { showAddCurrencyParticles(glm::vec3(0), val, 1.5f); }

void MainMenuController::addRewardAfterWatchingAd() { showAddCurrencyParticles(glm::vec3(0), 100, 0); }

// Offers the welcome cash once per saved game; OpenScreen calls it when the daily bonus is left.
// The flag is set when the offer appears, not when the money is paid, so any new way of closing
// the message must also go through takeStartCashOnClick.
void MainMenuController::ShowStartReward() {
    Generic* g = Generic::Instance();
    if (!g || g->gameData.detail.isCollectedStartCash) return;
    g->gameData.detail.isCollectedStartCash = true;
    if (welcomeMsgObj) {
        welcomeMsgObj->SetActive(true);
        // A keyboard or pad player takes it with Enter.
        if (auto* take = welcomeMsgObj->GetComponentInChildren<platform::Button>()) take->Select();
    }
    Click();
}

// The message is hidden before the focus moves, so the current screen's first control takes over
// from its button. The 250 is sent as a flight and reaches the total after 0.5 s.
void MainMenuController::takeStartCashOnClick() {
    if (welcomeMsgObj) welcomeMsgObj->SetActive(false);
    if (Screen* s = ScreenAt(currentIndex)) SelectFirst(*s);
    showAddCurrencyParticles(glm::vec3(0), 250, 0);
}

// Subscribes before the video is shown, so its result cannot come too early to be heard. The flag
// keeps a second press, made before a result has arrived, from subscribing again.
void MainMenuController::watchVideoOnClick() {
    Click();
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->HasRewardedVideo()) {
        ShowMessageText(kNoVideo);
        return;
    }
    if (!cashVideoSubscribed_) {
        AdsManager::OnRewardedVideoCallBack().Add(
            this, "menu-cash-video",
            [this](RewardVideoResults r, RewardType t, int amount) { OnCashVideo(r, t, amount); });
        cashVideoSubscribed_ = true;
    }
    ads->ShowRewardedVideo(RewardType::Cash, 100);
}

// Unsubscribes whatever the outcome, so the next press starts afresh. The callback is shared with
// other rewards, hence the check of the type as well as the result: a closed video or a grenade
// reward pays no cash.
void MainMenuController::OnCashVideo(RewardVideoResults result, RewardType type, int amount) {
    AdsManager::OnRewardedVideoCallBack().Remove(this, "menu-cash-video");
    cashVideoSubscribed_ = false;
    if (result == RewardVideoResults::Completed && type == RewardType::Cash)
        showAddCurrencyParticles(glm::vec3(0), amount, 0);
}

void MainMenuController::WatchVideoForGrenades() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // Works as in watchVideoOnClick, but with a key and flag of its own, so that either
    // subscription can be removed without touching the other.
    if (!grenadeVideoSubscribed_) {
        AdsManager::OnRewardedVideoCallBack().Add(
            this, "menu-grenade-video",
            [this](RewardVideoResults r, RewardType t, int amount) { OnGrenadeVideo(r, t, amount); });
        grenadeVideoSubscribed_ = true;
    }
    ads->ShowRewardedVideo(RewardType::Grenades, 2);
}

void MainMenuController::OnGrenadeVideo(RewardVideoResults result, RewardType type, int amount) {
    if (result == RewardVideoResults::Completed && type == RewardType::Grenades) {
        // The reward is added to what is stored, with 0 for a player who has none: 3 stored and 2
        // earned gives 5.
        platform::Prefs::SetInt("Grenades", platform::Prefs::GetInt("Grenades", 0) + amount);
        // The stored count alone reaches no mission: the catalogue's grenade record is what the
        // player carries, so it gets the grenades too.
        if (Generic* g = Generic::Instance(); g && g->ivDetail)
            if (auto* grenade = g->ivDetail->getCurrentDetail(Enum::InventoryType::Grenade)) {
                // The record keeps its amount as a float, hence the cast. It is changed before
                // PlayerPref is called on the catalogue, so that call already sees the new amount.
                grenade->amount += static_cast<float>(amount);
                g->ivDetail->PlayerPref(true);
            }
        ShowMessageText(std::to_string(amount) + " Grenades are added to your inventory");
    }
    // Reached for every result, since a video closed early also ends this request.
    AdsManager::OnRewardedVideoCallBack().Remove(this, "menu-grenade-video");
    grenadeVideoSubscribed_ = false;
}

// Shows a notice for 4 seconds, or writes it to the log when the layout has no text for it.
void MainMenuController::ShowMessageText(const std::string& text) {
    if (!MessageText) {
        spdlog::info("main menu: {}", text);
        return;
    }
    MessageText->SetText(text);
    MessageText->gameObject().SetActive(true);
    // Drops the timer of an earlier notice so the new one gets its full time. With notices at 0 s
    // and 3 s, the second stays until 7 s instead of vanishing at 4 s.
    CancelInvoke("HideMessgae");
    Invoke("HideMessgae", kNoticeSeconds, [this] { HideMessgae(); });
}

// Also registered as a button handler, so it can run before the timer does. Cancelling the timer
// leaves no hide pending for a notice that is already gone.
void MainMenuController::HideMessgae() {
    CancelInvoke("HideMessgae");
    if (MessageText) MessageText->gameObject().SetActive(false);
}

}  // namespace Orvane
