#include "platform/anim/ClipLibrary.h"

#include "platform/anim/HumanoidClips.h"

namespace platform {

const ClipLibrary& ClipLibrary::Humanoid() {
    static const ClipLibrary library = [] {
        ClipLibrary lib;
        HumanoidClips::AddAll(lib);
        return lib;
    }();
    return library;
}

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
