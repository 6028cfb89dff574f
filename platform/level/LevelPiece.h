#pragma once
// A piece of the level kit on a scene object: from its list of parts it gives the object, in one go,
// a merged low-poly mesh (a MeshRenderer it adds; equal pieces share one mesh), static colliders (one
// child object per colliding part, on the part's layer, so a ramp can be Ground and its kerb Default)
// and its share of the navigation mesh (walkable tops, solid obstacles, and the "Cover" band of
// ground beside cover parts). Kit templates in data/templates/kit/ are objects carrying one of these;
// scenes place the templates. Everything happens in Awake, which is when the nav system expects static
// geometry; a piece spawned after the scene loaded joins the nav mesh at the next frame.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/level/PiecePart.h"

namespace platform {

class Collider;
class GameObject;
class MeshData;

class LevelPiece : public Component {
public:
    LevelPiece() = default;
    explicit LevelPiece(std::vector<PiecePart> parts, float coverDepth = 1.0f)
        : parts(std::move(parts)), coverDepth(coverDepth) {}

    std::vector<PiecePart> parts;
    float coverDepth = 1.0f;  // metres, 0..5: width of the "Cover" band beside each cover part
    PartSurface surface = PartSurface::None;  // what its colliders are made of, unless a part says otherwise

    // Told about every collider object a piece makes whose part has a surface (never None), so the
    // game can put its own surface marker on it while kit templates name no game types. Set once at
    // start-up by the game; without it surfaces are only data.
    using SurfaceHook = void (*)(GameObject& colliderObject, PartSurface surface);
    static void SetSurfaceHook(SurfaceHook hook);
    // The surface of a part: its own, else the piece's; None for a part index out of range.
    PartSurface SurfaceOf(size_t part) const;

    // What the piece gives the navigation mesh, in world space at the object's current pose: three
    // corners per triangle, grouped by area index (NavAreas).
    struct NavShare {
        int area = 0;
        std::vector<glm::vec3> triangles;
    };
    std::vector<NavShare> NavTriangles() const;
    // The merged drawn mesh; null before Awake or when no part is visible.
    const std::shared_ptr<const MeshData>& mesh() const { return mesh_; }
    // The collider components made for the parts, in part order (children of this object).
    const std::vector<Ref<Collider>>& colliders() const { return colliders_; }
    // Parts refused in Awake (bad size, bevel or counts); each was logged with its index.
    int refusedParts() const { return refused_; }

    void Awake() override;
    void Describe(Fields& f) override;

private:
    std::shared_ptr<const MeshData> BuildMesh() const;
    void AddColliders();
    bool Usable(size_t part) const { return part < usable_.size() && usable_[part]; }

    std::shared_ptr<const MeshData> mesh_;
    std::vector<Ref<Collider>> colliders_;
    std::vector<bool> usable_;  // per part, filled in Awake
    int refused_ = 0;
};

}  // namespace platform
