#pragma once
// How a surface looks: a base colour (multiplied with the mesh's vertex colours and the optional
// texture), light it gives off, and whether it is lit by face normals (the faceted look, for meshes
// whose vertices are shared) or drawn see-through. Passed by value with every draw item.
#include <glm/glm.hpp>

#include "platform/render/RenderTypes.h"

namespace platform {

struct Material {
    glm::vec4 baseColour{1};     // sRGB, alpha 0..1 (used when transparent)
    TextureHandle texture;       // none: white
    glm::vec3 emissive{0};       // sRGB colour added unlit, 0..1 (more for glowing signs)
    float emissiveStrength = 1;  // >= 0
    bool flatShading = false;    // light by the triangle's face normal, not the vertex normals
    bool transparent = false;    // alpha blended, drawn after opaque surfaces far to near
    bool unlit = false;          // colour as is (fog still applies)
    bool castShadows = true;
};

}  // namespace platform
