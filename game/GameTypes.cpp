#include "game/GameTypes.h"

#include "game/ai/AiTypes.h"
#include "game/core/CoreTypes.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/inventory/InventoryTypes.h"
#include "game/meta/MetaTypes.h"
#include "game/missions/MissionsTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/ui/UiTypes.h"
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
    RegisterMissionsTypes(r);
    RegisterGameplayTypes(r);
}
