#pragma once
// The component types that data files may name, with their factories. Each module registers its
// types in one function, `void Register<Module>Types(TypeRegistry&)` in Register<Module>Types.h:
//
//   void RegisterMissionTypes(platform::TypeRegistry& r) {
//       r.Component<Orvane::Missions::MissionHandler>("MissionHandler");
//   }
//
// RegisterEngineTypes calls each engine module's once and RegisterGameTypes calls it; the program
// (and each test that loads data) calls the top one at start-up. Registering a type again under the
// same name is harmless and counted, since test programs set up their registry once per fixture; the
// same name for another type is an error and keeps the first.
// Registration is explicit rather than by static initialisers, which a static library would drop.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class TypeRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        std::function<std::unique_ptr<Component>()> make;
    };

    static TypeRegistry& Get();

    template <class T>
    void Component(std::string name) {
        Add(Entry{std::move(name), std::type_index(typeid(T)),
                  [] { return std::unique_ptr<platform::Component>(new T()); }});
    }
    void Add(Entry entry);

    const Entry* Find(std::string_view name) const;
    const Entry* Find(std::type_index type) const;
    std::string NameOf(const std::type_info& type) const;  // "" when unregistered
    // Makes a component by registered name; null when unknown.
    std::unique_ptr<platform::Component> Make(std::string_view name) const;
    std::vector<std::string> Names() const;
    // Registrations that named a type already registered under that name: none after one
    // RegisterEngineTypes, so no module is registered twice on the way.
    size_t repeats() const { return repeats_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> byName_;
    std::unordered_map<std::type_index, size_t> byType_;
    size_t repeats_ = 0;
};

}  // namespace platform
