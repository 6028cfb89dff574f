#pragma once
// The `Instance` of a scene singleton: looked up among the active objects of the current world on
// first use, cached as a weak handle, and looked up again once the cached one has been destroyed.
//
//   static GameController* Instance() { return platform::Instance<GameController>::Get(); }
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace platform {

template <class T>
class Instance {
public:
    static T* Get() {
        if (T* t = cache_.get(); t && !t->IsDestroying()) return t;
        World* w = World::Current();
        cache_ = w ? Ref<T>(w->FindObjectOfType<T>()) : Ref<T>();
        return cache_.get();
    }
    // For a singleton that registers itself when created (before it could be found).
    static void Set(T* t) { cache_ = Ref<T>(t); }
    static void Clear() { cache_.reset(); }

private:
    static inline Ref<T> cache_;
};

}  // namespace platform
