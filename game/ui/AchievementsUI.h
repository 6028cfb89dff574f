#pragma once
// The menu's achievements screen: one row per catalogue entry with its progress and, once finished,
// a button that collects its XP; a bar and a ratio of the collected entries; a badge with the number
// of finished entries waiting to be collected; and a back button to the menu.
#include <string>
#include <vector>

#include "game/meta/AchievementsManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {
class Fields;
class Image;
class ScrollRect;
class Text;
}  // namespace platform

namespace Orvane::Achievements {

// One row of the screen, bound to one catalogue entry. A Button on the row itself is its keyboard and
// pad focus: Enter on a finished row collects it, as its reward button does.
class AchievementItem : public platform::Component {
public:
    void Describe(platform::Fields& f) override;
    void OnEnable() override;

    // `index` is the entry's place in the manager's catalogue.
    void SetData(size_t index);
    void Set();
    void OnRewardCollectButton();
    // The progress text: "03 / 50", and "12 / 10" for an entry past its target.
    static std::string CountText(int current, int max);

    platform::Ref<platform::Text> title, description, count, reward;
    platform::Ref<platform::Image> filler, icon;
    platform::Ref<platform::GameObject> rewardButton, collectedObject, progressObject;

private:
    ItemData* Data();
    bool bound_ = false;
    size_t index_ = 0;
};

class AchievementsUI : public AchievementsScreen {
public:
    void Describe(platform::Fields& f) override;
    void OnEnable() override;
    void Start() override;
    // Keeps the row that has the keyboard or pad focus inside the scroll view.
    void LateUpdate() override;

    void ShowCompleted(int no) override;
    void ShowCollected(int no, int max) override;
    void OnBackButtonClick();

    const std::vector<platform::Ref<AchievementItem>>& rows() const { return rows_; }

    std::string itemPrefab = "ui/menu/AchievementRow";     // template of one row
    platform::Ref<platform::GameObject> uiGroup;           // the rows' container
    platform::Ref<platform::Image> filler;                 // collected share
    platform::Ref<platform::Text> ratioText;               // "05 / 22"
    platform::Ref<platform::GameObject> completedCounter;  // the badge
    platform::Ref<platform::Text> counterText;             // the badge's text; found among its children
    platform::Ref<platform::GameObject> backButton;
    platform::Ref<platform::ScrollRect> scroll;  // the view `uiGroup` scrolls in

private:
    void ScrollIntoView(platform::GameObject& focused);
    void FocusList();

    std::vector<platform::Ref<AchievementItem>> rows_;
    platform::Ref<platform::GameObject> lastFocused_;
};

}  // namespace Orvane::Achievements
