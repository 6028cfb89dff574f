/*
 * Turns a list of parts into one merged mesh, child collider objects and navigation triangles.
 * Awake validates the parts first, and the mesh, collider and navigation passes all skip what it
 * refused, so a bad part is missing from all three alike. Merged meshes are shared between pieces
 * through one cache behind a mutex. Mesh and colliders are built relative to the object, while
 * navigation triangles are baked into world space at the moment they are asked for.
 */
#include "platform/level/LevelPiece.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/Fields.h"
#include "platform/level/PieceCollider.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

namespace {

// Kit templates are placed dozens of times per level; each distinct list of drawn parts is built once.
std::map<std::string, std::weak_ptr<const MeshData>>& MeshCache() {
    // Weak pointers keep the cache from owning anything: a mesh lives as long as some piece or
    // other holder does, and an entry may therefore be found expired.
    static std::map<std::string, std::weak_ptr<const MeshData>> cache;
    return cache;
}
std::mutex& MeshCacheMutex() {
    static std::mutex m;
    return m;
}

std::atomic<LevelPiece::SurfaceHook>& Hook() {
    // Null until the game sets a hook. The local static is initialised on first use, so it is
    // ready even for a call made during static start-up.
    static std::atomic<LevelPiece::SurfaceHook> hook{nullptr};
    return hook;
}

// The cover band sits this far above the ground it marks, so the voxeliser merges it into that ground
// (and takes its area) instead of seeing a separate floor.
constexpr float kCoverLift = 0.02f;  // metres

void AddQuad(std::vector<glm::vec3>& out, const glm::mat4& m, float x0, float z0, float x1, float z1,
             float y) {
    const glm::vec3 a(m * glm::vec4(x0, y, z0, 1)), b(m * glm::vec4(x1, y, z0, 1));
    const glm::vec3 c(m * glm::vec4(x1, y, z1, 1)), d(m * glm::vec4(x0, y, z1, 1));
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The bands of ground beside a cover part, in the part's frame: along its long sides, or all round a
// part that is about as deep as it is wide (a crate).
void AddCoverBands(std::vector<glm::vec3>& out, const glm::mat4& m, const glm::vec3& size, float depth) {
    if (depth <= 0) return;
    // The part's frame has its origin at the part's centre, so the ground is half the height below
    // it: a part 1.2 m tall gets its band at y = -0.6 + 0.02 = -0.58.
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, y = -size.y * 0.5f + kCoverLift;
    // Sides within a factor of 1.5 of each other count as square. A 1 x 1.2 crate gets bands on
    // all four sides; a 2 x 0.5 wall gets only the two along its length. The corners between bands
    // stay unmarked.
    const bool squareish = size.x < size.z * 1.5f && size.z < size.x * 1.5f;
    if (squareish || size.x >= size.z) {
        AddQuad(out, m, -hx, hz, hx, hz + depth, y);
        AddQuad(out, m, -hx, -hz - depth, hx, -hz, y);
    }
    if (squareish || size.z > size.x) {
        AddQuad(out, m, hx, -hz, hx + depth, hz, y);
        AddQuad(out, m, -hx - depth, -hz, -hx, hz, y);
    }
}

}  // namespace

void LevelPiece::Describe(Fields& f) {
    f.Field("parts", parts, {.min = 1, .doc = "the shapes of the piece"});
    f.Field("coverDepth", coverDepth,
            {.min = 0, .max = 5, .doc = "metres of ground beside each cover part marked as the Cover area"});
    f.Field("surface", surface,
            {.doc = "what the colliders are made of: metal, wood, brick, water, glass, dirt"});
}

void LevelPiece::SetSurfaceHook(SurfaceHook hook) { Hook().store(hook); }

PartSurface LevelPiece::SurfaceOf(size_t part) const {
    if (part >= parts.size()) return PartSurface::None;
    return parts[part].surface != PartSurface::None ? parts[part].surface : surface;
}

void LevelPiece::Awake() {
    // Must be filled before the mesh, collider and navigation steps below, since Usable() answers
    // false for any index that is not in it yet.
    usable_.assign(parts.size(), false);
    refused_ = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string problem = parts[i].Validate();
        if (problem.empty()) {
            usable_[i] = true;
            continue;
        }
        ++refused_;
        spdlog::error("level piece '{}': part {} ('{}') is left out: {}", gameObject().name, i, parts[i].name,
                      problem);
    }
    mesh_ = BuildMesh();
    if (mesh_) gameObject().AddComponent<MeshRenderer>(mesh_, Material{});
    AddColliders();
    if (NavSystem* nav = world().GetSystem<NavSystem>()) {
        for (const NavShare& share : NavTriangles())
            nav->AddStaticGeometry(share.triangles, NavAreas::Name(share.area));
    }
}

std::shared_ptr<const MeshData> LevelPiece::BuildMesh() const {
    // The key spells out the shape, bevel, counts, size, colour and placement of each drawn part,
    // in order. Pieces that differ only in names, layers, tags or colliders therefore share a
    // mesh, while the same parts listed in another order do not.
    std::string key;
    for (size_t i = 0; i < parts.size(); ++i) {
        const PiecePart& p = parts[i];
        if (!Usable(i) || !p.visible) continue;
        const glm::mat4 m = p.LocalMatrix();
        key += fmt::format("{}|{}|{}|{}|{}|", int(p.shape), p.bevel, p.segments, p.steps,
                           fmt::join(&p.size.x, &p.size.x + 3, ","));
        key += fmt::format("{}|{}|", fmt::join(&p.colour.x, &p.colour.x + 4, ","),
                           fmt::join(&m[0][0], &m[0][0] + 16, ","));
    }
    if (key.empty()) return nullptr;
    // Held through the build as well as the lookup, so two threads wanting the same new mesh do
    // not both build it.
    std::lock_guard lock(MeshCacheMutex());
    auto& cache = MeshCache();
    if (auto it = cache.find(key); it != cache.end())
        if (auto shared = it->second.lock()) return shared;
    // Descriptions whose pieces are all gone (an unloaded level) give their slot back.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    auto merged = std::make_shared<MeshData>();
    for (size_t i = 0; i < parts.size(); ++i)
        if (Usable(i) && parts[i].visible) merged->Append(parts[i].BuildVisual(), parts[i].LocalMatrix());
    cache[key] = merged;
    return merged;
}

void LevelPiece::AddColliders() {
    colliders_.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        const PiecePart& p = parts[i];
        if (!Usable(i) || p.collider == PartCollider::None) continue;
        GameObject& holder =
            world().Create(p.name.empty() ? fmt::format("part {}", i) : p.name, &transform());
        // The holder carries the part's pose, so the collider shape below is given in the part's
        // own frame. Applying LocalMatrix to the hull points, as the merged mesh does, would place
        // the part twice.
        holder.transform().SetLocalPosition(p.position);
        holder.transform().SetLocalRotation(p.rotation);
        // The piece's layer is the fallback: it stays when the part names no layer or one that
        // physics does not know.
        holder.layer = gameObject().layer;
        if (!p.layer.empty()) {
            const int layer = Physics::NameToLayer(p.layer);
            if (layer >= 0)
                holder.layer = layer;
            else
                spdlog::error("level piece '{}': part {} names unknown physics layer '{}'; it keeps layer {}",
                              gameObject().name, i, p.layer, holder.layer);
        }
        holder.tag = p.tag.empty() ? gameObject().tag : p.tag;
        PieceColliderDef def;
        def.trigger = p.collider == PartCollider::Trigger;
        if (p.shape == PartShape::Box || p.shape == PartShape::Plane) {
            // A plane still needs some thickness to be a solid.
            def.size = p.shape == PartShape::Plane ? glm::vec3(p.size.x, 0.02f, p.size.z) : p.size;
        } else {
            // Ramps, stairs and round shapes collide as their convex hull: stairs become a smooth slope
            // the character capsule walks up without catching on every step.
            def.box = false;
            const MeshData solid = p.BuildSolid();
            def.hullPoints.reserve(solid.vertices.size());
            for (const Vertex& v : solid.vertices) def.hullPoints.push_back(v.position);
        }
        colliders_.push_back(PieceCollider::Add(holder, def));
        // Runs after the collider is added, so the hook receives a finished object. The pointer is
        // loaded once, so the one tested is the one called even if it is replaced meanwhile.
        if (const PartSurface made = SurfaceOf(i); made != PartSurface::None)
            if (SurfaceHook hook = Hook().load()) hook(holder, made);
    }
}

std::vector<LevelPiece::NavShare> LevelPiece::NavTriangles() const {
    std::vector<NavShare> shares;
    // Finds or creates the group for an area. The reference it returns points into `shares`, so a
    // later call that adds a group may invalidate it.
    auto share = [&shares](int area) -> std::vector<glm::vec3>& {
        for (NavShare& s : shares)
            if (s.area == area) return s.triangles;
        shares.push_back({area, {}});
        return shares.back().triangles;
    };
    const glm::mat4 world = transform().localToWorld();
    for (size_t i = 0; i < parts.size(); ++i) {
        const PiecePart& p = parts[i];
        if (!Usable(i) || p.nav == PartNav::None) continue;
        const glm::mat4 m = world * p.LocalMatrix();
        // A Cover part is itself an obstacle, like any other part that is not Walkable; only the
        // ground beside it gets the Cover area.
        const int area = p.nav == PartNav::Walkable ? NavAreas::kWalkable : NavAreas::kNotWalkable;
        std::vector<glm::vec3>& out = share(area);
        const MeshData solid = p.BuildSolid();
        for (uint32_t index : solid.indices)
            out.emplace_back(m * glm::vec4(solid.vertices[index].position, 1));
        // This call may grow `shares` and leave `out` dangling, so it has to come after the last
        // use of `out`.
        if (p.nav == PartNav::Cover) AddCoverBands(share(NavAreas::kCover), m, p.size, coverDepth);
    }
    // A cover depth of 0 still creates a Cover group but adds no triangles to it; such empty
    // groups are dropped here.
    std::erase_if(shares, [](const NavShare& s) { return s.triangles.empty(); });
    return shares;
}

}  // namespace platform
