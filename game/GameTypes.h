#pragma once
// Registers every component type of the game — and of the engine, which the game's data names too —
// with the type registry, so scene and template files can name them. The program and every test
// that loads game data call it once at start-up.
namespace platform {
class TypeRegistry;
}

void RegisterGameTypes(platform::TypeRegistry& registry);
