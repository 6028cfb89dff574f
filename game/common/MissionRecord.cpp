/*
 * Binds a mission record's members to their field names and lower limits; the zeros allowed here
 * are refused later by MissionBook::CheckContent.
 */
#include "game/common/MissionRecord.h"

#include "platform/data/Fields.h"

namespace Orvane {

void MissionRecord::Describe(platform::Fields& f) {
    // Matches MissionBook::Find, which never numbers a fallback record below 1.
    f.Field("No", No, {.min = 1, .doc = "mission number within its campaign"});
    f.Field("Title", Title);
    f.Field("Detail", Detail);
    f.Field("Cash", Cash, {.min = 0, .doc = "cash reward"});
    f.Field("Xp", Xp, {.min = 0, .doc = "experience reward"});
    f.Field("Enemy", Enemy, {.min = 0, .doc = "enemy count shown on the result screens"});
    f.Field("Time", Time, {.min = 0, .doc = "reference time, seconds"});
    f.Field("Gun", Gun);
    f.Field("IsUnLocked", IsUnLocked);
}

}  // namespace Orvane
