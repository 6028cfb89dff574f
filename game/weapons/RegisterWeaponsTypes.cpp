#include "game/weapons/RegisterWeaponsTypes.h"

#include "game/weapons/Hitmark.h"
#include "game/weapons/IKControl.h"
#include "game/weapons/ObjectHealth.h"
#include "game/weapons/SurfaceMarks.h"
#include "game/weapons/SurfaceType.h"
#include "game/weapons/WeaponControl.h"
#include "game/weapons/WeaponDetail.h"
#include "game/weapons/WeaponInfo.h"
#include "platform/core/TypeRegistry.h"

void RegisterWeaponsTypes(platform::TypeRegistry& r) {
    r.Component<Hitmark>("Hitmark");
    r.Component<SurfaceType>("SurfaceType");
    r.Component<Orvane::ObjectHealth>("ObjectHealth");
    r.Component<IKControl>("IKControl");
    r.Component<WeaponDetail>("WeaponDetail");
    r.Component<WeaponInfo>("WeaponInfo");
    r.Component<WeaponControl>("WeaponControl");
    InstallSurfaceMarks();
}
