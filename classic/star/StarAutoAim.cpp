/*
 * Turns the player to the closest living target each frame and holds the trigger while the aim is
 * near enough. OnFrame picks the target from StarMgr's lists, works out a limited turn and passes
 * it to Turn. Two flags remember what was started, so that losing the target or leaving the fight
 * undoes just that.
 */
#include "classic/star/StarAutoAim.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "classic/Camera_Rotation.h"
#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/Weapon.h"
#include "classic/star/StarItem.h"
#include "classic/star/StarMgr.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"

namespace Classic {

void StarAutoAim::Turn(float yaw) {
    if (Camera_Rotation* rig = look.Get()) {
        rig->SetGuideAngle(pitch, yaw);
        steering_ = true;
        return;
    }
    Object().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
}

// Does nothing unless Turn has steered the rig, so it can run on every idle frame.
void StarAutoAim::Release() {
    if (!steering_) return;
    steering_ = false;
    if (Camera_Rotation* rig = look.Get()) rig->StopGuideAngle();
}

void StarAutoAim::OnFrame() {
    // Read before the active check, so the key also toggles the assist during a pause.
    if (engine::Input::Of(OwnerEngine()).KeyPressed(engine::Key::Return)) on = !on;
    Character* c = character.Get();
    StarMgr* mgr = StarMgr::Instance();
    const bool active = on && c != nullptr && mgr != nullptr && !c->Dead && !DataMgr::paused &&
                        mgr->Phase() == STAR_PHASE::FIGHTING;
    if (!active) {
        if (firing_ && c != nullptr) c->ShootState(false);
        firing_ = false;
        Release();
        return;
    }
    const glm::vec3 here = Object().Position();
    const StarItem* nearest = nullptr;
    float best = 1e30f;
    for (const auto* list : {&mgr->enemyItems, &mgr->bossItems}) {
        for (const engine::Ref<StarItem>& r : *list) {
            const StarItem* item = r.Get();
            if (item == nullptr || item->dead) continue;
            const float d = glm::distance(here, item->Object().Position());
            if (d < best) {
                best = d;
                nearest = item;
            }
        }
    }
    if (nearest == nullptr) {
        if (firing_) c->ShootState(false);
        firing_ = false;
        Release();
        return;
    }
    // Aimed ahead of a walking target by the bullet's flight time.
    glm::vec3 at = nearest->Object().Position();
    const Weapon* gun = Character::CurrentWeapon();
    const float speed = gun != nullptr && gun->bulletSpeed > 0.0f ? gun->bulletSpeed : 100.0f;
    if (const engine::NavAgent* agent = nearest->Object().Get<engine::NavAgent>()) {
        // The lead uses the distance to the present position: at 50 units, bullet speed 100 and
        // target speed 4, it is 2 units.
        at += agent->Velocity() * (best / speed);
    }
    const glm::vec3 to = at - here;
    const float want = glm::degrees(std::atan2(to.x, to.z));
    engine::GameObject& turned = look ? look->Object() : Object();
    const glm::vec3 forward = turned.Forward();
    const float have = glm::degrees(std::atan2(forward.x, forward.z));
    // Wraps the difference to the short way round: want 170 and have -170 give 880, then 160, then
    // -20.
    float delta = std::fmod(want - have + 540.0f, 360.0f) - 180.0f;
    const float step = turnSpeed * OwnerEngine().Time().DeltaTime();
    // At 720 degrees per second a 1/60 s frame allows 12 degrees. A turn cut to that limit equals
    // step and fails the strict test below, so fire waits for a smaller one.
    delta = std::clamp(delta, -step, step);
    // Fire only once the gun points near the target.
    const bool onTarget = std::abs(delta) < step;
    Turn(have + delta);
    if (onTarget != firing_) c->ShootState(onTarget);
    firing_ = onTarget;
}

}  // namespace Classic
