#include "platform/ui/WorldText.h"

#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/ui/EnabledList.h"

namespace platform {

WorldText::~WorldText() { EnabledList<WorldText>::Remove(this); }

void WorldText::Describe(Fields& f) {
    f.Field("offset", offset, {.doc = "metres, added to the object's position"});
    f.Field("size", size, {.min = 0, .doc = "reference units"});
}

void WorldText::OnEnable() { EnabledList<WorldText>::Add(this); }

void WorldText::OnDisable() { EnabledList<WorldText>::Remove(this); }

std::vector<WorldText*> WorldText::All(const World& world) { return EnabledList<WorldText>::Of(world); }

}  // namespace platform
