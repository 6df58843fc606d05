/*
 * Gathers walkable geometry, bakes it into a navigation world and keeps the registered agent and
 * obstacle components attached to whichever queries are in use. Geometry waits in pending_ until
 * Bake consumes it. Replacing the world's mesh or the queries goes through Reattach, because ids
 * handed out earlier do not carry over. Once per frame, Step sends obstacle movement in, advances
 * the world and lets the agents follow the result.
 */
#include "engine/nav/NavService.h"

#include <algorithm>
#include <glm/vec4.hpp>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"

namespace engine {

// Creates the service on first use, so components can call this without any setup; Find only looks
// it up and may return null.
NavService& NavService::Of(Engine& engine) {
    if (NavService* service = engine.Service<NavService>()) return *service;
    return engine.SetService(std::make_unique<NavService>(engine));
}

NavService* NavService::Find(const Engine& engine) {
    return engine.Service<NavService>();
}

NavService::NavService(Engine& engine, int maxAgents)
    : engine_(engine), maxAgents_(maxAgents), world_(std::make_unique<NavWorld>(maxAgents)) {
    // The callback captures this, so the service must stay alive for as long as the engine runs
    // its frame systems.
    engine_.AddFrameSystem([this] { Step(engine_.Time().FrameDeltaTime()); });
}

void NavService::AddWalkableTriangles(std::span<const glm::vec3> vertices,
                                      std::span<const std::uint32_t> indices, int area,
                                      const glm::mat4& toWorld) {
    // All checks come before the first change to pending_, so a rejected call leaves no partial
    // geometry behind.
    if (indices.size() % 3 != 0) {
        Log::Warning("Walkable triangles ignored: " + std::to_string(indices.size()) +
                     " indices is not a whole number of triangles");
        return;
    }
    for (const std::uint32_t i : indices) {
        if (i >= vertices.size()) {
            Log::Warning("Walkable triangles ignored: index " + std::to_string(i) + " beyond " +
                         std::to_string(vertices.size()) + " vertices");
            return;
        }
    }
    if (area < 0 || area >= kNavMaxAreas) {
        Log::Warning("Walkable triangles ignored: area " + std::to_string(area) + " outside 0.." +
                     std::to_string(kNavMaxAreas - 1));
        return;
    }
    // Areas are given per triangle; earlier triangles without areas are area 0.
    pending_.triangleAreas.resize(pending_.indices.size() / 3, 0);
    // Indices are relative to the caller's vertices and are shifted past those already stored:
    // with 4 vertices pending, the triangle 0, 2, 1 becomes 4, 6, 5.
    const auto base = static_cast<std::uint32_t>(pending_.vertices.size());
    for (const glm::vec3& v : vertices)
        pending_.vertices.push_back(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
    for (const std::uint32_t i : indices)
        pending_.indices.push_back(base + i);
    // Only the new entries receive this area: two pending triangles of area 0 followed by two of
    // area 3 give 0, 0, 3, 3.
    pending_.triangleAreas.resize(pending_.indices.size() / 3, static_cast<std::uint8_t>(area));
}

void NavService::AddWalkableRect(glm::vec2 min, glm::vec2 max, float y, int area) {
    const glm::vec3 corners[] = {
        {min.x, y, min.y}, {max.x, y, min.y}, {max.x, y, max.y}, {min.x, y, max.y}};
    // With min below max, this winding makes both triangle normals point up (+y); Recast judges
    // walkable slope by the normal, so reversed triangles would not count as floor.
    const std::uint32_t indices[] = {0, 2, 1, 0, 3, 2};
    AddWalkableTriangles(corners, indices, area);
}

void NavService::AddWalkableBox(glm::vec3 center, glm::vec3 size) {
    pending_.boxes.push_back({center, size});
}

bool NavService::HasMesh() const {
    // Queries set in place of the world count as having a mesh, so components attach to them
    // without a bake.
    return !UsesWorld() || world_->Mesh().IsBuilt();
}

bool NavService::Bake() {
    bool built = false;
    // The pending geometry is used up even when the build fails, so it must be added again before
    // another Bake.
    const NavBuildInput input = std::exchange(pending_, {});
    const auto build = [&] { built = world_->Build(input, settings_); };
    // Building makes every id of the world stale; components on a stand-in keep theirs.
    if (UsesWorld()) {
        Reattach(false, build);
    } else {
        build();
    }
    return built;
}

void NavService::Clear() {
    pending_ = {};
    // A new world drops the mesh along with its obstacles and agents, while settings_ is kept for
    // the next Bake.
    const auto reset = [this] { world_ = std::make_unique<NavWorld>(maxAgents_); };
    if (UsesWorld()) {
        Reattach(false, reset);
    } else {
        reset();
    }
}

void NavService::SetQueries(std::unique_ptr<NavQueries> queries) {
    // Releasing matters here because the old queries may live on, as the world does, and would
    // otherwise keep obstacles that no component owns.
    Reattach(true, [&] { queries_ = std::move(queries); });
}

FakeNavQueries& NavService::UseFake() {
    auto fake = std::make_unique<FakeNavQueries>();
    // The reference is taken before ownership moves to the service; it is valid only until the
    // queries are replaced again.
    FakeNavQueries& out = *fake;
    SetQueries(std::move(fake));
    return out;
}

// Detaching must finish before between runs, since releasing an id needs the queries that issued
// it. Components that are disabled or inactive end up without an id and attach when they are next
// enabled.
void NavService::Reattach(bool release, const std::function<void()>& between) {
    for (const Ref<NavAgent>& ref : agents_) {
        if (NavAgent* agent = ref.Get()) agent->Detach(release);
    }
    for (const Ref<NavObstacle>& ref : obstacles_) {
        if (NavObstacle* obstacle = ref.Get()) obstacle->Detach(release);
    }
    between();
    // Obstacles first, so the agents are placed on the mesh as it will be carved.
    for (const Ref<NavObstacle>& ref : obstacles_) {
        NavObstacle* obstacle = ref.Get();
        if (obstacle != nullptr && obstacle->IsActiveAndEnabled()) obstacle->Attach();
    }
    for (const Ref<NavAgent>& ref : agents_) {
        NavAgent* agent = ref.Get();
        if (agent != nullptr && agent->IsActiveAndEnabled()) agent->Attach();
    }
}

void NavService::Register(NavAgent& agent) {
    const Ref<NavAgent> ref(&agent);
    // Registering twice must not add a second entry, or Step would call Follow twice per frame for
    // the same agent.
    if (std::find(agents_.begin(), agents_.end(), ref) == agents_.end()) agents_.push_back(ref);
}

void NavService::Register(NavObstacle& obstacle) {
    const Ref<NavObstacle> ref(&obstacle);
    if (std::find(obstacles_.begin(), obstacles_.end(), ref) == obstacles_.end())
        obstacles_.push_back(ref);
}

void NavService::Step(float dt) {
    // Destroyed components are dropped first because the loops below use the references without a
    // null check.
    std::erase_if(agents_, [](const Ref<NavAgent>& ref) { return ref.Get() == nullptr; });
    std::erase_if(obstacles_, [](const Ref<NavObstacle>& ref) { return ref.Get() == nullptr; });
    // Obstacles go before the world step so that agents move on a mesh carved for the current
    // placements.
    for (const Ref<NavObstacle>& ref : obstacles_)
        ref->Follow();
    if (UsesWorld()) world_->Step(dt);
    // Agents follow last, so they read the positions this step produced.
    for (const Ref<NavAgent>& ref : agents_)
        ref->Follow(dt);
}

}  // namespace engine
