#pragma once
// PlanetMgr: a bot planet's zone. The first time the player's body enters, a bot is taken from
// the pool at each spawn point, linked to this planet and started fighting; later entries set
// the live bots fighting again, and the player (or a ship) leaving the zone stops them. A bot's
// recycling takes it off the list (Remove_Item). Planet bots keep the character as their target.

#include <vector>

#include "classic/sandbox/UnitGroup.h"
#include "engine/core/Handle.h"

namespace Classic {

class SandboxItem;

class PlanetMgr final : public engine::ComponentOf<PlanetMgr, UnitGroup> {
public:
    engine::ObjectRef bot;  ///< the bot template
    std::vector<engine::ObjectRef> points;
    std::vector<engine::Ref<SandboxItem>> items;

    void CreateBots(bool fight);
    void ClearItem(SandboxItem& item);
    void Remove_Item(SandboxItem& item) override { ClearItem(item); }

    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;

private:
    void SetFighting(bool on);
};

}  // namespace Classic
