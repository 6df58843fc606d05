#pragma once
// TriggerTool: the boarding zone of a ship or a turret (`parent` holds the vehicle). When the
// player's body enters, the screen's vehicle events are emptied and this vehicle's handlers are
// registered (Enter, Exit, fire; for a ship also roll and boost) with the enter button shown; a
// locked vehicle first asks through the advert dialog and registers only when it is granted.
// When the body leaves, exactly the handlers it registered go and the enter button hides.
//
// A rider hides its body while driving: the body's collider switches off without leaving, so
// the zone keeps its handlers and "Exit" keeps working.

#include <string>
#include <utility>
#include <vector>

#include "classic/game/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class Ship;
class Turret;

class TriggerTool final : public engine::ComponentOf<TriggerTool> {
public:
    static constexpr int kShipIcon = 6;
    static constexpr int kTurretIcon = 7;

    TRIGGER_TYPE type = TRIGGER_TYPE::SHIP;
    engine::ObjectRef parent;

    /// Handlers this zone has registered, by event name.
    const std::vector<std::pair<std::string, int>>& Registered() const { return registered_; }

    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;

private:
    Ship* ShipOf() const;
    Turret* TurretOf() const;
    bool Locked() const;
    void Unlock();
    /// Registers the vehicle's handlers and shows the enter button.
    void Register();
    void Add(const char* event, void (*call)(Ship&), void (*turretCall)(Turret&));

    std::vector<std::pair<std::string, int>> registered_;
};

}  // namespace Classic
