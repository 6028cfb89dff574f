/*
 * Keeps a tree of poses in which the local position, rotation and scale are stored and the world
 * matrix is derived from them on demand. A setter writes a local value and calls MarkDirty, which
 * flags the whole subtree; localToWorld later rebuilds flagged matrices up to the first clean
 * ancestor. World setters first convert through the parent into local values. Objects without a
 * parent take their order from the World's root list, so reparenting has to keep that list and the
 * child lists in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace platform {

namespace {
// One counter serves all transforms and first gives 2, so a stamped version differs from the
// initial 1 and from those of other transforms.
uint64_t NextVersion() {
    static uint64_t counter = 1;
    return ++counter;
}
}  // namespace

// Recurses even into children already flagged, because each change must give them a new version
// too. It also upholds what localToWorld relies on: when a transform is dirty, so are its
// descendants.
void Transform::MarkDirty() {
    dirty_ = true;
    version_ = NextVersion();
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose and the active state are read before any link changes, as both depend on the
    // old parent.
    glm::vec3 p = position();
    glm::quat r = rotation();
    glm::vec3 s = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    World& world = owner_->world();
    if (!parent_) world.RemoveRoot(*owner_);
    Detach();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        world.AddRoot(*owner_);
    if (worldPositionStays) {
        if (parent_) {
            glm::quat pr = parent_->rotation();
            glm::vec3 ps = parent_->lossyScale();
            localRotation_ = glm::normalize(glm::inverse(pr) * r);
            localPosition_ = parent_->InverseTransformPoint(p);
            // Divides per axis, so a world scale of 3 under a parent scale of 2 gives 1.5; where
            // the parent's axis is 0, the world value is kept instead of dividing by zero.
            localScale_ = glm::vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                                    ps.z != 0 ? s.z / ps.z : s.z);
        } else {
            localPosition_ = p;
            localRotation_ = r;
            localScale_ = s;
        }
    }
    MarkDirty();
    // Comes last because it may run component hooks, which then find links and pose already
    // updated.
    world.HierarchyActivationChanged(*owner_, wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Follows the first child of matching name at each level and doesn't go back to try a later
// namesake. For "a/b" the first pass takes "a" and leaves "b"; the second finds no slash and
// stops. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->world().RootIndex(*owner_);
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index counts places after this transform has been taken out: in A, B, C, moving A to 1 gives
// B, A, C. Out-of-range values are clamped, which lets SetAsLastSibling pass a huge number.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_->world().SetRootIndex(*owner_, index);
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Compares sibling indices from the root down. A parent at [0] precedes its child at [0, 2]
// because a prefix sorts first, and both precede a second root at [1].
bool HierarchyBefore(const Transform& a, const Transform& b) {
    auto path = [](const Transform& t, std::vector<int>& out) {
        out.clear();
        for (const Transform* p = &t; p; p = p->parent()) out.push_back(p->GetSiblingIndex());
        std::reverse(out.begin(), out.end());
    };
    thread_local std::vector<int> pa, pb;
    path(a, pa);
    path(b, pb);
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(math::Euler(d)); }

// Applies scale, then rotation, then translation: unrotated, with scale 2 and position 1, a local
// 3 lands at 7. The returned reference is to the cache, so a later rebuild changes what it shows.
const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1), localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

// Multiplies the quaternions up the chain rather than reading the matrix, whose columns also carry
// scale.
glm::quat Transform::rotation() const {
    glm::quat r = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
    return glm::normalize(r);
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

// Undoes the parent's world rotation first: under a parent turned 90 degrees about an axis, asking
// for 120 about the same axis stores 30.
void Transform::SetRotation(const glm::quat& q) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    MarkDirty();
}

void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(math::Euler(d)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * math::kForward; }
glm::vec3 Transform::right() const { return rotation() * math::kRight; }
glm::vec3 Transform::up() const { return rotation() * math::kUp; }
void Transform::SetForward(const glm::vec3& d) { SetRotation(math::LookRotation(d, math::kUp, rotation())); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorld() * glm::vec4(v, 0));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

// Multiplying on the right turns about the object's own axes; multiplying the world rotation on
// the left turns about the world's.
void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat q = math::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    glm::quat q = math::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    SetRotation(math::LookRotation(target - position(), worldUp, rotation()));
}

}  // namespace platform
