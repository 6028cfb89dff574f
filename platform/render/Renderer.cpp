/*
 * Draws a frame from work queued beforehand: callers create meshes and textures, submit cameras,
 * particles, decals and quads, and EndFrame turns the queues into GL calls and then empties them.
 * For a frame it renders the shadow map at most once, draws the cameras in priority order into the
 * window or a smaller scene target, stretches that target over the window, and puts the overlay on
 * top. Handles are looked up in id maps at draw time, so a mesh or texture may be destroyed while
 * queued work still names it. The passes share GL state such as depth mask, blending and scissor,
 * and each restores what the next relies on.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <spdlog/spdlog.h>

#include "platform/render/ShaderSources.h"
#include "platform/render/Window.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace platform {

namespace {

// Approximates the sRGB decoding curve with a plain power of 2.2, so 0.5 becomes about 0.22.
// Negative components are raised to 0 first because pow is undefined for a negative base.
glm::vec3 ToLinear(const glm::vec3& c) { return glm::pow(glm::max(c, glm::vec3(0)), glm::vec3(2.2f)); }

// Unit vector towards the sun; straight up for a light without a direction.
glm::vec3 ToSun(const DirectionalLight& light) {
    // The light's direction is the way its rays travel, so the vector towards the sun is its
    // negation. The length test keeps normalize from dividing by zero.
    return glm::length(light.direction) > 1e-6f ? -glm::normalize(light.direction) : glm::vec3(0, 1, 0);
}

// The six planes of a view-projection's frustum (a·p + d >= 0 inside), for culling by bounding sphere.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm stores columns, so m[c][r] is column c, row r, and these four vectors gather the rows. A
    // point's clip x, y, z and w are its dot products with r0, r1, r2 and r3.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Inside the frustum means -w <= x <= w, which splits into (r3 + r0)·p >= 0 and (r3 - r0)·p >=
    // 0; y and z follow the same way. The near plane r3 + r2 assumes clip depth from -w to w.
    std::array<glm::vec4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Scaling by the normal's length turns the plane value into a distance in world units, which
    // SphereVisible needs to compare it with a radius.
    for (glm::vec4& v : p) v /= glm::length(glm::vec3(v));
    return p;
}

// Rejects a sphere that lies wholly behind any one plane. The test errs towards drawing: a large
// sphere near a frustum corner can pass all six planes and still be out of view.
bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// World-space bounding sphere of a mesh under a transform.
void WorldSphere(const Bounds& b, const glm::mat4& world, glm::vec3& centre, float& radius) {
    // The centre goes through the full transform with w = 1, so translation counts. The radius is
    // half the length of the size vector times the largest axis scale: a size of 2 x 2 x 1 has
    // length 3, so at scale 2 the radius is 3. Taking the largest axis keeps the sphere big enough
    // under uneven scaling.
    centre = glm::vec3(world * glm::vec4(b.centre(), 1));
    float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                            glm::length(glm::vec3(world[2]))});
    radius = glm::length(b.size()) * 0.5f * scale;
}

}  // namespace

WorldQuad WorldQuad::Billboard(const glm::vec3& centre, float halfWidth, float halfHeight,
                               const glm::vec3& right, const glm::vec3& up, const Rect& uv,
                               const glm::vec4& colour) {
    // The right and up vectors are used at the length given, so they need to be unit vectors for
    // the half sizes to hold. The corners run top left, top right, bottom right, bottom left, the
    // order in which RenderCamera pairs them with uv and splits them into triangles.
    glm::vec3 r = right * halfWidth, u = up * halfHeight;
    // Top left first, so uv's y running down matches a glyph atlas stored top row first.
    return WorldQuad{{centre - r + u, centre + r + u, centre + r - u, centre - r - u}, uv, colour};
}

Renderer::Renderer(Window& window) : window_(window) {}

std::unique_ptr<Renderer> Renderer::Create(Window& window, int qualityLevel) {
    // Construction makes no GL calls here; Init does that work and can fail. On failure the
    // unique_ptr destroys the partly built renderer and the caller gets null.
    std::unique_ptr<Renderer> r(new Renderer(window));
    if (!r->Init(qualityLevel)) return nullptr;
    return r;
}

bool Renderer::Init(int qualityLevel) {
    // The shaders are built before any buffer or texture is generated, and the chain stops at the
    // first one that fails.
    if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment) ||
        !depth_.Build("shadow", shaders::kDepthVertex, shaders::kDepthFragment) ||
        !sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) ||
        !effect_.Build("effect", shaders::kEffectVertex, shaders::kEffectFragment) ||
        !overlayShader_.Build("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment))
        return false;
    // Locations looked up once for the uniforms that change per item or per pass in DrawItems. The
    // list fills the struct by position, so it and the field order must change together.
    litU_ = {lit_.Location("uModel"), lit_.Location("uNormalMatrix"), lit_.Location("uViewProj"),
             lit_.Location("uBase"),  lit_.Location("uEmissive"),     lit_.Location("uFlat"),
             lit_.Location("uUnlit"), lit_.Location("uHasTexture")};
    // Sampler values are texture unit numbers: 0 for surface textures and 1 for the shadow map,
    // matching the units DrawItems binds them to. They stay with the program, so setting them once
    // is enough.
    lit_.Use();
    lit_.Set("uTexture", 0);
    lit_.Set("uShadowMap", 1);
    effect_.Use();
    effect_.Set("uTexture", 0);
    overlayShader_.Use();
    overlayShader_.Set("uTexture", 0);

    // One opaque white texel, used wherever a draw has no texture of its own or its handle is
    // unknown.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and a texture with a single level would be
    // incomplete under it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The sky is drawn without vertex attributes, yet a core profile still demands that some
    // vertex array is bound.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
    glBindVertexArray(effectVao_);
    // glVertexAttribPointer records the buffer bound at that moment, so the buffer must be bound
    // before the layout is described. DrawEffects later refills this same buffer name, which keeps
    // the recorded layout valid.
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, uv)));

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    // The overlay has its own layout, with two-component positions and with uv ahead of colour.
    // The attribute numbers have to agree with the overlay shader's inputs.
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, colour)));
    glBindVertexArray(0);

    glGenFramebuffers(1, &shadowFbo_);
    // Comes after the shadow framebuffer is generated, since SetQuality attaches the depth texture
    // to it.
    SetQuality(qualityLevel);
    return true;
}

// Deletes GL objects, so the context that made them must still be current when the renderer is
// destroyed.
Renderer::~Renderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &effectVao_);
    glDeleteBuffers(1, &effectVbo_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteBuffers(1, &overlayVbo_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    // A zero size counts as no target wanted, so this frees the scene framebuffer and its
    // renderbuffers if they exist.
    ResizeTargets(glm::ivec2(0));
}

// Uploads a mesh and returns its handle. A mesh that fails validation is logged and refused, while
// an empty one quietly gives the "none" handle; in both cases no GL object has been created yet.
MeshHandle Renderer::CreateMesh(const MeshData& mesh) {
    if (std::vector<std::string> problems = mesh.Validate(); !problems.empty()) {
        spdlog::error("render: mesh refused: {}", problems.front());
        return {};
    }
    if (mesh.empty()) return {};
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it is made while g.vao is bound.
    // Drawing then needs nothing more than binding the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    g.indexCount = int(mesh.indices.size());
    // The bounds are kept because the vertices are not: culling and the shadow pass work from
    // these alone.
    g.bounds = mesh.bounds();
    // Ids come from a counter, not from GL names, which GL may hand out again. A stale handle
    // therefore does not start naming a newer mesh, short of the counter wrapping round.
    uint32_t id = nextMesh_++;
    meshes_.emplace(id, g);
    return MeshHandle{id};
}

// An unknown, "none" or already destroyed handle is ignored, so destroying twice does no harm.
void Renderer::DestroyMesh(MeshHandle mesh) {
    auto it = meshes_.find(mesh.id);
    if (it == meshes_.end()) return;
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ebo);
    meshes_.erase(it);
}

// Creates a texture from tightly packed rows, one byte per pixel for A8 and four otherwise. A null
// pixels pointer reserves storage with undefined contents, to be filled through UpdateTexture.
// Sizes outside the accepted range are logged and give the "none" handle.
TextureHandle Renderer::CreateTexture(int width, int height, TextureFormat format, const uint8_t* pixels,
                                      bool smooth, bool repeat) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        spdlog::error("render: texture size {}x{} is outside 1..16384", width, height);
        return {};
    }
    GpuTexture t{0, width, height, format};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // GL assumes by default that rows start on 4-byte boundaries. An A8 image 5 pixels wide would
    // then be read in steps of 8 bytes and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == TextureFormat::A8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // Glyph coverage reads as white with that alpha, so the quad's colour tints the text.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    const bool mips = smooth && repeat;  // tiled world textures; UI atlases change and stay single-level
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmapped filter is chosen just when the levels were generated above; choosing it for a
    // single-level texture would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? GL_LINEAR_MIPMAP_LINEAR : (smooth ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    uint32_t id = nextTexture_++;
    textures_.emplace(id, t);
    return TextureHandle{id};
}

// Replaces a rectangle of an existing texture, with pixels in the format it was created with and
// rows packed tightly. Returns false for an unknown handle or null pixels, and also logs when the
// rectangle does not fit: in a 256 wide texture, x = 250 with width 6 fits and width 7 does not.
bool Renderer::UpdateTexture(TextureHandle texture, int x, int y, int width, int height,
                             const uint8_t* pixels) {
    auto it = textures_.find(texture.id);
    if (it == textures_.end() || !pixels) return false;
    const GpuTexture& t = it->second;
    if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > t.width || y + height > t.height) {
        spdlog::error("render: texture update {}x{} at {},{} is outside the {}x{} texture", width, height, x,
                      y, t.width, t.height);
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, t.format == TextureFormat::A8 ? GL_RED : GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
    return true;
}

void Renderer::DestroyTexture(TextureHandle texture) {
    auto it = textures_.find(texture.id);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
}

// Falls back to the white texture for "none" and for destroyed textures, so a stale handle changes
// how something looks but does not stop the draw.
unsigned Renderer::TextureId(TextureHandle h) const {
    auto it = textures_.find(h.id);
    return it == textures_.end() ? whiteTexture_ : it->second.id;
}

// Applies a quality level. The new settings count from here on, but the shadow texture is rebuilt
// just when its size changes; a new render scale is picked up by ResizeTargets in the next
// EndFrame.
void Renderer::SetQuality(int level) {
    quality_ = RenderQuality::ForLevel(level);
    // A small map stays bound when shadows are off, so the shadow sampler always has a depth texture.
    int size = quality_.shadows() ? quality_.shadowMapSize : 16;
    if (size == shadowSize_) return;
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    // With compare mode on, linear filtering blends the results of neighbouring depth comparisons
    // instead of the depths themselves, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the outcome of a comparison, not a depth: it passes when the reference
    // depth is less than or equal to the stored one, meaning nothing nearer to the sun covers the
    // point.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has depth alone, so its colour draw and read buffers are turned off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        spdlog::error("render: the {}px shadow map cannot be drawn to; shadows will be missing", size);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Recorded even when the framebuffer check failed, so the attempt is not repeated until a
    // different size is asked for.
    shadowSize_ = size;
}

// Keeps the offscreen scene target in step with the wanted size. At full scale, or for size zero,
// it frees any target and leaves sceneFbo_ at 0, which EndFrame takes to mean drawing straight to
// the window. A matching target is kept as it is; any other is deleted and rebuilt. The new
// framebuffer is left bound, and the caller binds its own target afterwards.
void Renderer::ResizeTargets(glm::ivec2 sceneSize) {
    const bool wanted = sceneSize.x > 0 && quality_.renderScale < 1.0f;
    if (wanted && sceneFbo_ && sceneSize == sceneSize_) return;
    if (sceneFbo_) {
        glDeleteFramebuffers(1, &sceneFbo_);
        glDeleteRenderbuffers(1, &sceneColour_);
        glDeleteRenderbuffers(1, &sceneDepth_);
        sceneFbo_ = sceneColour_ = sceneDepth_ = 0;
        sceneSize_ = glm::ivec2(0);
    }
    if (!wanted) return;
    glGenFramebuffers(1, &sceneFbo_);
    glGenRenderbuffers(1, &sceneColour_);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, sceneSize.x, sceneSize.y);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneSize.x, sceneSize.y);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    sceneSize_ = sceneSize;
}

// Cameras are copied and last for one frame, so they have to be added again before each EndFrame.
void Renderer::AddCamera(const CameraView& camera) { cameras_.push_back(camera); }

// Copies the particles, so the field may change or go away before EndFrame draws them.
void Renderer::SubmitParticles(const ParticleField& field) {
    particles_.insert(particles_.end(), field.particles().begin(), field.particles().end());
}

void Renderer::SubmitDecals(const DecalField& field) {
    decals_.insert(decals_.end(), field.decals().begin(), field.decals().end());
}

void Renderer::SubmitWorldQuads(TextureHandle texture, std::span<const WorldQuad> quads, bool depthTest) {
    if (quads.empty()) return;
    // Quads join the last run when texture and depth setting match, which saves draw calls. Just
    // the last run is checked, since blended quads must keep their submission order: textures A,
    // A, B, A give three runs, not two.
    if (quadRuns_.empty() || quadRuns_.back().texture != texture || quadRuns_.back().depthTest != depthTest)
        quadRuns_.push_back(QuadRun{texture, depthTest, {}});
    quadRuns_.back().quads.insert(quadRuns_.back().quads.end(), quads.begin(), quads.end());
}

// Renders everything queued since the last call and then clears the queues. Statistics are reset
// at the start, not the end, so they can be read between frames.
void Renderer::EndFrame() {
    stats_ = {};
    const glm::ivec2 screen = window_.drawableSize();
    // A window with no area, such as a minimised one, skips all drawing. The queues are still
    // cleared below, otherwise they would grow for as long as that lasts; a pending screenshot
    // waits for a drawable frame.
    if (screen.x > 0 && screen.y > 0) {
        glm::ivec2 scene = screen;
        // Adding 0.5 before truncation rounds to the nearest pixel: 1281 at scale 0.75 is 960.75
        // and becomes 961. The lower limit of 1 keeps a tiny window from giving a target of size
        // zero.
        if (quality_.renderScale < 1.0f)
            scene = glm::max(glm::ivec2(glm::vec2(screen) * quality_.renderScale + 0.5f), glm::ivec2(1));
        ResizeTargets(scene);
        const unsigned target = sceneFbo_ ? sceneFbo_ : 0;

        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, scene.x, scene.y);
        // glClear obeys both the scissor box and the depth mask, so these are set before clearing.
        // The clear covers areas that no camera's viewport reaches.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(environment_.skyHorizon.r, environment_.skyHorizon.g, environment_.skyHorizon.b, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        // Lower priorities are drawn first and so end up underneath. The stable sort keeps cameras
        // of equal priority in the order they were added.
        std::stable_sort(cameras_.begin(), cameras_.end(),
                         [](const CameraView& a, const CameraView& b) { return a.priority < b.priority; });
        shadowValid_ = false;
        for (const CameraView& camera : cameras_) {
            // One shadow map serves the whole frame, fitted to the first camera that clears to
            // sky. Later cameras reuse it, and cameras drawn before it get no shadows.
            if (!shadowValid_ && quality_.shadows() && light_.shadows && camera.clear == CameraClear::Sky) {
                RenderShadowMap(camera);
                // RenderShadowMap leaves its own framebuffer bound, so the scene target has to be
                // bound again.
                glBindFramebuffer(GL_FRAMEBUFFER, target);
            }
            RenderCamera(camera, scene);
            stats_.cameras++;
        }
        if (sceneFbo_) {
            // Stretches the reduced scene over the window with linear filtering. The scissor test
            // also limits blits, and RenderCamera has switched it off by now. The overlay follows
            // at full resolution, so text stays sharp.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, scene.x, scene.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                              GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        DrawOverlay(screen);
        if (!pendingScreenshot_.empty()) {
            // Taken after the overlay, so the picture includes it. The request is dropped whether
            // or not saving worked, so a bad path does not log an error every frame.
            Screenshot(pendingScreenshot_);
            pendingScreenshot_.clear();
        }
    }
    drawList_.Clear();
    cameras_.clear();
    lines_.clear();
    particles_.clear();
    decals_.clear();
    quadRuns_.clear();
    overlay_.Clear();
}

// Renders depth as seen from the sun into the shadow map and stores the matrix, centre and radius
// that DrawItems hands to the lit shader.
void Renderer::RenderShadowMap(const CameraView& camera) {
    glm::vec3 dir = light_.direction;
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec3(0, -1, 0);
    const float distance = std::max(environment_.shadowDistance, 1.0f);
    const glm::vec3 forward = camera.rotation * glm::vec3(0, 0, 1);
    // The shadowed area is a ball reaching from just behind the camera to `distance` ahead.
    const float radius = distance * 0.55f;
    // For a distance of 100 the radius is 55 and the centre lies 45 ahead, so the ball runs from
    // 10 behind the camera to 100 ahead.
    const glm::vec3 centre = camera.position + forward * (distance * 0.45f);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun uses the z axis instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye sits three radii up-sun and the depth range spans six, which puts the ball in the
    // middle: with radius 55 it occupies depths 110 to 220 out of 330. The room in front catches
    // casters between the sun and the ball.
    const glm::mat4 view = glm::lookAtLH(centre - dir * radius * 3.0f, centre, up);
    glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, radius * 6.0f);
    // Move the map in whole texels only, so shadow edges do not crawl as the camera moves.
    glm::vec4 origin = proj * view * glm::vec4(0, 0, 0, 1);
    const float half = float(shadowSize_) * 0.5f;
    // Clip space is 2 wide, so half the map size converts it to texels. If the world origin lands
    // on texel 10.3, the projection is shifted by -0.3 texel, which is -0.3 / 1024 in clip units
    // for a 2048 map. With the origin on a whole texel, the grid stays fixed to the world.
    glm::vec2 texel = glm::vec2(origin) * half;
    glm::vec2 snap = (glm::round(texel) - texel) / half;
    proj[3][0] += snap.x;
    proj[3][1] += snap.y;
    lightViewProj_ = proj * view;
    shadowCentre_ = centre;
    shadowRadius_ = radius;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces cast, so single-sided pieces (planes, awnings) still throw a shadow.
    glDisable(GL_CULL_FACE);
    // Pushes the stored depths slightly away from the sun, more so on steep slopes, so that a lit
    // surface does not shadow itself through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    depth_.Set("uLightViewProj", lightViewProj_);
    const int modelLoc = depth_.Location("uModel");
    for (const DrawItem& d : drawList_.items()) {
        if (!d.material.castShadows || d.material.transparent) continue;
        auto it = meshes_.find(d.mesh.id);
        if (it == meshes_.end()) continue;
        glm::vec3 c;
        float r;
        WorldSphere(it->second.bounds, d.world, c, r);
        // Casters outside the ball may still throw a shadow into it from up-sun; keep a margin.
        if (glm::length(c - centre) - r > radius * 1.75f) continue;
        depth_.Set(modelLoc, d.world);
        glBindVertexArray(it->second.vao);
        glDrawElements(GL_TRIANGLES, it->second.indexCount, GL_UNSIGNED_INT, nullptr);
        stats_.drawCalls++;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowValid_ = true;
}

// Draws one camera's view in the order opaque items, sky, transparent items, decals, lines,
// particles, quads. Solid things fill the depth buffer first, so everything blended afterwards is
// hidden correctly behind them.
void Renderer::RenderCamera(const CameraView& camera, glm::ivec2 target) {
    const Rect& v = camera.viewport;
    // The viewport is given in fractions of the target with its origin at the top left, while GL
    // counts from the bottom. In a 600 high target, the top half (y 0, h 0.5) gives h = 300 and y
    // = 600 - 0 - 300 = 300. Width and height are at least 1, which also keeps the aspect ratio
    // from dividing by zero.
    const int x = int(std::lround(v.x * float(target.x)));
    const int w = std::max(1, int(std::lround(v.w * float(target.x))));
    const int h = std::max(1, int(std::lround(v.h * float(target.y))));
    const int y = target.y - int(std::lround(v.y * float(target.y))) - h;
    glViewport(x, y, w, h);
    // Viewports do not limit glClear, so without the scissor this camera's clear would wipe the
    // views of cameras drawn earlier.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (camera.clear == CameraClear::Sky) {
        glClearColor(environment_.skyHorizon.r, environment_.skyHorizon.g, environment_.skyHorizon.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear == CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const glm::mat4 view = camera.View();
    const glm::mat4 viewProj = camera.Projection(float(w) / float(h)) * view;

    // Worked out per camera, since both the culling mask and the distances from the eye differ
    // between them.
    const std::vector<uint32_t> order = drawList_.Order(camera.position, camera.cullingMask);
    const auto firstTransparent = std::find_if(
        order.begin(), order.end(), [&](uint32_t i) { return drawList_.items()[i].material.transparent; });
    // Order puts every opaque item before the first transparent one.
    const std::span<const uint32_t> opaque(order.begin(), firstTransparent);
    const std::span<const uint32_t> transparent(firstTransparent, order.end());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our winding rule: clockwise seen from the front
    glDisable(GL_BLEND);
    DrawItems(opaque, viewProj, camera);
    // Comes after the opaque items but before the transparent ones, so that glass and the like
    // blend over the sky.
    if (camera.clear == CameraClear::Sky) DrawSky(viewProj);
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are tested against depth but do not write it, so one does not cut away
        // another behind it.
        glDepthMask(GL_FALSE);
        DrawItems(transparent, viewProj, camera);
        glDepthMask(GL_TRUE);
    }

    // Effects: unlit, blended, depth tested against the scene but not written.
    effect_.Use();
    // These hold for all the effect draws below; DrawEffects itself sets just the mode and the
    // additive flag and expects this program to be current.
    effect_.Set("uViewProj", viewProj);
    effect_.Set("uEye", camera.position);
    effect_.Set("uFogColour", environment_.fogColour);
    effect_.Set("uFogDensity", environment_.fogDensity);
    effect_.Set("uFogStart", environment_.fogStart);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);

    std::vector<EffectVertex> plain, glow;
    if (!decals_.empty()) {
        // Marks lie flat on their surface: a soft round disc in the plane across the normal, drawn
        // before the lines and particles so smoke and sparks pass over them.
        for (const Decal& d : decals_) {
            // Any axis not parallel to the normal will do to build the plane. A mark on the ground
            // has a normal along y, so it takes the x axis; crossing with y would give a zero
            // vector that cannot be normalised.
            const glm::vec3 helper = std::abs(d.normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
            const glm::vec3 r = glm::normalize(glm::cross(d.normal, helper)) * (d.size * 0.5f);
            // r is perpendicular to the normal, so with a unit normal u has the same length as r
            // and the mark comes out round.
            const glm::vec3 u = glm::cross(d.normal, r);
            const glm::vec4 c = d.Tint();
            EffectVertex a{d.position - r - u, c, {0, 0}}, b{d.position - r + u, c, {0, 1}},
                cc{d.position + r + u, c, {1, 1}}, e{d.position + r - u, c, {1, 0}};
            plain.insert(plain.end(), {a, b, cc, a, cc, e});
        }
        DrawEffects(plain, 2, false, whiteTexture_);
        plain.clear();
    }
    std::vector<LineVertex> ribbon;
    for (const LinePath& line : lines_) {
        ribbon.clear();
        // The ribbon is rebuilt for each camera because it depends on the eye position.
        LineBatch::Build(line, camera.position, ribbon);
        auto& dst = line.additive ? glow : plain;
        for (const LineVertex& lv : ribbon) dst.push_back({lv.position, lv.colour, glm::vec2(0)});
    }
    DrawEffects(plain, 0, false, whiteTexture_);
    DrawEffects(glow, 0, true, whiteTexture_);

    if (!particles_.empty()) {
        // The first two columns of the inverse view matrix are the camera's right and up axes in
        // world space, so quads built from them face the camera.
        const glm::mat4 inv = glm::inverse(view);
        const glm::vec3 right(inv[0]), up(inv[1]);
        // Holds pointers into particles_, which is not modified while they are in use; sorting
        // them avoids moving the particles themselves.
        std::vector<const Particle*> soft;
        plain.clear();
        glow.clear();
        auto quad = [&](const Particle& p, std::vector<EffectVertex>& dst) {
            float s = p.size() * 0.5f;
            glm::vec4 c = p.colour();
            glm::vec3 r = right * s, u = up * s;
            EffectVertex a{p.position - r - u, c, {0, 0}}, b{p.position - r + u, c, {0, 1}},
                cc{p.position + r + u, c, {1, 1}}, d{p.position + r - u, c, {1, 0}};
            dst.insert(dst.end(), {a, b, cc, a, cc, d});
        };
        for (const Particle& p : particles_) {
            // Additive particles just sum their light, which gives the same result in any order,
            // so they skip the sort.
            if (p.additive)
                quad(p, glow);
            else
                soft.push_back(&p);
        }
        // Smoke and dust blend, so they go far to near.
        const glm::vec3 eye = camera.position;
        std::sort(soft.begin(), soft.end(), [&](const Particle* a, const Particle* b) {
            // Squared distances sort in the same order as real ones and save the square roots.
            return glm::dot(a->position - eye, a->position - eye) >
                   glm::dot(b->position - eye, b->position - eye);
        });
        for (const Particle* p : soft) quad(*p, plain);
        DrawEffects(plain, 2, false, whiteTexture_);
        DrawEffects(glow, 2, true, whiteTexture_);
        // Counted per camera, so 100 particles seen by two cameras add 200.
        stats_.particles += int(particles_.size());
    }

    for (const QuadRun& run : quadRuns_) {
        plain.clear();
        for (const WorldQuad& q : run.quads) {
            glm::vec2 t0(q.uv.x, q.uv.y), t1(q.uv.right(), q.uv.bottom());
            EffectVertex a{q.corners[0], q.colour, t0}, b{q.corners[1], q.colour, {t1.x, t0.y}},
                c{q.corners[2], q.colour, t1}, d{q.corners[3], q.colour, {t0.x, t1.y}};
            plain.insert(plain.end(), {a, b, c, a, c, d});
        }
        // Runs without depth testing show through walls. The test is switched back on after each
        // run so that the next one starts from the usual state.
        if (!run.depthTest) glDisable(GL_DEPTH_TEST);
        DrawEffects(plain, 1, false, TextureId(run.texture));
        glEnable(GL_DEPTH_TEST);
    }
    // Left this way for the blit and the next camera: a scissor still on would crop the blit to
    // this viewport.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Draws the listed items with the lit shader, in the order given. Blending, culling and depth
// writes are the caller's choice, which lets the opaque and transparent passes share this code.
void Renderer::DrawItems(std::span<const uint32_t> order, const glm::mat4& viewProj,
                         const CameraView& camera) {
    if (order.empty()) return;
    lit_.Use();
    lit_.Set(litU_.viewProj, viewProj);
    lit_.Set("uToSun", ToSun(light_));
    lit_.Set("uSunColour", ToLinear(light_.colour) * light_.intensity);
    lit_.Set("uShadowStrength", std::clamp(light_.shadowStrength, 0.0f, 1.0f));
    lit_.Set("uSkyAmbient", ToLinear(environment_.ambientSky) * environment_.ambientIntensity);
    lit_.Set("uGroundAmbient", ToLinear(environment_.ambientGround) * environment_.ambientIntensity);
    // Stays 0 until RenderShadowMap has run in this frame, as the stored matrix may be left over
    // from an earlier one.
    lit_.Set("uShadows", shadowValid_ ? 1 : 0);
    lit_.Set("uLightViewProj", lightViewProj_);
    lit_.Set("uShadowTexel", 1.0f / float(std::max(shadowSize_, 1)));
    lit_.Set("uPcf", quality_.shadowFilterRadius);
    // Push the lookup a little off the surface, about one texel of the map, to stop shadow acne.
    lit_.Set("uNormalOffset", shadowRadius_ * 2.0f / float(std::max(shadowSize_, 1)) * 1.5f);
    lit_.Set("uShadowCentre", shadowCentre_);
    lit_.Set("uShadowRadius", std::max(shadowRadius_, 1e-3f));
    lit_.Set("uEye", camera.position);
    lit_.Set("uFogColour", ToLinear(environment_.fogColour));
    lit_.Set("uFogDensity", std::max(environment_.fogDensity, 0.0f));
    lit_.Set("uFogStart", environment_.fogStart);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Unit 0 has to be active again, because the glBindTexture calls in the loop act on the active
    // unit and would otherwise replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    // Tracks the bound texture to skip repeated binds. Zero matches no created texture, so the
    // first item drawn binds its own.
    unsigned boundTexture = 0;

    const std::array<glm::vec4, 6> planes = FrustumPlanes(viewProj);
    for (uint32_t index : order) {
        const DrawItem& d = drawList_.items()[index];
        auto it = meshes_.find(d.mesh.id);
        if (it == meshes_.end()) continue;
        const GpuMesh& g = it->second;
        glm::vec3 c;
        float r;
        WorldSphere(g.bounds, d.world, c, r);
        if (!SphereVisible(planes, c, r)) continue;
        const Material& m = d.material;
        lit_.Set(litU_.model, d.world);
        // Normals need the inverse transpose to stay perpendicular to their surface when the scale
        // differs between axes.
        lit_.Set(litU_.normalMatrix, glm::inverseTranspose(glm::mat3(d.world)));
        glm::vec4 base = m.baseColour;
        lit_.Set(litU_.base, base);
        lit_.Set(litU_.emissive, ToLinear(m.emissive) * std::max(m.emissiveStrength, 0.0f));
        lit_.Set(litU_.flat, m.flatShading ? 1 : 0);
        lit_.Set(litU_.unlit, m.unlit ? 1 : 0);
        unsigned tex = m.texture ? TextureId(m.texture) : whiteTexture_;
        lit_.Set(litU_.hasTexture, m.texture ? 1 : 0);
        if (tex != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, tex);
            boundTexture = tex;
        }
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        stats_.drawCalls++;
        stats_.triangles += g.indexCount / 3;
    }
    glBindVertexArray(0);
}

// Draws the background with a single triangle of three vertices and no vertex data. The inverse
// matrix lets the shader turn screen positions back into view directions. Depth writes and culling
// are off during the draw and restored for the passes that follow.
void Renderer::DrawSky(const glm::mat4& viewProj) {
    sky_.Use();
    sky_.Set("uInvViewProj", glm::inverse(viewProj));
    sky_.Set("uHorizon", environment_.skyHorizon);
    sky_.Set("uTop", environment_.skyTop);
    sky_.Set("uGround", environment_.skyGround);
    sky_.Set("uToSun", ToSun(light_));
    sky_.Set("uSunColour", light_.colour);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    stats_.drawCalls++;
}

// Uploads a list of triangles and draws it in one call; an empty list costs nothing and is not
// counted. Additive batches add their colour to the picture, others blend by alpha. The caller has
// already made effect_ current and turned blending on.
void Renderer::DrawEffects(std::vector<EffectVertex>& vertices, int mode, bool additive, unsigned texture) {
    if (vertices.empty()) return;
    effect_.Set("uMode", mode);
    effect_.Set("uAdditive", additive ? 1 : 0);
    if (additive)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    // Giving the buffer new storage for each batch means the driver need not wait for earlier
    // draws still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(EffectVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    glBindVertexArray(0);
    stats_.drawCalls++;
}

// Draws the overlay at window resolution, uploading all its vertices once and then drawing each
// command as a range of them. Commands run in order, so later ones cover earlier ones.
void Renderer::DrawOverlay(glm::ivec2 screen) {
    const std::vector<OverlayCommand>& commands = overlay_.commands();
    if (commands.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that the destination's coverage accumulates instead of being
    // scaled by the source alpha twice.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    overlayShader_.Use();
    overlayShader_.Set("uScreen", glm::vec2(screen));
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlay_.vertices().size() * sizeof(OverlayVertex)),
                 overlay_.vertices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const OverlayCommand& c : commands) {
        if (c.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Edges round outwards so that partly covered pixels are kept: x from 10.4 to 20.2
            // gives a start of 10 and a width of 21 - 10 = 11. The y axis is flipped for GL, so a
            // bottom edge at 100 in a 600 high window starts at 500.
            int sx = int(std::floor(c.scissor.x)), sw = int(std::ceil(c.scissor.right())) - sx;
            int sh = int(std::ceil(c.scissor.bottom())) - int(std::floor(c.scissor.y));
            int sy = screen.y - int(std::ceil(c.scissor.bottom()));
            // glScissor raises an error for a negative size, so an inverted rectangle is clamped
            // to one that hides everything.
            glScissor(sx, sy, std::max(sw, 0), std::max(sh, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, c.texture ? TextureId(c.texture) : whiteTexture_);
        glDrawArrays(GL_TRIANGLES, GLint(c.firstVertex), GLsizei(c.vertexCount));
        stats_.drawCalls++;
    }
    glBindVertexArray(0);
    // Puts back the state in which the scissor and blending are off and depth testing is on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Reads the window's back buffer as RGBA rows from top to bottom. It must run before the buffers
// are swapped, since the back buffer's contents are undefined afterwards. A window without area
// gives an empty vector.
std::vector<uint8_t> Renderer::ReadPixels(int& width, int& height) {
    glm::ivec2 size = window_.drawableSize();
    width = size.x;
    height = size.y;
    std::vector<uint8_t> pixels(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4);
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top; pictures run top to bottom.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, while the middle
    // row stays put.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + size_t(y) * row;
        uint8_t* b = pixels.data() + size_t(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window's alpha means nothing
    return pixels;
}

// Saves the current back buffer as a PNG. Returns false, with a logged error, when there is
// nothing to read or the file cannot be written.
bool Renderer::Screenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = ReadPixels(w, h);
    if (pixels.empty()) {
        spdlog::error("screenshot: the window has no pixels to save");
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        spdlog::error("screenshot: cannot write '{}'", path);
        return false;
    }
    spdlog::info("screenshot: saved {}x{} to '{}'", w, h, path);
    return true;
}

}  // namespace platform
