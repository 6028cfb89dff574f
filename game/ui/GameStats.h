#pragma once
// The statistics screen of the menu: one row per statistics record of the game data, in the
// records' order, each with its caption, its second line and its lifetime total read from the store
// as the screen is built ("00", or "00 : 00 : 00" for a time), and a back button to the menu.
#include <string>
#include <vector>

#include "game/core/StatsData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace platform {
class Fields;
class Text;
}  // namespace platform

namespace Orvane {
class GameData;
}

namespace Orvane::Statistics {

// One row of the statistics screen.
class ItemStats : public platform::Component {
public:
    // How a total is shown: a time as hours, minutes and seconds of two digits each joined by
    // " : " (whole days are not shown), anything else with at least two digits.
    static std::string CountText(const StatsData& data);

    void SetData(const StatsData& data);
    void Describe(platform::Fields& f) override;

    platform::Ref<platform::Text> title, description, count;
};

class GameStats : public platform::Component {
public:
    void Describe(platform::Fields& f) override;
    void Start() override;
    void OnEnable() override;

    // The back button: the main menu leaves the screen.
    void OnBackButtonClick();

    const std::vector<platform::Ref<ItemStats>>& rows() const { return rows_; }

    std::string itemPrefab = "ui/menu/StatsRow";  // template of one row
    platform::Ref<platform::GameObject> uiGroup;  // the rows' container
    platform::Ref<platform::GameObject> backButton;
    GameData* gameData = nullptr;  // the shared record, taken from Generic as the screen starts

private:
    std::vector<platform::Ref<ItemStats>> rows_;
};

}  // namespace Orvane::Statistics

namespace Orvane {

// Escape or a pad's back button on the selectable it sits on: the main menu's back (the screens
// whose only way out is back to the menu put it on their buttons).
class BackOnCancel : public platform::Component, public platform::ICancelHandler {
public:
    void OnCancel() override;
    void Describe(platform::Fields&) override {}
    int cancels() const { return cancels_; }

private:
    int cancels_ = 0;
};

}  // namespace Orvane
