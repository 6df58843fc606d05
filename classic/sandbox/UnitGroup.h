#pragma once
// UnitGroup: a group that owns sandbox units outside the free-roam sandbox lists: a bot planet of
// the free-roam scene (PlanetMgr) or a Run monster group. A unit linked to one reports its
// recycling to it instead of SandboxMgr. A planet's bots keep the character as their target; a
// Run group's monsters always target the character and move at 0.6 of their speed.

#include "engine/core/Component.h"

namespace Classic {

class SandboxItem;

class UnitGroup : public engine::Component {
public:
    /// `item` is being recycled (PlanetMgr's list removal, RunMonsters.ClearMoster).
    virtual void Remove_Item(SandboxItem& /*item*/) {}

protected:
    UnitGroup() = default;
    UnitGroup(const UnitGroup&) = default;
};

}  // namespace Classic
