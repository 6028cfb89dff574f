#include "game/meta/AchievementsManager.h"

#include "game/common/SaturatingAdd.h"
#include "platform/core/Instance.h"

namespace Orvane::Achievements {

AchievementsManager* AchievementsManager::Instance() {
    return platform::Instance<AchievementsManager>::Get();
}

void AchievementsManager::UpdateAchievements(Type type, int amount) {
    int& p = progress_[type];
    p = SaturatingAdd(p, amount);
}

int AchievementsManager::progress(Type type) const {
    auto it = progress_.find(type);
    return it == progress_.end() ? 0 : it->second;
}

}  // namespace Orvane::Achievements
