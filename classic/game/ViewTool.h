#pragma once
// ViewTool: the camera's field of view follows the stored View setting: view_Base + View, set at
// start and again in any physics step where the stored value changed.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class CameraView;
}

namespace Classic {

class ViewTool final : public engine::ComponentOf<ViewTool> {
public:
    float view_Base = 50.0f;
    engine::Ref<engine::CameraView> cameraCom;
    int view_Value = -1;

    void OnStart() override;
    void OnPhysicsStep() override;

private:
    void Apply();
};

}  // namespace Classic
