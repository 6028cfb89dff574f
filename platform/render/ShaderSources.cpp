/*
 * Holds the GLSL pairs for lit meshes, shadow depth, sky, effects and overlay. Attribute locations
 * are fixed in the sources, so the vertex layouts set up by the caller must match them, and the
 * uniform names are part of the same contract. The lit and effect shaders share one fog formula so
 * that both fade alike with distance. The lit shader mixes fog before encoding and so needs a
 * linear uFogColour, while the effect shader mixes it in sRGB.
 */
#include "platform/render/ShaderSources.h"

namespace platform::shaders {

// Normals have their own matrix so that the caller can keep them perpendicular to the surface
// under uneven scaling. They are normalised in the fragment stage, because interpolation changes
// their length anyway.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPosition, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColour = aColour;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

// uToSun must be a unit vector pointing at the sun. Shadow averages (2 * uPcf + 1) squared
// lookups, so uPcf 1 takes 9 and 0 takes one; points outside the map count as lit. The normal
// offset and the 0.0015 depth bias keep surfaces from shadowing themselves. With a radius of 50
// the shadow fades between 40 and 50 metres from the centre. Unlit surfaces still get emissive and
// fog. Fog example: start 12, density 0.013 and distance 89 give d = 77 * 0.013, about 1, so about
// 63% fog.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;
uniform vec4 uBase;
uniform vec3 uEmissive;
uniform int uFlat;
uniform int uUnlit;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec3 uToSun;
uniform vec3 uSunColour;
uniform float uShadowStrength;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowTexel;
uniform int uPcf;
uniform float uNormalOffset;
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform float uFogStart;
uniform vec3 uShadowCentre;
uniform float uShadowRadius;
out vec4 fragColour;

vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }

float Shadow(vec3 n) {
    vec4 lp = uLightViewProj * vec4(vWorld + n * uNormalOffset, 1.0);
    vec3 p = lp.xyz / lp.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    float count = 0.0;
    for (int x = -uPcf; x <= uPcf; ++x) {
        for (int y = -uPcf; y <= uPcf; ++y) {
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - 0.0015));
            count += 1.0;
        }
    }
    // Fade out towards the edge of the shadowed area instead of ending on a visible line.
    float edge = smoothstep(0.8, 1.0, length(vWorld - uShadowCentre) / uShadowRadius);
    return mix(sum / count, 1.0, edge);
}

void main() {
    vec4 albedo = vColour * uBase;
    if (uHasTexture == 1) albedo *= texture(uTexture, vUv);
    vec3 base = ToLinear(albedo.rgb);
    // The face normal from screen derivatives always faces the viewer; a vertex normal is turned to
    // the viewer when the back of a double-sided surface shows.
    vec3 n;
    if (uFlat == 1) {
        n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    } else {
        n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
    }
    vec3 colour;
    if (uUnlit == 1) {
        colour = base;
    } else {
        float ndl = max(dot(n, uToSun), 0.0);
        float lit = ndl;
        if (uShadows == 1 && ndl > 0.0) lit *= mix(1.0, Shadow(n), uShadowStrength);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        colour = base * (ambient + uSunColour * lit);
    }
    colour += uEmissive;
    float d = max(length(vWorld - uEye) - uFogStart, 0.0) * uFogDensity;
    float fog = 1.0 - exp(-d * d);
    colour = mix(colour, uFogColour, fog);
    fragColour = vec4(pow(max(colour, vec3(0.0)), vec3(1.0 / 2.2)), albedo.a);
}
)";

// uLightViewProj must be the matrix the lit shader gets, or shadows land in the wrong place.
// Position is at location 0 in both, so one mesh layout serves both.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without any fragment output.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Needs no vertex buffer: gl_VertexID 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3).
// Depth comes out as exactly 1, the usual clear value, so the depth test must accept equal values
// or no sky appears.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle covering the screen, at the far plane so it only fills what nothing else covered.
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel on the near and far planes; the difference is the view ray. The top colour
// is reached at dir.y 0.625 and the ground colour at -0.25. The disc thresholds are cosines: it
// starts about 3.1 degrees from the sun and is full within about 1.8.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uHorizon;
uniform vec3 uTop;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColour;
out vec4 fragColour;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 sky;
    if (dir.y >= 0.0)
        sky = mix(uHorizon, uTop, pow(min(dir.y * 1.6, 1.0), 0.7));
    else
        sky = mix(uHorizon, uGround, min(-dir.y * 4.0, 1.0));
    // A warm glow round the low sun and a small soft disc.
    float s = max(dot(dir, uToSun), 0.0);
    sky += uSunColour * (pow(s, 12.0) * 0.18 + smoothstep(0.9985, 0.9995, s) * 0.6);
    fragColour = vec4(sky, 1.0);
}
)";

// There is no model matrix: positions must already be in world space.
const char* const kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColour;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vColour = aColour;
    vUv = aUv;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Mode 2 expects uv from 0 to 1 across the sprite; alpha is halved at radius 0.675 and gone at 1.
// Additive colour is multiplied by alpha here and fades to black in fog, since adding the fog
// colour would brighten the haze. Otherwise rgb is not multiplied by alpha, so the blend function
// has to do it.
const char* const kEffectFragment = R"(#version 330 core
in vec4 vColour;
in vec2 vUv;
in vec3 vWorld;
uniform int uMode;  // 0 plain, 1 textured, 2 round soft sprite
uniform int uAdditive;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uFogColour;  // sRGB
uniform float uFogDensity;
uniform float uFogStart;
out vec4 fragColour;
void main() {
    vec4 c = vColour;
    if (uMode == 1) c *= texture(uTexture, vUv);
    if (uMode == 2) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.35, 1.0, r);
    }
    if (c.a <= 0.002) discard;
    float d = max(length(vWorld - uEye) - uFogStart, 0.0) * uFogDensity;
    float fog = 1.0 - exp(-d * d);
    if (uAdditive == 1)
        c.rgb *= (1.0 - fog) * c.a;
    else
        c.rgb = mix(c.rgb, uFogColour, fog);
    fragColour = c;
}
)";

// Maps pixels with y downwards to clip space with y upwards: on a 1280x720 screen (0,0) becomes
// (-1,1) and (640,180) becomes (0,0.5).
const char* const kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The texture is sampled for untextured shapes too, so those need a white one bound.
const char* const kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = vColour * texture(uTexture, vUv); }
)";

}  // namespace platform::shaders
