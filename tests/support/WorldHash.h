#pragma once
// A fingerprint of a whole world, for telling two runs apart: every object's place in the hierarchy,
// name, tag, layer, active flags and local transform, every component's type, enabled flag and the
// fields its Describe lists (what the data loader sees of it, written out as the data module writes
// it), plus the game clock and the state of the world's random numbers. Transforms and the clock are
// hashed bit for bit: "almost the same" is a difference.
// Kept per object and per component, so a mismatch names the first thing that differs.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fnv1a.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/JsonFields.h"

namespace testsupport {

// Where an object sits: the names from its root down, each with its place among its siblings, so two
// objects of one name stay apart.
inline std::string ObjectPath(const platform::GameObject* o) {
    if (!o) return "<none>";
    std::string path;
    for (const platform::Transform* t = &o->transform(); t; t = t->parent()) {
        size_t index = 0;
        if (const platform::Transform* parent = t->parent()) {
            const auto& siblings = parent->children();
            for (; index < siblings.size() && siblings[index] != t; ++index) {
            }
        } else {
            index = static_cast<size_t>(std::max(0, o->world().RootIndex(t->gameObject())));
        }
        path = "/" + t->gameObject().name + "[" + std::to_string(index) + "]" + path;
    }
    return path;
}

// A component's type as the data names it.
inline std::string TypeName(const platform::Component& c) {
    std::string name = platform::TypeRegistry::Get().NameOf(typeid(c));
    return name.empty() ? std::string(typeid(c).name()) : name;
}

struct ComponentHash {
    std::string type;
    uint64_t hash = 0;
};

struct ObjectHash {
    std::string path;
    uint64_t hash = 0;  // the object and all its components
    std::vector<ComponentHash> components;
};

struct WorldHash {
    uint64_t hash = 0;                // everything below, and the clock and the random numbers
    std::vector<ObjectHash> objects;  // in hierarchy order
};

inline void HashObject(platform::GameObject& o, std::vector<ObjectHash>& out) {
    ObjectHash entry;
    entry.path = ObjectPath(&o);
    platform::Fnv1a h;
    h.AddText(entry.path);
    h.AddText(o.tag);
    h.AddText(o.id);
    h.Add(o.layer);
    h.Add(o.activeSelf());
    h.Add(o.activeInHierarchy());
    const platform::Transform& t = o.transform();
    h.Add(t.localPosition());
    h.Add(t.localRotation());
    h.Add(t.localScale());
    for (const auto& c : o.components()) {
        platform::Fnv1a ch;
        ComponentHash part{TypeName(*c), 0};
        ch.AddText(part.type);
        ch.Add(c->enabled());
        ch.Add(c->IsDestroying());
        // The fields as the data module writes them back: every value its Describe lists, numbers
        // with all the digits that tell two floats apart.
        platform::JsonWriter fields;
        c->Describe(fields);
        ch.AddText(fields.result().dump());
        part.hash = ch.value();
        h.Add(part.hash);
        entry.components.push_back(std::move(part));
    }
    entry.hash = h.value();
    out.push_back(std::move(entry));
    for (platform::Transform* child : t.children()) HashObject(child->gameObject(), out);
}

inline WorldHash HashWorld(platform::World& world) {
    WorldHash w;
    for (platform::GameObject* root : world.roots()) HashObject(*root, w.objects);
    platform::Fnv1a h;
    for (const ObjectHash& o : w.objects) h.Add(o.hash);
    const platform::Time& time = world.time();
    h.Add(time.time);
    h.Add(time.fixedTime);
    h.Add(time.unscaledTime);
    h.Add(time.frameCount);
    h.Add(time.timeScale);
    // The generator's state is private; the next draws of a copy stand for it.
    platform::Random copy = world.random();
    for (int i = 0; i < 4; ++i) h.Add(copy.Next());
    w.hash = h.value();
    return w;
}

}  // namespace testsupport
