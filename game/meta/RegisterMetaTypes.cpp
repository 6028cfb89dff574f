/*
 * Binds the achievements manager's class to the text name it is registered under.
 */
#include "game/meta/RegisterMetaTypes.h"

#include "game/meta/AchievementsManager.h"
#include "platform/core/TypeRegistry.h"

void RegisterMetaTypes(platform::TypeRegistry& r) {
    r.Component<Orvane::Achievements::AchievementsManager>("AchievementsManager");
}
