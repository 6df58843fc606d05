/*
 * Gathers the distance, placement, damage and cutting helpers of the match's items. The helpers
 * keep no state between calls: they work from their arguments and, where needed, read the player
 * or the current engine afresh. Those that need the engine for a timer or a navigation query
 * return an empty handle, false or nullopt when none is running. Separately, Instance() finds or
 * creates the one component, whose creation and destruction hooks keep the shared handle current.
 */
#include "city/GlobalTool.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "city/HealthItem.h"
#include "city/Player.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok {

GlobalTool& GlobalTool::Instance() {
    if (GlobalTool* tool = instance.Get()) return *tool;
    engine::Engine& e = *engine::Engine::Current();
    engine::GameObject* object = e.CreateObject("GlobalTool");
    object->KeepAcrossScenes();
    return *object->Add<GlobalTool>();
}

void GlobalTool::OnCreated() {
    // From here on Instance() returns this component instead of making another object.
    instance = this;
}

void GlobalTool::OnDestroyed() {
    // Only the registered component clears the handle, so the end of another one does not lose it.
    if (instance == this) instance = nullptr;
}

engine::TimerHandle GlobalTool::DelayInvoke(double delay, std::function<void()> action) {
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr || !action) return {};
    // The finite check is needed beside max, which would let infinity through: -2, NaN and
    // infinity all become 0.
    return e->Timers().After(std::isfinite(delay) ? std::max(delay, 0.0) : 0.0, std::move(action),
                             engine::ClockKind::Real);
}

bool GlobalTool::SafeDistance(glm::vec3 pos, float dis) {
    const glm::vec3 p = Player::Position();
    return glm::length(glm::vec2(pos.x - p.x, pos.z - p.z)) > dis;
}

bool GlobalTool::SafeDistance(glm::vec3 pos, float dis, const engine::GameObject* item) {
    const glm::vec3 other = item != nullptr ? item->Position() : Player::Position();
    return glm::distance(pos, other) > dis;
}

std::optional<glm::vec3> GlobalTool::SafePlacePoint(glm::vec3 pos, float dis) {
    const glm::vec3 player = Player::Position();
    const float h = glm::length(glm::vec2(pos.x - player.x, pos.z - player.z));
    // With pos 10 away horizontally and dis 3, c is 7: the candidate lies along the player's
    // forward direction, not toward pos. With pos nearer than dis, c is 0 and the candidate is the
    // player's own position.
    const float c = std::clamp(h - dis, 0.0f, 99.0f);
    const glm::vec3 candidate = player + Player::Forward() * c;
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) return std::nullopt;
    // The sample only proves that ground is near; the candidate itself is returned, not the point
    // found.
    if (!engine::NavService::Of(*e).Queries().SamplePosition(candidate, 1.0f)) return std::nullopt;
    if (glm::distance(candidate, player) <= dis) return std::nullopt;
    return glm::vec3(candidate.x, pos.y, candidate.z);
}

bool GlobalTool::CanPlaceItem(glm::vec3 pos, float dis) {
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) return false;
    return engine::NavService::Of(*e).Queries().SamplePosition(pos, dis).has_value();
}

bool GlobalTool::CalculatePath(const engine::NavAgent* agent, const engine::GameObject* item) {
    if (agent == nullptr || !agent->IsOnNavMesh()) return false;
    if (item == nullptr) return false;
    // Other targets pass without a path query, so true does not prove that they can be reached.
    if (!item->CompareTag("Player")) return true;
    return agent->HasCompletePathTo(item->Position());
}

float GlobalTool::GetDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(a, b);
}

float GlobalTool::DamageRatio(glm::vec3 a, glm::vec3 b, float range, bool onlyHor) {
    // The negated comparison also catches a NaN range, and it keeps the divisions below away from
    // 0.
    if (!(range > 0.0f)) return 0.0f;
    const float d = onlyHor ? glm::length(glm::vec2(a.x - b.x, a.z - b.z)) : glm::distance(a, b);
    if (d <= range / 2.0f) return 1.0f;
    // With range 10, a distance of 5 still gives 1, 6 gives 0.4, and 10 or more gives 0: the value
    // falls from 1 to just under 0.5 past the half range.
    return 1.0f - std::min(d / range, 1.0f);
}

HealthItem* GlobalTool::HealthOf(const engine::GameObject& object) {
    return object.GetOnSelfParentOrGrandparent<HealthItem>();
}

Frangor::DynamicVoxelObj* GlobalTool::VoxelObjOf(const engine::GameObject& object) {
    return object.GetInParents<Frangor::DynamicVoxelObj>();
}

bool GlobalTool::Cut(Frangor::DynamicVoxelObj& target, Frangor::Destruction::DestructionType type,
                     glm::vec3 start, glm::vec3 end, float radius, bool worldRadius) {
    if (!std::isfinite(radius) || radius <= 0.0f) return false;
    if (worldRadius) {
        const float voxel = target.GetSingleVoxelSize();
        if (!std::isfinite(voxel) || voxel <= 0.0f) return false;
        // A world radius of 1.5 with voxels of 0.5 becomes 3 cells; start and end are passed on as
        // given.
        radius /= voxel;
    }
    return target.AddDestruction(Frangor::Destruction::DestructionData(type, start, end, radius));
}

}  // namespace Tarnok
