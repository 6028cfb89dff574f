#pragma once
// Reveals the text of its Text element letter by letter when it starts: the full text is taken, the
// element cleared after `startDelay`, then one character (a whole UTF-8 code point) is added every
// `speed` seconds of game time.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {
class Text;
}

namespace Orvane {

class TypeWritingEffect : public platform::Component {
public:
    void Start() override;
    void Describe(platform::Fields& f) override;

    float speed = 0.1f;                  // seconds per letter, >= 0
    float startDelay = 0;                // seconds
    platform::Ref<platform::Text> text;  // this object's Text when unset

    const std::string& fullText() const { return fullText_; }
    bool finished() const { return finished_; }

private:
    platform::Routine Type();

    std::string fullText_;
    bool finished_ = false;
};

}  // namespace Orvane
