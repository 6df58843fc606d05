#pragma once
// RunMonsters: a monster zone of a Run course, a trigger volume with its group of classic
// sandbox units. At the scene's start it takes one monster per template from the pool at that
// template's point, links it to this group and starts it. While the player (tag "Player") is
// inside, every listed monster fights; when the player leaves they stop. A recycled monster
// leaves the list (ClearMoster, the sandbox unit's Remove_Item). The zone is the box collider on
// its object.

#include <glm/vec3.hpp>
#include <vector>

#include "classic/sandbox/UnitGroup.h"
#include "engine/core/Handle.h"

namespace Classic {

class SandboxItem;

class RunMonsters final : public engine::ComponentOf<RunMonsters, UnitGroup> {
public:
    std::vector<engine::ObjectRef> items;
    std::vector<glm::vec3> points;
    std::vector<engine::Ref<SandboxItem>> monsters;
    bool playerInside = false;

    void ClearMoster(SandboxItem& monster);
    void Remove_Item(SandboxItem& item) override { ClearMoster(item); }
    /// The player came in (true) or left: the monsters fight or stop.
    void SetFighting(bool on);

    void OnStart() override;
    /// A player moved out without an exit report (a teleport re-creates its collider) has left.
    void OnFrame() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;
};

}  // namespace Classic
