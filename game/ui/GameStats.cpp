/*
 * Builds the statistics list in code, making one templated row for each record of the shared game
 * data, and sends the player back to the main menu. GameStats hooks up and selects its back button
 * when enabled; Start then refreshes each record and passes it to the row's ItemStats, which turns
 * it into text. Rows are made in Start alone, so a total that changes later is not shown by them.
 * BackOnCancel stands apart from the list and reaches the same menu method from a cancel event.
 */
#include "game/ui/GameStats.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "game/core/GameData.h"
#include "game/core/Generic.h"
#include "game/services/AdsManager.h"
#include "game/ui/ButtonHook.h"
#include "game/ui/MainMenuController.h"
#include "platform/core/Math.h"
#include "platform/data/DataError.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Orvane::Statistics {

std::string ItemStats::CountText(const StatsData& data) {
    if (data.textType == TextType::Time) {
        // Whole seconds; a negative total (a damaged store) shows as none.
        const long long total = data.current > 0 ? data.current : 0;
        // 90061 seconds are 25 h 1 min 1 s; the remainder by 24 drops the whole day, so the text
        // is "01 : 01 : 01".
        const int hours = static_cast<int>((total / 3600) % 24);
        const int minutes = static_cast<int>((total / 60) % 60);
        const int seconds = static_cast<int>(total % 60);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d : %02d : %02d", hours, minutes, seconds);
        return buf;
    }
    return platform::math::PadNumber(static_cast<float>(data.current), 2);
}

void ItemStats::SetData(const StatsData& data) {
    if (title) title->SetText(data.Title);
    if (description) description->SetText(data.description);
    if (count) count->SetText(CountText(data));
}

void ItemStats::Describe(platform::Fields& f) {
    f.Field("title", title);
    f.Field("description", description);
    f.Field("count", count);
}

void GameStats::Describe(platform::Fields& f) {
    f.Field("itemPrefab", itemPrefab, {.doc = "template of one row"});
    f.Field("uiGroup", uiGroup);
    f.Field("backButton", backButton);
}

void GameStats::OnEnable() {
    ButtonHook::Connect(backButton, this, &GameStats::OnBackButtonClick);
    if (backButton)
        if (auto* b = backButton->GetComponent<platform::Button>()) b->Select();
}

void GameStats::Start() {
    if (AdsManager::Instance()) AdsManager::SetEvent("Game Stats click :");
    Generic* g = Generic::Instance();
    gameData = g ? &g->gameData : nullptr;
    if (!gameData || itemPrefab.empty() || !uiGroup) {
        spdlog::warn("statistics: {}; no rows are shown",
                     !gameData ? "no game state" : "no row template or container");
        return;
    }
    // Taken by reference, so SetValue works on the record in the shared game data and not on a
    // copy.
    for (StatsData& record : gameData->gameStats) {
        platform::DataErrors errors;
        platform::GameObject* o =
            platform::SceneLoader::InstantiateTemplate(world(), itemPrefab, &uiGroup->transform(), errors);
        ItemStats* row = o ? o->GetComponent<ItemStats>() : nullptr;
        if (!row) {
            spdlog::error("statistics: \"{}\" makes no statistics row", itemPrefab);
            for (const auto& e : errors) spdlog::error("  {}", e.ToString());
            // An object without an ItemStats would stay in the container as a stray row, so it
            // goes before the build stops. Rows made earlier remain.
            if (o) world().Destroy(*o);
            return;
        }
        // This has to come before SetData, which only reads the record.
        record.SetValue();
        row->SetData(record);
        o->transform().SetLocalScale(glm::vec3(1));
        o->SetActive(true);
        rows_.emplace_back(row);
    }
}

void GameStats::OnBackButtonClick() {
    if (MainMenuController* menu = MainMenuController::Instance())
        menu->OnExitButtonClicked();
    else
        spdlog::debug("statistics: no main menu to go back to");
}

}  // namespace Orvane::Statistics

namespace Orvane {

void BackOnCancel::OnCancel() {
    ++cancels_;
    if (MainMenuController* menu = MainMenuController::Instance()) menu->OnExitButtonClicked();
}

}  // namespace Orvane
