/*
 * Simulates rigid bodies and answers spatial queries on top of Bullet, addressing colliders and
 * joints by handle. An entry keeps the requested shape and body settings next to the Bullet
 * objects built from them; its user pointer leads from Bullet's callbacks back to that entry,
 * where layers, groups and triggers decide which pairs may meet. Forces and kinematic moves are
 * gathered between steps, and Step applies them, advances the world once and compares the contacts
 * with the pairs remembered from the step before to produce events. Body origins sit at the
 * shape's centre, so poses are converted through the scaled centre offset on the way in and out.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "platform/physics/LayeredBroadphase.h"

namespace platform {

namespace {

// The two libraries store quaternions differently: glm's constructor takes w first, Bullet's takes
// it last. Converting only through these helpers keeps the components from being shifted.
btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion Bt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::vec3 Glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A rotation of near-zero length counts as non-finite too, because callers normalize it afterwards
// and that would divide by zero.
bool Finite(const glm::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           glm::dot(q, q) > 1e-12f;
}
// A NaN reaching Bullet poisons the body and every pair it touches, so bad input stops at the door.
bool Refuse(const char* what) {
    spdlog::warn("physics: {} with a non-finite value is ignored", what);
    // The constant true lets a caller write `!Finite(x) && Refuse(...)` inside its guard, warning
    // and rejecting in one condition.
    return true;
}

// Contacts deeper than this are "touching" for triggers and collision reports, metres.
constexpr float kTouchDistance = 1e-3f;
// A ray origin this far inside a shape counts as starting inside it, metres.
constexpr float kInsideEpsilon = 1e-5f;

}  // namespace

// One collider: what was asked for, what was built from it, and what is waiting for the next step.
// It lives behind a unique_ptr because the Bullet body stores its address as user pointer, so the
// address must not change while the body exists.
struct PhysicsWorld::Entry {
    ColliderId id;
    ShapeDef shape;
    BodyDef body;
    glm::vec3 scale{1};
    int layer = 0;
    bool trigger = false;
    uint32_t group = 0;
    void* user = nullptr;
    // `enabled` is the caller's wish and `inWorld` the actual state. Setters that rebuild a
    // collider take it out for a moment and use the earlier `inWorld` to decide whether to put it
    // back.
    bool enabled = true;
    bool inWorld = false;

    // What was built: the shape's frame sits at the pivot pose moved by the scaled centre offset.
    glm::vec3 offset{0};
    // May differ from shape.type when BuildShape had to substitute something, such as a hull for a
    // dynamic mesh. Contains goes by this one.
    ShapeType built = ShapeType::Box;
    glm::vec3 half{0.5f};  // box half extents
    float radius = 0.5f;   // sphere and capsule
    float capHalf = 0.5f;  // capsule: half the length of the straight part
    struct Plane {
        btVector3 n;
        btScalar d;
    };
    std::vector<Plane> planes;  // convex hull faces, n·x + d <= 0 inside
    // Bullet's mesh array points into these two vectors without copying them, so they must stay
    // unchanged for as long as the shape built on them is in use.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btRigidBody> rb;

    // Gathered between steps.
    glm::vec3 force{0};       // N
    // Velocity changes are kept apart from forces because they act in full whatever dt is, while a
    // force is spread over the step.
    glm::vec3 dv{0};          // m/s
    glm::vec3 torque{0};      // N·m
    glm::vec3 angAccel{0};    // rad/s²
    glm::vec3 angImpulse{0};  // N·m·s
    glm::vec3 dw{0};          // rad/s
    bool movePos = false, moveRot = false;
    glm::vec3 movePosition{0};
    glm::quat moveRotation{1, 0, 0, 0};
    // Velocities going into the last step: contacts are read after the solver has stopped the
    // bodies, and a collision report wants the speed of the impact.
    btVector3 preV{0, 0, 0}, preW{0, 0, 0};

    // Tells whether a world point lies strictly inside the built shape, in the body's own frame. A
    // point on the surface counts as outside: for a box with half.x 0.5, x = 0.5 fails the test
    // against 0.49999, so a ray starting there can still hit the box.
    bool Contains(const btVector3& world) const {
        const btVector3 p = rb->getWorldTransform().invXform(world);
        switch (built) {
            case ShapeType::Box:
                return std::abs(p.x()) < half.x - kInsideEpsilon &&
                       std::abs(p.y()) < half.y - kInsideEpsilon && std::abs(p.z()) < half.z - kInsideEpsilon;
            case ShapeType::Sphere:
                return p.length() < radius - kInsideEpsilon;
            case ShapeType::Capsule: {
                // The nearest point on the capsule's core segment; the distance to it is then
                // compared as for a sphere. With capHalf 0.5, a point at y = 0.8 is measured from
                // y = 0.5.
                const btScalar y = std::clamp<btScalar>(p.y(), -capHalf, capHalf);
                return (p - btVector3(0, y, 0)).length() < radius - kInsideEpsilon;
            }
            case ShapeType::ConvexHull:
                // Without faces the loop below would accept every point, so a hull that produced
                // no planes is treated as having no inside.
                if (planes.empty()) return false;
                for (const Plane& pl : planes)
                    if (pl.n.dot(p) + pl.d > -kInsideEpsilon) return false;
                return true;
            case ShapeType::TriangleMesh:
                return false;  // a surface has no inside; rays skip its back faces instead
        }
        return false;
    }
};

// A joint outlives its presence in the Bullet world: the constraint stays here while one of its
// bodies is switched off, and RefreshJoint adds it again when both are back.
struct PhysicsWorld::JointEntry {
    JointId id;
    bool inWorld = false;
    JointDef def;
    std::unique_ptr<btTypedConstraint> constraint;
};

namespace {

using Entry = PhysicsWorld::Entry;
using JointEntry = PhysicsWorld::JointEntry;

// A frame at `origin` whose `column` axis (0 = x, 2 = z) lies along `axis`.
btTransform FrameAlong(const btVector3& origin, btVector3 axis, int column) {
    // An axis of no length cannot be normalized, so x stands in for it.
    if (axis.length2() < 1e-12f) axis = btVector3(1, 0, 0);
    axis.normalize();
    // The helper must not be parallel to the axis or the cross product vanishes, hence the switch
    // to x for an axis close to vertical.
    const btVector3 helper = std::abs(axis.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(1, 0, 0);
    // u, v and axis form a right-handed set. For axis (0, 0, 1) and column 2, u = y cross z = (1,
    // 0, 0) and v = z cross x = (0, 1, 0), which gives the identity basis.
    const btVector3 u = helper.cross(axis).normalized();
    const btVector3 v = axis.cross(u);
    btMatrix3x3 basis;
    // setValue takes its numbers row by row, so each basis vector is spread down a column.
    if (column == 0)  // x along the axis, y and z across it
        basis.setValue(axis.x(), u.x(), v.x(), axis.y(), u.y(), v.y(), axis.z(), u.z(), v.z());
    else  // z along the axis
        basis.setValue(u.x(), v.x(), axis.x(), u.y(), v.y(), axis.y(), u.z(), v.z(), axis.z());
    return btTransform(basis, origin);
}

float Radians(float degrees) { return degrees * SIMD_PI / 180.0f; }

// Null for objects that did not come from CreateCollider, such as a query's temporary probe or
// Bullet's fixed body. Callers must check for that before applying collider rules.
const Entry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<const Entry*>(o->getUserPointer()) : nullptr;
}

// The single rule for whether two colliders may meet, used both when the broad phase makes a pair
// and again before the narrow phase. A change to layer, group or trigger state must therefore also
// refresh the pairs Bullet already chose.
bool PairAllowed(const PhysicsLayers& layers, const Entry& a, const Entry& b) {
    if (&a == &b || !a.inWorld || !b.inWorld) return false;
    // Group 0 means no group, so two ungrouped colliders are not kept apart by sharing it.
    if (a.group != 0 && a.group == b.group) return false;
    if (!layers.Collide(a.layer, b.layer)) return false;
    // Jointed bodies that should not touch each other (Bullet keeps the list on the bodies).
    if (a.rb && b.rb && !a.rb->checkCollideWith(b.rb.get())) return false;
    // Solid pairs without a dynamic body never need the narrow phase: neither would move.
    return a.trigger || b.trigger || a.body.type == BodyType::Dynamic || b.body.type == BodyType::Dynamic;
}

// The common filter of rays, sweeps and overlap tests. The ignore list is searched in a line,
// which suits a caster's handful of own colliders.
bool Accept(const Entry* e, const QueryFilter& f) {
    if (!e || !e->inWorld) return false;
    // Bit n of the mask stands for layer n. With the default mask, bit 2 is clear, so a collider
    // on layer 2 is passed over.
    if (!((f.layerMask >> e->layer) & 1u)) return false;
    if (e->trigger && !f.hitTriggers) return false;
    if (f.ignoreGroup != 0 && e->group == f.ignoreGroup) return false;
    for (const ColliderId& id : f.ignore)
        if (id == e->id) return false;
    return true;
}

class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, const PhysicsLayers& layers)
        : btCollisionDispatcher(config), layers_(layers) {}
    // Bullet skips pairs of resting bodies; triggers must see static and sleeping neighbours too.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const Entry* ea = EntryOf(a);
        const Entry* eb = EntryOf(b);
        if (!ea || !eb) return btCollisionDispatcher::needsCollision(a, b);
        return PairAllowed(layers_, *ea, *eb);
    }

private:
    const PhysicsLayers& layers_;
};

// Installed on the pair cache. Objects without an entry fall back to the plain test of Bullet's
// filter group and mask.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsLayers& layers) : layers_(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Entry* a = EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Entry* b = EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0;
        return PairAllowed(layers_, *a, *b);
    }

private:
    const PhysicsLayers& layers_;
};

// Serves both ray queries: with `collectAll` false it keeps just the closest hit, otherwise the
// closest hit per object. It holds a reference to the caller's filter, so it must not outlive the
// query.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const QueryFilter& f, const btVector3& from, bool all)
        : filter(f), origin(from), collectAll(all) {
        // Makes rays pass through mesh triangles seen from behind, which stands in for the inside
        // test that a mesh cannot offer.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Entry* e = EntryOf(o);
        if (!Accept(e, filter)) return false;
        const btVector3& mn = proxy->m_aabbMin;
        const btVector3& mx = proxy->m_aabbMax;
        // The box comparison is a cheap first test, so the exact inside test runs only for shapes
        // whose bounds hold the origin. A shape that does contain it is skipped, which lets a ray
        // leave the collider it starts in.
        const bool inBox = origin.x() >= mn.x() && origin.y() >= mn.y() && origin.z() >= mn.z() &&
                           origin.x() <= mx.x() && origin.y() <= mx.y() && origin.z() <= mx.z();
        return !(inBox && e->Contains(origin));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (!collectAll) {
            // Returning the new fraction shortens the ray, so Bullet can skip whatever lies
            // farther away. This works without comparing, since hits beyond the current fraction
            // are not reported.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = n;
            return r.m_hitFraction;
        }
        // Setting the object marks the callback as having a hit, while the closest fraction is
        // left alone so the ray keeps its full length and later objects are still found.
        m_collisionObject = r.m_collisionObject;
        for (auto& h : hits)
            if (h.object == r.m_collisionObject) {
                // One object can report several hits, for example two triangles of a mesh.
                // Fractions 0.6 and then 0.3 leave a single record at 0.3.
                if (r.m_hitFraction < h.fraction) h = {r.m_collisionObject, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back({r.m_collisionObject, r.m_hitFraction, n});
        return m_closestHitFraction;
    }

    struct Hit {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal;
    };
    const QueryFilter& filter;
    btVector3 origin;
    bool collectAll;
    btVector3 normal{0, 0, 0};
    std::vector<Hit> hits;
};

// Finds the first surface that blocks a moving convex shape. Moving along (1, 0, 0), a wall with
// normal (-1, 0, 0) gives a dot product of -1 and counts, while the floor with normal (0, 1, 0)
// gives 0 and is ignored.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const QueryFilter& f, const btVector3& dir, bool keepStart)
        : filter(f), direction(dir), keepStartHits(keepStart) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accept(EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        // A surface the shape moves away from (or only grazes) does not stop it; such hits come from
        // starting in contact.
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        // SphereCast drops hits at the very start of the path; CapsuleSweep keeps them, so a
        // capsule already against a wall learns that it cannot move into it.
        if (!keepStartHits && r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
        // Testing `object` lets the first hit through even at the fraction limit itself; after
        // that, only a strictly nearer hit replaces the stored one.
        if (r.m_hitFraction >= m_closestHitFraction && object) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = n;
        point = r.m_hitPointLocal;  // world space for convex results
        return r.m_hitFraction;
    }
    const QueryFilter& filter;
    btVector3 direction;
    bool keepStartHits;
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

// Collects where a temporary probe shape touches or overlaps colliders. A single collider may
// appear several times, once per contact point, and users of the list have to allow for that.
struct ContactCallback : btCollisionWorld::ContactResultCallback {
    ContactCallback(const QueryFilter& f, const btCollisionObject* self, bool skipDynamic)
        : filter(f), probe(self), skipDynamicBodies(skipDynamic) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Entry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!Accept(e, filter)) return false;
        return !(skipDynamicBodies && e->body.type == BodyType::Dynamic);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btScalar d = cp.getDistance();
        // Contact points may be reported while a gap remains. Only zero or negative distance
        // counts, so -0.03 is stored as a depth of 0.03.
        if (d > 0) return 0;
        // Bullet may hand the probe over on either side, so its side is looked up for each point.
        // The stored direction is flipped when needed and so pushes the probe out of the other
        // collider.
        const bool probeIsA = w0->getCollisionObject() == probe;
        const Entry* other = EntryOf(probeIsA ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!other) return 0;
        // The normal points from B to A, so it pushes A out of B.
        contacts.push_back({other->id, probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB, -d});
        return 0;
    }
    struct Contact {
        ColliderId id;
        btVector3 out;
        btScalar depth;
    };
    const QueryFilter& filter;
    const btCollisionObject* probe;
    bool skipDynamicBodies;
    std::vector<Contact> contacts;
};

}  // namespace

// The Bullet objects behind one world. Declaration order matters: the dispatcher needs the
// configuration, and the world is given the addresses of the dispatcher, broad phase, solver and
// configuration, so these are built before it and destroyed after it.
struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsLayers& layers)
        : dispatcher(&config, layers), broadphase(layers, &Classify), pairFilter(layers) {
        // The callback replaces Bullet's group and mask test for colliders with PairAllowed.
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        // We refresh the boxes of what we move ourselves; resting level geometry costs nothing.
        world.setForceUpdateAllAabbs(false);
    }
    // What the broad phase needs to know of a collider: its layer, and whether it can start a
    // contact of its own (a trigger or a dynamic body) or only take part in one.
    static LayeredBroadphase::Kind Classify(const void* user) {
        const Entry* e = EntryOf(static_cast<const btCollisionObject*>(user));
        if (!e) return {};
        return {e->layer, e->trigger || e->body.type == BodyType::Dynamic};
    }
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher;
    LayeredBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter;
};

// Impl is given the member `layers_` and not the argument, because the dispatcher and the pair
// filter hold on to a reference for as long as the world lives.
PhysicsWorld::PhysicsWorld(const PhysicsLayers& layers)
    : layers_(layers), impl_(std::make_unique<Impl>(layers_)) {
    impl_->world.setGravity(Bt(gravity_));
}

// Constraints go first because they refer to the bodies they join. The bodies then leave the
// Bullet world before their entries are freed, so the world is not left holding pointers to dead
// bodies.
PhysicsWorld::~PhysicsWorld() {
    for (auto j : joints_)
        if (j.value->inWorld) impl_->world.removeConstraint(j.value->constraint.get());
    joints_.Clear();
    for (auto e : entries_)
        if (e.value->inWorld) impl_->world.removeRigidBody(e.value->rb.get());
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(Bt(g));
}

// Turns a handle into its entry, or null when the collider is gone. The public methods rely on
// this to do nothing, or return a neutral value, for a stale handle.
PhysicsWorld::Entry* PhysicsWorld::Find(ColliderId id) const {
    const std::unique_ptr<Entry>* e = entries_.Get(id);
    return e ? e->get() : nullptr;
}

// Builds the shape first, because the body needs it for its inertia and the pose needs the offset
// it computes. Insertion comes last, so the first bounding box and pairs already use the final
// pose. A non-finite pose is replaced by the origin without rotation; a collider is still created.
ColliderId PhysicsWorld::CreateCollider(const ColliderDef& def) {
    const ColliderId id = entries_.Insert(std::make_unique<Entry>());
    Entry& e = **entries_.Get(id);
    e.id = id;
    e.shape = def.shape;
    e.body = def.body;
    e.scale = def.scale;
    e.layer = std::clamp(def.layer, 0, kLayerCount - 1);
    e.trigger = def.isTrigger;
    e.group = def.group;
    e.user = def.user;
    BuildShape(e);
    BuildBody(e, false);
    glm::vec3 position = def.position;
    glm::quat rotation = def.rotation;
    if (!Finite(position) || !Finite(rotation)) {
        Refuse("CreateCollider pose");
        position = glm::vec3(0);
        rotation = glm::quat(1, 0, 0, 0);
    }
    rotation = glm::normalize(rotation);
    // The caller names the pivot, while Bullet wants the shape's centre. With centre (0, 1, 0),
    // scale 2 and no rotation, the offset is (0, 2, 0), and a pivot at the origin puts the body at
    // (0, 2, 0).
    const btTransform t(Bt(rotation), Bt(position + rotation * e.offset));
    e.rb->setWorldTransform(t);
    // The interpolation pose is set as well because Bullet derives a kinematic body's velocity
    // from the difference between the two; leaving it behind would look like a very fast move.
    e.rb->setInterpolationWorldTransform(t);
    Insert(e);
    return e.id;
}

// Joints go first, since their constraints refer to this body. The remembered pairs are dropped
// too, so the next step reports no Exit for a handle that no longer resolves.
void PhysicsWorld::DestroyCollider(ColliderId id) {
    Entry* e = Find(id);
    if (!e) return;
    for (auto j : joints_)
        if (j.value->def.a == id || j.value->def.b == id) DestroyJoint(j.id);
    ForgetPairs(id);
    Remove(*e);
    entries_.Remove(id);
}

// Puts the body into the Bullet world unless it is already there or switched off. Setters can
// therefore call it freely after a rebuild.
void PhysicsWorld::Insert(Entry& e) {
    if (e.inWorld || !e.enabled) return;
    e.inWorld = true;  // before adding: the pair filter only pairs colliders that are in the world
    // The group and mask values hardly matter here: pairs between colliders are decided by their
    // entries.
    impl_->world.addRigidBody(e.rb.get(), 1, -1);
    if (e.body.type == BodyType::Kinematic) e.rb->forceActivationState(DISABLE_DEACTIVATION);
    // Automatic box updates are limited to active objects, so a body that may be asleep needs its
    // box refreshed by hand here.
    impl_->world.updateSingleAabb(e.rb.get());
    // Runs after the body is added, because a joint waiting for this collider can now enter as
    // well.
    RefreshJoints(e.id);
}

// Takes the body out while keeping the entry, its settings and its joints, so Insert can bring it
// back. The remembered trigger and touch pairs are left alone; callers that want them gone use
// ForgetPairs.
void PhysicsWorld::Remove(Entry& e) {
    if (!e.inWorld) return;
    e.inWorld = false;  // first: its joints leave the Bullet world before the body does
    RefreshJoints(e.id);
    impl_->world.removeRigidBody(e.rb.get());
}

JointEntry* PhysicsWorld::FindJoint(JointId id) const {
    const std::unique_ptr<JointEntry>* j = joints_.Get(id);
    return j ? j->get() : nullptr;
}

// Checks the bodies and values, builds the Bullet constraint that fits the limits, and lets
// RefreshJoint decide whether it can enter the world yet. A joint may be created while a body is
// switched off; it then waits. Bad input is logged and yields an invalid id.
JointId PhysicsWorld::CreateJoint(const JointDef& def) {
    Entry* a = Find(def.a);
    Entry* b = def.b.valid() ? Find(def.b) : nullptr;
    if (!a || a->body.type != BodyType::Dynamic) {
        spdlog::warn("physics: a joint needs a live dynamic body as its first body");
        return {};
    }
    if (def.b.valid() && (!b || b == a)) {
        spdlog::warn("physics: a joint's second body is gone or is the first body");
        return {};
    }
    if (!Finite(def.anchor) || !Finite(def.axis) || !Finite(def.connectedAnchor) ||
        !Finite(def.restRotation) || !std::isfinite(def.swing) || !std::isfinite(def.twist) ||
        !std::isfinite(def.minAngle) || !std::isfinite(def.maxAngle)) {
        Refuse("CreateJoint");
        return {};
    }
    // The joint frame in a's body frame (the body sits at the shape's centre), then the same world
    // frame seen from b (or the world) at the current poses.
    const btVector3 anchor = Bt(def.anchor * a->scale - a->offset);
    btRigidBody& ra = *a->rb;
    // A joint to the world holds on to Bullet's fixed body, which sits at the origin.
    btRigidBody& rb = b ? *b->rb : btTypedConstraint::getFixedBody();
    const auto otherFrame = [&](const btTransform& inA) {
        // Going from a's frame to the world and back into the other body makes both frames
        // coincide now, so the present relative pose becomes the zero angle.
        if (def.fromCurrentPose) return rb.getWorldTransform().inverse() * (ra.getWorldTransform() * inA);
        const glm::vec3 inB = b ? def.connectedAnchor * b->scale - b->offset : def.connectedAnchor;
        // Here the present poses play no part: the rest rotation turns a's joint axes into the
        // other body's frame, and the anchor is placed by the caller. Limits are then measured
        // from that named rest pose.
        return btTransform(btMatrix3x3(Bt(glm::normalize(def.restRotation))) * inA.getBasis(), Bt(inB));
    };
    std::unique_ptr<btTypedConstraint> c;
    if (def.type == JointType::Hinge) {
        // Bullet's hinge turns about the z axis of its frame, hence column 2.
        const btTransform fa = FrameAlong(anchor, Bt(def.axis), 2);
        auto h = std::make_unique<btHingeConstraint>(ra, rb, fa, otherFrame(fa));
        // Limits given in the wrong order are accepted: 30 and -10 become lo = -10 and hi = 30.
        // With the full range no limit is set and the hinge spins freely.
        const float lo = std::clamp(std::min(def.minAngle, def.maxAngle), -180.0f, 180.0f);
        const float hi = std::clamp(std::max(def.minAngle, def.maxAngle), -180.0f, 180.0f);
        // A stiff limit: the default lets a hard push run several degrees past it.
        if (lo > -180 || hi < 180) h->setLimit(Radians(lo), Radians(hi), 0.9f, 0.9f, 0.5f);
        c = std::move(h);
    } else {
        const float swing = std::clamp(def.swing, 0.0f, 180.0f);
        const float twist = std::clamp(def.twist, 0.0f, 180.0f);
        // With both limits free only the shared point matters, so the simpler point-to-point
        // constraint is enough and the axis is not used.
        if (swing >= 180 && twist >= 180) {
            const btTransform fa(btMatrix3x3::getIdentity(), anchor);
            c = std::make_unique<btPoint2PointConstraint>(ra, rb, anchor, otherFrame(fa).getOrigin());
        } else {
            // The cone-twist constraint twists about the x axis of its frame, hence column 0. The
            // same swing limit is given for both sideways axes, which makes the cone round.
            const btTransform fa = FrameAlong(anchor, Bt(def.axis), 0);
            auto ct = std::make_unique<btConeTwistConstraint>(ra, rb, fa, otherFrame(fa));
            ct->setLimit(Radians(swing), Radians(swing), Radians(twist));
            c = std::move(ct);
        }
    }
    // Close most of a joint's drift each step (the world's default closes a fifth), so a swinging
    // body does not stretch its joint.
    c->setParam(BT_CONSTRAINT_ERP, 0.8f,
                def.type == JointType::Ball && c->getConstraintType() == CONETWIST_CONSTRAINT_TYPE ? 0 : -1);
    // The definition is stored with the constraint because RefreshJoint later needs the two ids
    // and the collideConnected choice.
    const JointId id = joints_.Insert(std::make_unique<JointEntry>());
    JointEntry& j = **joints_.Get(id);
    j.id = id;
    j.def = def;
    if (!b) j.def.b = {};
    j.constraint = std::move(c);
    RefreshJoint(j);
    return j.id;
}

// Takes the constraint out of the Bullet world before freeing it, since the world and the two
// bodies keep pointers to it while it is in.
void PhysicsWorld::DestroyJoint(JointId id) {
    JointEntry* j = FindJoint(id);
    if (!j) return;
    if (j->inWorld) impl_->world.removeConstraint(j->constraint.get());
    joints_.Remove(id);
}

// The angle from rest in degrees, or 0 for a dead handle or a ball joint. The cast holds because
// CreateJoint builds a btHingeConstraint for each joint of type Hinge.
float PhysicsWorld::HingeAngle(JointId id) const {
    const JointEntry* j = FindJoint(id);
    if (!j || j->def.type != JointType::Hinge) return 0;
    auto* h = static_cast<btHingeConstraint*>(j->constraint.get());
    return h->getHingeAngle() * 180.0f / SIMD_PI;
}

// Called whenever a collider enters or leaves the world, so that its joints follow. It walks the
// whole joint list, so the cost grows with the number of joints and not with those on this body.
void PhysicsWorld::RefreshJoints(ColliderId id) {
    for (auto j : joints_)
        if (j.value->def.a == id || j.value->def.b == id) RefreshJoint(*j.value);
}

// Compares whether the joint should be in the Bullet world with whether it is, and acts only on a
// difference. Repeated calls are harmless, which matters because both of its bodies trigger one.
void PhysicsWorld::RefreshJoint(JointEntry& j) {
    const Entry* a = Find(j.def.a);
    const Entry* b = j.def.b.valid() ? Find(j.def.b) : nullptr;
    // Between two bodies that cannot move the solver has nothing to share the push with.
    const bool wanted = a && a->inWorld && (!j.def.b.valid() || (b && b->inWorld)) &&
                        (a->body.type == BodyType::Dynamic || (b && b->body.type == BodyType::Dynamic));
    if (wanted == j.inWorld) return;
    j.inWorld = wanted;
    if (wanted) {
        // The second argument puts the constraint on the bodies' own lists when they should not
        // collide, which is what checkCollideWith reads in PairAllowed.
        impl_->world.addConstraint(j.constraint.get(), !j.def.collideConnected);
        // The pair filter keeps them apart from now on, but a contact they already had would go on
        // pushing: drop it.
        if (!j.def.collideConnected && b && a->rb->getBroadphaseHandle() && b->rb->getBroadphaseHandle())
            impl_->world.getPairCache()->removeOverlappingPair(
                a->rb->getBroadphaseHandle(), b->rb->getBroadphaseHandle(), &impl_->dispatcher);
        // A sleeping body would not react to its new constraint until something else woke it.
        a->rb->activate(true);
        if (b) b->rb->activate(true);
    } else {
        impl_->world.removeConstraint(j.constraint.get());
    }
}

// Turns the requested shape and scale into a Bullet shape centred on the body's origin, and
// records what Contains needs. It replaces non-finite sizes with defaults and falls back to a
// small sphere when a mesh or hull has nothing usable, so btShape is set on return. Body type is
// read here, so e.body must be up to date first.
void PhysicsWorld::BuildShape(Entry& e) {
    if (!Finite(e.scale)) e.scale = glm::vec3(1);
    if (!Finite(e.shape.size)) e.shape.size = glm::vec3(1);
    if (!Finite(e.shape.center)) e.shape.center = glm::vec3(0);
    if (!std::isfinite(e.shape.radius)) e.shape.radius = 0.5f;
    if (!std::isfinite(e.shape.height)) e.shape.height = 2;
    // Lengths use the absolute scale, since a negative size makes no sense. Offsets and points use
    // the signed scale, so a mirrored object gets a mirrored collider.
    const glm::vec3 s = glm::abs(e.scale);
    e.offset = e.shape.center * e.scale;
    e.planes.clear();
    e.mesh.reset();
    e.meshVertices.clear();
    e.meshIndices.clear();
    ShapeType type = e.shape.type;
    if (type == ShapeType::TriangleMesh && e.body.type == BodyType::Dynamic) {
        spdlog::warn(
            "physics: a dynamic body cannot use a triangle mesh; using the convex hull of its points");
        type = ShapeType::ConvexHull;
    }
    if ((type == ShapeType::ConvexHull || type == ShapeType::TriangleMesh) && e.shape.points.empty()) {
        spdlog::error("physics: a mesh collider has no points; it stands in as a small sphere");
        type = ShapeType::Sphere;
        e.shape.radius = 0.05f;
    }
    // The cases below change this again when they find no usable geometry and fall back to a
    // sphere.
    e.built = type;
    switch (type) {
        case ShapeType::Box: {
            // Size (1, 2, 1) at scale (2, 1, 1) gives half extents (1, 1, 0.5). The lower limit
            // keeps a flat box from having zero thickness.
            e.half = glm::max(e.shape.size * s * 0.5f, glm::vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(Bt(e.half));
            // The margin must stay well below the thinnest side, as Bullet shrinks the box's core
            // by it. A half extent of 0.05 gives a margin of 0.0125; boxes of 0.16 or more use
            // 0.04.
            box->setMargin(std::min(0.04f, 0.25f * std::min({e.half.x, e.half.y, e.half.z})));
            e.btShape = std::move(box);
            break;
        }
        case ShapeType::Sphere:
            // A sphere cannot be stretched, so the largest axis wins and the collider is not
            // smaller than the scaled object.
            e.radius = std::max(e.shape.radius * std::max({s.x, s.y, s.z}), 1e-4f);
            e.btShape = std::make_unique<btSphereShape>(e.radius);
            break;
        case ShapeType::Capsule: {
            e.radius = std::max(e.shape.radius * std::max(s.x, s.z), 1e-4f);
            // Scaling can leave the height below two radii, in which case it is raised and the
            // capsule becomes a sphere with a straight part of zero.
            const float h = std::max(e.shape.height * s.y, 2 * e.radius);
            e.capHalf = 0.5f * h - e.radius;
            // Bullet wants the length of the straight part without the caps. Radius 0.5 and height
            // 2 give capHalf 0.5 and a length of 1.
            e.btShape = std::make_unique<btCapsuleShape>(e.radius, 2 * e.capHalf);
            break;
        }
        case ShapeType::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            std::vector<btScalar> coords;
            coords.reserve(e.shape.points.size() * 3);
            for (const glm::vec3& p : e.shape.points) {
                if (!Finite(p)) continue;
                // Subtracting the offset puts the points around the shape's centre, in agreement
                // with the pose conversion in SetPose and Position.
                const glm::vec3 q = p * e.scale - e.offset;
                // Passing false postpones the bounds calculation, which would otherwise run again
                // for each point; recalcLocalAabb does it once after the loop.
                hull->addPoint(Bt(q), false);
                coords.insert(coords.end(), {q.x, q.y, q.z});
            }
            if (coords.empty()) {
                spdlog::error(
                    "physics: a convex collider has no finite point; it stands in as a small sphere");
                e.built = ShapeType::Sphere;
                e.radius = 0.05f;
                e.btShape = std::make_unique<btSphereShape>(e.radius);
                break;
            }
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            // The collision shape only needs the points, but Contains needs faces. The computer
            // finds them, with no shrinking, from the same points.
            btConvexHullComputer computer;
            computer.compute(coords.data(), 3 * int(sizeof(btScalar)), static_cast<int>(coords.size() / 3), 0,
                             0);
            // The average of the hull's corners lies inside it and serves below to tell which side
            // of a face is outward.
            btVector3 centroid(0, 0, 0);
            for (int i = 0; i < computer.vertices.size(); ++i) centroid += computer.vertices[i];
            if (computer.vertices.size() > 0) centroid /= btScalar(computer.vertices.size());
            for (int f = 0; f < computer.faces.size(); ++f) {
                // Three consecutive corners of the face are enough to define its plane.
                const btConvexHullComputer::Edge* edge = &computer.edges[computer.faces[f]];
                const btVector3& a = computer.vertices[edge->getSourceVertex()];
                const btConvexHullComputer::Edge* e2 = edge->getNextEdgeOfFace();
                const btVector3& b = computer.vertices[e2->getSourceVertex()];
                const btVector3& c = computer.vertices[e2->getNextEdgeOfFace()->getSourceVertex()];
                btVector3 n = (b - a).cross(c - a);
                if (n.length2() < 1e-12f) continue;
                n.normalize();
                // A normal pointing towards the centroid is turned round. For the top of a unit
                // cube, n = (0, 1, 0) and d = -0.5: the centre gives -0.5, inside, and a point at
                // y = 0.6 gives 0.1, outside.
                if (n.dot(centroid - a) > 0) n = -n;
                e.planes.push_back({n, -n.dot(a)});
            }
            e.btShape = std::move(hull);
            break;
        }
        case ShapeType::TriangleMesh: {
            const size_t count = e.shape.points.size();
            for (const glm::vec3& p : e.shape.points) {
                // A non-finite vertex is replaced and not left out, because removing it would
                // shift the index of every later vertex. Triangles that use it are dropped below.
                const glm::vec3 q = Finite(p) ? p * e.scale - e.offset : glm::vec3(0);
                e.meshVertices.insert(e.meshVertices.end(), {q.x, q.y, q.z});
            }
            size_t dropped = 0;
            // The bound skips an incomplete last triangle: 7 indices give triangles at 0 and 3,
            // and the seventh is ignored.
            for (size_t i = 0; i + 2 < e.shape.indices.size(); i += 3) {
                const uint32_t a = e.shape.indices[i], b = e.shape.indices[i + 1], c = e.shape.indices[i + 2];
                if (a >= count || b >= count || c >= count || !Finite(e.shape.points[a]) ||
                    !Finite(e.shape.points[b]) || !Finite(e.shape.points[c])) {
                    ++dropped;
                    continue;
                }
                e.meshIndices.insert(e.meshIndices.end(), {int(a), int(b), int(c)});
            }
            if (dropped > 0 || e.shape.indices.size() % 3 != 0)
                spdlog::error(
                    "physics: a mesh collider has {} triangles with indices past its {} vertices "
                    "or non-finite corners (or a partial triangle); they are left out",
                    dropped, count);
            if (e.meshIndices.empty()) {
                spdlog::error(
                    "physics: a mesh collider has no valid triangle; it stands in as a small sphere");
                e.built = ShapeType::Sphere;
                e.radius = 0.05f;
                e.btShape = std::make_unique<btSphereShape>(e.radius);
                break;
            }
            // This array refers to the entry's vertex and index vectors, and the shape refers to
            // this array, so neither vector may grow or be cleared once the shape is built.
            e.mesh = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(e.meshIndices.size() / 3), e.meshIndices.data(), 3 * int(sizeof(int)),
                static_cast<int>(count), e.meshVertices.data(), 3 * int(sizeof(btScalar)));
            e.btShape = std::make_unique<btBvhTriangleMeshShape>(e.mesh.get(), true);
            break;
        }
    }
}

// Creates or updates the Bullet body from e.body, e.trigger and the shape already built. An
// existing body is changed in place and not replaced, because constraints hold references to it.
// The pose is not touched.
void PhysicsWorld::BuildBody(Entry& e, bool keepVelocity) {
    const BodyDef& b = e.body;
    const bool dynamic = b.type == BodyType::Dynamic;
    // Zero mass is how Bullet marks a body that forces cannot move. A dynamic body gets at least
    // 1e-4, so dividing by its mass stays finite.
    const float mass = dynamic ? std::max(b.mass, 1e-4f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) e.btShape->calculateLocalInertia(mass, inertia);
    btVector3 v(0, 0, 0), w(0, 0, 0);
    if (!e.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.btShape.get(), inertia);
        e.rb = std::make_unique<btRigidBody>(info);
    } else {
        // A body that ends up static or kinematic does not keep its old velocity; v and w stay
        // zero.
        if (keepVelocity && dynamic) {
            v = e.rb->getLinearVelocity();
            w = e.rb->getAngularVelocity();
        }
        e.rb->setCollisionShape(e.btShape.get());
        // This also sets or clears Bullet's static flag according to the mass, so the collision
        // flags are worked out afterwards.
        e.rb->setMassProps(mass, inertia);
        e.rb->updateInertiaTensor();
    }
    int flags = e.rb->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // A trigger still gets contacts, which GatherReports reads, but the solver does not push on
    // them.
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.rb->setCollisionFlags(flags);
    // Static colliders sleep so the world never refreshes their boxes; we do when we move them.
    e.rb->forceActivationState(b.type == BodyType::Kinematic ? DISABLE_DEACTIVATION
                               : b.type == BodyType::Static  ? ISLAND_SLEEPING
                                                             : ACTIVE_TAG);
    // Drag is applied in Step, by the length of the step actually taken: Bullet's damping is a
    // share lost per second, which would have to be converted through one assumed step length, and
    // in single precision a drag above about 20/s at 50 steps a second rounds it to "stop at once".
    e.rb->setDamping(0, 0);
    int rbFlags = e.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // Without this flag Bullet would overwrite the body's gravity when it is added or when the
    // world's gravity changes.
    if (!b.useGravity) rbFlags |= BT_DISABLE_WORLD_GRAVITY;
    e.rb->setFlags(rbFlags);
    // Bullet turns the acceleration into a force using the body's mass, so this has to follow
    // setMassProps.
    e.rb->setGravity(dynamic && b.useGravity ? Bt(gravity_) : btVector3(0, 0, 0));
    // A factor of 0 stops forces and contacts from moving the body along that world axis.
    e.rb->setLinearFactor(
        btVector3(b.freezePosition.x ? 0 : 1, b.freezePosition.y ? 0 : 1, b.freezePosition.z ? 0 : 1));
    e.rb->setAngularFactor(
        btVector3(b.freezeRotation.x ? 0 : 1, b.freezeRotation.y ? 0 : 1, b.freezeRotation.z ? 0 : 1));
    if (dynamic && b.continuous) {
        btVector3 mn, mx;
        e.btShape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 ext = mx - mn;
        const float smallest = std::min({ext.x(), ext.y(), ext.z()});
        // Sweeping starts once a step moves the body more than half its thinnest side, and uses a
        // sphere that fits inside it. A sphere of radius 0.1 measures 0.2 across: the threshold is
        // 0.1 and the swept radius 0.08.
        e.rb->setCcdMotionThreshold(0.5f * smallest);
        e.rb->setCcdSweptSphereRadius(0.4f * smallest);
    } else {
        // A threshold of zero turns sweeping off, which also undoes an earlier setting on a reused
        // body.
        e.rb->setCcdMotionThreshold(0);
    }
    e.rb->setLinearVelocity(v);
    e.rb->setAngularVelocity(w);
    e.rb->setUserPointer(&e);
}

// Switching to the state it already has does nothing, so the contact memory survives redundant
// calls.
void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Entry* e = Find(id);
    if (!e || e->enabled == enabled) return;
    e->enabled = enabled;
    if (enabled) {
        Insert(*e);
    } else {
        // Switching off forgets what it touched without an exit, so switching on again inside a
        // volume reports a fresh enter.
        ForgetPairs(id);
        Remove(*e);
    }
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const Entry* e = Find(id);
    return e && e->enabled;
}

// The broad phase and pair filter both looked at the old trigger state, so the collider is taken
// out and put back to have its pairs chosen again. Remembered overlaps stay; one that no longer
// counts is reported as an Exit by the next step.
void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    Entry* e = Find(id);
    if (!e || e->trigger == trigger) return;
    const bool was = e->inWorld;
    Remove(*e);
    e->trigger = trigger;
    BuildBody(*e, true);
    if (was) Insert(*e);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const Entry* e = Find(id);
    return e && e->trigger;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Entry* e = Find(id);
    layer = std::clamp(layer, 0, kLayerCount - 1);
    if (!e || e->layer == layer) return;
    e->layer = layer;
    // The broad phase chose its pairs with the old layer.
    if (e->inWorld) impl_->world.refreshBroadphaseProxy(e->rb.get());
}

int PhysicsWorld::Layer(ColliderId id) const {
    const Entry* e = Find(id);
    return e ? e->layer : -1;
}

// Group membership is part of the pair rule, so existing pairs are chosen again, as for a layer
// change.
void PhysicsWorld::SetGroup(ColliderId id, uint32_t group) {
    Entry* e = Find(id);
    if (!e || e->group == group) return;
    e->group = group;
    if (e->inWorld) impl_->world.refreshBroadphaseProxy(e->rb.get());
}

uint32_t PhysicsWorld::Group(ColliderId id) const {
    const Entry* e = Find(id);
    return e ? e->group : 0;
}

void* PhysicsWorld::UserData(ColliderId id) const {
    const Entry* e = Find(id);
    return e ? e->user : nullptr;
}

// Rebuilds the shape while the pivot stays where it is and a dynamic body keeps its velocity.
// SetBody calls it with the entry's own shape and scale, so the arguments may refer to what is
// being assigned.
void PhysicsWorld::SetShape(ColliderId id, const ShapeDef& shape, const glm::vec3& scale) {
    Entry* e = Find(id);
    if (!e) return;
    // Read before the rebuild, because Position uses the old offset to get from the body back to
    // the pivot.
    const glm::vec3 pos = Position(id);
    const glm::quat rot = Rotation(id);
    const bool was = e->inWorld;
    Remove(*e);
    auto oldShape = std::move(e->btShape);  // the body still points at it until BuildBody
    // The old shape reads its mesh, and the mesh reads these vectors, so they are held together
    // until the function ends.
    auto oldMesh = std::move(e->mesh);
    auto oldVertices = std::move(e->meshVertices);
    auto oldIndices = std::move(e->meshIndices);
    e->shape = shape;
    e->scale = scale;
    BuildShape(*e);
    BuildBody(*e, true);
    const btTransform t(Bt(rot), Bt(pos + rot * e->offset));
    e->rb->setWorldTransform(t);
    e->rb->setInterpolationWorldTransform(t);
    if (was) Insert(*e);
}

// Picks the gentlest change that works: a full shape rebuild, an update in place, or a removal and
// reinsertion. The last is needed when the type changes, as Bullet sorts bodies into its lists
// when they are added and the pair rule depends on the type.
void PhysicsWorld::SetBody(ColliderId id, const BodyDef& body) {
    Entry* e = Find(id);
    if (!e) return;
    const bool was = e->inWorld;
    // Looks at the requested shape and not the built one: a mesh collider is built as a hull while
    // dynamic and must become a mesh again when it stops being so.
    const bool meshChange = e->shape.type == ShapeType::TriangleMesh &&
                            ((e->body.type == BodyType::Dynamic) != (body.type == BodyType::Dynamic));
    if (meshChange) {
        // Stored before SetShape runs, because BuildShape picks mesh or hull by the new body type.
        e->body = body;
        SetShape(id, e->shape, e->scale);
        return;
    }
    if (was && e->body.type == body.type) {
        // The same kind of body (a gravity switch, a new mass or drag) stays in the world, which
        // keeps its contacts.
        e->body = body;
        BuildBody(*e, true);
        return;
    }
    Remove(*e);
    e->body = body;
    BuildBody(*e, true);
    if (was) Insert(*e);
}

BodyType PhysicsWorld::Type(ColliderId id) const {
    const Entry* e = Find(id);
    return e ? e->body.type : BodyType::Static;
}

// Teleports the collider. Both Bullet poses are set, so a kinematic body gains no velocity from
// the jump, and a dynamic one keeps the velocity it had. For a move that should push things, use
// MovePosition.
void PhysicsWorld::SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    Entry* e = Find(id);
    if (!e || ((!Finite(position) || !Finite(rotation)) && Refuse("SetPose"))) return;
    const glm::quat r = glm::normalize(rotation);
    const btTransform t(Bt(r), Bt(position + r * e->offset));
    e->rb->setWorldTransform(t);
    e->rb->setInterpolationWorldTransform(t);
    // A move requested earlier would otherwise pull the body away again at the next step.
    e->movePos = e->moveRot = false;
    if (e->body.type == BodyType::Dynamic) e->rb->activate(true);
    if (e->inWorld) impl_->world.updateSingleAabb(e->rb.get());
}

glm::vec3 PhysicsWorld::Position(ColliderId id) const {
    const Entry* e = Find(id);
    if (!e) return glm::vec3(0);
    const btTransform& t = e->rb->getWorldTransform();
    // Undoes the placement done in SetPose: body origin minus the rotated offset. A body at (0, 2,
    // 0) with offset (0, 2, 0) and no rotation has its pivot at the origin.
    return Glm(t.getOrigin()) - Glm(t.getRotation()) * e->offset;
}

glm::quat PhysicsWorld::Rotation(ColliderId id) const {
    const Entry* e = Find(id);
    return e ? Glm(e->rb->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

// The body's origin, which is the shape's centre and not a centre computed from how mass is
// spread.
glm::vec3 PhysicsWorld::CentreOfMass(ColliderId id) const {
    const Entry* e = Find(id);
    return e ? Glm(e->rb->getWorldTransform().getOrigin()) : glm::vec3(0);
}

// Asks the shape directly, so it also works for a collider that is switched off. The outputs are
// left untouched when the handle is dead.
bool PhysicsWorld::Bounds(ColliderId id, glm::vec3& min, glm::vec3& max) const {
    const Entry* e = Find(id);
    if (!e) return false;
    btVector3 mn, mx;
    e->btShape->getAabb(e->rb->getWorldTransform(), mn, mx);
    min = Glm(mn);
    max = Glm(mx);
    return true;
}

// Only stores the target; the next Step carries it out and gives the body a matching velocity. A
// later call before that step replaces the earlier one, and Position keeps returning the old place
// until then.
void PhysicsWorld::MovePosition(ColliderId id, const glm::vec3& position) {
    Entry* e = Find(id);
    if (!e || e->body.type != BodyType::Kinematic || (!Finite(position) && Refuse("MovePosition"))) return;
    e->movePos = true;
    e->movePosition = position;
}

void PhysicsWorld::MoveRotation(ColliderId id, const glm::quat& rotation) {
    Entry* e = Find(id);
    if (!e || e->body.type != BodyType::Kinematic || (!Finite(rotation) && Refuse("MoveRotation"))) return;
    e->moveRot = true;
    e->moveRotation = glm::normalize(rotation);
}

// Adds to what was gathered since the last step, so several calls sum up. Velocity does not change
// until Step, so reading it straight after a call returns the old value.
void PhysicsWorld::AddForce(ColliderId id, const glm::vec3& force, ForceMode mode) {
    Entry* e = Find(id);
    if (!e || e->body.type != BodyType::Dynamic || (!Finite(force) && Refuse("AddForce"))) return;
    // The same lower limit as in BuildBody, so the mass used here cancels with the one Bullet
    // uses.
    const float mass = std::max(e->body.mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            e->force += force;
            break;
        case ForceMode::Acceleration:
            // Stored as a force, which Bullet divides by the mass again: 3 m/s² on 4 kg is
            // gathered as 12 N.
            e->force += force * mass;
            break;
        case ForceMode::Impulse:
            e->dv += force / mass;
            break;
        case ForceMode::VelocityChange:
            e->dv += force;
            break;
    }
}

// Unlike AddForce, the four modes are stored apart. Converting between them needs the inertia
// tensor in world space, which depends on the body's orientation, so it is left to Step.
void PhysicsWorld::AddTorque(ColliderId id, const glm::vec3& torque, ForceMode mode) {
    Entry* e = Find(id);
    if (!e || e->body.type != BodyType::Dynamic || (!Finite(torque) && Refuse("AddTorque"))) return;
    switch (mode) {
        case ForceMode::Force:
            e->torque += torque;
            break;
        case ForceMode::Acceleration:
            e->angAccel += torque;
            break;
        case ForceMode::Impulse:
            e->angImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            e->dw += torque;
            break;
    }
}

// Pushes one body away from a point, weaker with distance, measured to the pivot. A radius of zero
// or less means no limit and no weakening.
void PhysicsWorld::AddExplosionForce(ColliderId id, float force, const glm::vec3& centre, float radius,
                                     float upwardsModifier, ForceMode mode) {
    Entry* e = Find(id);
    if (!e || e->body.type != BodyType::Dynamic) return;
    if ((!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
         !Finite(centre)) &&
        Refuse("AddExplosionForce"))
        return;
    const glm::vec3 at = Position(id);
    const float distance = glm::length(at - centre);
    if (radius > 0 && distance > radius) return;
    // Falls off in a straight line to zero at the radius: at distance 4 of 10, a force of 100
    // becomes 60.
    const float scale = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Lowering the source tilts the push upwards without changing its strength. For a body at (3,
    // 0, 0), a centre at the origin and a modifier of 4, the direction (3, 4, 0) becomes (0.6,
    // 0.8, 0).
    glm::vec3 dir = at - (centre - glm::vec3(0, upwardsModifier, 0));
    const float len = glm::length(dir);
    // A body right at the source has no direction to be pushed in, so it goes straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0, 1, 0);
    AddForce(id, dir * (force * scale), mode);
}

glm::vec3 PhysicsWorld::Velocity(ColliderId id) const {
    const Entry* e = Find(id);
    return e ? Glm(e->rb->getLinearVelocity()) : glm::vec3(0);
}

void PhysicsWorld::SetVelocity(ColliderId id, const glm::vec3& v) {
    Entry* e = Find(id);
    if (!e || e->body.type != BodyType::Dynamic || (!Finite(v) && Refuse("SetVelocity"))) return;
    // Setting a velocity bypasses the axis locks that Bullet applies to forces, so the factor is
    // multiplied in here to keep frozen axes still.
    e->rb->setLinearVelocity(Bt(v) * e->rb->getLinearFactor());
    e->rb->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(ColliderId id) const {
    const Entry* e = Find(id);
    return e ? Glm(e->rb->getAngularVelocity()) : glm::vec3(0);
}

void PhysicsWorld::SetAngularVelocity(ColliderId id, const glm::vec3& w) {
    Entry* e = Find(id);
    if (!e || e->body.type != BodyType::Dynamic || (!Finite(w) && Refuse("SetAngularVelocity"))) return;
    e->rb->setAngularVelocity(Bt(w) * e->rb->getAngularFactor());
    e->rb->activate(true);
}

// Returns the mass actually simulated, with the lower limit applied, and 0 for a body that forces
// cannot move.
float PhysicsWorld::Mass(ColliderId id) const {
    const Entry* e = Find(id);
    return e && e->body.type == BodyType::Dynamic ? std::max(e->body.mass, 1e-4f) : 0.0f;
}

// Erasing keeps the remaining pairs in order, which the binary search and the merge in
// GatherReports depend on.
void PhysicsWorld::ForgetPairs(ColliderId id) {
    auto drop = [id](std::vector<std::pair<ColliderId, ColliderId>>& pairs) {
        std::erase_if(pairs, [id](const auto& p) { return p.first == id || p.second == id; });
    };
    drop(triggerPairs_);
    drop(touchPairs_);
}

// Advances the world by dt in a fixed order: kinematic moves and gathered pushes, then drag and
// the record of velocities, then Bullet, then the reports. Events belong to the latest call, so
// they are cleared even when dt is refused; pushes and moves then wait for the next valid step.
void PhysicsWorld::Step(float dt) {
    triggerEvents_.clear();
    collisionEvents_.clear();
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (auto entry : entries_) {
        Entry& e = *entry.value;
        if (e.body.type == BodyType::Kinematic && (e.movePos || e.moveRot)) {
            const btTransform& cur = e.rb->getWorldTransform();
            // Position and rotation can be requested separately; the part not asked for keeps its
            // current value. The pivot has to be worked out with the old rotation before the new
            // one is applied.
            const glm::quat r = e.moveRot ? e.moveRotation : Glm(cur.getRotation());
            const glm::vec3 p =
                e.movePos ? e.movePosition : Glm(cur.getOrigin()) - Glm(cur.getRotation()) * e.offset;
            // Only the world pose moves: Bullet derives the body's velocity from the old pose.
            e.rb->setWorldTransform(btTransform(Bt(r), Bt(p + r * e.offset)));
            e.movePos = e.moveRot = false;
            if (e.inWorld) impl_->world.updateSingleAabb(e.rb.get());
        }
        if (e.body.type != BodyType::Dynamic) continue;
        // Skipping bodies without a push matters beyond speed: the code below wakes the body, and
        // doing that each step would keep it from ever falling asleep.
        const bool pending = e.force != glm::vec3(0) || e.dv != glm::vec3(0) || e.torque != glm::vec3(0) ||
                             e.angAccel != glm::vec3(0) || e.angImpulse != glm::vec3(0) ||
                             e.dw != glm::vec3(0);
        if (!pending) continue;
        if (e.inWorld) {
            btRigidBody& rb = *e.rb;
            // Bullet applies the axis factors to forces and torques itself. The direct velocity
            // changes below do not pass through that, so they multiply by the factor.
            rb.applyCentralForce(Bt(e.force));
            rb.applyTorque(Bt(e.torque));
            rb.setLinearVelocity(rb.getLinearVelocity() + Bt(e.dv) * rb.getLinearFactor());
            // The acceleration is spread over dt, while the impulse is turned into a change of
            // spin by the inverse inertia. The torque above goes through Bullet's own integration
            // instead.
            const btVector3 dw =
                Bt(e.dw) + Bt(e.angAccel) * dt + rb.getInvInertiaTensorWorld() * Bt(e.angImpulse);
            rb.setAngularVelocity(rb.getAngularVelocity() + dw * rb.getAngularFactor());
            rb.activate(true);
        }
        // Also cleared for a body outside the world, so pushes given while it is switched off do
        // not burst out when it returns.
        e.force = e.dv = e.torque = e.angAccel = e.angImpulse = e.dw = glm::vec3(0);
    }
    for (auto entry : entries_) {
        Entry& e = *entry.value;
        btRigidBody& rb = *e.rb;
        // Where Bullet would damp: after the impulses above, before gravity and contacts.
        if (e.inWorld && e.body.type == BodyType::Dynamic) {
            // With drag 5 and dt 0.02, a speed of 10 becomes 10 / 1.1, about 9.09. Dividing this
            // way cannot reverse the motion, however large the drag is.
            if (e.body.drag > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1 + e.body.drag * dt));
            if (e.body.angularDrag > 0)
                rb.setAngularVelocity(rb.getAngularVelocity() / (1 + e.body.angularDrag * dt));
        }
        e.preV = rb.getLinearVelocity();
        e.preW = rb.getAngularVelocity();
    }
    // One step of exactly dt; Bullet clears the applied forces afterwards.
    impl_->world.stepSimulation(dt, 0, dt);
    GatherReports();
}

// Turns Bullet's contacts into events. Trigger overlaps and solid touches are gathered as sorted
// pairs and compared with those of the previous step; the new lists then replace the old ones.
// Bullet may list a pair in either order or more than once, so pairs are put in id order and
// duplicates removed.
void PhysicsWorld::GatherReports() {
    using Pair = std::pair<ColliderId, ColliderId>;
    std::vector<Pair> overlaps;
    std::vector<Pair> touches;
    btDispatcher& dispatcher = impl_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // A manifold may exist for two boxes that merely overlap in the broad phase; without a
        // contact point it says nothing.
        if (count == 0) continue;
        const Entry* ea = EntryOf(m->getBody0());
        const Entry* eb = EntryOf(m->getBody1());
        if (!ea || !eb || !ea->inWorld || !eb->inWorld) continue;
        // The smallest distance is the deepest contact, and it alone decides whether a trigger
        // overlaps.
        int nearest = 0;
        for (int c = 1; c < count; ++c)
            if (m->getContactPoint(c).getDistance() < m->getContactPoint(nearest).getDistance()) nearest = c;
        const btManifoldPoint& cp = m->getContactPoint(nearest);
        const bool ordered = ea->id < eb->id;
        const Pair key = ordered ? Pair{ea->id, eb->id} : Pair{eb->id, ea->id};
        if (ea->trigger || eb->trigger) {
            // Bullet also keeps contacts across a small gap. One at 0.02 m does not count as an
            // overlap; one at 0.0005 m does.
            if (cp.getDistance() <= kTouchDistance) overlaps.push_back(key);
            continue;
        }
        if (ea->body.type != BodyType::Dynamic && eb->body.type != BodyType::Dynamic) continue;
        // Resting contacts hover around zero; once touching, a pair stays touching while Bullet
        // keeps a contact, so a body at rest does not report a new collision every few steps.
        // Contacts were found before the solver moved the bodies, some still a little apart;
        // measure them where the bodies ended up.
        const btTransform& ta = m->getBody0()->getWorldTransform();
        const btTransform& tb = m->getBody1()->getWorldTransform();
        int closest = 0;
        btScalar closestDistance = BT_LARGE_FLOAT;
        for (int c = 0; c < count; ++c) {
            const btManifoldPoint& p = m->getContactPoint(c);
            // The gap along the normal, which points from body1 to body0. If A's point ends at y =
            // 0.02 above B's at 0 with the normal up, the gap is 0.02; a negative result means
            // they overlap.
            const btScalar d = (ta(p.m_localPointA) - tb(p.m_localPointB)).dot(p.m_normalWorldOnB);
            if (d < closestDistance) {
                closestDistance = d;
                closest = c;
            }
        }
        // touchPairs_ still holds the previous step here, and it is sorted, as binary_search
        // requires.
        const bool was = std::binary_search(touchPairs_.begin(), touchPairs_.end(), key);
        const bool now = closestDistance <= kTouchDistance;
        if (was || now) touches.push_back(key);
        if (was || !now) continue;
        const btManifoldPoint& contact = m->getContactPoint(closest);
        CollisionEvent ev;
        // From here on a and b follow id order, not Bullet's order, so the normal and the contact
        // point have to be swapped along with them.
        const Entry& a = ordered ? *ea : *eb;
        const Entry& b = ordered ? *eb : *ea;
        ev.a = a.id;
        ev.b = b.id;
        // Bullet's normal points from body1 towards body0.
        ev.normal = ordered ? Glm(contact.m_normalWorldOnB) : -Glm(contact.m_normalWorldOnB);
        // b is body1 when the order matches and body0 otherwise, so the point is taken from
        // whichever of the two is b.
        ev.point = ordered ? Glm(tb(contact.m_localPointB)) : Glm(ta(contact.m_localPointA));
        const btVector3 at = Bt(ev.point);
        // Speed of the body's material at the contact: its linear velocity plus the share from
        // spinning. A spinning body can thus hit hard although its centre stands still.
        const btVector3 va = a.preV + a.preW.cross(at - a.rb->getCenterOfMassPosition());
        const btVector3 vb = b.preV + b.preW.cross(at - b.rb->getCenterOfMassPosition());
        ev.relativeVelocity = Glm(va - vb);
        collisionEvents_.push_back(ev);
    }
    std::sort(overlaps.begin(), overlaps.end());
    overlaps.erase(std::unique(overlaps.begin(), overlaps.end()), overlaps.end());
    std::sort(touches.begin(), touches.end());
    touches.erase(std::unique(touches.begin(), touches.end()), touches.end());
    // Sorting by ids makes the order of events independent of Bullet's manifold order and brings
    // repeats of a pair together for removal.
    std::sort(collisionEvents_.begin(), collisionEvents_.end(),
              [](const CollisionEvent& x, const CollisionEvent& y) {
                  return std::pair(x.a, x.b) < std::pair(y.a, y.b);
              });
    collisionEvents_.erase(std::unique(collisionEvents_.begin(), collisionEvents_.end(),
                                       [](const CollisionEvent& x, const CollisionEvent& y) {
                                           return x.a == y.a && x.b == y.b;
                                       }),
                           collisionEvents_.end());

    // Walks both sorted lists side by side. With P1, P2 before and P2, P3 now, it emits Exit for
    // P1, Stay for P2 and Enter for P3.
    size_t i = 0, j = 0;
    while (i < triggerPairs_.size() || j < overlaps.size()) {
        if (j == overlaps.size() || (i < triggerPairs_.size() && triggerPairs_[i] < overlaps[j])) {
            triggerEvents_.push_back({TriggerPhase::Exit, triggerPairs_[i].first, triggerPairs_[i].second});
            ++i;
        } else if (i == triggerPairs_.size() || overlaps[j] < triggerPairs_[i]) {
            triggerEvents_.push_back({TriggerPhase::Enter, overlaps[j].first, overlaps[j].second});
            ++j;
        } else {
            triggerEvents_.push_back({TriggerPhase::Stay, overlaps[j].first, overlaps[j].second});
            ++i;
            ++j;
        }
    }
    triggerPairs_ = std::move(overlaps);
    touchPairs_ = std::move(touches);
}

// Finds the nearest accepted collider along the ray. Direction need not be normalized, and `hit`
// is written only on success.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           QueryHit& hit, const QueryFilter& filter) const {
    if (!Finite(origin) || !Finite(direction)) return {};
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0)) return false;
    // An infinite distance is cut here to the world limit, so the end point stays finite.
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const glm::vec3 dir = direction / len;
    const btVector3 from = Bt(origin), to = Bt(origin + dir * dist);
    RayCallback cb(filter, from, false);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.collider = EntryOf(cb.m_collisionObject)->id;
    // Bullet reports a share of the ray's length: 0.25 of a 40 m ray is 10 m.
    hit.distance = cb.m_closestHitFraction * dist;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(Glm(cb.normal));
    return true;
}

// Reports at most one hit per collider, nearest first. Hits are added to `out` without clearing
// it, and the return value counts just the new ones.
size_t PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                std::vector<QueryHit>& out, const QueryFilter& filter) const {
    if (!Finite(origin) || !Finite(direction)) return {};
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0)) return 0;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const glm::vec3 dir = direction / len;
    const btVector3 from = Bt(origin), to = Bt(origin + dir * dist);
    RayCallback cb(filter, from, true);
    impl_->world.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RayCallback::Hit& a, const RayCallback::Hit& b) {
        // Equal distances are settled by id so that the order is repeatable.
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return EntryOf(a.object)->id < EntryOf(b.object)->id;
    });
    for (const auto& h : cb.hits) {
        QueryHit q;
        q.collider = EntryOf(h.object)->id;
        q.distance = h.fraction * dist;
        q.point = origin + dir * q.distance;
        q.normal = glm::normalize(Glm(h.normal));
        out.push_back(q);
    }
    return cb.hits.size();
}

// Moves a sphere along a line and reports the first surface that blocks it. Surfaces it already
// touches at the start are ignored, so a cast from a resting position is not stopped at once.
bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, QueryHit& hit, const QueryFilter& filter) const {
    if (!Finite(origin) || !Finite(direction)) return false;
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0) || !(radius > 0)) return false;
    const float dist = std::min(maxDistance, kMaxQueryDistance);
    const glm::vec3 dir = direction / len;
    btSphereShape sphere(radius);
    SweepCallback cb(filter, Bt(dir), false);
    const btTransform from(btQuaternion::getIdentity(), Bt(origin));
    const btTransform to(btQuaternion::getIdentity(), Bt(origin + dir * dist));
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.object) return false;
    hit.collider = EntryOf(cb.object)->id;
    hit.distance = cb.m_closestHitFraction * dist;
    hit.point = Glm(cb.point);
    hit.normal = Glm(cb.normal);
    return true;
}

// Sweeps an upright capsule around `centre`, with `height` counting the caps. Surfaces in contact
// at the start do block when the motion goes into them, and then give a distance near zero.
bool PhysicsWorld::CapsuleSweep(const glm::vec3& centre, float radius, float height,
                                const glm::vec3& direction, float distance, QueryHit& hit,
                                const QueryFilter& filter) const {
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(distance > 0) || !(radius > 0)) return false;
    const glm::vec3 dir = direction / len;
    // Height 2 and radius 0.5 leave a straight part of 1; a height below two radii is treated as a
    // sphere.
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
    SweepCallback cb(filter, Bt(dir), true);
    const btTransform from(btQuaternion::getIdentity(), Bt(centre));
    const btTransform to(btQuaternion::getIdentity(), Bt(centre + dir * distance));
    impl_->world.convexSweepTest(&capsule, from, to, cb);
    if (!cb.object) return false;
    hit.collider = EntryOf(cb.object)->id;
    hit.distance = cb.m_closestHitFraction * distance;
    hit.point = Glm(cb.point);
    hit.normal = Glm(cb.normal);
    return true;
}

// Adds the id of each accepted collider touching the sphere to `out`, once and in id order. The
// probe is a temporary object that is never added to the world, so the query leaves no trace in
// the simulation.
size_t PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::vector<ColliderId>& out,
                                   const QueryFilter& filter) const {
    if (!(radius > 0) || !std::isfinite(radius) || !Finite(centre)) return 0;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(centre)));
    ContactCallback cb(filter, &probe, false);
    impl_->world.contactTest(&probe, cb);
    std::vector<ColliderId> ids;
    ids.reserve(cb.contacts.size());
    for (const auto& c : cb.contacts) ids.push_back(c.id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    out.insert(out.end(), ids.begin(), ids.end());
    return ids.size();
}

// Lists how an upright capsule is stuck and which way leads out. A collider can appear several
// times, once per contact, so a caller that sums the pushes would count it more than once.
size_t PhysicsWorld::CapsulePenetrations(const glm::vec3& centre, float radius, float height,
                                         std::vector<Penetration>& out, const QueryFilter& filter) const {
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(centre)));
    // Dynamic bodies are passed over here, whatever the filter says, so they do not appear among
    // the penetrations.
    ContactCallback cb(filter, &probe, true);
    impl_->world.contactTest(&probe, cb);
    size_t added = 0;
    for (const auto& c : cb.contacts) {
        // A contact of depth zero is mere touching and needs no push, and a direction of no length
        // could not be normalized.
        if (!(c.depth > 0) || c.out.length2() < 1e-12f) continue;
        out.push_back({c.id, glm::normalize(Glm(c.out)), float(c.depth)});
        ++added;
    }
    return added;
}

}  // namespace platform
