/*
 * Moves an upright kinematic capsule through the physics world by sweeps instead of forces. Move
 * first pushes the capsule out of overlaps, then lifts it by the rise and the step offset, slides
 * it sideways and lowers it again; if the step ended on ground it may not use, the whole pass is
 * repeated without the step. The resulting contact flags and displacement are kept, and the
 * collider is set to the new pose. Every query goes through Filter, which leaves out the capsule
 * itself.
 */
#include "platform/physics/CharacterCapsule.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
constexpr int kSlideIterations = 4;
constexpr float kGroundProbe = 0.005f;  // metres past the skin that still counts as standing
constexpr float kTiny = 1e-6f;

ShapeDef CapsuleShape(const CapsuleDef& d) {
    ShapeDef s;
    s.type = ShapeType::Capsule;
    s.radius = d.radius;
    s.height = std::max(d.height, 2 * d.radius);
    return s;
}
}  // namespace

CharacterCapsule::CharacterCapsule(PhysicsWorld& world, const CapsuleDef& def)
    : world_(&world), def_(def), position_(def.position), rotation_(glm::normalize(def.rotation)) {
    // Raised before the shape is made, so the collider and the later sweeps use the same non-zero
    // radius.
    def_.radius = std::max(def_.radius, 1e-3f);
    ColliderDef c;
    c.shape = CapsuleShape(def_);
    c.body.type = BodyType::Kinematic;
    c.position = worldCenter();
    c.layer = def.layer;
    c.group = def.group;
    c.user = def.user;
    id_ = world_->CreateCollider(c);
}

CharacterCapsule::~CharacterCapsule() {
    if (world_) world_->DestroyCollider(id_);
}

glm::vec3 CharacterCapsule::worldCenter() const { return position_ + rotation_ * def_.center; }

// def_.height keeps the value that was set, and the floor is applied on reading. At height 1.8, a
// radius of 1 gives 2, and going back to 0.3 gives 1.8 again.
float CharacterCapsule::Height() const { return std::max(def_.height, 2 * def_.radius); }

void CharacterCapsule::SetPose(const glm::vec3& position, const glm::quat& rotation) {
    position_ = position;
    rotation_ = glm::normalize(rotation);
    // The collider gets the identity rotation, so it stays upright; the character's rotation only
    // swings the centre offset around the position.
    world_->SetPose(id_, worldCenter(), glm::quat(1, 0, 0, 0));
}

void CharacterCapsule::Reshape() {
    world_->SetShape(id_, CapsuleShape(def_), glm::vec3(1));
    world_->SetPose(id_, worldCenter(), glm::quat(1, 0, 0, 0));
}

void CharacterCapsule::SetCenter(const glm::vec3& center) {
    if (center == def_.center) return;
    def_.center = center;
    Reshape();
}

void CharacterCapsule::SetHeight(float height) {
    if (height == def_.height) return;
    def_.height = std::max(height, 0.0f);
    Reshape();
}

void CharacterCapsule::SetRadius(float radius) {
    radius = std::max(radius, 1e-3f);
    if (radius == def_.radius) return;
    def_.radius = radius;
    Reshape();
}

void CharacterCapsule::SetLayer(int layer) {
    def_.layer = layer;
    world_->SetLayer(id_, layer);
}

void CharacterCapsule::SetEnabled(bool enabled) {
    enabled_ = enabled;
    world_->SetEnabled(id_, enabled);
}

bool CharacterCapsule::Walkable(const glm::vec3& n) const {
    const float limit = std::clamp(def_.slopeLimit, 0.0f, 90.0f);
    // The small margin lets a slope exactly at the limit pass despite rounding: 60 degrees needs
    // n.y of at least 0.4999.
    return n.y >= std::cos(glm::radians(limit)) - 1e-4f;
}

uint8_t CharacterCapsule::Classify(const glm::vec3& n) const {
    // Ground need not be walkable to count as below. With a limit of 45, a 50 degree slope (n.y
    // 0.64) is below and a 70 degree one (0.34) is a side. The 0.1 floor keeps upright walls as
    // sides even at a limit of 90.
    if (n.y > 0.1f && (Walkable(n) || n.y > 0.5f)) return CollisionBelow;
    if (n.y < -0.5f) return CollisionAbove;
    return CollisionSides;
}

QueryFilter CharacterCapsule::Filter() const {
    // filterIds_ is refilled on each call, with the capsule's own id added so its queries do not
    // hit its own collider.
    filterIds_.assign(ignore.begin(), ignore.end());
    filterIds_.push_back(id_);
    QueryFilter f;
    f.layerMask = world_->layers().CollisionMask(def_.layer);
    f.ignore = filterIds_;
    f.ignoreGroup = def_.group;
    return f;
}

bool CharacterCapsule::Sweep(const glm::vec3& centre, const glm::vec3& dir, float distance,
                             QueryHit& hit) const {
    return world_->CapsuleSweep(centre, def_.radius, Height(), dir, distance, hit, Filter());
}

bool CharacterCapsule::WalkableBelow(const glm::vec3& point, const glm::vec3& centre) const {
    // A capsule landing on a ledge's edge touches the corner, whose normal leans; what counts is
    // the surface just beyond the corner, away from the capsule's axis.
    glm::vec3 in(point.x - centre.x, 0, point.z - centre.z);
    const float len = glm::length(in);
    if (len > kTiny) in /= len;
    QueryHit hit;
    // Starts 0.02 beyond the contact and 0.05 above it, so the 0.1 ray covers 0.05 either side of
    // the contact height. A contact right under the axis is probed straight down.
    const glm::vec3 from = point + in * 0.02f + glm::vec3(0, 0.05f, 0);
    return world_->Raycast(from, {0, -1, 0}, 0.1f, hit, Filter()) && Walkable(hit.normal);
}

// Resolves the deepest contact, then queries again, because one push can clear or create others.
// It stops after four passes even if some overlap remains.
void CharacterCapsule::Depenetrate(glm::vec3& centre) const {
    const QueryFilter f = Filter();
    std::vector<PhysicsWorld::Penetration> contacts;
    for (int i = 0; i < kSlideIterations; ++i) {
        contacts.clear();
        if (world_->CapsulePenetrations(centre, def_.radius, Height(), contacts, f) == 0) return;
        const auto deepest = std::max_element(contacts.begin(), contacts.end(),
                                              [](const auto& a, const auto& b) { return a.depth < b.depth; });
        centre += deepest->direction * (deepest->depth + 1e-4f);
    }
}

void CharacterCapsule::Slide(glm::vec3& centre, const glm::vec3& motion, uint8_t& flags) const {
    glm::vec3 remaining = motion;
    const float skin = std::max(def_.skinWidth, 1e-4f);
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = glm::length(remaining);
        if (len < kTiny) return;
        const glm::vec3 dir = remaining / len;
        QueryHit hit;
        if (!Sweep(centre, dir, len + skin, hit)) {
            centre += remaining;
            return;
        }
        // Stops one skin width short of the surface. With len 0.5, skin 0.08 and a hit at 0.3 it
        // moves 0.22 and keeps 0.28; a hit nearer than the skin gives 0, not a step back.
        const float move = std::clamp(hit.distance - skin, 0.0f, len);
        centre += dir * move;
        flags |= Classify(hit.normal);
        remaining = dir * (len - move);
        glm::vec3 n = hit.normal;
        // Walls and too-steep slopes stop the move only across them, so the capsule never climbs them.
        if (!Walkable(n)) {
            n.y = 0;
            const float nl = glm::length(n);
            if (nl < kTiny) return;
            n /= nl;
        }
        // Removes the part that runs into the surface: 0.28 along X against a wall at 45 degrees
        // leaves 0.14 along X and 0.14 along Z. On walkable slopes n keeps its y, so the rest of
        // the motion follows the slope upward.
        remaining -= n * glm::dot(remaining, n);
        if (glm::dot(remaining, motion) <= 0) return;  // a corner: sliding on would turn back
    }
}

uint8_t CharacterCapsule::Move(const glm::vec3& delta) {
    if (!enabled_ || !world_) {
        spdlog::debug("physics: Move on a disabled character capsule is ignored");
        return flags_;
    }
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) {
        spdlog::warn("physics: character Move with a non-finite motion is ignored");
        return flags_;
    }
    const glm::vec3 startCentre = worldCenter();
    glm::vec3 centre = startCentre;
    Depenetrate(centre);
    const float skin = std::max(def_.skinWidth, 1e-4f);
    const glm::vec3 horizontal(delta.x, 0, delta.z);
    const bool walking = glm::length(horizontal) > kTiny;
    const float up = std::max(delta.y, 0.0f);
    const float down = std::max(-delta.y, 0.0f);

    // One full attempt from a copy of the centre, with flags reset on entry, so a rejected attempt
    // leaves no trace. For a stair 0.2 high and a step offset of 0.3, it rises 0.3, slides over
    // and sinks 0.1.
    auto run = [&](glm::vec3 c, float stepOffset, uint8_t& flags, bool& landedSteep) {
        flags = CollisionNone;
        landedSteep = false;
        const float footStart = c.y - 0.5f * Height();
        // Up: the rising part of the move plus room to step over a ledge.
        float stepped = 0;
        const float raise = up + stepOffset;
        if (raise > 0) {
            QueryHit hit;
            float moved = raise;
            if (Sweep(c, glm::vec3(0, 1, 0), raise + skin, hit)) {
                moved = std::clamp(hit.distance - skin, 0.0f, raise);
                // A ceiling counts only if it blocks the requested rise or is almost touching; one
                // that merely shortens the step lift is not reported.
                if (hit.distance - skin < up + kGroundProbe) flags |= CollisionAbove;
            }
            c.y += moved;
            stepped = std::max(0.0f, moved - up);
        }
        Slide(c, horizontal, flags);
        // Down: give back the step, then the falling part of the move, landing on what is below.
        const float drop = stepped + down;
        QueryHit hit;
        // Looks past the skin even when drop is 0, so a capsule standing still on the ground still
        // reports contact below.
        if (Sweep(c, glm::vec3(0, -1, 0), drop + skin + kGroundProbe, hit)) {
            c.y -= std::clamp(hit.distance - skin, 0.0f, drop);
            if (hit.distance <= drop + skin + kGroundProbe && hit.normal.y > 0.1f) {
                flags |= CollisionBelow;
                // A step lands only on walkable ground no higher than the step offset; the round
                // bottom would otherwise creep up onto any corner.
                landedSteep = stepped > 0 && ((!Walkable(hit.normal) && !WalkableBelow(hit.point, c)) ||
                                              hit.point.y - footStart > stepOffset + 1e-3f);
            }
        } else {
            c.y -= drop;
        }
        return c;
    };

    uint8_t flags = CollisionNone;
    bool steep = false;
    // The step lift is used only with sideways motion. Without it stepped stays 0, so landedSteep
    // cannot be set and one repeat is enough.
    glm::vec3 end = run(centre, walking ? std::max(def_.stepOffset, 0.0f) : 0.0f, flags, steep);
    if (steep) {
        // Stepping put us on ground we may not stand on: move again without the step.
        end = run(centre, 0.0f, flags, steep);
    }
    flags_ = flags;
    // The difference includes the push out of overlaps, so even a zero delta can shift the
    // position.
    position_ += end - startCentre;
    lastMove_ = end - startCentre;
    world_->SetPose(id_, worldCenter(), glm::quat(1, 0, 0, 0));
    return flags_;
}

}  // namespace platform
