/*
 * Shows the achievements catalogue as a list of rows and pays out XP when a finished one is
 * collected. Start makes one row for each catalogue entry and gives it the entry's index; a row
 * keeps only that index and reads the entry from the manager at each redraw. Collecting goes
 * through the manager, which returns the XP to hand on. The screen also draws the badge and the
 * collected ratio from numbers passed to it, and scrolls the list when the focus moves to another
 * row.
 */
#include "game/ui/AchievementsUI.h"

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/services/AdsManager.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/XPs.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UISystem.h"

namespace Orvane::Achievements {
namespace {

std::string Two(int n) { return platform::math::PadNumber(static_cast<float>(n), 2); }

}  // namespace

std::string AchievementItem::CountText(int current, int max) { return Two(current) + " / " + Two(max); }

void AchievementItem::Describe(platform::Fields& f) {
    f.Field("title", title);
    f.Field("description", description);
    f.Field("count", count);
    f.Field("reward", reward);
    f.Field("filler", filler);
    f.Field("icon", icon);
    f.Field("rewardButton", rewardButton);
    f.Field("collectedObject", collectedObject);
    f.Field("progressObject", progressObject);
}

void AchievementItem::OnEnable() {
    ButtonHook::Connect(rewardButton, this, &AchievementItem::OnRewardCollectButton);
    ButtonHook::Connect(platform::Ref<platform::GameObject>(&gameObject()), this,
                        &AchievementItem::OnRewardCollectButton);
    // Refreshes a row that is shown again. On a row not yet bound it does nothing, and SetData
    // draws it later.
    Set();
}

// Looks the entry up anew on each call instead of keeping a pointer, which would dangle if the
// manager's list were refilled. The result is null for an unbound row, a missing manager or an
// index past the end; bound_ is needed because index 0 is a real entry.
ItemData* AchievementItem::Data() {
    AchievementsManager* m = bound_ ? AchievementsManager::Instance() : nullptr;
    if (!m || index_ >= m->data.gameAchievements.size()) return nullptr;
    return &m->data.gameAchievements[index_];
}

void AchievementItem::SetData(size_t index) {
    bound_ = true;
    index_ = index;
    Set();
}

void AchievementItem::Set() {
    ItemData* d = Data();
    if (!d) return;
    const ItemValue& v = d->values;
    if (title) title->SetText(d->Title);
    if (description) description->SetText(d->description);
    if (count) count->SetText(CountText(v.current, d->max));
    // 3 of 50 fills 0.06 of the bar. A target of 0 counts as full, which also avoids dividing by
    // zero.
    if (filler)
        filler->SetFillAmount(d->max > 0 ? static_cast<float>(v.current) / static_cast<float>(d->max) : 1.f);
    if (reward) reward->SetText(Two(d->valueOfReward));
    if (icon && !d->icon.empty()) icon->sprite = d->icon;
    // The manager exists here, since Data found an entry in it. `v` refers to that entry itself,
    // so the flags read below include any change this call makes to them.
    AchievementsManager::Instance()->Displayed(index_);
    const bool completed = v.isCompleted;
    // Exactly one of the three states applies: in progress, finished and waiting, or finished and
    // collected.
    if (rewardButton) rewardButton->SetActive(completed && !v.isRewadCollect);
    if (collectedObject) collectedObject->SetActive(completed && v.isRewadCollect);
    if (progressObject) progressObject->SetActive(!completed);
}

void AchievementItem::OnRewardCollectButton() {
    AchievementsManager* m = bound_ ? AchievementsManager::Instance() : nullptr;
    if (!m) return;
    const int xp = m->Collect(index_);
    // Redraws before the XP test, so the row matches the manager's entry whether or not anything
    // was paid.
    Set();
    if (xp <= 0) return;  // not finished or already paid
    // The XP goes to the display if the scene has one and otherwise straight to the game data,
    // never to both.
    if (auto* display = world().FindObjectOfType<XPs>())
        display->UpdateXps(xp);
    else if (Generic* g = Generic::Instance())
        g->SetXp(xp);  // adds; the menu shows it the next time it opens
}

void AchievementsUI::Describe(platform::Fields& f) {
    f.Field("itemPrefab", itemPrefab, {.doc = "template of one row"});
    f.Field("uiGroup", uiGroup);
    f.Field("filler", filler);
    f.Field("ratioText", ratioText);
    f.Field("completedCounter", completedCounter);
    f.Field("counterText", counterText);
    f.Field("backButton", backButton);
    f.Field("scroll", scroll);
}

void AchievementsUI::OnEnable() {
    ButtonHook::Connect(backButton, this, &AchievementsUI::OnBackButtonClick);
    // On the first opening the rows do not exist yet, so the back button gets the focus; Start
    // calls FocusList again once it has made them.
    FocusList();
}

void AchievementsUI::FocusList() {
    // The list takes the focus, so the arrows scroll it at once; the back button when there is none.
    platform::GameObject* target =
        !rows_.empty() && rows_.front() ? &rows_.front()->gameObject() : backButton.get();
    if (target)
        if (auto* b = target->GetComponent<platform::Button>()) b->Select();
}

void AchievementsUI::Start() {
    AchievementsManager* m = AchievementsManager::Instance();
    if (!m || itemPrefab.empty() || !uiGroup) {
        spdlog::warn("achievements: {}; no rows are shown",
                     !m ? "no achievements manager" : "no row template or container");
        return;
    }
    // Rows are made in catalogue order with none skipped, so a row's place in rows_ equals its
    // entry's index.
    for (size_t i = 0; i < m->data.gameAchievements.size(); ++i) {
        platform::DataErrors errors;
        platform::GameObject* o =
            platform::SceneLoader::InstantiateTemplate(world(), itemPrefab, &uiGroup->transform(), errors);
        AchievementItem* row = o ? o->GetComponent<AchievementItem>() : nullptr;
        if (!row) {
            spdlog::error("achievements: \"{}\" makes no achievement row", itemPrefab);
            for (const auto& e : errors) spdlog::error("  {}", e.ToString());
            if (o) world().Destroy(*o);
            // Gives up at the first failure, because each further entry would use the same
            // template. Rows already made stay.
            return;
        }
        // Bound before the row is switched on, so that an OnEnable run by the switch finds its
        // entry.
        row->SetData(i);
        o->transform().SetLocalScale(glm::vec3(1));
        o->SetActive(true);
        rows_.emplace_back(row);
    }
    FocusList();
    if (AdsManager::Instance()) AdsManager::SetEvent("Achievements Open");
}

void AchievementsUI::LateUpdate() {
    auto* ui = world().GetSystem<platform::UISystem>();
    platform::GameObject* focused = ui ? ui->events().selected() : nullptr;
    if (focused == lastFocused_.get()) return;
    lastFocused_ = platform::Ref<platform::GameObject>(focused);
    // Only a move of the focus scrolls: the player may have wheeled the list away since.
    if (focused && uiGroup && focused != uiGroup.get() &&
        focused->transform().IsChildOf(uiGroup->transform()))
        ScrollIntoView(*focused);
}

// `focused` must lie below uiGroup, which LateUpdate checks. The climb stops at the direct child
// of uiGroup; from elsewhere it would run up to the topmost parent.
void AchievementsUI::ScrollIntoView(platform::GameObject& focused) {
    platform::ScrollRect* view = scroll.get();
    platform::RectTransform* content = view ? view->content.get() : nullptr;
    platform::RectTransform* frame =
        view ? (view->viewport ? view->viewport.get()
                               : view->gameObject().GetComponent<platform::RectTransform>())
             : nullptr;
    // The row itself, not the reward button inside it: the whole row comes into view.
    platform::Transform* t = &focused.transform();
    while (t->parent() && t->parent() != &uiGroup->transform()) t = t->parent();
    auto* rect = t->gameObject().GetComponent<platform::RectTransform>();
    if (!content || !frame || !rect) return;
    // Brings the layout up to date first, as the rectangles read next decide how far to scroll.
    platform::UILayout::LayoutCanvasOf(view->gameObject());
    const platform::UIRect r = rect->rect(), v = frame->rect(), c = content->rect();
    // Content that fits has nothing to scroll, and c.h - v.h, the divisor below, would be zero or
    // negative.
    if (c.h <= v.h) return;
    // With content 1000 high in a view of 400, a row 90 below the lower edge gives a shift of 90
    // and lowers the position by 90 / 600 = 0.15. A row 60 above the upper edge gives -60 and
    // raises it by 0.1. A row that sticks out at both ends is aligned by its top.
    float shift = 0;  // how far the content moves up (negative: down), canvas units
    if (r.yMax() > v.yMax())
        shift = v.yMax() - r.yMax();
    else if (r.y < v.y)
        shift = v.y - r.y;
    if (shift == 0) return;
    // 1 shows the top of the content, 0 its bottom: moving the content up lowers the position.
    view->SetVerticalNormalizedPosition(view->verticalNormalizedPosition() - shift / (c.h - v.h));
}

// The badge's text is looked up on first use and then kept. A count of 0 hides the badge.
void AchievementsUI::ShowCompleted(int no) {
    if (!counterText && completedCounter)
        counterText =
            platform::Ref<platform::Text>(completedCounter->GetComponentInChildren<platform::Text>(true));
    if (counterText) counterText->SetText(Two(no));
    if (completedCounter) completedCounter->SetActive(no > 0);
}

// 5 of 22 fills about 0.23 of the bar and reads "05 / 22"; an empty catalogue shows a full bar.
void AchievementsUI::ShowCollected(int no, int max) {
    if (filler) filler->SetFillAmount(max > 0 ? static_cast<float>(no) / static_cast<float>(max) : 1.f);
    if (ratioText) ratioText->SetText(Two(no) + " / " + Two(max));
}

void AchievementsUI::OnBackButtonClick() {
    if (MainMenuController* menu = MainMenuController::Instance())
        menu->OnExitButtonClicked();
    else
        spdlog::debug("achievements: no main menu to go back to");
}

}  // namespace Orvane::Achievements
