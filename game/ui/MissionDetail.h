#pragma once
// One mission button of a mission list: the mission's number and name, a lock while the campaign has
// not reached it, and the mission record that becomes the game's selected mission when it is chosen.
// Focused (keyboard, pad or pointer), it shows its mission in the list's detail panel and asks the
// list to scroll it into view.
#include "game/common/Enum.h"
#include "game/common/MissionRecord.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace platform {
class Fields;
class Image;
class Text;
}  // namespace platform

namespace Orvane {
class MissionSelection;
}

class MissionDetail : public platform::Component,
                      public platform::ISelectHandler,
                      public platform::IPointerEnterHandler,
                      public platform::ICancelHandler {
public:
    // The mission record the whole game reads as the selected mission.
    using Mission = Orvane::MissionRecord;

    void Describe(platform::Fields& f) override;
    void Awake() override;
    // The unlock state is worked out afresh each time, so a mission won in play shows unlocked on
    // the next visit of the list.
    void OnEnable() override;

    // Locked: nothing. Unlocked: this record becomes the selected mission and the mission starts.
    void OnMissionClick();
    // Unlocked when the campaign's unlocked count has reached the mission's number.
    void Refresh();

    void OnSelect() override;
    void OnPointerEnter(platform::PointerEventData& e) override;
    void OnCancel() override;

    // The campaign whose unlocked count decides the lock: its list's campaign, else the one played.
    Orvane::Enum::GameType Campaign() const;

    platform::Ref<platform::GameObject> lockImage;  // shown on locked buttons
    platform::Ref<platform::Text> title;            // the mission's number
    platform::Ref<platform::Text> nameText;         // the mission's name, optional
    platform::Ref<platform::Image> filler;          // a fill that no flow starts
    float fillSpeed = 1;
    Mission mission;
    platform::Ref<Orvane::MissionSelection> list;  // set by the list that made the button

private:
    Orvane::MissionSelection* List() const;
};
