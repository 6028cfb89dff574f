/*
 * Ties one button to one mission record and keeps its lock in step with the campaign's progress.
 * Refresh recomputes the lock from the unlocked count, and the click, focus and hover handlers
 * call it before they use the record. Focus and hover pass the record to the owning list for
 * display, while a click writes it to the game data and then asks for the gameplay load.
 */
#include "game/ui/MissionDetail.h"

#include <spdlog/spdlog.h>

#include "game/core/Generic.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MissionSelection.h"
#include "platform/data/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using Orvane::MissionSelection;

void MissionDetail::Describe(platform::Fields& f) {
    f.Field("lockImage", lockImage);
    f.Field("title", title);
    f.Field("nameText", nameText);
    f.Field("filler", filler);
    f.Field("fillSpeed", fillSpeed);
    f.Field("mission", mission);
}

void MissionDetail::Awake() {}

void MissionDetail::OnEnable() {
    // Keyed by (button, method): enabling again adds nothing.
    Orvane::ButtonHook::Connect(platform::Ref<platform::GameObject>(&gameObject()), this,
                                &MissionDetail::OnMissionClick);
    Refresh();
}

// Uses the reference set by the list, then climbs the parents to the nearest MissionSelection. The
// result is null when neither exists, so callers have to check it.
MissionSelection* MissionDetail::List() const {
    if (MissionSelection* l = list.get()) return l;
    for (platform::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* l = t->gameObject().GetComponent<MissionSelection>()) return l;
    return nullptr;
}

Orvane::Enum::GameType MissionDetail::Campaign() const {
    if (MissionSelection* l = List()) return l->campaign;
    Generic* g = Generic::Instance();
    return g ? g->gameData.gameType : Orvane::Enum::GameType::Assualt;
}

void MissionDetail::Refresh() {
    // Reaching the number is enough: with a count of 4, mission 4 is open and mission 5 is locked.
    mission.IsUnLocked = MissionSelection::UnlockedCount(Campaign()) >= mission.No;
    if (lockImage) lockImage->SetActive(!mission.IsUnLocked);
    if (auto* b = gameObject().GetComponent<platform::Button>()) b->SetInteractable(mission.IsUnLocked);
    if (title) title->SetText(std::to_string(mission.No));
    if (nameText) nameText->SetText(mission.Title);
}

void MissionDetail::OnMissionClick() {
    // The count may have changed since the button was enabled, so the lock is worked out again
    // before the click is accepted.
    Refresh();
    if (!mission.IsUnLocked) return;
    Generic* g = Generic::Instance();
    if (!g) {
        spdlog::warn("mission list: no game state; mission {} cannot be selected", mission.No);
        return;
    }
    g->gameData.SetSelectedMission(mission);
    // The record's number counts within its campaign: the campaign must be the list's too.
    g->gameData.gameType = Campaign();
    // The mission and campaign are stored before this point because the load request carries
    // neither of them.
    if (MissionSelection* l = MissionSelection::Instance())
        l->LoadGamePlay();
    else if (Orvane::MainMenuController* menu = Orvane::MainMenuController::Instance())
        menu->OnLoadingButtonClick();
    else
        spdlog::warn("mission list: no main menu to load mission {}", mission.No);
}

void MissionDetail::OnSelect() {
    MissionSelection* l = List();
    if (!l) return;
    Refresh();
    l->ShowDetail(mission, mission.IsUnLocked);
    l->ScrollIntoView(gameObject());
}

// Unlike OnSelect, hovering does not scroll the list, so the buttons stay still under the pointer.
void MissionDetail::OnPointerEnter(platform::PointerEventData&) {
    if (MissionSelection* l = List()) {
        Refresh();
        l->ShowDetail(mission, mission.IsUnLocked);
    }
}

void MissionDetail::OnCancel() {
    if (Orvane::MainMenuController* menu = Orvane::MainMenuController::Instance())
        menu->OnExitButtonClicked();
}
