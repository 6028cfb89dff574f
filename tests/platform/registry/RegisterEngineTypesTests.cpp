// The engine's component types reach the type registry through one function per module, each called
// once by RegisterEngineTypes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/RegisterAnimTypes.h"
#include "platform/audio/RegisterAudioTypes.h"
#include "platform/core/TypeRegistry.h"
#include "platform/level/RegisterLevelTypes.h"
#include "platform/nav/RegisterNavTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/registry/RegisterEngineTypes.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/ui/RegisterUITypes.h"

using platform::TypeRegistry;

namespace {

// A module's register function and one type name that shows it did its work. The module name is
// used only in failure messages.
struct Module {
    const char* name;
    void (*registerTypes)(TypeRegistry&);
    const char* oneOfItsTypes;
};

// Needs a row for each module that RegisterEngineTypes calls; with one left out, the final
// comparison of names fails.
const Module kModules[] = {
    {"anim", platform::RegisterAnimTypes, "Animator"},
    {"audio", platform::RegisterAudioTypes, "AudioSource"},
    {"level", platform::RegisterLevelTypes, "LevelPiece"},
    {"nav", platform::RegisterNavTypes, "NavMeshAgent"},
    {"physics", platform::RegisterPhysicsTypes, "Rigidbody"},
    {"render", platform::RegisterRenderTypes, "MeshRenderer"},
    {"ui", platform::RegisterUITypes, "Canvas"},
};

// As a set the names lose their order, so the comparison does not depend on the order in which
// modules are registered.
std::set<std::string> NamesOf(const TypeRegistry& r) {
    const std::vector<std::string> names = r.Names();
    return {names.begin(), names.end()};
}

}  // namespace

TEST(RegisterEngineTypes, RegistersEveryModulesTypesOnceAndNothingElse) {
    std::set<std::string> byModules;
    for (const Module& m : kModules) {
        SCOPED_TRACE(m.name);
        // A fresh registry for each module, so a repeat counted here comes from that module alone.
        TypeRegistry alone;
        m.registerTypes(alone);
        EXPECT_EQ(alone.repeats(), 0u);
        EXPECT_NE(alone.Find(m.oneOfItsTypes), nullptr);
        for (const std::string& name : NamesOf(alone))
            EXPECT_TRUE(byModules.insert(name).second) << name << " is registered by two modules";
    }
    TypeRegistry engine;
    platform::RegisterEngineTypes(engine);
    EXPECT_EQ(engine.repeats(), 0u);  // no module's function ran twice on the way
    // Equality checks both directions: a module that is not called and a type registered outside
    // the modules both fail.
    EXPECT_EQ(NamesOf(engine), byModules);
}

TEST(RegisterEngineTypes, CallingItAgainIsHarmless) {
    TypeRegistry r;
    platform::RegisterEngineTypes(r);
    const std::vector<std::string> first = r.Names();
    platform::RegisterEngineTypes(r);
    EXPECT_EQ(r.Names(), first);
    // The second call offers each name once more, and each is counted as one repeat without being
    // added again.
    EXPECT_EQ(r.repeats(), first.size());
    for (const std::string& name : first) {
        SCOPED_TRACE(name);
        auto made = r.Make(name);
        ASSERT_NE(made, nullptr);
        // Goes from name to object and back through the object's run-time type, so a name that now
        // made another type would be noticed.
        EXPECT_EQ(r.NameOf(typeid(*made)), name);  // each name still makes its own type
    }
}
