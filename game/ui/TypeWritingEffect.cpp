#include "game/ui/TypeWritingEffect.h"

#include "platform/core/GameObject.h"
#include "platform/data/Fields.h"
#include "platform/ui/Text.h"

namespace Orvane {

void TypeWritingEffect::Describe(platform::Fields& f) {
    f.Field("speed", speed, {.min = 0, .doc = "seconds per letter"});
    f.Field("startDelay", startDelay, {.min = 0, .doc = "seconds"});
    f.Field("text", text);
}

void TypeWritingEffect::Start() {
    if (!text) text = gameObject().GetComponent<platform::Text>();
    if (!text) return;
    fullText_ = text->text();
    StartRoutine("Type", Type());
}

platform::Routine TypeWritingEffect::Type() {
    if (startDelay > 0) co_await platform::Wait(startDelay);
    std::string shown;
    if (text) text->SetText(shown);
    size_t i = 0;
    while (i < fullText_.size()) {
        // A code point is a lead byte and its continuation bytes (10xxxxxx); a split one would draw
        // as a broken glyph.
        size_t j = i + 1;
        while (j < fullText_.size() && (static_cast<unsigned char>(fullText_[j]) & 0xC0) == 0x80) ++j;
        shown.append(fullText_, i, j - i);
        i = j;
        if (text) text->SetText(shown);
        co_await platform::Wait(speed);
    }
    finished_ = true;
}

}  // namespace Orvane
