#pragma once
// A fingerprint of a whole world, for telling two runs apart: every object's place in the hierarchy,
// name, tag, layer, active flags and local transform, every component's type, enabled flag and the
// fields its Describe lists (what the data loader sees of it, written out as the data module writes
// it), plus the game clock and the state of the world's random numbers. Transforms and the clock are
// hashed bit for bit: "almost the same" is a difference.
// Kept per object and per component, so a mismatch names the first thing that differs.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/JsonFields.h"

namespace testsupport {

// 64-bit FNV-1a.
class Hasher {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ULL;
    }
    template <class T>
    void Plain(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        Bytes(bytes, sizeof(T));
    }
    void Text(std::string_view s) {
        Plain(s.size());
        Bytes(s.data(), s.size());
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ULL;
};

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
    Hasher h;
    h.Text(entry.path);
    h.Text(o.tag);
    h.Text(o.id);
    h.Plain(o.layer);
    h.Plain(o.activeSelf());
    h.Plain(o.activeInHierarchy());
    const platform::Transform& t = o.transform();
    h.Plain(t.localPosition());
    h.Plain(t.localRotation());
    h.Plain(t.localScale());
    for (const auto& c : o.components()) {
        Hasher ch;
        ComponentHash part{TypeName(*c), 0};
        ch.Text(part.type);
        ch.Plain(c->enabled());
        ch.Plain(c->IsDestroying());
        // The fields as the data module writes them back: every value its Describe lists, numbers
        // with all the digits that tell two floats apart.
        platform::JsonWriter fields;
        c->Describe(fields);
        ch.Text(fields.result().dump());
        part.hash = ch.value();
        h.Plain(part.hash);
        entry.components.push_back(std::move(part));
    }
    entry.hash = h.value();
    out.push_back(std::move(entry));
    for (platform::Transform* child : t.children()) HashObject(child->gameObject(), out);
}

inline WorldHash HashWorld(platform::World& world) {
    WorldHash w;
    for (platform::GameObject* root : world.roots()) HashObject(*root, w.objects);
    Hasher h;
    for (const ObjectHash& o : w.objects) h.Plain(o.hash);
    const platform::Time& time = world.time();
    h.Plain(time.time);
    h.Plain(time.fixedTime);
    h.Plain(time.unscaledTime);
    h.Plain(time.frameCount);
    h.Plain(time.timeScale);
    // The generator's state is private; the next draws of a copy stand for it.
    platform::Random copy = world.random();
    for (int i = 0; i < 4; ++i) h.Plain(copy.Next());
    w.hash = h.value();
    return w;
}

}  // namespace testsupport
