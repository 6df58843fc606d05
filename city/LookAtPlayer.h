#pragma once
// LookAtPlayer: after every frame its object turns about y to face the player (the player's
// position taken at the object's own height). Nothing happens without an active player or when
// the player stands on the object's vertical axis.

#include "engine/core/Component.h"

namespace Tarnok {

class LookAtPlayer final : public engine::ComponentOf<LookAtPlayer> {
public:
    void OnAfterFrame() override;
};

/// Turns `object` about y toward the player; false when there is nothing to turn to.
bool FacePlayer(engine::GameObject& object);

}  // namespace Tarnok
