#pragma once
// Weak handle to an object, a component, or a part of one (a transform). Reads as null once the
// object it belongs to has been destroyed, so records that outlive their target never dangle.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From anything derived from Object.
    template <class U,
              class = std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>>>
    Ref(U* object) : life_(object ? object->life() : nullptr), ptr_(object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.lifeRecord()), ptr_(other.rawPointer()) {}
    // A part of an object (for example its transform) that lives exactly as long as the object.
    Ref(std::shared_ptr<Life> life, T* part) : life_(std::move(life)), ptr_(part) {}

    T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    const std::shared_ptr<Life>& lifeRecord() const { return life_; }
    T* rawPointer() const { return ptr_; }

private:
    std::shared_ptr<Life> life_;
    T* ptr_ = nullptr;
};

}  // namespace platform
