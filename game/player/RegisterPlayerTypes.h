#pragma once
// Registers the component types of the commando and its camera rig, the animation state behaviour of
// the drink states and the commando's own clips, so scene, template and controller files can name
// them. RegisterGameTypes calls it once.
namespace platform {
class TypeRegistry;
}

void RegisterPlayerTypes(platform::TypeRegistry& registry);
