#pragma once
// The state a game keeps per world instead of in statics: one T per world, made on first use and
// destroyed with the world (after its objects, in the reverse order of first use). Tests make many
// worlds one after another; each starts with fresh events, flags and records, and nothing has to
// remember to reset them.
//
//   struct Statics { platform::Event<int> waveIndex; };
//   platform::Event<int>& GameController::WaveIndex() { return platform::CurrentState<Statics>().waveIndex; }
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class WorldState {
public:
    WorldState() = default;
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;
    ~WorldState() { Clear(); }

    template <class T>
    T& Get() {
        const std::type_index key(typeid(T));
        if (auto it = index_.find(key); it != index_.end()) return *static_cast<T*>(slots_[it->second].value);
        // Made before it is filed: a T whose constructor asks for another state files that one first.
        auto made = std::make_unique<T>();
        T* raw = made.get();
        slots_.push_back({key, made.release(), [](void* p) { delete static_cast<T*>(p); }});
        index_[key] = slots_.size() - 1;
        return *raw;
    }
    template <class T>
    bool Has() const {
        return index_.count(std::type_index(typeid(T))) != 0;
    }
    // Destroys every state, the last made first. A destructor that asks for a state again gets a new
    // one, which this loop then destroys too.
    void Clear() {
        while (!slots_.empty()) {
            Slot s = slots_.back();
            slots_.pop_back();
            index_.erase(s.type);
            s.destroy(s.value);
        }
    }

private:
    struct Slot {
        std::type_index type;
        void* value;
        void (*destroy)(void*);
    };
    std::vector<Slot> slots_;
    std::unordered_map<std::type_index, size_t> index_;
};

}  // namespace platform
