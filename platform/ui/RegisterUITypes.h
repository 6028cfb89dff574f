#pragma once
// Registers every UI component with the type registry so screens load from JSON. The program and
// every test that loads UI data call it once at start-up.
namespace platform {

class TypeRegistry;

void RegisterUITypes(TypeRegistry& registry);

}  // namespace platform
