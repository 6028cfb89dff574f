#pragma once
// The component types that data files may name, with their factories. Each module registers its
// types in one function that the program (and each test that loads data) calls at start-up:
//
//   void RegisterMissionTypes(platform::TypeRegistry& r) {
//       r.Component<Orvane::Missions::MissionHandler>("MissionHandler");
//   }
//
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

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> byName_;
    std::unordered_map<std::type_index, size_t> byType_;
};

}  // namespace platform
