#pragma once
// Registers the component types of the commando and its camera rig, the animation state behaviour of
// the drink states and the commando's own clips, so scene, template and controller files can name
// them. Called once at start-up beside RegisterGameTypes.
namespace platform {
class TypeRegistry;
}

void RegisterPlayerTypes(platform::TypeRegistry& registry);
