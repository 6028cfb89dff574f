/*
 * Ties the stage's three references to the field names under which the template data supplies
 * them, each with a short description.
 */
#include "game/store/VehicleShowroom.h"

#include "platform/data/Fields.h"

namespace Orvane::Inventory {

void VehicleShowroom::Describe(platform::Fields& f) {
    f.Field("vehicles", vehicles, {.doc = "the showroom vehicles, in card order"});
    f.Field("startParticle", startParticle, {.doc = "the arrival effect"});
    f.Field("cameraLook", cameraLook, {.doc = "the camera's viewpoint for a vehicle without its own"});
}

}  // namespace Orvane::Inventory
