#pragma once
// The process-wide achievements manager: the catalogue with its progress, the progress file in the
// profile folder, the "Achievement Unlocked" notice and the counts the menu's screen shows.
// Reporters test that it exists first. The screen and the notice live in higher layers; they reach
// the manager through the two small interfaces below.
#include <filesystem>
#include <functional>
#include <string>

#include "game/meta/AchievementsData.h"
#include "game/meta/AchievementsType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Orvane::Achievements {

// What the manager needs of the achievements screen.
class AchievementsScreen : public platform::Component {
public:
    virtual void ShowCompleted(int no) = 0;
    virtual void ShowCollected(int no, int max) = 0;
};

// What the manager needs of the slide-in notice made from its template.
class AchievementNotice : public platform::Component {
public:
    virtual void Show(const std::string& title, const std::string& icon, const std::string& type) = 0;
};

class AchievementsManager : public platform::Component {
public:
    static AchievementsManager* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Describe(platform::Fields& f) override;

    // The first unfinished entry of `kind` takes `addValue`; overflow stays on it.
    void UpdateAchievements(Type kind, int addValue);
    void ShowStartDetail(AchievementsScreen* _ui);
    // Developer hook: 1 for a random kind from 0 to 13.
    void TestAchievements();

    int CompletedCount() const { return tempCompleted; }
    void SetCompletedCount(int value);
    int CollectedCount() const { return tempCollected; }
    void SetCollectedCount(int value);

    // A row shows entry `index`: its stored flag follows its progress from then on.
    void Displayed(size_t index);
    // Collects the reward of entry `index` once it is finished; the XP to pay, 0 when there is none
    // (not finished, already collected, no such entry).
    int Collect(size_t index);

    bool Save();
    void Load();
    // Where the file lives: the folder, "//", `fileName`. Empty when there is no folder.
    std::string FilePath() const;
    // The sum of progress over the entries of a kind.
    int progress(Type kind) const;

    AchievementsData data;
    std::string fileName = "achievements.dat";
    std::string unlockMessage = "ui/UnlockMessage";  // the notice's template
    // The folder of the file; when empty, the profile folder (where the store lives).
    std::filesystem::path folder;
    platform::Ref<AchievementsScreen> ui;
    int maxItems = 0;
    // For tests: called after the new file is written and before it replaces the old one; returning
    // false stops the save there, as a crash would.
    std::function<bool()> beforeRename;

private:
    std::filesystem::path Folder() const;
    void ShowNotice(const ItemData& entry);

    int tempCompleted = 0;
    int tempCollected = 0;
    bool claimed_ = false;
    bool warnedNoFolder_ = false;
};

}  // namespace Orvane::Achievements
