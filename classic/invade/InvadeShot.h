#pragma once
// InvadeShot: the bullet a ranged Invade unit fires from the pool. Every physics step it flies
// `speed` × step along its forward, casting a ray over the stretch against the Invade ground and
// units, so a fast shot never passes through a unit. What it meets decides:
//  - a unit of the other side than its shooter: Hurt(damage, shooter), then back to the pool;
//  - a unit of its shooter's own side: nothing happens to the unit, the shot goes back to the pool;
//  - anything else (the ground, the blocker): back to the pool.
// Past `distance` from where it started it goes back to the pool as well.

#include <glm/vec3.hpp>

#include "classic/invade/InvadeTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class InvadeItem;

class InvadeShot final : public engine::ComponentOf<InvadeShot> {
public:
    float speed = 50.0f;
    float damage = 10.0f;
    float distance = 200.0f;
    INVADE_TYPE side = INVADE_TYPE::HUMAN;  ///< the shooter's
    engine::Ref<InvadeItem> shooter;
    glm::vec3 initPos{0.0f};
    bool inited = false;
    /// Units this shot hurt (0 or 1), for tests.
    int hurt = 0;

    void Init(float s, float d, float dis, InvadeItem* obj);
    void Recycle();
    void OnPhysicsStep() override;
};

}  // namespace Classic
