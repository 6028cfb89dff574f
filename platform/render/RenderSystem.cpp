#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace platform {

RenderSystem::RenderSystem(Renderer* renderer, uint64_t particleSeed)
    : renderer_(renderer), particles_(particleSeed) {
    SetQuality(renderer ? renderer->quality().level : 1);
}

RenderSystem::~RenderSystem() {
    if (renderer_)
        for (auto& [key, m] : meshes_) renderer_->DestroyMesh(m.handle);
}

void RenderSystem::SetQuality(int level) {
    quality_ = RenderQuality::ForLevel(level);
    if (renderer_) renderer_->SetQuality(level);
    particles_.SetMultiplier(quality_.particleMultiplier);
    particles_.SetCapacity(quality_.maxParticles);
}

RenderScene RenderSystem::Collect() {
    RenderScene scene;
    Collect(scene);
    return scene;
}

void RenderSystem::Collect(RenderScene& scene) {
    scene.draws.clear();
    scene.cameras.clear();
    scene.lines.clear();
    scene.hasLight = false;
    // The world's lists hold exactly the enabled components of active objects not being destroyed.
    for (MeshRenderer* m : world().Enabled<MeshRenderer>())
        if (m->mesh())
            scene.draws.push_back(
                {m, m->transform().localToWorld(), uint32_t(std::clamp(m->gameObject().layer, 0, 31))});
    // Cameras of equal depth and the scene's light are picked in hierarchy order, not in the order they
    // were enabled: the player's camera turned off and on again must still draw over the level's.
    Light* sun = nullptr;
    for (Light* light : world().Enabled<Light>())
        if (!sun || HierarchyBefore(light->transform(), sun->transform())) sun = light;
    if (sun) {
        scene.hasLight = true;
        scene.light = sun->Directional();
    }
    for (LineRenderer* line : world().Enabled<LineRenderer>()) scene.lines.push_back(line->Path());
    auto& found = cameraScratch_;
    found.clear();
    for (Camera* cam : world().Enabled<Camera>()) found.push_back(cam);
    std::stable_sort(found.begin(), found.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : HierarchyBefore(a->transform(), b->transform());
    });
    auto& cameras = cameraViews_;
    cameras.clear();
    for (Camera* cam : found) cameras.push_back(cam->View());
    // A camera that clears the whole window hides everything drawn before it, so those are skipped
    // (a level's overview camera under the player's own, for example).
    size_t first = 0;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const CameraView& v = cameras[i];
        bool fullWindow = v.viewport.x <= 0 && v.viewport.y <= 0 && v.viewport.x + v.viewport.w >= 1 &&
                          v.viewport.y + v.viewport.h >= 1;
        if (v.clear == CameraClear::Sky && fullWindow) first = i;
    }
    for (size_t i = first; i < cameras.size(); ++i) scene.cameras.push_back(cameras[i]);
}

void RenderSystem::OnLateFrame(float) {
    particles_.Update(world().time().deltaTime);
    decals_.Update(world().time().deltaTime);
}

MeshHandle RenderSystem::Upload(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        if (it->second.source.lock() == mesh) return it->second.handle;
        // The address was freed and reused by a different mesh.
        renderer_->DestroyMesh(it->second.handle);
        meshes_.erase(it);
    }
    MeshHandle h = renderer_->CreateMesh(*mesh);
    meshes_.emplace(mesh.get(), CachedMesh{mesh, h});
    return h;
}

void RenderSystem::ReleaseUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            renderer_->DestroyMesh(it->second.handle);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderSystem::OnRender() {
    if (!renderer_) return;
    RenderScene& scene = scene_;  // kept between frames so its lists keep their storage
    Collect(scene);
    if (scene.hasLight) renderer_->SetLight(scene.light);
    for (const RenderScene::Draw& d : scene.draws) {
        MeshHandle h = Upload(d.renderer->mesh());
        if (h) renderer_->Submit(DrawItem{h, d.renderer->material, d.world, d.layer});
    }
    for (const CameraView& c : scene.cameras) renderer_->AddCamera(c);
    for (const LinePath& l : scene.lines) renderer_->SubmitLine(l);
    renderer_->SubmitDecals(decals_);
    renderer_->SubmitParticles(particles_);
    renderer_->EndFrame();
    ReleaseUnused();
}

void RenderSystem::OnSceneUnloading() {
    particles_.Clear();
    decals_.Clear();
}

}  // namespace platform
