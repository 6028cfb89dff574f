#pragma once
// A set of clips by name that controller assets refer to. Humanoid() is the shared library of the
// built-in humanoid clips (made once, on first use); tests and tools build their own libraries.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimClip.h"

namespace platform {

class ClipLibrary {
public:
    static const ClipLibrary& Humanoid();

    void Add(AnimClip clip);
    std::shared_ptr<const AnimClip> Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::shared_ptr<const AnimClip>, std::less<>> clips;
};

}  // namespace platform
