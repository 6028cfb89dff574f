#pragma once
// An animation event as a clip declares it and as the controller dispatches it: a name with at most one
// argument. The bridge delivers it by name to the components of the character's object.

#include <string>

namespace platform {

enum class AnimEventArg { None, Float, Int, String };

struct AnimEvent {
    std::string name;
    float time = 0.0f;  // normalised clip time at which it fires, 0..1
    AnimEventArg argKind = AnimEventArg::None;
    float floatValue = 0.0f;
    int intValue = 0;
    std::string stringValue;
};

// Where a dispatched event came from, for handlers that care.
struct AnimEventSource {
    int layer = 0;
    const std::string* stateName = nullptr;
    const std::string* clipName = nullptr;
};

}  // namespace platform
