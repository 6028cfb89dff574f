/*
 * Shows a campaign's missions as a scrolling row of buttons beside a detail panel. OnEnable builds
 * the buttons if there are none, refreshes their locks, scrolls to the current progress and shows
 * the newest unlocked mission. From then on the buttons call ShowDetail, which remembers the
 * record and its lock in shown_ and shownUnlocked_, and the play button acts on that pair. Loading
 * itself is handed to MainMenuController.
 */
#include "game/ui/MissionSelection.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "game/common/MissionBook.h"
#include "game/core/Generic.h"
#include "game/inventory/InventoryDetail.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MissionDetail.h"
#include "game/ui/ResultScreen.h"
#include "platform/core/Instance.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"

namespace Orvane {

namespace {
constexpr float kScrollPerMission = 0.055f;
}

MissionSelection* MissionSelection::Instance() { return platform::Instance<MissionSelection>::Get(); }

// Turns progress into a scroll position from 0 to 1, moving 0.055 per mission after the first. One
// unlocked gives 0, five give 4 * 0.055 = 0.22, and twenty give 1.045, which is clamped to 1.
float MissionSelection::ScrollTarget(int unlocked) {
    return std::clamp(static_cast<float>(unlocked - 1) * kScrollPerMission, 0.0f, 1.0f);
}

// Without a game state the count is 1, which leaves the first mission open.
int MissionSelection::UnlockedCount(Enum::GameType campaign) {
    Generic* g = Generic::Instance();
    if (!g) return 1;
    return campaign == Enum::GameType::Sniper ? g->gameData.SniperMission()
                                              : g->gameData.detail.unlockedMission;
}

void MissionSelection::Describe(platform::Fields& f) {
    f.Field("campaign", campaign);
    f.Field("scrollBar", scrollBar);
    f.Field("buttonTemplate", buttonTemplate, {.doc = "template of one mission button"});
    f.Field("parentDailog", parentDailog);
    f.Field("titleText", titleText);
    f.Field("detailText", detailText);
    f.Field("missionNoText", missionNoText);
    f.Field("cashText", cashText);
    f.Field("xpText", xpText);
    f.Field("enemyText", enemyText);
    f.Field("gunText", gunText);
    f.Field("timeText", timeText);
    f.Field("gunIcon", gunIcon);
    f.Field("playButton", playButton);
    f.Field("lockButton", lockButton);
    f.Field("closeButton", closeButton);
}

// Fills buttons_ once and keeps it for later visits. A build that produced no button at all is
// tried again the next time the list is enabled.
void MissionSelection::BuildButtons() {
    if (!buttons_.empty()) return;
    platform::ScrollRect* scroll = scrollBar.get();
    platform::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    if (!content) {
        spdlog::error("mission list: no scroll view content to hold the mission buttons");
        return;
    }
    // Buttons laid out by hand in the scene are kept; otherwise one is made per record.
    for (platform::Transform* child : content->transform().children())
        if (auto* d = child->gameObject().GetComponent<MissionDetail>()) buttons_.emplace_back(d);
    if (!buttons_.empty()) {
        // Hand-placed buttons keep their own mission records and only receive the link back to
        // this list.
        for (auto& b : buttons_) b->list = platform::Ref<MissionSelection>(this);
        return;
    }
    const auto& records = MissionBook::Shared().Of(campaign);
    for (const MissionRecord& record : records) {
        platform::DataErrors errors;
        platform::GameObject* o = platform::SceneLoader::InstantiateTemplate(world(), buttonTemplate,
                                                                             &content->transform(), errors);
        MissionDetail* d = o ? o->GetComponent<MissionDetail>() : nullptr;
        if (!d) {
            spdlog::error("mission list: \"{}\" makes no mission button", buttonTemplate);
            for (const auto& e : errors) spdlog::error("  {}", e.ToString());
            // An object without a MissionDetail is removed, or it would stay in the row as a dead
            // entry.
            if (o) world().Destroy(*o);
            return;
        }
        o->name = "Mission " + std::to_string(record.No);
        d->mission = record;
        d->list = platform::Ref<MissionSelection>(this);
        // Refresh needs both values set above: the mission number, and the list that tells it
        // which campaign to check.
        d->Refresh();
        buttons_.emplace_back(d);
    }
}

void MissionSelection::OnEnable() {
    platform::Instance<MissionSelection>::Set(this);
    ButtonHook::Connect(playButton, this, &MissionSelection::OnMissionClick);
    ButtonHook::Connect(closeButton, this, &MissionSelection::HideDailogBox);
    BuildButtons();
    const int unlocked = UnlockedCount(campaign);
    // Buttons kept from an earlier visit may hold outdated locks, and the search for the newest
    // mission below relies on these flags.
    for (auto& b : buttons_)
        if (b) b->Refresh();
    if (platform::ScrollRect* s = scrollBar.get()) s->SetHorizontalNormalizedPosition(ScrollTarget(unlocked));
    // The newest unlocked mission takes the focus and fills the panel.
    MissionDetail* newest = nullptr;
    // Compares mission numbers, so the order of the buttons does not matter. If every mission is
    // locked, the first button is used instead.
    for (auto& b : buttons_)
        if (b && b->mission.IsUnLocked && (!newest || b->mission.No > newest->mission.No)) newest = b.get();
    if (!newest && !buttons_.empty()) newest = buttons_.front().get();
    if (newest) {
        ShowDetail(newest->mission, newest->mission.IsUnLocked);
        if (auto* button = newest->gameObject().GetComponent<platform::Button>()) button->Select();
    }
}

void MissionSelection::OnDestroy() {
    // Another list may have taken the slot since; clearing it only when it still points here
    // leaves that list registered.
    if (platform::Instance<MissionSelection>::Get() == this) platform::Instance<MissionSelection>::Clear();
}

// An unlocked mission on display becomes the selected one before loading. A locked one stops here
// while its panel is open. With the panel closed or no mission shown, loading goes ahead with
// whatever mission the game data already holds.
void MissionSelection::OnMissionClick() {
    if (shownUnlocked_) {
        if (Generic* g = Generic::Instance()) {
            MissionRecord m = shown_;
            m.IsUnLocked = true;
            g->gameData.SetSelectedMission(m);
            g->gameData.gameType = campaign;
        }
    } else if (parentDailog && parentDailog->activeSelf() && shown_.No > 0) {
        return;  // the panel shows a locked mission: its play button does nothing
    }
    LoadGamePlay();
}

void MissionSelection::LoadGamePlay() {
    // Counts requests, not successful loads: it rises even when there is no menu to carry them
    // out.
    ++loadRequests_;
    if (MainMenuController* menu = MainMenuController::Instance())
        menu->OnLoadingButtonClick();
    else
        spdlog::warn("mission list: no main menu to load the gameplay scene");
}

void MissionSelection::HideDailogBox() {
    if (parentDailog && parentDailog->activeSelf()) parentDailog->SetActive(false);
}

// Stores the record and lock before filling the panel, because OnMissionClick later reads them
// instead of the texts. Each text is optional and skipped when its reference is empty.
void MissionSelection::ShowDetail(const MissionRecord& mission, bool unlocked) {
    shown_ = mission;
    shownUnlocked_ = unlocked;
    auto set = [](const platform::Ref<platform::Text>& t, std::string s) {
        if (t) t->SetText(std::move(s));
    };
    set(titleText, mission.Title);
    set(detailText, mission.Detail);
    set(missionNoText, std::string(campaign == Enum::GameType::Sniper ? "Sniper " : "Assault ") + "Mission " +
                           std::to_string(mission.No));
    set(cashText, std::to_string(mission.Cash));
    set(xpText, std::to_string(mission.Xp));
    set(enemyText, std::to_string(mission.Enemy));
    set(timeText, GamePlay::ResultScreen::TimeText(mission.Time));
    // The enum's name is the fallback; the inventory entry replaces it only when it has a name of
    // its own.
    std::string gunName = platform::EnumName(mission.Gun), icon;
    if (Generic* g = Generic::Instance(); g && g->ivDetail)
        if (const auto* d = std::as_const(*g->ivDetail).getCurrentDetail(mission.Gun)) {
            if (!d->name.empty()) gunName = d->name;
            icon = d->ivSprite;
        }
    set(gunText, gunName);
    if (gunIcon) {
        gunIcon->sprite = icon;
        // The image is hidden when there is no icon, so a gun without one does not leave a blank
        // picture.
        gunIcon->gameObject().SetActive(!icon.empty());
    }
    if (playButton) playButton->SetActive(unlocked);
    if (lockButton) lockButton->SetActive(!unlocked);
    // Also reopens the panel after HideDailogBox has closed it.
    if (parentDailog) parentDailog->SetActive(true);
}

// Scrolls horizontally by just enough to bring the button's nearer hidden edge to the edge of the
// view. A button already fully visible causes no movement.
void MissionSelection::ScrollIntoView(platform::GameObject& button) {
    platform::ScrollRect* scroll = scrollBar.get();
    platform::RectTransform* content = scroll ? scroll->content.get() : nullptr;
    platform::RectTransform* view =
        scroll ? (scroll->viewport ? scroll->viewport.get()
                                   : scroll->gameObject().GetComponent<platform::RectTransform>())
               : nullptr;
    auto* rect = button.GetComponent<platform::RectTransform>();
    if (!content || !view || !rect) return;
    // The rectangles read next depend on layout, and newly made buttons may not have been placed
    // yet.
    platform::UILayout::LayoutCanvasOf(scroll->gameObject());
    const platform::UIRect b = rect->rect(), v = view->rect(), c = content->rect();
    // Content that fits the view has nowhere to scroll. Leaving here also keeps the divisor below
    // above zero.
    if (c.w <= v.w) return;
    float shift = 0;  // how far the content moves right (negative: left)
    if (b.x < v.x)
        shift = v.x - b.x;
    else if (b.xMax() > v.xMax())
        shift = v.xMax() - b.xMax();
    if (shift == 0) return;
    const float now = scroll->horizontalNormalizedPosition();
    // Position 0 to 1 covers the hidden width, c.w - v.w, and rises as the content moves left,
    // hence the minus. With content 1000 wide, a view from 0 to 400 and a button ending at 460,
    // shift is -60 and the position grows by 60 / 600 = 0.1.
    scroll->SetHorizontalNormalizedPosition(now - shift / (c.w - v.w));
}

}  // namespace Orvane
