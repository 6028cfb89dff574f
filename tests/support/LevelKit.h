#pragma once
// What a level built from the kit needs before it loads, for the level tests and benchmarks: the
// component types its scenes and templates name, and which scene entries are the level itself.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/TypeRegistry.h"
#include "platform/level/RegisterLevelTypes.h"
#include "platform/nav/RegisterNavTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RegisterRenderTypes.h"

namespace testsupport {

// Colliders, meshes, navigation and kit pieces; registered once per process.
inline void RegisterLevelKitTypes() {
    static const bool done = [] {
        platform::TypeRegistry& r = platform::TypeRegistry::Get();
        platform::RegisterPhysicsTypes(r);
        platform::RegisterRenderTypes(r);
        platform::RegisterNavTypes(r);
        platform::RegisterLevelTypes(r);
        return true;
    }();
    (void)done;
}

// Whether a scene entry is part of the level itself: a kit piece, or an object of no template (the
// sun, the overview camera). Other teams place their characters in test levels too; those need the
// game's types and are theirs to load.
inline bool IsLevelEntry(const nlohmann::json& o) {
    if (o.contains("template")) return o["template"].get<std::string>().rfind("kit/", 0) == 0;
    return true;
}

}  // namespace testsupport
