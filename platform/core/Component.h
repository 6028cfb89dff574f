#pragma once
// Behaviour attached to a scene object. The world calls the lifecycle hooks: Awake and OnEnable at
// once when the component is created on an active object (or, during a scene load, after every object
// of the scene exists), Start once before the component's first frame, then FixedUpdate / Update /
// LateUpdate while it is active and enabled, OnDisable and OnDestroy at the end. Components also own
// routines, named delayed calls and message handlers reached by name.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Message.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class GameObject;
class Transform;
class World;
class Collider;    // defined by platform/physics
struct Collision;  // defined by platform/physics
class Fields;      // defined by platform/data

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifecycle hooks
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class that does not override a per-frame hook reaches these: the world then leaves the
    // component out of that phase (a city and a crowd hold thousands that never tick).
    virtual void FixedUpdate() { phaseSkips_ |= kSkipFixedUpdate; }
    virtual void Update() { phaseSkips_ |= kSkipUpdate; }
    virtual void LateUpdate() { phaseSkips_ |= kSkipLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}

    // Lower runs first (awake, start and the per-frame hooks); the gameplay controller uses -100.
    virtual int ExecutionOrder() const { return 0; }
    // The field list used by the data loader, template copies and validation.
    virtual void Describe(Fields&) {}
    // The registered type name (set by the type registry when created from data or AddComponent).
    const std::string& typeName() const { return typeName_; }

    // Routines: replacing by name; anonymous routines (empty name) are never replaced.
    void StartRoutine(std::string name, Routine routine);
    void StartRoutine(Routine routine) { StartRoutine(std::string(), std::move(routine)); }
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;

    // Named delayed calls on scaled time. Each Invoke adds a pending call; CancelInvoke removes every
    // pending call of that name on this component. Without a function, the call goes to this
    // component's message handler of that name. They keep running while the object is inactive.
    void Invoke(std::string name, float seconds);
    void Invoke(std::string name, float seconds, std::function<void()> fn);
    void InvokeRepeating(std::string name, float firstSeconds, float repeatSeconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Message handlers reached by name (SendMessage, animation events, Invoke).
    bool HandleMessage(std::string_view name, const MessageArg& arg);
    bool HasHandler(std::string_view name) const;

protected:
    template <class C>
    void Handles(std::string name, void (C::*method)()) {
        C* self = static_cast<C*>(this);
        handlers_.push_back({std::move(name), [self, method](const MessageArg&) { (self->*method)(); }});
    }
    template <class C>
    void Handles(std::string name, void (C::*method)(float)) {
        C* self = static_cast<C*>(this);
        handlers_.push_back(
            {std::move(name), [self, method](const MessageArg& a) { (self->*method)(MessageFloat(a)); }});
    }
    template <class C>
    void Handles(std::string name, void (C::*method)(int)) {
        C* self = static_cast<C*>(this);
        handlers_.push_back(
            {std::move(name), [self, method](const MessageArg& a) { (self->*method)(MessageInt(a)); }});
    }
    template <class C>
    void Handles(std::string name, void (C::*method)(const std::string&)) {
        C* self = static_cast<C*>(this);
        handlers_.push_back(
            {std::move(name), [self, method](const MessageArg& a) { (self->*method)(MessageString(a)); }});
    }
    void Handles(std::string name, std::function<void(const MessageArg&)> fn) {
        handlers_.push_back({std::move(name), std::move(fn)});
    }

private:
    friend class World;
    friend class GameObject;
    struct Handler {
        std::string name;
        std::function<void(const MessageArg&)> fn;
    };
    static constexpr uint8_t kSkipFixedUpdate = 1, kSkipUpdate = 2, kSkipLateUpdate = 4;
    GameObject* owner_ = nullptr;
    std::string typeName_;
    std::vector<Handler> handlers_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    bool listed_ = false;        // in the world's enabled lists
    uint8_t phaseSkips_ = 0;     // kSkip* of the per-frame hooks its class leaves to the base
    uint64_t enableSerial_ = 0;  // when it last joined them, to keep lists in enable order
};

}  // namespace platform
