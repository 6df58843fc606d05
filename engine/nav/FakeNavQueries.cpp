/*
 * Answers navigation queries from stored values: no path is searched and no agent moves by itself,
 * so positions, velocities and remaining distances stay as last written. Agents and obstacles live
 * in slot vectors and are reached through ids that pair an index with a generation. Find checks
 * each id. Removal frees the slot for the next creation and bumps its generation, so old ids stop
 * resolving. Through a stale id, setters change nothing and return false, while getters fall back
 * to null, false, zero or Invalid.
 */
#include "engine/nav/FakeNavQueries.h"

#include <algorithm>

namespace engine {

// Example: an agent in slot 0 at generation g gets the id {0, g}. Destroying it moves the slot to
// g+1, so the next agent there gets {0, g+1} and the old id yields null. The returned pointer aims
// into the vector, so don't keep it across a creation, which may reallocate.
template <class Record, class Id>
Record* FakeNavQueries::Find(std::vector<Slot<Record>>& slots, Id id) {
    if (id.IsNull() || id.index >= slots.size()) return nullptr;
    Slot<Record>& slot = slots[id.index];
    return slot.alive && slot.generation == id.generation ? &slot.record : nullptr;
}

FakeNavQueries::AgentRecord* FakeNavQueries::Edit(NavAgentId id) {
    return Find(agents_, id);
}

void FakeNavQueries::AddWalkablePoint(glm::vec3 point, int area) {
    points_.push_back({point, area});
}
void FakeNavQueries::ClearWalkablePoints() {
    points_.clear();
}

bool FakeNavQueries::SetPathStatusTo(NavAgentId id, NavPathStatus status) {
    AgentRecord* a = Edit(id);
    if (a) a->pathStatusTo = status;
    return a != nullptr;
}
// Stored even without a destination, but AgentPathStatus reports Invalid until one is set.
bool FakeNavQueries::SetAgentPathStatus(NavAgentId id, NavPathStatus status) {
    AgentRecord* a = Edit(id);
    if (a) a->pathStatus = status;
    return a != nullptr;
}
bool FakeNavQueries::SetRemainingDistance(NavAgentId id, float distance) {
    AgentRecord* a = Edit(id);
    if (a) a->remainingDistance = distance;
    return a != nullptr;
}
// Unlike disabling the agent, clearing this keeps its current destination; only new ones are
// refused.
bool FakeNavQueries::SetOnNavMesh(NavAgentId id, bool onNavMesh) {
    AgentRecord* a = Edit(id);
    if (a) a->onNavMesh = onNavMesh;
    return a != nullptr;
}
bool FakeNavQueries::SetPosition(NavAgentId id, glm::vec3 position) {
    AgentRecord* a = Edit(id);
    if (a) a->position = position;
    return a != nullptr;
}
bool FakeNavQueries::SetVelocity(NavAgentId id, glm::vec3 velocity) {
    AgentRecord* a = Edit(id);
    if (a) a->velocity = velocity;
    return a != nullptr;
}

const FakeNavQueries::AgentRecord* FakeNavQueries::Agent(NavAgentId id) const {
    // The cast lets one Find serve const callers too; Find writes nothing and the result is const
    // again.
    return Find(const_cast<std::vector<Slot<AgentRecord>>&>(agents_), id);
}
const FakeNavQueries::ObstacleRecord* FakeNavQueries::Obstacle(NavObstacleId id) const {
    return Find(const_cast<std::vector<Slot<ObstacleRecord>>&>(obstacles_), id);
}
// Freed slots stay in the vector, so its size would overcount: three created and one destroyed
// gives 2, not 3.
int FakeNavQueries::AgentCount() const {
    return static_cast<int>(
        std::count_if(agents_.begin(), agents_.end(), [](const auto& s) { return s.alive; }));
}
int FakeNavQueries::ObstacleCount() const {
    return static_cast<int>(
        std::count_if(obstacles_.begin(), obstacles_.end(), [](const auto& s) { return s.alive; }));
}

// Linear scan for the nearest allowed point. A point exactly at maxDistance counts, and on a tie
// the one added first wins because the comparison is strict.
std::optional<NavHit> FakeNavQueries::SamplePosition(glm::vec3 position, float maxDistance,
                                                     NavAreaMask mask) const {
    std::optional<NavHit> best;
    for (const Point& p : points_) {
        // The range test must precede the shift, since shifting by a negative count is undefined.
        // Area 3, for instance, needs mask bit 8.
        if (p.area < 0 || p.area >= kNavMaxAreas || !(mask & (1u << p.area))) continue;
        const float d = glm::distance(p.position, position);
        if (d <= maxDistance && (!best || d < best->distance)) best = NavHit{p.position, p.area, d};
    }
    return best;
}

NavPathStatus FakeNavQueries::PathStatus(glm::vec3, glm::vec3, NavAreaMask) const {
    return pathStatus_;
}

NavObstacleId FakeNavQueries::AddObstacle(const NavObstacleDesc& desc) {
    auto it =
        std::find_if(obstacles_.begin(), obstacles_.end(), [](const auto& s) { return !s.alive; });
    // Growing may invalidate the old iterator, so the one insert returns replaces it; the index
    // below is computed from it.
    if (it == obstacles_.end()) it = obstacles_.insert(obstacles_.end(), Slot<ObstacleRecord>{});
    it->alive = true;
    it->record = ObstacleRecord{desc, 0};
    return {static_cast<std::uint32_t>(it - obstacles_.begin()), it->generation};
}
bool FakeNavQueries::SetObstacleBox(NavObstacleId id, glm::vec3 center, glm::vec3 size) {
    ObstacleRecord* o = Find(obstacles_, id);
    if (!o) return false;
    o->desc.center = center;
    o->desc.size = size;
    // Counts accepted calls, even when the box is unchanged.
    ++o->boxChanges;
    return true;
}
bool FakeNavQueries::SetObstacleEnabled(NavObstacleId id, bool enabled) {
    ObstacleRecord* o = Find(obstacles_, id);
    if (o) o->desc.enabled = enabled;
    return o != nullptr;
}
// A second removal with the same id returns false and leaves the generation alone.
bool FakeNavQueries::RemoveObstacle(NavObstacleId id) {
    if (!Find(obstacles_, id)) return false;
    obstacles_[id.index].alive = false;
    ++obstacles_[id.index].generation;
    return true;
}

NavAgentId FakeNavQueries::CreateAgent(const NavAgentDesc& desc, glm::vec3 position) {
    auto it = std::find_if(agents_.begin(), agents_.end(), [](const auto& s) { return !s.alive; });
    if (it == agents_.end()) it = agents_.insert(agents_.end(), Slot<AgentRecord>{});
    it->alive = true;
    // Resets everything the slot's previous agent left behind; the generation lies outside the
    // record and survives.
    it->record = AgentRecord{};
    it->record.desc = desc;
    it->record.position = position;
    return {static_cast<std::uint32_t>(it - agents_.begin()), it->generation};
}
bool FakeNavQueries::DestroyAgent(NavAgentId id) {
    if (!Edit(id)) return false;
    agents_[id.index].alive = false;
    ++agents_[id.index].generation;
    return true;
}
bool FakeNavQueries::IsAgentAlive(NavAgentId id) const {
    return Agent(id) != nullptr;
}

// A refused call leaves the earlier destination in place. Accepted targets are also appended to a
// history, so sending the same target twice leaves two entries.
bool FakeNavQueries::SetDestination(NavAgentId id, glm::vec3 target) {
    AgentRecord* a = Edit(id);
    if (!a || !a->enabled || !a->onNavMesh) return false;
    a->hasDestination = true;
    a->destination = target;
    a->destinations.push_back(target);
    return true;
}
bool FakeNavQueries::Stop(NavAgentId id) {
    AgentRecord* a = Edit(id);
    if (a) a->hasDestination = false;
    return a != nullptr;
}
bool FakeNavQueries::SetSpeed(NavAgentId id, float speed) {
    AgentRecord* a = Edit(id);
    if (a) a->desc.speed = speed;
    return a != nullptr;
}
float FakeNavQueries::Speed(NavAgentId id) const {
    const AgentRecord* a = Agent(id);
    return a ? a->desc.speed : 0.0f;
}
bool FakeNavQueries::SetStoppingDistance(NavAgentId id, float distance) {
    AgentRecord* a = Edit(id);
    if (a) a->desc.stoppingDistance = distance;
    return a != nullptr;
}
float FakeNavQueries::StoppingDistance(NavAgentId id) const {
    const AgentRecord* a = Agent(id);
    return a ? a->desc.stoppingDistance : 0.0f;
}
float FakeNavQueries::RemainingDistance(NavAgentId id) const {
    const AgentRecord* a = Agent(id);
    return a ? a->remainingDistance : 0.0f;
}
NavPathStatus FakeNavQueries::AgentPathStatus(NavAgentId id) const {
    const AgentRecord* a = Agent(id);
    return a && a->hasDestination ? a->pathStatus : NavPathStatus::Invalid;
}
// Invalid comes first, even over a status set for this agent; then that status, then the shared
// one. The target is ignored.
NavPathStatus FakeNavQueries::PathStatusTo(NavAgentId id, glm::vec3) const {
    const AgentRecord* a = Agent(id);
    if (!a || !a->enabled || !a->onNavMesh) return NavPathStatus::Invalid;
    return a->pathStatusTo.value_or(pathStatus_);
}
// Unlike SetPosition, this drops the destination and is counted. It also works on a disabled
// agent.
bool FakeNavQueries::Warp(NavAgentId id, glm::vec3 position) {
    AgentRecord* a = Edit(id);
    if (!a) return false;
    a->position = position;
    a->hasDestination = false;
    ++a->warps;
    return true;
}
// Enabling again doesn't restore the dropped destination; SetDestination must be called anew.
bool FakeNavQueries::SetEnabled(NavAgentId id, bool enabled) {
    AgentRecord* a = Edit(id);
    if (!a) return false;
    if (!enabled) a->hasDestination = false;
    a->enabled = enabled;
    return true;
}
bool FakeNavQueries::IsEnabled(NavAgentId id) const {
    const AgentRecord* a = Agent(id);
    return a && a->enabled;
}
// A disabled agent reads as off the mesh, but its stored flag is kept and shows again once
// enabled.
bool FakeNavQueries::IsOnNavMesh(NavAgentId id) const {
    const AgentRecord* a = Agent(id);
    return a && a->enabled && a->onNavMesh;
}
// A stale id gives the origin, which a live agent may also occupy; IsAgentAlive tells them apart.
glm::vec3 FakeNavQueries::Position(NavAgentId id) const {
    const AgentRecord* a = Agent(id);
    return a ? a->position : glm::vec3(0.0f);
}
glm::vec3 FakeNavQueries::Velocity(NavAgentId id) const {
    const AgentRecord* a = Agent(id);
    return a ? a->velocity : glm::vec3(0.0f);
}

}  // namespace engine
