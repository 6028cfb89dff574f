#pragma once
// A pool of values reached by generation-checked ids: the one handle scheme of the engine's
// long-lived records (physics bodies and joints, navigation agents, audio sources). Insert hands out
// an id that reads its value until the value is removed; from then on the id reads as missing for
// good, even once the slot holds something else, because every reuse of a slot bumps its
// generation. A slot whose generation reaches the limit is retired rather than reused, so an old id
// can never alias a new value. Ids are typed by a tag: a collider id does not compile where an audio
// source id is wanted.
//
// Lookup is an index and a compare, with no allocation. Values live in one vector, so their
// addresses move when it grows: hold ids, not pointers, or store a unique_ptr where something
// outside (a physics engine's user pointer) must point at the value. Live values are visited in slot
// order, so the same inserts and removes visit them in the same order every run. Removing the value
// being visited while iterating is allowed; inserting is not.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

template <class Tag>
struct SlotId {
    uint32_t index = 0;       // slot + 1; 0 is "none"
    uint32_t generation = 0;  // >= 1 for an id a pool handed out

    constexpr SlotId() = default;
    constexpr SlotId(std::nullptr_t) {}  // "no handle", so an id can be reset with `= {}` or `= 0`
    constexpr SlotId(uint32_t slotPlusOne, uint32_t gen) : index(slotPlusOne), generation(gen) {}

    constexpr bool valid() const { return index != 0; }
    constexpr explicit operator bool() const { return valid(); }
    friend constexpr bool operator==(const SlotId&, const SlotId&) = default;
    friend constexpr auto operator<=>(const SlotId&, const SlotId&) = default;
};

template <class T, class Tag, uint32_t MaxGeneration = std::numeric_limits<uint32_t>::max()>
class SlotMap {
    static_assert(MaxGeneration >= 1, "a slot must be usable at least once");

public:
    using Id = SlotId<Tag>;

    template <class... Args>
    Id Emplace(Args&&... args) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[index];
        s.value.emplace(std::forward<Args>(args)...);
        ++s.generation;
        ++live_;
        return Id(index + 1, s.generation);
    }
    Id Insert(T value) { return Emplace(std::move(value)); }

    // False for a stale or empty id. The value is destroyed after the slot is free, so its destructor
    // may use the map.
    bool Remove(Id id) {
        Slot* s = Live(id);
        if (!s) return false;
        [[maybe_unused]] T dead = std::move(*s->value);
        s->value.reset();
        --live_;
        if (s->generation < MaxGeneration)
            free_.push_back(id.index - 1);
        else
            ++retired_;
        return true;
    }
    // Removes every value; ids handed out before stay stale.
    void Clear() {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value) Remove(Id(i + 1, slots_[i].generation));
    }

    T* Get(Id id) {
        Slot* s = Live(id);
        return s ? &*s->value : nullptr;
    }
    const T* Get(Id id) const { return const_cast<SlotMap*>(this)->Get(id); }
    bool Contains(Id id) const { return Get(id) != nullptr; }

    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    size_t slotCount() const { return slots_.size(); }  // live, free and retired
    size_t retiredCount() const { return retired_; }    // slots worn out by MaxGeneration reuses
    void Reserve(size_t slots) { slots_.reserve(slots); }

    template <class V>
    struct Entry {
        Id id;
        V& value;
    };
    template <class Map, class V>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry<V>;
        using difference_type = std::ptrdiff_t;
        Iterator(Map* map, size_t slot) : map_(map), slot_(slot) { Skip(); }
        Entry<V> operator*() const {
            auto& s = map_->slots_[slot_];
            return {Id(static_cast<uint32_t>(slot_ + 1), s.generation), *s.value};
        }
        Iterator& operator++() {
            ++slot_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return slot_ == o.slot_; }

    private:
        void Skip() {
            while (slot_ < map_->slots_.size() && !map_->slots_[slot_].value) ++slot_;
        }
        Map* map_;
        size_t slot_;
    };
    using iterator = Iterator<SlotMap, T>;
    using const_iterator = Iterator<const SlotMap, const T>;
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, slots_.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, slots_.size()); }

private:
    struct Slot {
        uint32_t generation = 0;  // of the value now or last in the slot
        std::optional<T> value;
    };

    Slot* Live(Id id) {
        if (id.index == 0 || id.index > slots_.size()) return nullptr;
        Slot& s = slots_[id.index - 1];
        return s.value && s.generation == id.generation ? &s : nullptr;
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;  // reused last-freed first
    size_t live_ = 0;
    size_t retired_ = 0;
};

}  // namespace platform
