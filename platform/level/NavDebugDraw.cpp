/*
 * Draws the navigation mesh's edges and the agents' current paths as lines. The mesh lines are
 * cached and rebuilt when the mesh's build id or revision changes, whereas paths are read afresh
 * on every pass. One walk over both feeds either a returned list or, while visible, the renderer.
 */
#include "platform/level/NavDebugDraw.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

const glm::vec4 kMeshColour(0.35f, 0.9f, 1.0f, 0.75f);
const glm::vec4 kPathColour(0.949f, 0.663f, 0.231f, 1.0f);  // the interface accent

}  // namespace

const std::vector<LinePath>& NavDebugDraw::MeshLines() {
    NavSystem* nav = world().GetSystem<NavSystem>();
    if (!nav || !nav->ready()) {
        meshLines_.clear();
        builtFor_ = revisionFor_ = 0;
        return meshLines_;
    }
    const NavMesh& mesh = nav->mesh();
    // An empty list never counts as cached, so a mesh that gave no edges is asked again on the
    // next call.
    if (!meshLines_.empty() && builtFor_ == mesh.buildId() && revisionFor_ == mesh.revision())
        return meshLines_;
    builtFor_ = mesh.buildId();
    revisionFor_ = mesh.revision();
    meshLines_.clear();
    // The edges come as pairs; consecutive pairs that meet are chained so a triangle is one line.
    const std::vector<glm::vec3> pairs = nav->DebugMeshLines();
    const glm::vec3 lift(0, kLift, 0);
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        // Pairs A-B, B-C, C-A become the single line A, B, C, A. The comparison is exact, so
        // corners must match to the bit to be joined.
        if (meshLines_.empty() || meshLines_.back().points.back() != pairs[i] + lift) {
            LinePath line;
            line.width = kMeshWidth;
            line.colour = kMeshColour;
            line.points.push_back(pairs[i] + lift);
            meshLines_.push_back(std::move(line));
        }
        meshLines_.back().points.push_back(pairs[i + 1] + lift);
    }
    return meshLines_;
}

template <class Emit>
void NavDebugDraw::ForEachLine(Emit&& emit) {
    for (const LinePath& line : MeshLines()) emit(line);
    // One scratch line serves every agent and is overwritten by the next, so `emit` must not keep
    // the reference; Lines() copies it.
    LinePath& path = pathScratch_;
    for (NavMeshAgent* agent : world().Enabled<NavMeshAgent>()) {
        path.width = kPathWidth;
        path.colour = kPathColour;
        path.points.clear();
        for (const glm::vec3& p : agent->DebugPathLines())
            path.points.push_back(p + glm::vec3(0, kLift * 2, 0));
        if (path.points.size() >= 2) emit(path);
    }
}

std::vector<LinePath> NavDebugDraw::Lines() {
    std::vector<LinePath> lines;
    ForEachLine([&](const LinePath& line) { lines.push_back(line); });
    return lines;
}

void NavDebugDraw::OnLateFrame(float) {
    // Checked before the visibility test, otherwise the key could hide the lines but never bring
    // them back.
    if (!toggleKey_.empty() && Input::GetKeyDown(toggleKey_)) visible_ = !visible_;
    if (!visible_) return;
    RenderSystem* render = world().GetSystem<RenderSystem>();
    Renderer* renderer = render ? render->renderer() : nullptr;
    if (!renderer) return;
    ForEachLine([&](const LinePath& line) { renderer->SubmitLine(line); });
}

}  // namespace platform
