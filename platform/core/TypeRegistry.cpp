/*
 * Maps component type names and C++ types to factories held in one vector, with two hash maps
 * leading from name and type to the position there. Add fills all three and the look-ups read
 * them, giving null or an empty string for what is unknown.
 */
#include "platform/core/TypeRegistry.h"

#include <spdlog/spdlog.h>

namespace platform {

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(Entry entry) {
    if (auto it = byName_.find(entry.name); it != byName_.end()) {
        if (entries_[it->second].type != entry.type)
            spdlog::error("component type name '{}' registered twice for different types", entry.name);
        else
            ++repeats_;
        return;  // registering the same type again (several test fixtures) is harmless
    }
    size_t index = entries_.size();
    byName_[entry.name] = index;
    // emplace keeps the first entry, so a type registered under a second name is found by both
    // names, while NameOf still gives the first.
    byType_.emplace(entry.type, index);
    entries_.push_back(std::move(entry));
}

// The pointer leads into entries_, so adding a new type may invalidate it.
const TypeRegistry::Entry* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

const TypeRegistry::Entry* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : &entries_[it->second];
}

std::string TypeRegistry::NameOf(const std::type_info& type) const {
    const Entry* e = Find(std::type_index(type));
    return e ? e->name : std::string();
}

std::unique_ptr<Component> TypeRegistry::Make(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? e->make() : nullptr;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.name);
    return out;
}

}  // namespace platform
