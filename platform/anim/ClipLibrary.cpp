/*
 * Keeps finished clips by name behind shared read-only pointers, and holds one process-wide
 * library that is built on first use and extended in place, running each added function once.
 */
#include "platform/anim/ClipLibrary.h"

#include <algorithm>

#include "platform/anim/HumanoidClips.h"

namespace platform {

namespace {

struct HumanoidLibrary {
    HumanoidLibrary() { HumanoidClips::AddAll(clips); }
    ClipLibrary clips;
    std::vector<void (*)(ClipLibrary&)> added;  // the program's additions, in the order they came
};

HumanoidLibrary& Shared() {
    static HumanoidLibrary library;
    return library;
}

}  // namespace

const ClipLibrary& ClipLibrary::Humanoid() { return Shared().clips; }

void ClipLibrary::AddHumanoidClips(void (*add)(ClipLibrary& library)) {
    HumanoidLibrary& shared = Shared();
    if (!add || std::find(shared.added.begin(), shared.added.end(), add) != shared.added.end()) {
        return;
    }
    shared.added.push_back(add);
    add(shared.clips);
}

// Replaces a clip of the same name; whoever already holds the old pointer keeps the old clip. The
// key is copied out first because the clip, name included, is then moved from.
void ClipLibrary::Add(AnimClip clip) {
    clip.SortEvents();
    std::string key = clip.name;
    clips[std::move(key)] = std::make_shared<const AnimClip>(std::move(clip));
}

std::shared_ptr<const AnimClip> ClipLibrary::Find(std::string_view name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips.size());
    for (const auto& [name, clip] : clips) {
        names.push_back(name);
    }
    return names;
}

}  // namespace platform
