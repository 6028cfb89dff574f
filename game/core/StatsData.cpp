#include "game/core/StatsData.h"

#include "game/common/SaturatingAdd.h"
#include "platform/data/Fields.h"
#include "platform/store/Prefs.h"

namespace Orvane::Statistics {

std::string KeyOf(Type type) { return platform::EnumName(type); }

void StatsData::AddValue(int value) {
    // The store holds the lifetime total; `current` may never have been loaded in this run, so adding
    // to it would overwrite the total with this run's count.
    const std::string key = KeyOf(type);
    current = SaturatingAdd(platform::Prefs::GetInt(key, 0), value);
    platform::Prefs::SetInt(key, current);
}

void StatsData::SetValue() { current = platform::Prefs::GetInt(KeyOf(type), 0); }

void StatsData::Describe(platform::Fields& f) {
    f.Field("Title", Title);
    f.Field("description", description);
    f.Field("current", current);
    f.Field("textType", textType);
    f.Field("type", type);
}

}  // namespace Orvane::Statistics
