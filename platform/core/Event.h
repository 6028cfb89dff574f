#pragma once
// A multicast notification. Subscriptions are keyed by (owner, handler): subscribing the same key
// twice is a no-op. Owners are held weakly: a destroyed owner is skipped and pruned, an inactive one
// is still called. Raising works on a snapshot, so handlers added during a raise are not called in it
// and handlers removed before their turn are skipped; raises may nest.
//
//   static platform::Event<TimerState> TimerEvent;
//   TimerEvent.Add(this, &MissionHandler::GamePlayUI_TimerEvent);
//   TimerEvent.Remove(this, &MissionHandler::GamePlayUI_TimerEvent);
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    template <class C>
    void Add(C* owner, void (C::*method)(Args...)) {
        Insert(owner ? owner->life() : nullptr, owner != nullptr, MethodKey(method),
               [owner, method](Args... a) { (owner->*method)(a...); });
    }
    // A handler identified by a key of the caller's choosing (for lambdas). `owner` may be null for
    // a subscriber that lives as long as the program.
    void Add(const Object* owner, std::string key, Handler handler) {
        Insert(owner ? owner->life() : nullptr, owner != nullptr, std::move(key), std::move(handler));
    }
    template <class C>
    void Remove(C* owner, void (C::*method)(Args...)) {
        Erase(owner ? owner->life().get() : nullptr, MethodKey(method));
    }
    void Remove(const Object* owner, const std::string& key) {
        Erase(owner ? owner->life().get() : nullptr, key);
    }
    void RemoveAll(const Object* owner) {
        for (auto& s : subs_)
            if (s->owner.get() == (owner ? owner->life().get() : nullptr)) s->removed = true;
        Prune();
    }
    void Clear() {
        for (auto& s : subs_) s->removed = true;
        subs_.clear();
    }

    bool HasSubscribers() const {
        for (auto& s : subs_)
            if (Live(*s)) return true;
        return false;
    }
    int Count() const {
        int n = 0;
        for (auto& s : subs_) n += Live(*s) ? 1 : 0;
        return n;
    }

    void Raise(Args... args) {
        auto snapshot = subs_;
        for (auto& s : snapshot) {
            if (!Live(*s)) continue;
            s->handler(args...);
        }
        Prune();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Sub {
        std::shared_ptr<Life> owner;
        bool hasOwner = false;
        std::string key;
        Handler handler;
        bool removed = false;
    };

    template <class M>
    static std::string MethodKey(M method) {
        std::string k(typeid(M).name());
        char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        k.append(bytes, sizeof(M));
        return k;
    }
    static bool Live(const Sub& s) { return !s.removed && (!s.hasOwner || (s.owner && s.owner->object)); }

    void Insert(std::shared_ptr<Life> owner, bool hasOwner, std::string key, Handler h) {
        Prune();
        for (auto& s : subs_)
            if (!s->removed && s->owner == owner && s->key == key) return;
        auto sub = std::make_shared<Sub>();
        sub->owner = std::move(owner);
        sub->hasOwner = hasOwner;
        sub->key = std::move(key);
        sub->handler = std::move(h);
        subs_.push_back(std::move(sub));
    }
    void Erase(const Life* owner, const std::string& key) {
        for (auto& s : subs_)
            if (s->owner.get() == owner && s->key == key) s->removed = true;
        Prune();
    }
    void Prune() {
        std::erase_if(subs_, [](const std::shared_ptr<Sub>& s) { return !Live(*s); });
    }

    std::vector<std::shared_ptr<Sub>> subs_;
};

}  // namespace platform
