/*
 * Pairs the weapon component classes with the strings that data files use for them, all in one
 * function that fills the registry its caller passes in. The strings are written by hand, so a
 * class can be renamed without touching the data as long as its string stays. The same pass hooks
 * surface marking into the level pieces.
 */
#include "game/weapons/RegisterWeaponsTypes.h"

#include "game/weapons/BlastShake.h"
#include "game/weapons/CarHealth.h"
#include "game/weapons/EffectEmitter.h"
#include "game/weapons/ExplosionDeath.h"
#include "game/weapons/ExplosiveItem.h"
#include "game/weapons/FistDamage.h"
#include "game/weapons/GunRotationcontroller.h"
#include "game/weapons/HitBoxes.h"
#include "game/weapons/Hitmark.h"
#include "game/weapons/IKControl.h"
#include "game/weapons/ObjectHealth.h"
#include "game/weapons/PlayerGrenade.h"
#include "game/weapons/RocketProjectile.h"
#include "game/weapons/SurfaceMarks.h"
#include "game/weapons/SurfaceType.h"
#include "game/weapons/ThrowGrenade.h"
#include "game/weapons/UIControl.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponDetail.h"
#include "game/weapons/WeaponInfo.h"
#include "game/weapons/laser.h"
#include "platform/core/TypeRegistry.h"

void RegisterWeaponsTypes(platform::TypeRegistry& r) {
    r.Component<Hitmark>("Hitmark");
    r.Component<HitBoxes>("HitBoxes");
    r.Component<SurfaceType>("SurfaceType");
    // The string leaves out the Orvane namespace, as it does for ExplosiveItem below, so data says
    // plain "ObjectHealth".
    r.Component<Orvane::ObjectHealth>("ObjectHealth");
    r.Component<IKControl>("IKControl");
    r.Component<WeaponDetail>("WeaponDetail");
    r.Component<WeaponInfo>("WeaponInfo");
    r.Component<WeaponControl>("WeaponControl");
    r.Component<FistDamage>("FistDamage");
    r.Component<laser>("laser");
    r.Component<GunRotationcontroller>("GunRotationcontroller");
    r.Component<UIControl>("UIControl");
    // Takes no registry: it gives LevelPiece the function that adds SurfaceType components, the
    // type registered above.
    InstallSurfaceMarks();
    r.Component<ThrowGrenade>("ThrowGrenade");
    r.Component<PlayerGrenade>("PlayerGrenade");
    r.Component<Orvane::ExplosiveItem>("ExplosiveItem");
    r.Component<ExplosionDeath>("ExplosionDeath");
    r.Component<CarHealth>("CarHealth");
    r.Component<RocketProjectile>("RocketProjectile");
    r.Component<EffectEmitter>("EffectEmitter");
    r.Component<BlastShake>("BlastShake");
}
