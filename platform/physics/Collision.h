#pragma once
// What OnCollisionEnter receives: the other collider (and its body and object), where the two met
// and how fast they closed. Built by PhysicsSystem for each side of a new contact.
#include <vector>

#include <glm/glm.hpp>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0};   // world
    glm::vec3 normal{0};  // world, pointing from the other collider towards this one
};

struct Collision {
    Collider* collider = nullptr;  // the other collider
    Collider* thisCollider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or null
    glm::vec3 relativeVelocity{0};   // this collider's velocity minus the other's at the contact, m/s
    std::vector<ContactPoint> contacts;
    GameObject* gameObject() const;  // the other collider's object
    Transform* transform() const;
};

}  // namespace platform
