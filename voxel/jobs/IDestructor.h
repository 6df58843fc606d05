#pragma once
// What a dynamic voxel object needs from its destructor: start a cut, poll it once per frame,
// read the listed cells once it has finished.

#include <span>

#include "voxel/jobs/DestructionData.h"

namespace Frangor::Destruction {

class IDestructor {
public:
    virtual ~IDestructor() = default;
    /// Clears the list and schedules the job of `data.destructionType` (voxel coordinates).
    virtual void Prepare(const DestructionData& data) = 0;
    virtual bool isFinished() const = 0;
    /// Waits for the job; the ascending indices of the cells inside the shape, solid or not.
    /// Owned by the destructor, valid until the next Prepare or disposal.
    virtual std::span<const int> GetData() = 0;
};

}  // namespace Frangor::Destruction
