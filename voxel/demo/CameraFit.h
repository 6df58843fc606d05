#pragma once
// Keeps the demo's model in view: whenever the model's grid changes size (another model was
// loaded) or the screen changes shape, the orbit's focus moves to half the model's height and
// the orbit distance becomes the one at which the model's bounding sphere fits the narrower of
// the camera's two view angles, with a margin. Turning and zooming by hand stay free in between.
// The demo scene puts it on the camera object, next to the CameraOrbit.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class CameraView;
}

namespace Frangor {

class CameraOrbit;
class VoxelObjBase;

class CameraFit final : public engine::ComponentOf<CameraFit> {
public:
    engine::Ref<VoxelObjBase> model;
    engine::Ref<CameraOrbit> orbit;
    engine::Ref<engine::CameraView> cam;
    /// The object the orbit turns about; moved to half the model's height.
    engine::ObjectRef focus;
    /// World length of one cell; the model stands z-up, so its height is the grid's z length.
    float voxelSize = 0.25f;
    /// Distance beyond the exact fit, as a factor.
    float margin = 1.25f;

    /// Distance from the centre of a box of `size` at which its bounding sphere just fits a
    /// camera of `verticalFovDegrees` on a screen of `aspect` (width / height), times `margin`.
    static float FitDistance(glm::vec3 size, float verticalFovDegrees, float aspect, float margin);

    void OnFrame() override;

private:
    glm::ivec3 fittedGrid_{0};
    glm::vec2 fittedScreen_{0.0f};
};

}  // namespace Frangor
