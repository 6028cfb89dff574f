#pragma once
// A walk over the world's enabled components of one kind, as `World::Enabled<T>()` hands it out:
//
//   for (MeshRenderer* m : world.Enabled<MeshRenderer>()) ...
//
// The walk sees the list as it stood when the range was made, less what leaves while it runs: a
// component disabled, deactivated or destroyed during the walk is not visited after that, one enabled
// during the walk waits for the next walk. Nothing is copied; while any range over a list is alive,
// leaving components only blank their slot, and the list closes the gaps when the last range ends.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

class Component;

// One kind's list (kept by the world). Blank slots exist only while a walk is running.
struct ComponentList {
    std::vector<Component*> items;  // in the order the components were enabled
    int walkers = 0;                // live ranges over this list
    bool blanks = false;

    void Add(Component* c) { items.push_back(c); }
    void Remove(Component* c) {
        auto it = std::find(items.begin(), items.end(), c);
        if (it == items.end()) return;
        if (walkers > 0) {
            *it = nullptr;
            blanks = true;
        } else {
            items.erase(it);
        }
    }
    void EndWalk() {
        if (--walkers > 0 || !blanks) return;
        std::erase(items, nullptr);
        blanks = false;
    }
};

template <class T>
class EnabledRange {
public:
    class Iterator {
    public:
        T* operator*() const { return static_cast<T*>((*items_)[i_]); }
        Iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return i_ != o.i_; }
        bool operator==(const Iterator& o) const { return i_ == o.i_; }

    private:
        friend class EnabledRange;
        Iterator(const std::vector<Component*>* items, size_t i, size_t end)
            : items_(items), i_(i), end_(end) {
            Skip();
        }
        void Skip() {
            while (i_ < end_ && !(*items_)[i_]) ++i_;
        }
        const std::vector<Component*>* items_;
        size_t i_, end_;
    };

    explicit EnabledRange(ComponentList& list) : list_(&list), end_(list.items.size()) { ++list_->walkers; }
    EnabledRange(const EnabledRange& o) : list_(o.list_), end_(o.end_) { ++list_->walkers; }
    EnabledRange& operator=(const EnabledRange&) = delete;
    ~EnabledRange() { list_->EndWalk(); }

    Iterator begin() const { return Iterator(&list_->items, 0, end_); }
    Iterator end() const { return Iterator(&list_->items, end_, end_); }
    bool empty() const { return !(begin() != end()); }
    T* front() const { return empty() ? nullptr : *begin(); }  // the earliest enabled, or null
    size_t size() const {
        size_t n = 0;
        for (size_t i = 0; i < end_; ++i) n += list_->items[i] ? 1 : 0;
        return n;
    }

private:
    ComponentList* list_;
    size_t end_;  // components enabled after the range was made are past it
};

}  // namespace platform
