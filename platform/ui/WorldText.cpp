/*
 * Describes a world text's offset and size as fields, with size bounded below by zero.
 */
#include "platform/ui/WorldText.h"

#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace platform {

void WorldText::Describe(Fields& f) {
    f.Field("offset", offset, {.doc = "metres, added to the object's position"});
    f.Field("size", size, {.min = 0, .doc = "reference units"});
}

}  // namespace platform
