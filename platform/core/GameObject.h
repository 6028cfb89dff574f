#pragma once
// A scene object: name, tag, layer, an own active flag, one transform, an ordered list of
// components and (through the transform) children. Objects are created and destroyed through their
// world; destruction is deferred to the end of the frame and takes the children with it.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Message.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;   // 0..31, names in data/physics.json
    std::string id;  // the id it had in its scene or template file, for references and messages

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Ref<Transform> transformRef() { return Ref<Transform>(life(), &transform_); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->IsDestroying()) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->IsDestroying()) out.push_back(p);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        return FindInChildren<T>(transform_, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(transform_, includeInactive, out);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* p = t->gameObject().GetComponent<T>()) return p;
        return nullptr;
    }
    Component* GetComponentByName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the handler of that name on every component of this object, in component order.
    // Returns whether any component handled it; an object with none ignores the message.
    bool SendMessage(std::string_view name, const MessageArg& arg = {});
    // The same on this object and every active descendant.
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {});

private:
    friend class World;
    friend class Transform;
    template <class T>
    static T* FindInChildren(Transform& t, bool includeInactive) {
        GameObject& g = t.gameObject();
        if (!includeInactive && !g.activeInHierarchy()) return nullptr;
        if (T* p = g.GetComponent<T>()) return p;
        for (Transform* c : t.children())
            if (T* p = FindInChildren<T>(*c, includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    static void CollectInChildren(Transform& t, bool includeInactive, std::vector<T*>& out) {
        GameObject& g = t.gameObject();
        if (!includeInactive && !g.activeInHierarchy()) return;
        for (T* p : g.GetComponents<T>()) out.push_back(p);
        for (Transform* c : t.children()) CollectInChildren<T>(*c, includeInactive, out);
    }

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool kept_ = false;  // survives scene loads
    size_t index_ = 0;   // slot in the world's object list
    int64_t createdFrame_ = 0;
};

}  // namespace platform
