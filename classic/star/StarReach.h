#pragma once
// StarReach: the melee contact zone of an enemy, a trigger on a child of the StarItem's object.
// It hands every trigger stay to its item, so the body's own collider stays solid for bullets.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class StarItem;

class StarReach final : public engine::ComponentOf<StarReach> {
public:
    engine::Ref<StarItem> item;
    void OnTriggerStay(const engine::Contact& contact) override;
};

}  // namespace Classic
