#include "platform/ui/WorldText.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/data/Fields.h"

namespace platform {

namespace {
std::vector<WorldText*>& Enabled() {
    static std::vector<WorldText*> list;
    return list;
}
}  // namespace

WorldText::~WorldText() { std::erase(Enabled(), this); }

void WorldText::Describe(Fields& f) {
    f.Field("offset", offset, {.doc = "metres, added to the object's position"});
    f.Field("size", size, {.min = 0, .doc = "reference units"});
}

void WorldText::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void WorldText::OnDisable() { std::erase(Enabled(), this); }

std::vector<WorldText*> WorldText::All(const World& world) {
    std::vector<WorldText*> out;
    for (WorldText* t : Enabled())
        if (&t->world() == &world && !t->IsDestroying()) out.push_back(t);
    return out;
}

}  // namespace platform
