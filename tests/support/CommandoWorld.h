#pragma once
// The world the commando plays in, set up as the game does before a level loads: every game type
// registered, input read through the game's own bindings (data/input.json), the physics system (whose
// data/physics.json also names the scenes' layers), and the animation system. For targets that link the game.
#include <string>
#include <utility>
#include <vector>

#include "game/GameTypes.h"
#include "platform/anim/AnimSystem.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/DataError.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"

namespace testsupport {

// Makes `world` current and adds its systems. False, with the reasons in `errors`, when the input
// bindings cannot be read (the input system then has none).
inline bool SetUpCommandoWorld(platform::World& world, platform::DataErrors& errors) {
    RegisterGameTypes(platform::TypeRegistry::Get());
    world.MakeCurrent();
    platform::InputBindings bindings;
    const bool bindingsRead = platform::InputBindings::Load(
        (platform::DataPaths::Root() / "input.json").string(), bindings, errors);
    world.AddSystem<platform::InputSystem>(std::move(bindings));
    platform::PhysicsSystem::AddTo(world);
    world.AddSystem<platform::AnimSystem>();
    return bindingsRead;
}

}  // namespace testsupport
