/*
 * Binds the advert manager and the more-games catalogue to their names in the type registry.
 */
#include "game/services/RegisterServicesTypes.h"

#include "game/services/AdsManager.h"
#include "game/services/MoreGameData.h"
#include "platform/core/TypeRegistry.h"

void RegisterServicesTypes(platform::TypeRegistry& r) {
    r.Component<AdsManager>("AdsManager");
    r.Component<Orvane::MoreGameData>("MoreGameData");
}
