/*
 * Hands the group's three settings to the field description, giving alpha a range of 0 to 1.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/data/Fields.h"

namespace platform {

void CanvasGroup::Describe(Fields& f) {
    f.Field("alpha", alpha, {.min = 0, .max = 1, .doc = "multiplies into every graphic below"});
    f.Field("interactable", interactable);
    f.Field("blocksRaycasts", blocksRaycasts);
}

}  // namespace platform
