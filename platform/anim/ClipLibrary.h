#pragma once
// A set of clips by name that controller assets refer to. Humanoid() is the shared library of the
// humanoid's clips: the engine's generic ones (made once, on first use) and those the program adds with
// AddHumanoidClips; tests and tools build their own libraries.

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
    // Adds a program's own clips to the humanoid library (a clip of a name already there replaces it).
    // Call it at start-up, before controller assets load: an asset resolves its clip names when it
    // loads. The same function added again does nothing, so a type registration that runs for every
    // test world may call it each time; the clips stay shared by every world, as the assets are.
    static void AddHumanoidClips(void (*add)(ClipLibrary& library));

    void Add(AnimClip clip);
    std::shared_ptr<const AnimClip> Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::shared_ptr<const AnimClip>, std::less<>> clips;
};

}  // namespace platform
