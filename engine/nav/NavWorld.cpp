/*
 * Implements the agent side of NavWorld on top of Detour's crowd, while paths between points,
 * sampling and obstacles are handed to the mesh. Build has to succeed first: it makes the query
 * object and the crowd on which agent creation, destinations and Step depend. A table of agent
 * slots holds the lasting state of each agent, and the crowd holds an entry only for enabled ones.
 * Step flushes mesh changes, plans destinations again if the mesh revision moved, advances the
 * crowd, then copies positions and velocities back into the slots, which is what the getters read.
 */
#include "engine/nav/NavWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Bounds the stack buffer in CorridorLength, which holds three floats per corner: 256 * 3 = 768
// floats.
constexpr int kMaxCorners = 256;

// Detour allocates through its own allocator, so its objects must go back through the matching
// dtFree function and not through delete.
struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

glm::vec3 ToVec(const float* v) {
    return {v[0], v[1], v[2]};
}

// One agent at NaN poisons the crowd's neighbour sums and freezes everyone near it.
bool Finite(glm::vec3 p, const char* what) {
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) return true;
    Log::Warning(std::string("Navigation: ") + what + " refused: the position is not finite");
    return false;
}

struct Agent {
    std::uint32_t generation = 1;
    // False for a slot waiting on the free list. Find checks it as well as the generation, so a
    // free slot is not reachable even by an id that matches its number.
    bool alive = false;
    NavAgentDesc desc;
    bool enabled = true;
    int crowdIndex = -1;  // -1 while disabled
    int filterIndex = 0;
    // Copied from the crowd after each Step and when leaving it, so a disabled agent still has a
    // place to report and to rejoin from.
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    bool hasDestination = false;
    bool stopped = false;  // within the stopping distance: the crowd no longer steers it
    glm::vec3 destination{0.0f};
    // Remaining distance of a stopped agent, planned afresh from where it stands (the crowd
    // drops the corridor of an agent it no longer steers); kept until it moves or the mesh changes.
    mutable float stoppedRemaining = -1.0f;
    mutable glm::vec3 stoppedAt{0.0f};
    mutable std::uint64_t stoppedRevision = 0;
};

}  // namespace

struct NavWorld::Impl {
    explicit Impl(int max) : maxAgents(std::max(1, max)) {}

    int maxAgents;
    NavMesh mesh;
    // The crowd and the query point into the mesh. They are declared after it, so they are
    // destroyed before it.
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    // Indexed by NavAgentId::index. Slots are reused but not erased, so an old index stays in
    // range and the generation decides whether it is still valid.
    std::vector<Agent> agents;
    std::vector<std::uint32_t> freeAgents;
    std::vector<NavAreaMask> filterMasks;  // crowd filter i includes filterMasks[i]
    // The mesh revision the current plans were made for; Step compares it with the mesh to notice
    // rebuilt tiles.
    std::uint64_t seenRevision = 0;
    int replans = 0;

    // The pointer goes into the agents vector, so it must not be kept across CreateAgent, which
    // may grow the vector.
    Agent* Find(NavAgentId id) {
        if (id.IsNull() || id.index >= agents.size()) return nullptr;
        Agent& a = agents[id.index];
        return a.alive && a.generation == id.generation ? &a : nullptr;
    }
    const Agent* Find(NavAgentId id) const { return const_cast<Impl*>(this)->Find(id); }

    const dtCrowdAgent* CrowdAgent(const Agent& a) const {
        if (!crowd || a.crowdIndex < 0) return nullptr;
        const dtCrowdAgent* ca = crowd->getAgent(a.crowdIndex);
        return ca && ca->active ? ca : nullptr;
    }

    // Detour's include flags are 16 bits wide, so only the low half of the mask counts:
    // kNavAllAreas becomes 0xFFFF. A mask whose low 16 bits are zero matches no polygon.
    dtQueryFilter Filter(NavAreaMask mask) const {
        dtQueryFilter f;
        f.setIncludeFlags(static_cast<unsigned short>(mask & 0xFFFFu));
        f.setExcludeFlags(0);
        return f;
    }

    // The crowd has a fixed number of filters, so agents with equal masks share one. Entries are
    // not released when agents go; the table counts the distinct masks used since the last Build.
    int FilterIndexFor(NavAreaMask mask) {
        for (std::size_t i = 0; i < filterMasks.size(); ++i) {
            if (filterMasks[i] == mask) return static_cast<int>(i);
        }
        if (filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
            Log::Warning("Navigation agent area mask table full: using all areas");
            // Filter 0 is the all-areas filter because Build registers that mask before any agent
            // can exist.
            return 0;
        }
        filterMasks.push_back(mask);
        const int index = static_cast<int>(filterMasks.size()) - 1;
        if (dtQueryFilter* filter = crowd ? crowd->getEditableFilter(index) : nullptr) {
            *filter = Filter(mask);
        }
        return index;
    }

    // The mesh point under a position, searched in the same box as path queries use, which is
    // larger (vertically) than the crowd's own placement box.
    dtPolyRef Snap(glm::vec3 p, NavAreaMask mask, float* out) const {
        if (!query) return 0;
        const glm::vec3 e = mesh.QueryExtents();
        const float half[3] = {e.x, e.y, e.z};
        const float pos[3] = {p.x, p.y, p.z};
        const dtQueryFilter f = Filter(mask);
        // The reference stays 0 when no polygon allowed by the mask lies within the box, and
        // callers take 0 as a miss.
        dtPolyRef ref = 0;
        query->findNearestPoly(pos, half, &f, &ref, out);
        return ref;
    }

    // Both ranges grow with the radius: at 0.5 the agent considers neighbours and walls within 6
    // units and shortcuts along its path within 15. Without avoidOthers the separation weight and
    // both avoidance flags are off, so it does not steer around others.
    dtCrowdAgentParams Params(const Agent& a) const {
        dtCrowdAgentParams p{};
        p.radius = a.desc.radius;
        p.height = a.desc.height;
        p.maxAcceleration = a.desc.acceleration;
        p.maxSpeed = a.desc.speed;
        p.collisionQueryRange = a.desc.radius * 12.0f;
        p.pathOptimizationRange = a.desc.radius * 30.0f;
        p.separationWeight = a.desc.avoidOthers ? 2.0f : 0.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (a.desc.avoidOthers) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = static_cast<unsigned char>(a.filterIndex);
        return p;
    }

    // Puts a disabled agent into the crowd at its remembered position.
    bool Join(Agent& a) {
        if (!crowd) return false;
        float snapped[3] = {a.position.x, a.position.y, a.position.z};
        // On a miss the raw position is used and the agent still joins the crowd, but IsOnNavMesh
        // then tells whether the crowd could place it.
        if (Snap(a.position, a.desc.areaMask, snapped)) a.position = ToVec(snapped);
        const dtCrowdAgentParams params = Params(a);
        a.crowdIndex = crowd->addAgent(snapped, &params);
        if (a.crowdIndex < 0) {
            Log::Warning("Navigation agent refused: crowd full");
            a.enabled = false;
            return false;
        }
        a.velocity = glm::vec3(0.0f);
        return true;
    }

    // The position must be read before removeAgent, since CrowdAgent ignores inactive entries. The
    // destination is lost too, so an agent that was warped or disabled needs a new SetDestination.
    void Leave(Agent& a) {
        if (const dtCrowdAgent* ca = CrowdAgent(a)) a.position = ToVec(ca->npos);
        if (crowd && a.crowdIndex >= 0) crowd->removeAgent(a.crowdIndex);
        a.crowdIndex = -1;
        a.velocity = glm::vec3(0.0f);
        a.hasDestination = false;
        a.stopped = false;
    }

    // Plans toward a.destination, which the caller must have set. The result only says that the
    // request was accepted; the crowd finds the path during later updates.
    bool Request(Agent& a) {
        float target[3];
        const dtPolyRef ref = Snap(a.destination, a.desc.areaMask, target);
        if (!ref || a.crowdIndex < 0) return false;
        return crowd->requestMoveTarget(a.crowdIndex, ref, target);
    }

    // Sum of the straight segments from the agent along its corridor to the corridor's end.
    float CorridorLength(const dtCrowdAgent& ca, std::vector<glm::vec3>* corners) const {
        // Corners at (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7. With `corners` given, the same
        // points are also appended to it for AgentPath.
        const dtPathCorridor& c = ca.corridor;
        if (c.getPathCount() == 0) return 0.0f;
        float pts[kMaxCorners * 3];
        int count = 0;
        query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), pts,
                                nullptr, nullptr, &count, kMaxCorners);
        float length = 0.0f;
        for (int i = 0; i < count; ++i) {
            const glm::vec3 p = ToVec(pts + i * 3);
            if (corners) corners->push_back(p);
            if (i > 0) length += glm::distance(ToVec(pts + (i - 1) * 3), p);
        }
        // The corner list is cut at kMaxCorners; the rest is at least the straight remainder.
        if (count == kMaxCorners) {
            length += glm::distance(ToVec(pts + (count - 1) * 3), ToVec(c.getTarget()));
        }
        return length;
    }

    static bool Pending(const dtCrowdAgent& ca) {
        return ca.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
               ca.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
               ca.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }

    float Remaining(const Agent& a) const {
        const dtCrowdAgent* ca = CrowdAgent(a);
        if (!ca || !a.hasDestination) return 0.0f;
        // Infinity keeps a caller that compares the result with a small distance from taking an
        // unplanned or failed path for an arrival.
        if (Pending(*ca)) return kNavInfinity;
        if (ca->targetState == DT_CROWDAGENT_TARGET_FAILED) return kNavInfinity;
        if (a.stopped) {
            // Neighbours can still push a stopped agent, so the cached length holds only for
            // exactly this position and mesh revision. A negative value means not computed yet.
            if (a.stoppedRemaining < 0.0f || a.stoppedAt != a.position ||
                a.stoppedRevision != mesh.Revision()) {
                a.stoppedRemaining =
                    mesh.CalculatePath(a.position, a.destination, a.desc.areaMask).Length();
                a.stoppedAt = a.position;
                a.stoppedRevision = mesh.Revision();
            }
            return a.stoppedRemaining;
        }
        return CorridorLength(*ca, nullptr);
    }
};

NavWorld::NavWorld(int maxAgents) : impl_(std::make_unique<Impl>(maxAgents)) {
}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
NavWorld::~NavWorld() = default;

bool NavWorld::Build(const NavBuildInput& input, const NavBakeSettings& settings) {
    Impl& w = *impl_;
    // The crowd and query go first because they refer to the mesh that is about to be replaced.
    w.crowd.reset();
    w.query.reset();
    for (Agent& a : w.agents) {
        // Only living slots need a new generation; the others got theirs in DestroyAgent, or never
        // gave out an id.
        if (a.alive) ++a.generation;
        a.alive = false;
        a.crowdIndex = -1;
    }
    w.freeAgents.clear();
    // Filled from the highest index down because CreateAgent takes from the back: three slots are
    // stored as 2, 1, 0 and handed out as 0, 1, 2.
    for (std::uint32_t i = static_cast<std::uint32_t>(w.agents.size()); i-- > 0;) {
        w.freeAgents.push_back(i);
    }
    w.filterMasks.clear();
    w.replans = 0;
    // After a failure there is no crowd, so Step does nothing and CreateAgent refuses until a
    // later Build succeeds.
    if (!w.mesh.Build(input, settings)) return false;

    w.query.reset(dtAllocNavMeshQuery());
    w.crowd.reset(dtAllocCrowd());
    // The crowd sizes its neighbour grid and placement box from this radius; a bake radius of 0.5
    // is raised to 1.
    const float maxRadius = std::max(settings.agentRadius, 1.0f);
    if (!w.query || dtStatusFailed(w.query->init(w.mesh.DetourMesh(), 2048)) || !w.crowd ||
        !w.crowd->init(w.maxAgents, maxRadius, w.mesh.DetourMesh())) {
        Log::Warning("Navigation crowd failed to start");
        w.crowd.reset();
        w.query.reset();
        return false;
    }
    // Must be the first mask registered, because FilterIndexFor falls back to index 0.
    w.FilterIndexFor(kNavAllAreas);
    w.seenRevision = w.mesh.Revision();
    return true;
}

const NavMesh& NavWorld::Mesh() const {
    return impl_->mesh;
}
NavMesh& NavWorld::Mesh() {
    return impl_->mesh;
}

void NavWorld::Step(float dt) {
    Impl& w = *impl_;
    if (!w.crowd) return;
    // Pending obstacle changes have to reach the mesh before the revision is compared, or agents
    // would walk this frame on outdated plans.
    w.mesh.Flush();
    if (w.mesh.Revision() != w.seenRevision) {
        // Rebuilt tiles may open a shorter way or close the planned one anywhere along a path,
        // while the crowd only checks the next few polygons: plan every destination again.
        w.seenRevision = w.mesh.Revision();
        for (Agent& a : w.agents) {
            // Stopped agents are left out, since a new request would set them walking again inside
            // their stopping distance.
            if (a.alive && a.hasDestination && !a.stopped && w.Request(a)) ++w.replans;
        }
    }
    w.crowd->update(dt, nullptr);
    for (Agent& a : w.agents) {
        const dtCrowdAgent* ca = a.alive ? w.CrowdAgent(a) : nullptr;
        if (!ca) continue;
        a.position = ToVec(ca->npos);
        a.velocity = ToVec(ca->vel);
        // Only a valid target is measured, so a pending or failed path cannot count as arrival.
        // With a stopping distance of 1.5, an agent with 1.4 left along its corridor stops here.
        // It keeps hasDestination, so RemainingDistance still reports the gap.
        if (a.hasDestination && !a.stopped && a.desc.stoppingDistance > 0.0f &&
            ca->targetState == DT_CROWDAGENT_TARGET_VALID &&
            w.Remaining(a) <= a.desc.stoppingDistance) {
            w.crowd->resetMoveTarget(a.crowdIndex);
            a.stopped = true;
            a.stoppedRemaining = -1.0f;
        }
    }
}

NavWorldStats NavWorld::Stats() const {
    NavWorldStats s;
    for (const Agent& a : impl_->agents) {
        if (!a.alive) continue;
        ++s.agents;
        if (a.crowdIndex >= 0) ++s.activeAgents;
    }
    s.replans = impl_->replans;
    return s;
}

NavPath NavWorld::CalculatePath(glm::vec3 from, glm::vec3 to, NavAreaMask mask) const {
    return impl_->mesh.CalculatePath(from, to, mask);
}

NavPath NavWorld::AgentPath(NavAgentId id) const {
    NavPath path;
    const Agent* a = impl_->Find(id);
    if (!a || !a->hasDestination) return path;
    const dtCrowdAgent* ca = impl_->CrowdAgent(*a);
    // A missing, disabled or failed agent, or one without destination, yields the default path:
    // Invalid, with no corners.
    if (!ca || ca->targetState == DT_CROWDAGENT_TARGET_FAILED) return path;
    impl_->CorridorLength(*ca, &path.corners);
    path.status = ca->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return path;
}

bool NavWorld::IsPathPending(NavAgentId id) const {
    const Agent* a = impl_->Find(id);
    const dtCrowdAgent* ca = a ? impl_->CrowdAgent(*a) : nullptr;
    return ca && a->hasDestination && Impl::Pending(*ca);
}

std::optional<NavHit> NavWorld::SamplePosition(glm::vec3 position, float maxDistance,
                                               NavAreaMask mask) const {
    return impl_->mesh.SamplePosition(position, maxDistance, mask);
}

NavPathStatus NavWorld::PathStatus(glm::vec3 from, glm::vec3 to, NavAreaMask mask) const {
    return impl_->mesh.PathStatus(from, to, mask);
}

NavObstacleId NavWorld::AddObstacle(const NavObstacleDesc& desc) {
    return impl_->mesh.AddObstacle(desc);
}
bool NavWorld::SetObstacleBox(NavObstacleId id, glm::vec3 center, glm::vec3 size) {
    return impl_->mesh.SetObstacleBox(id, center, size);
}
bool NavWorld::SetObstacleBox(NavObstacleId id, glm::vec3 center, glm::vec3 size, float yaw) {
    return impl_->mesh.SetObstacleBox(id, center, size, yaw);
}
bool NavWorld::SetObstacleEnabled(NavObstacleId id, bool enabled) {
    return impl_->mesh.SetObstacleEnabled(id, enabled);
}
bool NavWorld::RemoveObstacle(NavObstacleId id) {
    return impl_->mesh.RemoveObstacle(id);
}

NavAgentId NavWorld::CreateAgent(const NavAgentDesc& desc, glm::vec3 position) {
    Impl& w = *impl_;
    if (!w.crowd) {
        Log::Warning("Navigation agent refused: no navigation mesh");
        return {};
    }
    if (!Finite(position, "agent")) return {};
    // Flushing first lets Join snap to the mesh as it is with the latest obstacles.
    w.mesh.Flush();
    std::uint32_t index;
    if (!w.freeAgents.empty()) {
        index = w.freeAgents.back();
        w.freeAgents.pop_back();
    } else {
        index = static_cast<std::uint32_t>(w.agents.size());
        w.agents.emplace_back();
    }
    Agent& a = w.agents[index];
    // The generation must survive the reset. Agent{} would put it back to 1, and ids from the
    // slot's first occupant would work again.
    const std::uint32_t generation = a.generation;
    a = Agent{};
    a.generation = generation;
    a.desc = desc;
    // Needs to be set before Join, which passes it to the crowd through Params.
    a.filterIndex = w.FilterIndexFor(desc.areaMask);
    a.position = position;
    if (!w.Join(a)) {
        // No id was handed out for this slot, so it can return to the free list with its
        // generation unchanged.
        w.freeAgents.push_back(index);
        return {};
    }
    a.alive = true;
    return {index, a.generation};
}

bool NavWorld::DestroyAgent(NavAgentId id) {
    Agent* a = impl_->Find(id);
    if (!a) return false;
    impl_->Leave(*a);
    a->alive = false;
    // Makes every copy of the old id stale before the slot can be reused.
    ++a->generation;
    impl_->freeAgents.push_back(id.index);
    return true;
}

bool NavWorld::IsAgentAlive(NavAgentId id) const {
    return impl_->Find(id) != nullptr;
}

bool NavWorld::SetDestination(NavAgentId id, glm::vec3 target) {
    Impl& w = *impl_;
    Agent* a = w.Find(id);
    if (!a || !Finite(target, "destination") || a->crowdIndex < 0 || !IsOnNavMesh(id)) return false;
    w.mesh.Flush();
    const glm::vec3 previous = a->destination;
    // Request reads the destination from the agent, so it is written first and put back on
    // refusal. An earlier journey then goes on, and replans still aim at its old target.
    a->destination = target;
    if (!w.Request(*a)) {
        a->destination = previous;
        return false;
    }
    a->hasDestination = true;
    a->stopped = false;
    return true;
}

bool NavWorld::Stop(NavAgentId id) {
    Agent* a = impl_->Find(id);
    if (!a) return false;
    if (a->crowdIndex >= 0) impl_->crowd->resetMoveTarget(a->crowdIndex);
    // Unlike an agent halted by its stopping distance, this one forgets its destination, so its
    // remaining distance becomes 0.
    a->hasDestination = false;
    a->stopped = false;
    return true;
}

bool NavWorld::SetSpeed(NavAgentId id, float speed) {
    Agent* a = impl_->Find(id);
    if (!a) return false;
    a->desc.speed = std::max(0.0f, speed);
    // A disabled agent has no crowd entry to update; it gets the new speed from Params when it
    // joins again.
    if (a->crowdIndex >= 0) {
        const dtCrowdAgentParams params = impl_->Params(*a);
        impl_->crowd->updateAgentParameters(a->crowdIndex, &params);
    }
    return true;
}

float NavWorld::Speed(NavAgentId id) const {
    const Agent* a = impl_->Find(id);
    return a ? a->desc.speed : 0.0f;
}

bool NavWorld::SetStoppingDistance(NavAgentId id, float distance) {
    Agent* a = impl_->Find(id);
    if (!a) return false;
    a->desc.stoppingDistance = std::max(0.0f, distance);
    return true;
}

float NavWorld::StoppingDistance(NavAgentId id) const {
    const Agent* a = impl_->Find(id);
    return a ? a->desc.stoppingDistance : 0.0f;
}

float NavWorld::RemainingDistance(NavAgentId id) const {
    const Agent* a = impl_->Find(id);
    return a ? impl_->Remaining(*a) : 0.0f;
}

NavPathStatus NavWorld::AgentPathStatus(NavAgentId id) const {
    const Agent* a = impl_->Find(id);
    const dtCrowdAgent* ca = a ? impl_->CrowdAgent(*a) : nullptr;
    if (!ca || !a->hasDestination || ca->targetState == DT_CROWDAGENT_TARGET_FAILED)
        return NavPathStatus::Invalid;
    return ca->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

NavPathStatus NavWorld::PathStatusTo(NavAgentId id, glm::vec3 target) const {
    const Agent* a = impl_->Find(id);
    if (!a || !IsOnNavMesh(id)) return NavPathStatus::Invalid;
    // Starts from the position stored at the last Step and uses the agent's own area mask, so two
    // agents at one spot may get different answers.
    return impl_->mesh.PathStatus(a->position, target, a->desc.areaMask);
}

bool NavWorld::Warp(NavAgentId id, glm::vec3 position) {
    Impl& w = *impl_;
    Agent* a = w.Find(id);
    if (!a || !Finite(position, "warp")) return false;
    if (a->crowdIndex < 0) {
        // A disabled agent is only moved on record; the point is snapped to the mesh when
        // SetEnabled makes it join.
        a->position = position;
        return true;
    }
    w.Leave(*a);
    a->position = position;
    w.mesh.Flush();
    // Leaving and joining again gives the agent a fresh corridor at the new place, with zero
    // velocity and no destination.
    return w.Join(*a);
}

bool NavWorld::SetEnabled(NavAgentId id, bool enabled) {
    Impl& w = *impl_;
    Agent* a = w.Find(id);
    if (!a) return false;
    // Crowd membership decides whether there is anything to do, so repeating a call succeeds and
    // does not disturb the current journey.
    if (enabled == (a->crowdIndex >= 0)) return true;
    if (!enabled) {
        w.Leave(*a);
        a->enabled = false;
        return true;
    }
    w.mesh.Flush();
    a->enabled = true;
    // Enabling can fail when the crowd is full; the agent then stays alive but disabled, and a
    // later call may try again.
    return w.Join(*a);
}

bool NavWorld::IsEnabled(NavAgentId id) const {
    const Agent* a = impl_->Find(id);
    return a && a->crowdIndex >= 0;
}

bool NavWorld::IsOnNavMesh(NavAgentId id) const {
    const Agent* a = impl_->Find(id);
    const dtCrowdAgent* ca = a ? impl_->CrowdAgent(*a) : nullptr;
    // The walking state excludes agents the crowd could not place and those crossing an off-mesh
    // connection.
    return ca && ca->state == DT_CROWDAGENT_STATE_WALKING && ca->corridor.getPathCount() > 0;
}

glm::vec3 NavWorld::Position(NavAgentId id) const {
    const Agent* a = impl_->Find(id);
    // A stale id gives the origin, which is also a possible real position; IsAgentAlive tells the
    // two apart.
    return a ? a->position : glm::vec3(0.0f);
}

glm::vec3 NavWorld::Velocity(NavAgentId id) const {
    const Agent* a = impl_->Find(id);
    return a ? a->velocity : glm::vec3(0.0f);
}

}  // namespace engine
