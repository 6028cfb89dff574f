#include "game/weapons/SurfaceType.h"

#include "platform/data/Fields.h"

void SurfaceType::Describe(platform::Fields& f) { f.Field("TypeOfSurface", TypeOfSurface); }
