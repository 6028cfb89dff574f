#pragma once
// Plain value types shared by the low-level physics world and the scene-object bridge: collider
// handles, shape and body definitions, query filters, hits and the contact events of one step.
// Nothing here knows about scene objects; the bridge maps handles to components.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SlotMap.h"

namespace platform {

// A collider of a PhysicsWorld. The generation makes a handle to a destroyed collider read as dead
// even after its slot is reused; a default id is "no collider".
struct ColliderTag;
using ColliderId = SlotId<ColliderTag>;

constexpr int kLayerCount = 32;
constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kAllLayers = 0xffffffffu;
// Queries test every layer but "Ignore Raycast" unless told otherwise.
constexpr uint32_t kDefaultQueryLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
// Rays given "no limit" stop here: far beyond any level, near enough for float precision.
constexpr float kMaxQueryDistance = 10000.0f;  // metres

enum class ShapeType { Box, Sphere, Capsule, ConvexHull, TriangleMesh };

struct ShapeDef {
    ShapeType type = ShapeType::Box;
    glm::vec3 size{1};              // box: full edge lengths, metres, > 0
    float radius = 0.5f;            // sphere and capsule, metres, > 0
    float height = 2.0f;            // capsule: total height along Y including the caps, metres, >= 2 radius
    glm::vec3 center{0};            // offset of the shape from its object's pivot, in the object's frame
    std::vector<glm::vec3> points;  // convex hull points or mesh vertices, object frame
    std::vector<uint32_t> indices;  // mesh triangles, three per face
};

enum class BodyType { Static, Kinematic, Dynamic };

// Which axes a dynamic body may not move along or turn around (world axes).
struct AxisLock {
    bool x = false, y = false, z = false;
};

struct BodyDef {
    BodyType type = BodyType::Static;
    float mass = 1;             // kg, > 0 (dynamic bodies)
    float drag = 0;             // linear drag, 1/s, >= 0: v shrinks by 1/(1 + drag·dt) per step
    float angularDrag = 0.05f;  // angular drag, 1/s, >= 0: w shrinks by 1/(1 + angularDrag·dt) per step
    bool useGravity = true;
    bool continuous = false;  // sweep fast bodies so they do not tunnel through thin walls
    AxisLock freezePosition;
    AxisLock freezeRotation;
};

struct ColliderDef {
    ShapeDef shape;
    BodyDef body;
    glm::vec3 position{0};  // pivot, world
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};  // the object's world scale, baked into the shape
    int layer = 0;       // 0..31
    bool isTrigger = false;
    // Colliders that share a non-zero group never touch each other (a body and its child colliders,
    // a character and its hit boxes), and queries may skip a whole group.
    uint32_t group = 0;
    void* user = nullptr;  // the owner's pointer, handed back in hits and events
};

enum class ForceMode {
    Force,           // newtons, over one step: Δv = F·dt / m
    Acceleration,    // m/s², over one step, mass ignored: Δv = a·dt
    Impulse,         // N·s, at once: Δv = J / m
    VelocityChange,  // m/s, at once, mass ignored
};

struct QueryFilter {
    uint32_t layerMask = kDefaultQueryLayers;
    bool hitTriggers = false;
    std::span<const ColliderId> ignore;  // the caster's own colliders
    uint32_t ignoreGroup = 0;            // non-zero: skip every collider of this group too
};

struct QueryHit {
    ColliderId collider;
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;  // metres from the origin (for sphere casts: how far the centre travelled)
};

// A joint of a PhysicsWorld; reads as dead once removed, even after its slot is reused.
struct JointTag;
using JointId = SlotId<JointTag>;

enum class JointType {
    Ball,   // ball and socket; swing and twist limits make it a shoulder or a neck
    Hinge,  // turns about one axis only, between two angles
};

// A joint holding body `a` to body `b` (or to its place in the world when `b` is not given). By
// default the joint frame is taken from the poses at creation: the bodies keep the relative pose they
// had then as the joint's rest (zero) angle. A ragdoll instead names where the joint sits on `b` and
// the rest rotation, so the limits mean the same whatever pose the body is in when it goes limp.
struct JointDef {
    JointType type = JointType::Ball;
    ColliderId a;             // a dynamic body
    ColliderId b;             // another body, or none for the world
    glm::vec3 anchor{0};      // the pivot point in a's object frame (from its pivot, before scale), metres
    glm::vec3 axis{1, 0, 0};  // a's object frame: the hinge axis, or the ball joint's twist axis
    // Ball joint: how far the twist axis may swing off its rest direction, and how far the body may
    // turn about it, degrees in 0..180 (180 or more: free).
    float swing = 180;
    float twist = 180;
    // Hinge: the allowed range of angle about the axis from rest, degrees in -180..180 (min <= max;
    // the full range: free). Positive is a turning the right-hand way about the axis relative to b.
    float minAngle = -180;
    float maxAngle = 180;
    bool collideConnected = false;       // the two bodies still collide with each other
    bool fromCurrentPose = true;         // false: use connectedAnchor and restRotation
    glm::vec3 connectedAnchor{0};        // the pivot in b's object frame (the world for no b), metres
    glm::quat restRotation{1, 0, 0, 0};  // a's rotation in b's frame (the world's) at the zero angle
};

enum class TriggerPhase { Enter, Stay, Exit };

// One trigger report of a step for the pair (a, b); either or both are triggers.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId a, b;
};

// Two solid colliders started touching this step; at least one of them is a dynamic body.
struct CollisionEvent {
    ColliderId a, b;
    glm::vec3 point{0};             // world, on b's surface
    glm::vec3 normal{0};            // world, pointing from b towards a
    glm::vec3 relativeVelocity{0};  // velocity of a minus velocity of b at the first contact, m/s
};

}  // namespace platform
