#pragma once
// A small world for the HUD and menu tests: an in-memory store, the game's types registered, and
// helpers to run game time forward in 1/60 s frames and to build UI elements in code.
#include <string>

#include "game/GameTypes.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace fronttest {

constexpr float kFrame = 1.0f / 60.0f;

struct FrontWorld {
    platform::World world;

    FrontWorld() {
        world.MakeCurrent();
        RegisterGameTypes(platform::TypeRegistry::Get());
        world.AddSystem<platform::StoreSystem>(platform::Store::OpenInMemory());
    }
    // Runs frames until `seconds` of game time have passed (at the current time scale: real frames).
    void Run(float seconds) {
        int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    double Now() const { return world.time().time; }

    platform::GameObject& Object(const std::string& name, platform::GameObject* parent = nullptr) {
        platform::GameObject& o = world.Create(name, parent ? &parent->transform() : nullptr);
        o.AddComponent<platform::RectTransform>();
        return o;
    }
    platform::Text& TextObject(const std::string& name, platform::GameObject* parent = nullptr) {
        return Object(name, parent).AddComponent<platform::Text>();
    }
    platform::Image& ImageObject(const std::string& name, platform::GameObject* parent = nullptr) {
        return Object(name, parent).AddComponent<platform::Image>();
    }
};

}  // namespace fronttest
