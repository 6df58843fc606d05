#pragma once
// BodyDestroyPart: one breakable piece of a unit's figure, on the part's node. BodyInit shows
// the piece as part of the intact body (and remembers its world scale); BodyDestroy hides it
// and throws a loose copy (a pooled BodyDestroyClone) from the part's pose, with the part's
// mesh, tint, box and world scale.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class MeshView;
}

namespace Tarnok {

class BodyDestroyPart final : public engine::ComponentOf<BodyDestroyPart> {
public:
    /// Template of the loose piece (an object with a BodyDestroyClone).
    engine::ObjectRef bodyClone;
    glm::vec3 scale{1.0f};
    engine::Ref<engine::MeshView> filter;

    void BodyInit();
    void BodyDestroy();
    /// The piece is shown as part of the body.
    bool Shown() const;
};

}  // namespace Tarnok
