#include "game/player/CoverSystemControl.h"

#include "platform/data/Fields.h"

void CoverSystemControl::Describe(platform::Fields& f) {
    f.Field("Cover", Cover);
    f.Field("CoverFull", CoverFull);
    f.Field("CloseCall", CloseCall);
}
