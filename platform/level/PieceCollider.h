#pragma once
// Makes the static collider of one level-piece part on the object that holds it: a box for boxes and
// planes, otherwise the convex hull of the part's plain shape. LevelPiece calls it; it keeps the
// physics headers out of the piece's own source.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace platform {

class Collider;
class GameObject;

struct PieceColliderDef {
    bool box = true;                    // true: a box of `size`; false: the hull of `hullPoints`
    glm::vec3 size{1};                  // metres, each > 0
    std::vector<glm::vec3> hullPoints;  // the holder's frame, metres
    bool trigger = false;
};

class PieceCollider {
public:
    static Ref<Collider> Add(GameObject& holder, const PieceColliderDef& def);
};

}  // namespace platform
