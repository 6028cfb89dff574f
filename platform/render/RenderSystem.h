#pragma once
// The bridge between scene objects and the renderer, added to the world by the app:
//   world.AddSystem<RenderSystem>(renderer.get());   // or nullptr when headless
// Each frame it gathers the enabled MeshRenderers, Cameras, the Light, LineRenderers (from the world's
// lists) and the shared particles, and in OnRender submits them and draws the frame (the UI fills the overlay
// before, in its LateUpdate or a system added earlier). Meshes are uploaded on first sight and released when
// no object holds them any more. Headless, it still gathers and simulates particles (tests, bots), it
// just draws nothing.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/System.h"
#include "platform/render/CameraView.h"
#include "platform/render/DecalField.h"
#include "platform/render/LineBatch.h"
#include "platform/render/ParticleField.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderTypes.h"

namespace platform {

class Camera;
class Renderer;
class MeshRenderer;
class MeshData;

// What one frame would draw, before anything touches the GPU.
struct RenderScene {
    struct Draw {
        MeshRenderer* renderer = nullptr;
        glm::mat4 world{1};
        uint32_t layer = 0;
    };
    std::vector<Draw> draws;
    std::vector<CameraView> cameras;  // by draw order
    bool hasLight = false;
    DirectionalLight light;
    std::vector<LinePath> lines;
};

class RenderSystem : public System {
public:
    explicit RenderSystem(Renderer* renderer = nullptr, uint64_t particleSeed = 1);
    ~RenderSystem() override;

    void OnLateFrame(float dt) override;  // particles and decals age on game time (they freeze in pause)
    void OnRender() override;
    void OnSceneUnloading() override;

    // What this frame would draw: the enabled mesh renderers with a mesh, the cameras by depth (from
    // the last that clears the whole window; equal depths in hierarchy order), the light first in the
    // hierarchy, the line renderers; meshes and lines in the order the world enabled them.
    RenderScene Collect();
    void Collect(RenderScene& scene);  // into a scene kept by the caller
    ParticleField& particles() { return particles_; }
    DecalField& decals() { return decals_; }
    Renderer* renderer() const { return renderer_; }
    void SetQuality(int level);
    const RenderQuality& quality() const { return quality_; }
    size_t cachedMeshCount() const { return meshes_.size(); }

private:
    struct CachedMesh {
        std::weak_ptr<const MeshData> source;
        MeshHandle handle;
    };
    MeshHandle Upload(const std::shared_ptr<const MeshData>& mesh);
    void ReleaseUnused();

    Renderer* renderer_;
    ParticleField particles_;
    DecalField decals_;
    RenderQuality quality_;
    std::unordered_map<const MeshData*, CachedMesh> meshes_;
    RenderScene scene_;
    std::vector<Camera*> cameraScratch_;  // this frame's cameras, sorted
    std::vector<CameraView> cameraViews_;
};

}  // namespace platform
