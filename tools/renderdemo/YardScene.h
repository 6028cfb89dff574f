#pragma once
// A small warehouse yard built from the level kit's primitives in the city palette: the scene the
// render demo shows and photographs to judge the look (sun, soft shadows, fog, sky, effects).
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/LineBatch.h"
#include "platform/render/MeshData.h"
#include "platform/render/ParticleField.h"

namespace platform {
class Renderer;
}

namespace renderdemo {

class YardScene {
public:
    // Uploads the yard's meshes to `renderer`.
    explicit YardScene(platform::Renderer& renderer);
    // Submits the yard, its lines and particles for one frame `time` seconds in.
    void Submit(platform::Renderer& renderer, float time, float dt);

private:
    void Add(platform::Renderer& renderer, const platform::MeshData& mesh, const platform::Material& material,
             const glm::mat4& world);
    std::vector<platform::DrawItem> items_;
    platform::ParticleField particles_;
    float nextSmoke_ = 0, nextSparks_ = 0, nextFlash_ = 0;
};

}  // namespace renderdemo
