#pragma once
// GlobalTool: the shared operations of the city's items: real-time delayed calls, the safe
// distances and the place point of the gravity tool, the blast falloff, and the two look-ups
// every hit makes (the health of what was hit, the voxel object to cut). A service object
// named "GlobalTool", made on first use and kept across scene changes; the operations are
// static and read the player through Player::Instance().

#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TimerQueue.h"
#include "engine/physics/PhysicsTypes.h"
#include "voxel/jobs/DestructionData.h"

namespace engine {
class NavAgent;
}
namespace Frangor {
class DynamicVoxelObj;
}

namespace Tarnok {

class HealthItem;

/// What a blast reuses from one to the next: the colliders of its overlap and the healths and
/// voxel objects already handled (each is hurt or cut once per blast).
struct BlastScratch {
    std::array<engine::ColliderHit, 64> hits{};
    std::vector<HealthItem*> hurt;
    std::vector<Frangor::DynamicVoxelObj*> cut;
    void Clear() {
        hurt.clear();
        cut.clear();
    }
    /// True the first time `item` is offered since Clear.
    template <class T>
    static bool First(std::vector<T*>& seen, T* item) {
        for (T* s : seen) {
            if (s == item) return false;
        }
        seen.push_back(item);
        return true;
    }
};

class GlobalTool final : public engine::ComponentOf<GlobalTool> {
public:
    /// The service of the running engine, made on first use.
    static GlobalTool& Instance();

    /// Runs `action` `delay` seconds of real time from now, whatever the time scale. The call
    /// belongs to the component whose hook is running (it ends with it), like any timer.
    static engine::TimerHandle DelayInvoke(double delay, std::function<void()> action);

    /// The horizontal (x, z) distance from the player to `pos` exceeds `dis`.
    static bool SafeDistance(glm::vec3 pos, float dis);
    /// The straight-line distance from `pos` to `item` (to the player without one) exceeds
    /// `dis`.
    static bool SafeDistance(glm::vec3 pos, float dis, const engine::GameObject* item);
    /// The point in front of the player, at the horizontal distance to `pos` less `dis`
    /// (0..99), when it has walkable ground within 1 and lies farther than `dis` from the
    /// player; returned at `pos`'s height.
    static std::optional<glm::vec3> SafePlacePoint(glm::vec3 pos, float dis);
    static float GetDistance(glm::vec3 a, glm::vec3 b);
    /// The navigation mesh has a walkable point within `dis` of `pos`.
    static bool CanPlaceItem(glm::vec3 pos, float dis);
    /// False when `agent` is missing or off the mesh; true toward anything not tagged "Player";
    /// toward the player only when a complete path from the agent to it exists.
    static bool CalculatePath(const engine::NavAgent* agent, const engine::GameObject* item);
    static glm::vec3 GetDirection(glm::vec3 a, glm::vec3 b) { return b - a; }
    /// Blast falloff: 1 up to range / 2, then 1 - min(d / range, 1); d without its vertical
    /// part when `onlyHor`. 0 for a range that is not positive.
    static float DamageRatio(glm::vec3 a, glm::vec3 b, float range, bool onlyHor);

    /// The HealthItem on `object`, else its parent, else its grandparent.
    static HealthItem* HealthOf(const engine::GameObject& object);
    /// The destructible voxel object `object` belongs to (itself or a parent), or null.
    static Frangor::DynamicVoxelObj* VoxelObjOf(const engine::GameObject& object);
    /// Asks `target` for a cut from `start` toward `end`. `radius` is in world units when
    /// `worldRadius` (divided by the object's voxel size), else in cells. A radius or voxel
    /// size that is not a positive finite number cuts nothing. True when the cut was taken.
    static bool Cut(Frangor::DynamicVoxelObj& target, Frangor::Destruction::DestructionType type,
                    glm::vec3 start, glm::vec3 end, float radius, bool worldRadius);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    static inline engine::Ref<GlobalTool> instance;
};

}  // namespace Tarnok
