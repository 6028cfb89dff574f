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
    // One walk over the active hierarchy; inactive subtrees are skipped whole.
    std::vector<Transform*> stack;
    const auto& roots = world().roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if ((*it)->activeInHierarchy()) stack.push_back(&(*it)->transform());
    std::vector<std::pair<float, CameraView>> cameras;
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& o = t->gameObject();
        if (o.IsDestroying()) continue;
        for (const auto& c : o.components()) {
            if (c->IsDestroying() || !c->enabled()) continue;
            Component* p = c.get();
            if (auto* m = dynamic_cast<MeshRenderer*>(p)) {
                if (m->mesh())
                    scene.draws.push_back({m, t->localToWorld(), uint32_t(std::clamp(o.layer, 0, 31))});
            } else if (auto* cam = dynamic_cast<Camera*>(p)) {
                cameras.emplace_back(cam->depth, cam->View());
            } else if (auto* light = dynamic_cast<Light*>(p)) {
                if (!scene.hasLight) {
                    scene.hasLight = true;
                    scene.light = light->Directional();
                }
            } else if (auto* line = dynamic_cast<LineRenderer*>(p)) {
                scene.lines.push_back(line->Path());
            }
        }
        // Children pushed in reverse so the walk keeps hierarchy order.
        const auto& children = t->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->gameObject().activeInHierarchy()) stack.push_back(*it);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A camera that clears the whole window hides everything drawn before it, so those are skipped
    // (a level's overview camera under the player's own, for example).
    size_t first = 0;
    for (size_t i = 0; i < cameras.size(); ++i) {
        const CameraView& v = cameras[i].second;
        bool fullWindow = v.viewport.x <= 0 && v.viewport.y <= 0 && v.viewport.x + v.viewport.w >= 1 &&
                          v.viewport.y + v.viewport.h >= 1;
        if (v.clear == CameraClear::Sky && fullWindow) first = i;
    }
    for (size_t i = first; i < cameras.size(); ++i) scene.cameras.push_back(cameras[i].second);
    return scene;
}

void RenderSystem::OnLateFrame(float) { particles_.Update(world().time().deltaTime); }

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
    RenderScene scene = Collect();
    if (scene.hasLight) renderer_->SetLight(scene.light);
    for (const RenderScene::Draw& d : scene.draws) {
        MeshHandle h = Upload(d.renderer->mesh());
        if (h) renderer_->Submit(DrawItem{h, d.renderer->material, d.world, d.layer});
    }
    for (const CameraView& c : scene.cameras) renderer_->AddCamera(c);
    for (const LinePath& l : scene.lines) renderer_->SubmitLine(l);
    renderer_->SubmitParticles(particles_);
    renderer_->EndFrame();
    ReleaseUnused();
}

void RenderSystem::OnSceneUnloading() { particles_.Clear(); }

}  // namespace platform
