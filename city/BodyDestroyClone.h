#pragma once
// BodyDestroyClone: a pooled loose body piece. Init copies the broken part's mesh, tint, box
// and scale, switches collider and gravity on and throws it up and forward by (0, 4 u1, 8 u2)
// in world axes (u1, u2 uniform in 0.2..1); after a uniform 2..4 s of real time it switches
// both off and goes back to the pool. A new copy starts with collider and gravity off.

#include <glm/vec3.hpp>
#include <memory>

#include "engine/base/Color.h"
#include "engine/base/MeshData.h"
#include "engine/core/Component.h"

namespace Tarnok {

class BodyDestroyClone final : public engine::ComponentOf<BodyDestroyClone> {
public:
    /// Seconds of real time before the piece goes back (set at Init).
    double life = 0.0;
    bool flying = false;

    void Init(std::shared_ptr<const engine::MeshData> mesh, engine::Color tint, glm::vec3 center,
              glm::vec3 size, glm::vec3 scale);
    void OnCreated() override;

private:
    void Back();
};

}  // namespace Tarnok
