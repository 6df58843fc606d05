#pragma once
// GameHolder: a reward stand of the match. A weapon stand puts its weapon in the player's hand
// and is offered again NewDataMgr::HolderCD (45) s later; a unit stand hands out one unit from
// its template (placed and fighting, in the sandbox manager's lists) and is gone for the match;
// a vehicle stand puts a car from its template at its position + `offset` with its rotation when
// the match starts (a parked, non-fighting unit) and hides for the match. A stand marked
// `reward` shows its advert badge and asks through the message bar's reward popup (GAME_HOLDER
// with itself) before it gives; otherwise the player's entry into its trigger gives at once.
// After every frame the stand turns about y to face the player.
//
// The re-offer timer is detached from the stand: a hidden stand's own timers and routines stop
// with it. A stand without a template logs and gives nothing (a vehicle stand hides either way);
// one hidden or recycled (its object inactive) gives nothing either.

#include <glm/vec3.hpp>
#include <string>

#include "city/Weapons.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Tarnok {

enum class HolderType { Weapon = 0, Vehicle = 1, Sandbox = 2 };

class GameHolder final : public engine::ComponentOf<GameHolder> {
public:
    HolderType type = HolderType::Weapon;
    Weapons weaponID = Weapons::Ak;
    /// Needs a rewarded advert (through the reward popup).
    bool reward = false;
    /// The popup's picture (content path).
    std::string icon;
    /// Unit or vehicle template.
    engine::ObjectRef prefab;
    /// The advert badge.
    engine::ObjectRef viodeObj;
    /// What the stand shows on its pedestal.
    engine::ObjectRef showObj;
    /// Where the unit or car appears, from the stand.
    glm::vec3 offset{1.0f, 1.0f, 1.0f};

    /// At start: the badge per `reward`; weapon and unit stands show, a vehicle stand puts out
    /// its car and hides.
    void InitHolderReward();
    /// Gives a weapon or unit stand's reward and hides it (see the file comment); a vehicle
    /// stand gives nothing here.
    void GetHolderReward();
    /// Times the stand gave.
    int Given() const { return given_; }

    void OnStart() override { InitHolderReward(); }
    void OnAfterFrame() override;
    void OnTriggerEnter(const engine::Contact& contact) override;

private:
    int given_ = 0;
};

}  // namespace Tarnok
