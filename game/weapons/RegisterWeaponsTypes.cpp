#include "game/weapons/RegisterWeaponsTypes.h"

#include "game/weapons/Hitmark.h"
#include "game/weapons/ObjectHealth.h"
#include "game/weapons/SurfaceMarks.h"
#include "game/weapons/SurfaceType.h"
#include "platform/core/TypeRegistry.h"

void RegisterWeaponsTypes(platform::TypeRegistry& r) {
    r.Component<Hitmark>("Hitmark");
    r.Component<SurfaceType>("SurfaceType");
    r.Component<Orvane::ObjectHealth>("ObjectHealth");
    InstallSurfaceMarks();
}
