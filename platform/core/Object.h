#pragma once
// Base of everything a weak handle can point at (scene objects and components). Each object owns a
// small shared life record; `Ref<T>` keeps the record, not the object, so a handle to a destroyed
// object reads as missing instead of dangling.
#include <memory>

namespace platform {

struct Life {
    void* object = nullptr;  // null once the object is gone
};

class Object {
public:
    Object() : life_(std::make_shared<Life>(Life{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->object = nullptr; }

    const std::shared_ptr<Life>& life() const { return life_; }
    // True between Destroy() and the end of the frame that carries it out.
    bool IsDestroying() const { return destroying_; }

private:
    friend class World;
    std::shared_ptr<Life> life_;
    bool destroying_ = false;
};

}  // namespace platform
