/*
 * Steers agents over the navigation mesh with Detour's crowd, but plans routes itself at once, so
 * a path and its length exist as soon as a destination is set. Each handle leads to a record with
 * what the crowd does not hold, such as yaw and the stop flag, and with the index of its crowd
 * agent. Update replans after a mesh revision, sets speed limits, runs the crowd, then reads back
 * status and facing. Changes to routes or positions bump stamp_, which dates the cached distances.
 * Once the mesh has another build id, lookups fail and a new crowd is needed.
 */
#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <spdlog/spdlog.h>

#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace platform {

namespace {

// The crowd's corridors hold 256 polygons; a longer route is followed in pieces (reported partial).
constexpr int kMaxCorridorPolys = 255;
constexpr int kMaxCorners = 128;
// Below this horizontal speed the facing holds still rather than follow jitter.
constexpr float kTurnMinSpeed = 0.05f;  // metres per second

glm::vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

// Brings an angle into -180 up to but not including 180. For 190, fmod(370) is 10 and the result
// -170; for -190, fmod gives -10, which is lifted to 350 and ends as 170.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

// The maximum speed is passed separately because Update lowers it for braking and stopping while
// the parameters keep the full speed.
dtCrowdAgentParams ToDetour(const NavAgentParams& p, int filter, float maxSpeed) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = maxSpeed;
    // Both ranges grow with the agent: a radius of 0.4 m looks 4.8 m around for neighbours and 12
    // m ahead for path shortcuts.
    d.collisionQueryRange = p.radius * 12.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.avoidance) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Profile 0 is the one the constructor tunes, so agents must keep using it.
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = static_cast<unsigned char>(filter);
    return d;
}

// Replaces NaN and infinite values with the defaults and raises values that are too low. The floor
// on acceleration also keeps the braking distance in Update from dividing by zero.
NavAgentParams Sanitised(NavAgentParams p) {
    auto clampMin = [](float v, float lo, float fallback) {
        return std::isfinite(v) ? std::max(v, lo) : fallback;
    };
    const NavAgentParams d;
    p.radius = clampMin(p.radius, 0.01f, d.radius);
    p.height = clampMin(p.height, 0.01f, d.height);
    p.speed = clampMin(p.speed, 0.0f, d.speed);
    p.acceleration = clampMin(p.acceleration, 0.01f, d.acceleration);
    p.angularSpeed = clampMin(p.angularSpeed, 0.0f, d.angularSpeed);
    p.stoppingDistance = clampMin(p.stoppingDistance, 0.0f, d.stoppingDistance);
    return p;
}

// True while the crowd's own path request is under way. Plan skips these states, but the crowd can
// enter them when it replans a route by itself.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavCrowd::Deleter::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

// Ties the crowd to the mesh build that is current now. If the mesh is not ready or setup fails,
// crowd_ stays null, ready() is false and the other methods answer with empty results.
NavCrowd::NavCrowd(NavMesh& mesh, int maxAgents, float maxAgentRadius)
    : mesh_(mesh), buildId_(mesh.buildId()), seenRevision_(mesh.revision()) {
    if (!mesh.ready()) {
        spdlog::warn("nav: a crowd was made before the navigation mesh was built");
        return;
    }
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(std::max(1, maxAgents), maxAgentRadius, mesh.detourMesh())) {
        spdlog::error("nav: the crowd could not be set up for {} agents", maxAgents);
        crowd_.reset();
        return;
    }
    // Starts from the crowd's existing profile so that the settings not named here keep their
    // values.
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoid);
    NavMesh::MakeFilter(NavAreas::kAllAreas, *crowd_->getEditableFilter(0));
    // filterMasks_ runs parallel to the crowd's filters: entry i is the mask of filter i. Filter 0
    // allows all areas and is also the fallback when the slots run out.
    filterMasks_.push_back(NavAreas::kAllAreas & 0xFFFFu);
    agents_.Reserve(static_cast<size_t>(crowd_->getAgentCount()));
}

NavCrowd::~NavCrowd() = default;

// The build id test matters because the crowd was set up on one particular Detour mesh; after a
// rebuild its polygon references mean nothing.
bool NavCrowd::ready() const { return crowd_ && mesh_.ready() && mesh_.buildId() == buildId_; }

// The public methods reach agents through here, so an unusable crowd and an unknown handle both
// come out as null.
NavCrowd::Agent* NavCrowd::Find(NavAgentId id) { return ready() ? agents_.Get(id) : nullptr; }

const NavCrowd::Agent* NavCrowd::Find(NavAgentId id) const { return const_cast<NavCrowd*>(this)->Find(id); }

int NavCrowd::FilterFor(uint32_t areaMask) {
    // Detour's polygon flags are 16 bits wide, so higher mask bits cannot select anything.
    // Dropping them lets masks that differ only there share a filter.
    const uint32_t mask = areaMask & 0xFFFFu;
    for (size_t i = 0; i < filterMasks_.size(); ++i)
        if (filterMasks_[i] == mask) return static_cast<int>(i);
    if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        spdlog::warn("nav: more than {} distinct agent area masks; mask {:#x} walks all areas",
                     DT_CROWD_MAX_QUERY_FILTER_TYPE, mask);
        return 0;
    }
    const int index = static_cast<int>(filterMasks_.size());
    NavMesh::MakeFilter(mask, *crowd_->getEditableFilter(index));
    // Slots are not given back when agents leave, so the limit counts distinct masks over the
    // crowd's whole life.
    filterMasks_.push_back(mask);
    return index;
}

NavAgentId NavCrowd::AddAgent(glm::vec3 position, const NavAgentParams& params, float yawDegrees) {
    // One test covers three coordinates, since NaN or infinity in one makes the sum non-finite.
    if (!ready() || !std::isfinite(position.x + position.y + position.z)) return {};
    const NavAgentParams p = Sanitised(params);
    const dtCrowdAgentParams d = ToDetour(p, FilterFor(p.areaMask), p.speed);
    const int index = crowd_->addAgent(&position.x, &d);
    if (index < 0) {
        spdlog::warn("nav: no room for another agent ({} at most)", crowd_->getAgentCount());
        return {};
    }
    // Detour hands out a slot even when no polygon is near, and marks the agent invalid. It has to
    // be removed again or it would hold that slot for good.
    if (crowd_->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
        crowd_->removeAgent(index);
        spdlog::debug("nav: no navigation mesh near ({:.2f}, {:.2f}, {:.2f}) to place an agent", position.x,
                      position.y, position.z);
        return {};
    }
    Agent a;
    a.crowdIndex = index;
    a.params = p;
    a.yaw = WrapDegrees(std::isfinite(yawDegrees) ? yawDegrees : 0.0f);
    // Matches the limit just sent to the crowd, so Apply sees a difference only when the speed
    // really changes.
    a.appliedSpeed = p.speed;
    ++stamp_;
    return agents_.Insert(a);
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    // The crowd's slot is freed first, because the record holding its index goes with the handle.
    crowd_->removeAgent(a->crowdIndex);
    agents_.Remove(id);
    ++stamp_;
}

bool NavCrowd::Contains(NavAgentId id) const { return Find(id) != nullptr; }

int NavCrowd::agentCount() const { return ready() ? static_cast<int>(agents_.size()) : 0; }

// Finds a route from where the agent stands to its destination and installs it in the crowd's
// agent. Returns true for a partial route as well. On failure the crowd's target is cleared but
// the destination stays, so the next mesh revision tries again.
bool NavCrowd::Plan(int index, Agent& agent) {
    ++planCount_;
    ++stamp_;
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
    dtNavMeshQuery* query = mesh_.detourQuery();
    const float extents[3] = {NavMesh::kQueryHalfWidth, NavMesh::kQueryHalfHeight, NavMesh::kQueryHalfWidth};
    auto fail = [&]() {
        agent.status = NavPathStatus::Invalid;
        crowd_->resetMoveTarget(index);
        return false;
    };
    // The agent's polygon may have gone with a rebuilt tile: find where it stands now.
    dtPolyRef startRef = ag->corridor.getFirstPoly();
    float start[3];
    dtVcopy(start, ag->npos);
    // The filter takes part in this test, so a polygon the agent's areas no longer allow also
    // counts as lost.
    if (!query->isValidPolyRef(startRef, filter)) {
        startRef = 0;
        // Starts from npos and also moves the agent onto the point found, so that its position and
        // the corridor's first polygon agree.
        if (dtStatusFailed(query->findNearestPoly(ag->npos, extents, filter, &startRef, start)) ||
            startRef == 0)
            return fail();
        dtVcopy(ag->npos, start);
    }
    dtPolyRef endRef = 0;
    float end[3];
    if (dtStatusFailed(query->findNearestPoly(&agent.destination.x, extents, filter, &endRef, end)) ||
        endRef == 0)
        return fail();
    std::array<dtPolyRef, kMaxCorridorPolys> polys;
    int count = 0;
    const dtStatus status =
        query->findPath(startRef, endRef, start, end, filter, polys.data(), &count, kMaxCorridorPolys);
    if (dtStatusFailed(status) || count == 0) return fail();
    // A route falls short when Detour says so or when its last polygon is not the goal's, as with
    // a goal on a separate island or a route longer than the polygon buffer.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    float target[3];
    dtVcopy(target, end);
    // A corridor's target must lie in its last polygon, so a partial route aims at the point there
    // that is closest to the goal.
    if (partial) query->closestPointOnPoly(polys[count - 1], end, target, nullptr);

    // What dtCrowd does when its own path request completes, done here at once so the path (and the
    // remaining distance) exist before the next update.
    ag->corridor.reset(startRef, start);
    // The reset above sets the position and first polygon; this call adds the target and the full
    // polygon list, so the order matters.
    ag->corridor.setCorridor(target, polys.data(), count);
    ag->boundary.reset();
    ag->partial = partial;
    // The real goal is kept here even for a partial route, while the corridor holds the nearest
    // reachable point.
    ag->targetRef = endRef;
    dtVcopy(ag->targetPos, end);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    // Tells the crowd that no request of its own is due, so it follows the route just installed.
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    // The old corners belong to the previous route. Update takes zero corners as unknown and
    // measures the exact length instead.
    ag->ncorners = 0;
    agent.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

bool NavCrowd::SetDestination(NavAgentId id, glm::vec3 destination) {
    Agent* a = Find(id);
    if (!a || !std::isfinite(destination.x + destination.y + destination.z)) return false;
    const unsigned char state = crowd_->getAgent(a->crowdIndex)->targetState;
    // A target that creeps (a walking player, the enemy's own spot) keeps the path it has.
    if (a->hasDestination && a->status != NavPathStatus::Invalid && state != DT_CROWDAGENT_TARGET_FAILED &&
        glm::distance(destination, a->destination) < kReplanDistance)
        return true;
    a->destination = destination;
    a->hasDestination = true;
    return Plan(a->crowdIndex, *a);
}

void NavCrowd::ResetPath(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    // Also drops the crowd's own target, so the agent slows down instead of following the old
    // corridor.
    crowd_->resetMoveTarget(a->crowdIndex);
    a->hasDestination = false;
    a->status = NavPathStatus::Invalid;
    ++stamp_;
}

void NavCrowd::Stop(NavAgentId id) {
    // The route and destination stay. The next Update sets the speed limit to zero, and Resume
    // lets the agent go on along the same path.
    if (Agent* a = Find(id)) a->stopped = true;
}

void NavCrowd::Resume(NavAgentId id) {
    if (Agent* a = Find(id)) a->stopped = false;
}

// Places the agent on the mesh near a point without walking there. With no mesh nearby it returns
// false and leaves the agent untouched. True speaks for the placement alone: planning onward to a
// kept destination may still fail, which shows in pathStatus.
bool NavCrowd::Warp(NavAgentId id, glm::vec3 position) {
    Agent* a = Find(id);
    if (!a || !std::isfinite(position.x + position.y + position.z)) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex);
    // The crowd's own search box is used, the same one it applies when an agent is added.
    const float* extents = crowd_->getQueryHalfExtents();
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(mesh_.detourQuery()->findNearestPoly(
            &position.x, extents, crowd_->getFilter(ag->params.queryFilterType), &ref, nearest)) ||
        ref == 0)
        return false;
    // The same fresh state dtCrowd gives a newly added agent.
    ag->corridor.reset(ref, nearest);
    // Cached walls, neighbours, velocities and corners describe the old place and would steer the
    // agent wrongly from the new one.
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->disp, 0, 0, 0);
    dtVcopy(ag->npos, nearest);
    ag->desiredSpeed = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->ncorners = 0;
    // Clears the target together with the route; Plan below makes it valid again when a
    // destination is kept.
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    ++stamp_;
    if (a->hasDestination) Plan(a->crowdIndex, *a);
    return true;
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    Agent* a = Find(id);
    if (!a) return;
    const NavAgentParams p = Sanitised(params);
    const bool maskChanged = (p.areaMask & 0xFFFFu) != (a->params.areaMask & 0xFFFFu);
    a->params = p;
    // The full speed goes to the crowd here. For a stopped or braking agent, Update lowers it
    // again before the crowd next moves.
    a->appliedSpeed = p.speed;
    const dtCrowdAgentParams d = ToDetour(p, FilterFor(p.areaMask), p.speed);
    crowd_->updateAgentParameters(a->crowdIndex, &d);
    // The current corridor may cross areas the new mask forbids, or miss a shorter way it opens.
    if (maskChanged && a->hasDestination) Plan(a->crowdIndex, *a);
}

const NavAgentParams& NavCrowd::params(NavAgentId id) const {
    // Returned by reference for an unknown agent, so it has to outlive the call.
    static const NavAgentParams kNone;
    const Agent* a = Find(id);
    return a ? a->params : kNone;
}

void NavCrowd::SetYaw(NavAgentId id, float yawDegrees) {
    if (Agent* a = Find(id); a && std::isfinite(yawDegrees)) a->yaw = WrapDegrees(yawDegrees);
}

bool NavCrowd::hasPath(NavAgentId id) const {
    const Agent* a = Find(id);
    if (!a || !a->hasDestination) return false;
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex);
    // A route still counts while the crowd replaces it by itself, so callers see no gap during a
    // replan.
    return a->status != NavPathStatus::Invalid && ag->corridor.getPathCount() > 0 &&
           (ag->targetState == DT_CROWDAGENT_TARGET_VALID || Pending(ag->targetState));
}

bool NavCrowd::pathPending(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->hasDestination && Pending(crowd_->getAgent(a->crowdIndex)->targetState);
}

bool NavCrowd::isStopped(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->stopped;
}

NavPathStatus NavCrowd::pathStatus(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->hasDestination ? a->status : NavPathStatus::Invalid;
}

glm::vec3 NavCrowd::destination(NavAgentId id) const {
    const Agent* a = Find(id);
    // Without a destination the agent's own position is given, which reads as "already there".
    return a && a->hasDestination ? a->destination : position(id);
}

// Adds up the straight stretches of the corridor from the agent to the corridor's target. For a
// partial route that is the distance to the nearest reachable point, not to the goal.
float NavCrowd::ExactRemaining(int index) const {
    const dtCrowdAgent* ag = crowd_->getAgent(index);
    const dtPathCorridor& c = ag->corridor;
    if (c.getPathCount() == 0) return 0;
    std::array<float, kMaxCorners * 3> verts;
    int count = 0;
    mesh_.detourQuery()->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(),
                                          verts.data(), nullptr, nullptr, &count, kMaxCorners);
    float total = 0;
    glm::vec3 prev = ToVec(ag->npos);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 corner = ToVec(&verts[static_cast<size_t>(i) * 3]);
        // The first corner Detour returns is the start itself, so it adds nothing.
        total += glm::distance(prev, corner);
        prev = corner;
    }
    // More turns than the buffer holds: the rest counts as a straight line, a lower bound.
    if (count == kMaxCorners) total += glm::distance(prev, ToVec(c.getTarget()));
    return total;
}

float NavCrowd::Remaining(int index, const Agent& agent) const {
    // Measures at most once per stamp, so repeated questions between two changes cost one path
    // query. Code that alters a route or position must bump stamp_, or an old distance is
    // returned.
    if (agent.remainingStamp != stamp_) {
        agent.remaining = ExactRemaining(index);
        agent.remainingStamp = stamp_;
    }
    return agent.remaining;
}

float NavCrowd::remainingDistance(NavAgentId id) const {
    const Agent* a = Find(id);
    // Zero also stands for "no path", so callers that test for arrival need hasPath as well.
    if (!a || !hasPath(id)) return 0;
    return Remaining(a->crowdIndex, *a);
}

glm::vec3 NavCrowd::position(NavAgentId id) const {
    const Agent* a = Find(id);
    // The crowd moves agents on the simplified mesh; OnGround turns that point into the position
    // reported to callers.
    return a ? mesh_.OnGround(ToVec(crowd_->getAgent(a->crowdIndex)->npos)) : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::velocity(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? ToVec(crowd_->getAgent(a->crowdIndex)->vel) : glm::vec3(0.0f);
}

glm::vec3 NavCrowd::desiredVelocity(NavAgentId id) const {
    const Agent* a = Find(id);
    // dvel is the velocity wanted before avoidance, while vel is the actual one after avoidance
    // and the acceleration limit.
    return a ? ToVec(crowd_->getAgent(a->crowdIndex)->dvel) : glm::vec3(0.0f);
}

float NavCrowd::yaw(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->yaw : 0.0f;
}

std::vector<glm::vec3> NavCrowd::PathCorners(NavAgentId id) const {
    std::vector<glm::vec3> corners;
    if (!hasPath(id)) return corners;
    // Find cannot return null here, since hasPath has just succeeded for the same handle.
    const dtCrowdAgent* ag = crowd_->getAgent(Find(id)->crowdIndex);
    const dtPathCorridor& c = ag->corridor;
    std::array<float, kMaxCorners * 3> verts;
    int count = 0;
    mesh_.detourQuery()->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(),
                                          verts.data(), nullptr, nullptr, &count, kMaxCorners);
    for (int i = 0; i < count; ++i)
        corners.push_back(mesh_.OnGround(ToVec(&verts[static_cast<size_t>(i) * 3])));
    return corners;
}

std::vector<glm::vec3> NavCrowd::DebugPathLines(NavAgentId id) const {
    const std::vector<glm::vec3> corners = PathCorners(id);
    std::vector<glm::vec3> lines;
    // Each stretch becomes its own pair of points: three corners give four points, and fewer than
    // two give none.
    for (size_t i = 1; i < corners.size(); ++i) {
        lines.push_back(corners[i - 1]);
        lines.push_back(corners[i]);
    }
    return lines;
}

void NavCrowd::Apply(int index, Agent& agent, float maxSpeed) {
    if (maxSpeed == agent.appliedSpeed) return;
    // Only the speed changes, so the crowd's own copy is edited rather than re-sent in full.
    crowd_->getEditableAgent(index)->params.maxSpeed = maxSpeed;
    agent.appliedSpeed = maxSpeed;
}

void NavCrowd::Update(float dt) {
    // The negated test also turns away a NaN time step.
    if (!(dt > 0) || !ready()) return;
    if (mesh_.revision() != seenRevision_) {
        // Obstacles carved or cleared: every route may have changed, and the crowd would only notice
        // a few polygons ahead. Plan again now.
        seenRevision_ = mesh_.revision();
        // Replanning comes before the speed limits, so these are worked out from the new routes.
        for (auto entry : agents_)
            if (entry.value.hasDestination) Plan(entry.value.crowdIndex, entry.value);
    }
    for (auto entry : agents_) {
        Agent& a = entry.value;
        const int i = a.crowdIndex;
        const dtCrowdAgent* ag = crowd_->getAgent(i);
        float maxSpeed = a.params.speed;
        if (a.stopped) {
            maxSpeed = 0;
        } else if (a.hasDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // The corners found by the last update bound the distance left from below; the exact
            // figure is only needed once the end might be within braking reach.
            float lower = 0;
            glm::vec3 prev = ToVec(ag->npos);
            for (int k = 0; k < ag->ncorners; ++k) {
                const glm::vec3 corner = ToVec(&ag->cornerVerts[k * 3]);
                lower += glm::distance(prev, corner);
                prev = corner;
            }
            // If the last known corner is the route's end, the sum is the full distance and needs
            // no path query.
            const bool reachesEnd =
                ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
            const float speed = a.params.speed;
            // The distance needed to stop from full speed, v * v / 2a: at 4 m/s and 8 m/s² it is 1
            // m. With a stopping distance of 0.5 m the exact length is then used once the bound is
            // 2 m or less.
            const float braking = speed * speed / (2.0f * a.params.acceleration);
            const float stop = a.params.stoppingDistance;
            if (reachesEnd || ag->ncorners == 0 || lower <= stop + braking + 0.5f) {
                const float left = (reachesEnd ? lower : Remaining(i, a)) - stop;
                // Within the stopping distance the limit is zero even without autoBraking; that
                // flag only chooses whether the approach is slowed.
                if (left <= 0)
                    maxSpeed = 0;
                else if (a.params.autoBraking)
                    maxSpeed = std::min(speed, std::sqrt(2.0f * a.params.acceleration * left));
            }
        }
        // Has to precede the crowd's update, which reads the limit as it moves the agents.
        Apply(i, a, maxSpeed);
    }
    crowd_->update(dt, nullptr);
    // The agents have moved, so distances measured before this point are out of date.
    ++stamp_;
    for (auto entry : agents_) {
        Agent& a = entry.value;
        const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex);
        if (a.hasDestination) {
            // The crowd may have replanned a route during its update, so its result replaces the
            // status Plan set. While a request is pending the old status stays.
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID)
                a.status = ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
            else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
                a.status = NavPathStatus::Invalid;
        }
        const float vx = ag->vel[0];
        const float vz = ag->vel[2];
        if (vx * vx + vz * vz > kTurnMinSpeed * kTurnMinSpeed) {
            // Yaw 0 faces +z and 90 faces +x, hence x before z. Wrapping the difference picks the
            // shorter turn: from 170 to -170 it is 20 degrees, not -340.
            const float delta = WrapDegrees(glm::degrees(std::atan2(vx, vz)) - a.yaw);
            const float step = a.params.angularSpeed * dt;
            // At 120 degrees per second and a 0.05 s step, a turn of 20 degrees advances by 6,
            // from 170 to 176.
            a.yaw = WrapDegrees(a.yaw + std::clamp(delta, -step, step));
        }
    }
}

}  // namespace platform
