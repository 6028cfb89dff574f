/*
 * Holds the player's choice in two fields, campaign_ and mission_, and draws the menu from them.
 * The choice handlers change a field and then call Refresh, which clamps the number and rewrites
 * the labels and marks. The choice stays inside this component until Play copies it into the game
 * data, and only then is a scene load requested. Start has to run first, since it connects the
 * buttons and takes the opening campaign from the game data. Without a Generic the menu still
 * works, falling back to mission 1 and zero cash.
 */
#include "game/ui/MainMenuSimple.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "game/common/MissionBook.h"
#include "game/core/Generic.h"
#include "game/core/Loading.h"
#include "game/core/SoundController.h"
#include "game/ui/ButtonHook.h"
#include "platform/data/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace Orvane {

namespace {
constexpr glm::vec4 kChosen = platform::uicolours::kAccent;
constexpr glm::vec4 kNotChosen = platform::UIColour(0x3a4150);
}  // namespace

void MainMenuSimple::Describe(platform::Fields& f) {
    f.Field("assaultButton", assaultButton);
    f.Field("sniperButton", sniperButton);
    f.Field("previousButton", previousButton);
    f.Field("nextButton", nextButton);
    f.Field("playButton", playButton);
    f.Field("missionText", missionText);
    f.Field("assaultMark", assaultMark);
    f.Field("sniperMark", sniperMark);
    f.Field("loadingPanel", loadingPanel);
    f.Field("loading", loading);
    f.Field("cashText", cashText);
    f.Field("unlockedText", unlockedText);
    f.Field("sniperMissionCount", sniperMissionCount, {.min = 1, .doc = "missions of the sniper campaign"});
}

void MainMenuSimple::Start() {
    ButtonHook::Connect(assaultButton, this, &MainMenuSimple::ChooseAssault);
    ButtonHook::Connect(sniperButton, this, &MainMenuSimple::ChooseSniper);
    ButtonHook::Connect(previousButton, this, &MainMenuSimple::PreviousMission);
    ButtonHook::Connect(nextButton, this, &MainMenuSimple::NextMission);
    ButtonHook::Connect(playButton, this, &MainMenuSimple::Play);
    // Keyboard and gamepad players start on Play: Enter or A plays at once, arrows move from there.
    if (playButton)
        if (auto* b = playButton->GetComponent<platform::Button>()) b->Select();
    if (loadingPanel) loadingPanel->SetActive(false);
    Generic* g = Generic::Instance();
    // The campaign comes first because MaxMission reads campaign_ to pick the unlocked count and
    // the total.
    campaign_ = g ? g->gameData.gameType : Enum::GameType::Assualt;
    // Start on the newest playable mission: what a returning player wants to play next.
    mission_ = MaxMission();
    Refresh();
    if (SoundController* s = SoundController::Instance()) s->PlayMusic(SoundController::SoundType::MainMenu);
}

// Holds the unlocked count between 1 and the campaign's total: 12 unlocked of 10 gives 10, and 0
// unlocked gives 1. The total is itself raised to at least 1, because std::clamp is undefined when
// its lower bound exceeds its upper one.
int MainMenuSimple::MaxMission() const {
    Generic* g = Generic::Instance();
    bool assault = campaign_ == Enum::GameType::Assualt;
    int unlocked = g ? g->GetUnlockMission(assault) : 1;
    int total = assault ? (g ? g->gameData.TotalMissions() : 1) : sniperMissionCount;
    return std::clamp(unlocked, 1, std::max(1, total));
}

void MainMenuSimple::Click() {
    if (SoundController* s = SoundController::Instance()) s->PlaySound(SoundController::SoundType::Click);
}

// The mission number is not carried over between campaigns, as each has its own unlocked count.
// Choosing the campaign already shown also jumps back to its newest playable mission.
void MainMenuSimple::SetCampaign(Enum::GameType type) {
    Click();
    campaign_ = type;
    mission_ = MaxMission();
    Refresh();
}

void MainMenuSimple::ChooseAssault() { SetCampaign(Enum::GameType::Assualt); }
void MainMenuSimple::ChooseSniper() { SetCampaign(Enum::GameType::Sniper); }

void MainMenuSimple::NextMission() {
    Click();
    // Stops at the limit instead of wrapping: with 3 playable missions, pressing next on 3 stays
    // on 3.
    mission_ = std::min(mission_ + 1, MaxMission());
    Refresh();
}

void MainMenuSimple::PreviousMission() {
    Click();
    mission_ = std::max(mission_ - 1, 1);
    Refresh();
}

void MainMenuSimple::Refresh() {
    mission_ = std::clamp(mission_, 1, MaxMission());
    // The second number is the playable limit, not the campaign's size. With mission 3 chosen and
    // 4 of 20 unlocked, this label reads "Mission 3 / 4" while the unlocked label reads "Unlocked
    // 4 / 20".
    missionLabel_ = "Mission " + std::to_string(mission_) + " / " + std::to_string(MaxMission());
    if (missionText) missionText->SetText(missionLabel_);
    Generic* g = Generic::Instance();
    bool isAssault = campaign_ == Enum::GameType::Assualt;
    int total = isAssault ? (g ? g->gameData.TotalMissions() : 1) : sniperMissionCount;
    cashLabel_ = "Cash " + std::to_string(g ? g->Cash() : 0);
    unlockedLabel_ = "Unlocked " + std::to_string(MaxMission()) + " / " + std::to_string(total);
    if (cashText) cashText->SetText(cashLabel_);
    if (unlockedText) unlockedText->SetText(unlockedLabel_);
    bool assault = campaign_ == Enum::GameType::Assualt;
    if (assaultMark) assaultMark->colour = assault ? kChosen : kNotChosen;
    if (sniperMark) sniperMark->colour = assault ? kNotChosen : kChosen;
}

void MainMenuSimple::Play() {
    if (loadingStarted_) return;  // a double press must not start a second load
    Click();
    Generic* g = Generic::Instance();
    if (g) {
        g->gameData.gameType = campaign_;
        Orvane::MissionRecord m = MissionBook::Shared().Find(campaign_, mission_);
        // Refresh has kept mission_ within the unlocked range, so the local record is marked
        // unlocked before it becomes the selected mission.
        m.IsUnLocked = true;
        g->gameData.SetSelectedMission(m);
    } else {
        spdlog::warn("main menu: no game state; the mission will start with its defaults");
    }
    if (loadingPanel) loadingPanel->SetActive(true);
    Loading* l = loading.get();
    // The direct reference wins; the panel's own Loading component is the fallback when none is
    // set.
    if (!l && loadingPanel) l = loadingPanel->GetComponent<Loading>();
    if (!l) {
        spdlog::error("main menu: no loading panel to load \"{}\"", Loading::kGameplayScene);
        return;
    }
    // The flag takes the result of the request, so a load that is refused leaves Play free to be
    // pressed again.
    loadingStarted_ = l->LoadScene(std::string(Loading::kGameplayScene));
}

}  // namespace Orvane
