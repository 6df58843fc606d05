/*
 * Launches a thrown charge and lets its first contact set off the shared ThrownBlast, after which
 * Recycle stills the body and returns it to the pool.
 */
#include "city/ThrowExplosive.h"

#include "city/Player.h"
#include "city/ThrowBomb.h"
#include "engine/physics/RigidBody.h"

namespace Tarnok {

void ThrowExplosive::Init(float blastRange, float blastDamage) {
    range = blastRange;
    damage = blastDamage;
    // The life timer too: a body that never touches anything still goes back.
    Throw::Init();
    // Not normalised: a look of (0, 0, 1) becomes (0, 0.5, 1), about 1.12 long, so a force of 20
    // adds a speed of about 22.4.
    const glm::vec3 direction = Player::LookDir() + glm::vec3(0.0f, 0.5f, 0.0f);
    if (engine::RigidBody* rb = Get<engine::RigidBody>())
        rb->AddForce(direction * force, engine::ForceMode::VelocityChange);
}

void ThrowExplosive::OnContactEnter(const engine::Contact& contact) {
    if (!inited) return;
    inited = false;
    ThrownBlast(*this, contact, range, damage, destructionRadius, destructionType, layerMask_Damage,
                scratch_, explosion);
    inited = true;
    Recycle();
}

void ThrowExplosive::Recycle() {
    if (!inited) return;
    if (engine::RigidBody* rb = Get<engine::RigidBody>()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    Throw::Recycle();
}

}  // namespace Tarnok
