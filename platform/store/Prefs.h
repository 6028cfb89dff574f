#pragma once
// The game's persistent settings, as game logic reads and writes them: typed values by key with a
// default for missing keys. Forwards to the store of the current world's StoreSystem, so tests get
// an in-memory store by adding `StoreSystem(Store::OpenInMemory())` to their world. Without one, a
// scratch in-memory store is used (and said so once in the log): nothing is saved.
#include <memory>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "platform/store/StoreSystem.h"

namespace platform {

class Prefs {
public:
    static Store& Get() {
        if (World* w = World::Current())
            if (auto* s = w->GetSystem<StoreSystem>()) return s->store();
        static std::unique_ptr<Store> scratch = [] {
            spdlog::warn("no profile store in this world: settings are kept in memory only");
            return Store::OpenInMemory();
        }();
        return *scratch;
    }
    static int GetInt(std::string_view key, int def = 0) { return Get().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0) { return Get().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = "") {
        return Get().GetString(key, def);
    }
    static bool HasKey(std::string_view key) { return Get().HasKey(key); }
    static void SetInt(std::string_view key, int value) { Get().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Get().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Get().SetString(key, value); }
    static void DeleteKey(std::string_view key) { Get().DeleteKey(key); }
};

}  // namespace platform
