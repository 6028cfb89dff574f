/*
 * Ties each component class of this folder to the text name under which the registry knows it, one
 * call per class and nothing else.
 */
#include "game/ai/RegisterAiTypes.h"

#include "game/ai/AIAnimStates.h"
#include "game/ai/AIGUI.h"
#include "game/ai/AISight.h"
#include "game/ai/GangsterAttack.h"
#include "game/ai/GangsterBullet.h"
#include "game/ai/GangsterGunner.h"
#include "game/ai/GangsterHeli.h"
#include "game/ai/GangsterVan.h"
#include "game/ai/StaticEnemy.h"
#include "game/ai/StaticEnemyAlert.h"
#include "game/ai/StaticEnemyBullet.h"
#include "game/ai/TDKAI_Brain.h"
#include "game/ai/TDKAI_Manager.h"
#include "platform/core/TypeRegistry.h"

void RegisterAiTypes(platform::TypeRegistry& r) {
    // The string is what data files must spell, so renaming a class in code need not change it,
    // while changing the string breaks the files that use it.
    r.Component<TDKAI_Brain>("TDKAI_Brain");
    r.Component<AISight>("AISight");
    r.Component<AIAnimStates>("AIAnimStates");
    r.Component<AIGUI>("AIGUI");
    r.Component<TDKAI_Manager>("TDKAI_Manager");
    r.Component<GangsterGunner>("GangsterGunner");
    r.Component<GangsterBullet>("GangsterBullet");
    r.Component<GangsterHeli>("GangsterHeli");
    r.Component<GangsterVan>("GangsterVan");
    r.Component<GangsterAttack>("GangsterAttack");
    // These three live in namespace Orvane, but their registered names leave it out.
    r.Component<Orvane::StaticEnemy>("StaticEnemy");
    r.Component<Orvane::StaticEnemyAlert>("StaticEnemyAlert");
    r.Component<Orvane::StaticEnemyBullet>("StaticEnemyBullet");
}
