#pragma once
// Loads controller assets by name from data/anim/<name>.json against the humanoid clips, once per
// name per process: every character of a kind shares one immutable asset. Animators call it.

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/ControllerAsset.h"

namespace platform {

class AnimAssets {
public:
    // Null and a message naming the file, pointer and expectation when it cannot be loaded; a failed
    // name is not cached, so a fixed file loads on the next call.
    static std::shared_ptr<const ControllerAsset> Controller(std::string_view name, std::string& error);
    static void Clear();
};

}  // namespace platform
