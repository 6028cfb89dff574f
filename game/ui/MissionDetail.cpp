#include "game/ui/MissionDetail.h"

#include "platform/data/Fields.h"

void MissionDetail::Describe(platform::Fields& f) { f.Field("mission", mission); }
