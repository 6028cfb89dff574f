/*
 * Publishes the obstacle probe length as a data field, no lower than 0.
 */
#include "game/player/ParkourDetecter.h"

#include "platform/data/Fields.h"

void ParkourDetecter::Describe(platform::Fields& f) {
    f.Field("prkrdtector", prkrdtector, {.min = 0, .doc = "metres, length of the obstacle probes"});
}
