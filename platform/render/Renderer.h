#pragma once
// The forward OpenGL 3.3 renderer, independent of scene objects. Callers create meshes and textures
// (handles), then each frame submit draw items, cameras, lines, particles and world-space quads, and
// the UI fills the overlay batch; EndFrame draws it all into the window's back buffer and clears the
// per-frame lists, then the app swaps. The render bridge (RenderSystem) is the usual caller; tests,
// the demo and the benchmark drive it directly.
//
// A frame: shadow map from the sun (quality 1–2) → for each camera by priority: clear, opaque items
// near to far, the sky gradient behind them, transparent items far to near, lines, particles,
// world-space quads → (quality 0: scale the reduced-resolution view up) → the overlay in pixels.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/render/DecalField.h"
#include "platform/render/DrawList.h"
#include "platform/render/LineBatch.h"
#include "platform/render/MeshData.h"
#include "platform/render/OverlayBatch.h"
#include "platform/render/ParticleField.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

class Window;

enum class TextureFormat { RGBA8, A8 };

// Sky, ambient light and fog; colours sRGB. Defaults are the late-afternoon city of the art sheet.
struct Environment {
    glm::vec3 skyHorizon = glm::vec3(palette::SkyHorizon);
    glm::vec3 skyTop = glm::vec3(palette::SkyTop);
    glm::vec3 skyGround = glm::vec3(0.55f, 0.58f, 0.6f);  // below the horizon, seen from rooftops
    glm::vec3 ambientSky = glm::vec3(0.56f, 0.66f, 0.80f);
    glm::vec3 ambientGround = glm::vec3(0.50f, 0.44f, 0.38f);
    float ambientIntensity = 0.6f;  // >= 0
    glm::vec3 fogColour = glm::vec3(palette::SkyHorizon);
    float fogStart = 12;        // metres before fog begins
    float fogDensity = 0.013f;  // per metre; 0 for no fog
    float shadowDistance = 55;  // metres from the camera that shadows cover, > 0
};

// A textured quad in the world (floating names, damage numbers, signs): corners in order around it.
struct WorldQuad {
    glm::vec3 corners[4];
    Rect uv{0, 0, 1, 1};
    glm::vec4 colour{1};
    // A quad facing the camera: centre in metres, half sizes in metres, the camera's right and up.
    static WorldQuad Billboard(const glm::vec3& centre, float halfWidth, float halfHeight,
                               const glm::vec3& right, const glm::vec3& up, const Rect& uv = {0, 0, 1, 1},
                               const glm::vec4& colour = glm::vec4(1));
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int particles = 0;
    int cameras = 0;
};

class Renderer {
public:
    // Needs the window's GL context current; null (reason logged) when the shaders do not build.
    static std::unique_ptr<Renderer> Create(Window& window, int qualityLevel = 1);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Resources. Handles are never reused, so a stale one is ignored rather than drawing another mesh.
    MeshHandle CreateMesh(const MeshData& mesh);
    void DestroyMesh(MeshHandle mesh);
    // pixels: width * height * (4 or 1) bytes, rows top to bottom; null leaves it uninitialised.
    TextureHandle CreateTexture(int width, int height, TextureFormat format, const uint8_t* pixels,
                                bool smooth = true, bool repeat = false);
    bool UpdateTexture(TextureHandle texture, int x, int y, int width, int height, const uint8_t* pixels);
    void DestroyTexture(TextureHandle texture);
    size_t meshCount() const { return meshes_.size(); }

    void SetQuality(int level);
    const RenderQuality& quality() const { return quality_; }
    Environment& environment() { return environment_; }
    void SetLight(const DirectionalLight& light) { light_ = light; }
    const DirectionalLight& light() const { return light_; }

    // Per-frame submissions, drawn and cleared by EndFrame.
    void AddCamera(const CameraView& camera);
    void Submit(const DrawItem& item) { drawList_.Add(item); }
    void SubmitLine(const LinePath& line) { lines_.push_back(line); }
    void SubmitParticles(const ParticleField& field);
    void SubmitDecals(const DecalField& field);
    void SubmitWorldQuads(TextureHandle texture, std::span<const WorldQuad> quads, bool depthTest = true);
    OverlayBatch& overlay() { return overlay_; }

    void EndFrame();
    // PNG of what EndFrame drew (call before the window swaps). False with the reason logged.
    bool Screenshot(const std::string& path);
    // Takes the screenshot at the end of the next EndFrame (F12, --screenshot).
    void RequestScreenshot(const std::string& path) { pendingScreenshot_ = path; }
    // The back buffer as RGBA8 rows top to bottom (what Screenshot writes).
    std::vector<uint8_t> ReadPixels(int& width, int& height);

    const RenderStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        Bounds bounds;
    };
    struct GpuTexture {
        unsigned id = 0;
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::RGBA8;
    };
    struct EffectVertex {
        glm::vec3 position;
        glm::vec4 colour;
        glm::vec2 uv;
    };
    struct QuadRun {
        TextureHandle texture;
        bool depthTest = true;
        std::vector<WorldQuad> quads;
    };

    explicit Renderer(Window& window);
    bool Init(int qualityLevel);
    void ResizeTargets(glm::ivec2 sceneSize);
    void RenderShadowMap(const CameraView& camera);
    void RenderCamera(const CameraView& camera, glm::ivec2 target);
    void DrawItems(std::span<const uint32_t> order, const glm::mat4& viewProj, const CameraView& camera);
    void DrawEffects(std::vector<EffectVertex>& vertices, int mode, bool additive, unsigned texture);
    void DrawSky(const glm::mat4& viewProj);
    void DrawOverlay(glm::ivec2 screen);
    unsigned TextureId(TextureHandle h) const;

    Window& window_;
    RenderQuality quality_;
    Environment environment_;
    DirectionalLight light_;
    DrawList drawList_;
    std::vector<CameraView> cameras_;
    std::vector<LinePath> lines_;
    std::vector<Particle> particles_;
    std::vector<Decal> decals_;
    std::vector<QuadRun> quadRuns_;
    OverlayBatch overlay_;
    RenderStats stats_;
    std::string pendingScreenshot_;

    std::unordered_map<uint32_t, GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuTexture> textures_;
    uint32_t nextMesh_ = 1, nextTexture_ = 1;

    ShaderProgram lit_, depth_, sky_, effect_, overlayShader_;
    struct LitUniforms {
        int model, normalMatrix, viewProj, base, emissive, flat, unlit, hasTexture;
    } litU_{};
    unsigned whiteTexture_ = 0;
    unsigned emptyVao_ = 0;
    unsigned effectVao_ = 0, effectVbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    glm::mat4 lightViewProj_{1};
    glm::vec3 shadowCentre_{0};
    float shadowRadius_ = 1;
    bool shadowValid_ = false;
    unsigned sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
    glm::ivec2 sceneSize_{0};
};

}  // namespace platform
