#include "game/GameTypes.h"

#include "game/ai/RegisterAiTypes.h"
#include "game/core/RegisterCoreTypes.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/inventory/RegisterInventoryTypes.h"
#include "game/meta/RegisterMetaTypes.h"
#include "game/missions/RegisterMissionsTypes.h"
#include "game/player/RegisterPlayerTypes.h"
#include "game/services/RegisterServicesTypes.h"
#include "game/store/RegisterStoreTypes.h"
#include "game/ui/RegisterUiTypes.h"
#include "game/weapons/RegisterWeaponsTypes.h"
#include "platform/core/TypeRegistry.h"
#include "platform/registry/RegisterEngineTypes.h"

void RegisterGameTypes(platform::TypeRegistry& r) {
    // The game's scenes and templates name engine components too.
    platform::RegisterEngineTypes(r);
    // One call per game folder, lowest layer first (game/common holds records only).
    RegisterServicesTypes(r);
    RegisterMetaTypes(r);
    RegisterInventoryTypes(r);
    RegisterCoreTypes(r);
    RegisterUiTypes(r);
    RegisterAiTypes(r);
    RegisterPlayerTypes(r);
    RegisterWeaponsTypes(r);
    RegisterStoreTypes(r);
    RegisterMissionsTypes(r);
    RegisterGameplayTypes(r);
}
