/*
 * Switches a scene object on and off, attaches components and delivers messages by name. State is
 * changed here first and then reported to the world, which is handed the object or component
 * already updated. A broadcast goes down the tree by recursion through the transforms.
 */
#include "platform/core/GameObject.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace platform {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Taken before the flag changes; activeInHierarchy_ itself is not written here.
    bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    world_->HierarchyActivationChanged(*this, wasActive);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    if (c.typeName_.empty()) c.typeName_ = TypeRegistry::Get().NameOf(typeid(c));
    components_.push_back(std::move(component));
    world_->ComponentAdded(c);
    return c;
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName && !c->IsDestroying()) return c.get();
    return nullptr;
}

bool GameObject::SendMessage(std::string_view message, const MessageArg& arg) {
    bool handled = false;
    // Indexed, with the size read again on each pass, since a handler may add components and
    // reallocate the vector.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->HandleMessage(message, arg)) handled = true;
    }
    return handled;
}

void GameObject::BroadcastMessage(std::string_view message, const MessageArg& arg) {
    if (!activeInHierarchy_) return;
    SendMessage(message, arg);
    // A copy, so handlers may reparent children during the walk.
    auto kids = transform_.children();
    for (Transform* t : kids) t->gameObject().BroadcastMessage(message, arg);
}

}  // namespace platform
