#pragma once
// The wheels of one vehicle: at the start of each step (before Bullet integrates) it casts a ray
// per wheel, pushes the body with suspension, drive, brake and sideways grip forces, and spins
// the wheels. Internal to the physics layer; PhysicsWorld's vehicle functions are the public face.

#include <BulletDynamics/Dynamics/btActionInterface.h>

#include "engine/physics/PhysicsWorldState.h"

namespace engine {

class WheelVehicleAction final : public btActionInterface {
public:
    WheelVehicleAction(PhysicsWorld::State& state, std::uint32_t vehicleSlot)
        : state_(state), slot_(vehicleSlot) {}
    void updateAction(btCollisionWorld* world, btScalar dt) override;
    void debugDraw(btIDebugDraw*) override {}

    /// World frame of the wheel's mount (origin) with the body's rotation and the steer turn.
    static btTransform MountFrame(const PhysicsWorld::State& s, const VehicleRec& v,
                                  const WheelState& w);

private:
    PhysicsWorld::State& state_;
    std::uint32_t slot_;
};

}  // namespace engine
