#pragma once
// SandboxBuilding: a placeable voxel model. Init reloads its model from its data provider, so a
// pooled copy comes back whole; it has no health: when its last voxel is shot away the voxel
// engine calls Recycle (through Frangor::ISandboxItem) instead of removing the object. Grabbed
// it floats without gravity and turning; dropped it falls freely.

#include "city/NewSandboxItem.h"

namespace engine {
class RigidBody;
}
namespace Frangor {
class VoxDataProvider;
}

namespace Tarnok {

class SandboxBuilding final : public engine::ComponentOf<SandboxBuilding, NewSandboxItem> {
public:
    engine::Ref<Frangor::VoxDataProvider> voxData;
    engine::Ref<engine::RigidBody> rigidbody;

    SandboxBuilding() { type = SandboxType::Building; }

    void Init(bool fight) override;
    void Take() override;
    void Put() override;
};

}  // namespace Tarnok
