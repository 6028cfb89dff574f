#pragma once
// The `Instance` of a scene singleton: looked up among the active objects of the current world on
// first use, cached as a weak handle, and looked up again once the cached one has been destroyed.
// A search that found nothing is not repeated until the world has changed in a way that could make
// one appear (scenes without a gameplay controller ask for it every frame).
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
        if (!w) {
            cache_.reset();
            return nullptr;
        }
        if (missWorld_ == w->serial() && missVersion_ == w->structureVersion()) return nullptr;
        cache_ = Ref<T>(w->FindObjectOfType<T>());
        if (cache_.get()) {
            missWorld_ = 0;
        } else {
            missWorld_ = w->serial();
            missVersion_ = w->structureVersion();
        }
        return cache_.get();
    }
    // For a singleton that registers itself when created (before it could be found).
    static void Set(T* t) {
        cache_ = Ref<T>(t);
        missWorld_ = 0;
    }
    static void Clear() {
        cache_.reset();
        missWorld_ = 0;
    }

private:
    static inline Ref<T> cache_;
    static inline uint64_t missWorld_ = 0;  // the world and version of the last search that failed
    static inline uint64_t missVersion_ = 0;
};

}  // namespace platform
