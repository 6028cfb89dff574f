/*
 * Keeps achievement progress on one object that outlives scene changes. Awake claims the role,
 * takes the catalogue and lays the saved values over it; UpdateAchievements, Displayed and Collect
 * then change those values in place, and the first and last of them also save. The completed and
 * collected counts are kept beside the values for the screen: ShowStartDetail recounts both, and
 * the setters pass later changes on.
 */
#include "game/meta/AchievementsManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "game/common/SaturatingAdd.h"
#include "game/services/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instance.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/StoreSystem.h"

namespace Orvane::Achievements {
namespace {

// Which manager of a world holds the role; a later scene's copy gives way to it.
struct ManagerClaim {
    platform::Ref<AchievementsManager> owner;
};

// A slash or a dot name would lead away from a file in the profile folder, a zero byte would cut
// the name short in system calls, and file systems commonly stop at 255 bytes.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos && name.size() <= 255;
}

}  // namespace

AchievementsManager* AchievementsManager::Instance() {
    return platform::Instance<AchievementsManager>::Get();
}

void AchievementsManager::Awake() {
    auto& claim = world().State<ManagerClaim>();
    // An owner already being destroyed does not count, so a successor can take over in the same
    // world.
    if (AchievementsManager* other = claim.owner.get(); other && other != this && !other->IsDestroying()) {
        // A scene loaded again brought its own copy; the first one keeps the progress.
        world().Destroy(*this);
        return;
    }
    claim.owner = platform::Ref<AchievementsManager>(this);
    claimed_ = true;
    platform::Instance<AchievementsManager>::Set(this);
    world().DontDestroyOnLoad(gameObject());
    // A catalogue set beforehand stays. It has to be in place before Load, which only fills
    // existing entries and would drop the saved values if there were none.
    if (data.gameAchievements.empty()) data = AchievementsData::Shared();
    // Loaded when made, not at start, so progress reported in the first frame lands on saved values.
    Load();
}

void AchievementsManager::OnDestroy() {
    // The surplus copy destroyed in Awake must not clear the registration of the manager that
    // stays.
    if (claimed_) platform::Instance<AchievementsManager>::Clear();
}

void AchievementsManager::Describe(platform::Fields& f) {
    f.Field("fileName", fileName, {.doc = "the progress file's name in the profile folder"});
    f.Field("unlockMessage", unlockMessage, {.doc = "template of the \"Achievement Unlocked\" notice"});
}

// An explicit folder wins, then the folder of the store's file. An empty result turns loading and
// saving off.
std::filesystem::path AchievementsManager::Folder() const {
    if (!folder.empty()) return folder;
    if (auto* stores = world().GetSystem<platform::StoreSystem>()) {
        const auto& storePath = stores->store().path();
        if (!storePath.empty()) return storePath.parent_path();
    }
    return {};
}

std::string AchievementsManager::FilePath() const {
    auto dir = Folder();
    if (dir.empty() || !IsPlainFileName(fileName)) return {};
    return dir.string() + "//" + fileName;
}

void AchievementsManager::Load() {
    const std::string path = FilePath();
    if (path.empty()) return;
    auto read = ProgressFile::Read(path);
    switch (read.status) {
        case ProgressFile::ReadStatus::Missing:
            return;  // a fresh profile: the catalogue's values, the file comes with the first save
        case ProgressFile::ReadStatus::Refused:
            spdlog::error(
                "achievements: the progress file {} is unusable ({}); starting fresh{}", path, read.error,
                read.keptAside.empty() ? "" : ", the bad file is kept as " + read.keptAside.string());
            return;
        case ProgressFile::ReadStatus::Ok:
            break;
    }
    // Records carry no name and are matched by position, so reordering the catalogue would hand
    // progress to other goals; new entries belong at the end. With 5 records and 7 entries, the
    // last two keep their starting values.
    const size_t n = std::min(read.values.size(), data.gameAchievements.size());
    for (size_t i = 0; i < n; ++i) data.gameAchievements[i].values = read.values[i];
}

bool AchievementsManager::Save() {
    const std::string path = FilePath();
    if (path.empty()) {
        // Progress can be reported many times in a run, so the warning is given once.
        if (!warnedNoFolder_)
            spdlog::warn("achievements: no profile folder or no valid file name; progress is not saved");
        warnedNoFolder_ = true;
        return false;
    }
    std::vector<ItemValue> values;
    values.reserve(data.gameAchievements.size());
    for (const auto& e : data.gameAchievements) values.push_back(e.values);
    const auto bytes = ProgressFile::Encode(values);
    if (!ProgressFile::WriteAtomically(path, bytes, beforeRename)) {
        spdlog::error("achievements: the progress file {} could not be written; the previous one stays",
                      path);
        return false;
    }
    return true;
}

void AchievementsManager::UpdateAchievements(Type kind, int addValue) {
    // Only the first unfinished entry of the kind gets the points, and nothing carries over. At 8
    // of 10, adding 5 stores 13, and the next entry of that kind begins with the following call.
    // When no entry is left, nothing is saved.
    auto it =
        std::find_if(data.gameAchievements.begin(), data.gameAchievements.end(), [kind](const ItemData& e) {
            return e.type == kind && !e.values.isCompleted && e.values.current < e.max;
        });
    if (it == data.gameAchievements.end()) return;
    it->values.current = SaturatingAdd(it->values.current, addValue);
    // The isCompleted flag is left to Displayed and Collect; the test on current above already
    // keeps a finished entry from being picked again.
    if (it->values.current >= it->max) {
        ShowNotice(*it);
        SetCompletedCount(SaturatingAdd(tempCompleted, 1));
    }
    Save();
}

void AchievementsManager::ShowNotice(const ItemData& entry) {
    auto* ads = ::AdsManager::Instance();
    platform::Transform* root = ads ? ads->GetCanvas() : nullptr;
    if (!root || unlockMessage.empty()) return;  // no UI root here: counted and saved all the same
    platform::DataErrors errors;
    platform::GameObject* notice =
        platform::SceneLoader::InstantiateTemplate(world(), unlockMessage, root, errors);
    if (!notice) {
        spdlog::error("achievements: the notice template \"{}\" could not be made", unlockMessage);
        for (const auto& e : errors) spdlog::error("  {}", e.ToString());
        return;
    }
    notice->transform().SetLocalScale(glm::vec3(1));
    notice->transform().SetAsLastSibling();
    if (auto* show = notice->GetComponentInChildren<AchievementNotice>(true))
        show->Show(entry.Title, entry.icon, "Achievement Unlocked");
}

void AchievementsManager::SetCompletedCount(int value) {
    // Collect subtracts one without checking that the entry was counted, so the count is held at
    // zero.
    tempCompleted = std::max(value, 0);
    if (auto* screen = ui.get()) screen->ShowCompleted(tempCompleted);
}

void AchievementsManager::SetCollectedCount(int value) {
    tempCollected = std::max(value, 0);
    if (auto* screen = ui.get()) screen->ShowCollected(tempCollected, maxItems);
}

void AchievementsManager::ShowStartDetail(AchievementsScreen* _ui) {
    ui = platform::Ref<AchievementsScreen>(_ui);
    // Comes before the setters, since SetCollectedCount hands maxItems to the screen.
    maxItems = static_cast<int>(data.gameAchievements.size());
    int completed = 0;
    int collected = 0;
    for (const auto& e : data.gameAchievements) {
        // By progress rather than by the stored flag, so an entry finished in a mission and not
        // displayed since is counted too.
        if (e.values.isRewadCollect)
            ++collected;
        else if (e.values.current >= e.max)
            ++completed;
    }
    SetCollectedCount(collected);
    SetCompletedCount(completed);
}

void AchievementsManager::TestAchievements() {
    UpdateAchievements(static_cast<Type>(world().random().Range(0, 14)), 1);
}

void AchievementsManager::Displayed(size_t index) {
    if (index >= data.gameAchievements.size()) return;
    auto& e = data.gameAchievements[index];
    // Worked out anew rather than only switched on, so a flag saved under a lower target is taken
    // back. The change reaches the file with the next Save.
    e.values.isCompleted = e.values.current >= e.max;
}

int AchievementsManager::Collect(size_t index) {
    if (index >= data.gameAchievements.size()) return 0;
    auto& e = data.gameAchievements[index];
    // An unfinished or already collected entry yields 0, and the flag set below makes a second
    // call end here. The XP is only returned, not credited in this method.
    if (e.values.current < e.max || e.values.isRewadCollect) return 0;
    e.values.isCompleted = true;
    e.values.isRewadCollect = true;
    SetCompletedCount(tempCompleted - 1);
    SetCollectedCount(SaturatingAdd(tempCollected, 1));
    Save();
    return e.valueOfReward;
}

// Adds up the entries of one kind, including points beyond a target: 13 and 4 give 17.
int AchievementsManager::progress(Type kind) const {
    int sum = 0;
    for (const auto& e : data.gameAchievements)
        if (e.type == kind) sum = SaturatingAdd(sum, e.values.current);
    return sum;
}

}  // namespace Orvane::Achievements
