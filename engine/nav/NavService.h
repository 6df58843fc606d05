#pragma once
// NavService: the navigation of the running engine. It owns the NavWorld, collects the walkable
// geometry a scene builder registers and bakes it, and steps the world once per frame (after the
// frame hooks) before moving the objects of every NavAgent and refitting every NavObstacle.
// Game rules ask their questions through Queries(): the real world, or a stand-in such as
// FakeNavQueries that a rule test installs with UseFake().
//
//   NavService& nav = NavService::Of(engine);   // in a scene builder
//   nav.AddWalkableRect({-50, -50}, {50, 50});
//   nav.AddWalkableBox({0, 1, 0}, {4, 2, 4});
//   nav.Bake();
//   ... nav.Queries().SamplePosition(point, 1.0f) ...

#include <cstdint>
#include <functional>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/FakeNavQueries.h"
#include "engine/nav/NavWorld.h"

namespace engine {

class Engine;
class NavAgent;
class NavObstacle;

class NavService {
public:
    /// The engine's service, made and hooked into the frame on first use.
    static NavService& Of(Engine& engine);
    /// Null until someone asked for navigation.
    static NavService* Find(const Engine& engine);

    /// Use Of(); `maxAgents` enabled agents can walk at once.
    explicit NavService(Engine& engine, int maxAgents = 256);
    NavService(const NavService&) = delete;
    NavService& operator=(const NavService&) = delete;

    // --- walkable geometry, collected until Bake ----------------------------------------------
    /// A triangle soup (three indices per triangle) in the coordinates of `toWorld`; upward
    /// triangles within the slope limit become walkable, in area `area` (0..15).
    void AddWalkableTriangles(std::span<const glm::vec3> vertices,
                              std::span<const std::uint32_t> indices, int area = 0,
                              const glm::mat4& toWorld = glm::mat4(1.0f));
    /// A flat rectangle of ground at height `y` covering [min.x, max.x] x [min.y, max.y] in x, z.
    void AddWalkableRect(glm::vec2 min, glm::vec2 max, float y = 0.0f, int area = 0);
    /// A solid box (full size): its sides block walking, its top is walkable.
    void AddWalkableBox(glm::vec3 center, glm::vec3 size);
    const NavBuildInput& PendingGeometry() const { return pending_; }
    void ClearPendingGeometry() { pending_ = {}; }

    void SetBakeSettings(const NavBakeSettings& settings) { settings_ = settings; }
    const NavBakeSettings& BakeSettings() const { return settings_; }

    /// Bakes the collected geometry into the world (replacing its mesh) and empties the
    /// collection. Agents and obstacles of live components are made again on the new mesh
    /// (agents at their objects' positions, without destination). False, with a warning, when
    /// there is nothing to bake or the bake failed; the world then has no mesh.
    bool Bake();
    /// Drops the mesh, every agent and every obstacle of the world.
    void Clear();

    // --- what rules talk to -------------------------------------------------------------------
    NavWorld& World() { return *world_; }
    const NavWorld& World() const { return *world_; }
    /// The world, or the stand-in installed by SetQueries / UseFake.
    NavQueries& Queries() { return queries_ ? *queries_ : *world_; }
    const NavQueries& Queries() const { return queries_ ? *queries_ : *world_; }
    bool UsesWorld() const { return queries_ == nullptr; }
    /// Puts `queries` in the world's place (null: back to the world). The agents and obstacles of
    /// live components move over: they are removed from the old answerer and made in the new one.
    void SetQueries(std::unique_ptr<NavQueries> queries);
    /// Installs a fresh FakeNavQueries and returns it; it lives until the next SetQueries or
    /// UseFake (or the engine's end).
    FakeNavQueries& UseFake();
    /// True when Queries() can hold agents (a stand-in, or a world with a baked mesh).
    bool HasMesh() const;

    /// One frame of navigation: obstacles follow their objects, the world advances by `dt` (not
    /// a stand-in: those move agents only when told), then every agent's object follows its
    /// agent. The frame system calls it with the game frame time.
    void Step(float dt);

    // --- used by the components ---------------------------------------------------------------
    void Register(NavAgent& agent);
    void Register(NavObstacle& obstacle);

private:
    /// Every component drops its agent or obstacle from the current answerer (`release`) or
    /// forgets it (the ids are already stale), then makes it again in Queries().
    void Reattach(bool release, const std::function<void()>& between);

    Engine& engine_;
    int maxAgents_;
    std::unique_ptr<NavWorld> world_;
    std::unique_ptr<NavQueries> queries_;
    NavBuildInput pending_;
    NavBakeSettings settings_;
    std::vector<Ref<NavAgent>> agents_;        // registration order
    std::vector<Ref<NavObstacle>> obstacles_;  // registration order
};

}  // namespace engine
