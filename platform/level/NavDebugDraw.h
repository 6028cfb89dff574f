#pragma once
// The navigation debug view: while on, every frame it hands the renderer the navigation mesh's
// triangle edges (thin cyan lines just above the ground) and each agent's path (orange), so a level
// maker sees where enemies can walk and where they are heading. A key (F3 by default) switches it.
// The app adds it to the world; it needs the world's NavSystem and draws only when a RenderSystem
// with a renderer is there (headless it still answers Lines(), which is what tests look at).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/System.h"
#include "platform/render/LineBatch.h"

namespace platform {

class NavDebugDraw final : public System {
public:
    explicit NavDebugDraw(std::string toggleKey = "F3") : toggleKey_(std::move(toggleKey)) {}

    bool visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }

    // What it draws: the mesh's edges as one closed line per polygon triangle, then one line per
    // agent's path. Empty without a nav system or a built mesh.
    std::vector<LinePath> Lines();

    // Reads the key after the frame's input, and submits the lines after LateUpdate, before the frame
    // is drawn.
    void OnLateFrame(float dt) override;
    void OnSceneUnloading() override { meshLines_.clear(); }

    static constexpr float kLift = 0.06f;        // metres the lines float above the mesh
    static constexpr float kMeshWidth = 0.035f;  // metres
    static constexpr float kPathWidth = 0.08f;   // metres

private:
    const std::vector<LinePath>& MeshLines();
    // The mesh's lines, then each enabled agent's path.
    template <class Emit>
    void ForEachLine(Emit&& emit);

    std::string toggleKey_;
    bool visible_ = false;
    std::vector<LinePath> meshLines_;
    uint32_t builtFor_ = 0;     // the mesh build the cached lines belong to
    uint32_t revisionFor_ = 0;  // and its tile revision (obstacles carve)
    LinePath pathScratch_;      // one agent's path, reused
};

}  // namespace platform
