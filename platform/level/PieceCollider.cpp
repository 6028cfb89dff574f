#include "platform/level/PieceCollider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

namespace platform {

Ref<Collider> PieceCollider::Add(GameObject& holder, const PieceColliderDef& def) {
    // Built switched off so the physics world first sees the finished shape, not a default one.
    const bool wasActive = holder.activeSelf();
    holder.SetActive(false);
    Collider* collider = nullptr;
    if (def.box) {
        auto& box = holder.AddComponent<BoxCollider>();
        box.SetSize(def.size);
        collider = &box;
    } else {
        auto& hull = holder.AddComponent<MeshCollider>();
        hull.SetConvex(true);
        hull.SetMesh(def.hullPoints, {});
        collider = &hull;
    }
    if (def.trigger) collider->SetTrigger(true);
    holder.SetActive(wasActive);
    return Ref<Collider>(collider);
}

}  // namespace platform
