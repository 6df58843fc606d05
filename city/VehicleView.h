#pragma once
// VehicleView: the car screen of the match, shown while the player drives. Its get-out button
// puts the player out (Player::OutVehicle); the optional score text follows UPDATE_DESTROYINFO.
// The pedals, steering and handbrake buttons and the look pad on it feed GameInput (wired by the
// scene's builder); showing and hiding only switch the panel.

#include "engine/core/Handle.h"
#include "shell/ViewBase.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace Tarnok {

class VehicleView final : public engine::ComponentOf<VehicleView, ViewBase> {
public:
    engine::Ref<engine::Button> getOutBtn;
    /// The driven car's picture over the get-out button (set on Show).
    engine::Ref<engine::UiImage> carIcon;
    engine::Ref<engine::Text> destroyScore;

    VehicleView() { type = View::VehicleView; }
    void Register() override;
    void Show(std::function<void()> callback = {}) override;
    void Hide(std::function<void()> callback = {}) override;
    void Clear() override;

    void UpdateDestroyInfo(int score);

private:
    bool listening_ = false;
};

}  // namespace Tarnok
