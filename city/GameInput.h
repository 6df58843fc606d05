#pragma once
// GameInput: the car's controls. The car screen's buttons set and clear the five flags through
// the static setters; on the desktop (with useKeyboard) W, S, A, D and Space do the same (each
// set on its key's press and cleared on its release). The car reads the flags, its look pad and
// stick and the two camera speeds through the static getters. One per match scene.

#include "engine/core/Component.h"
#include "engine/ui/VirtualJoystick.h"

namespace Tarnok {

class NewLookJoystick;

class GameInput final : public engine::ComponentOf<GameInput> {
public:
    static GameInput* Instance() { return instance.Get(); }

    bool turnLeft = false;
    bool turnRight = false;
    bool accelerate = false;
    bool brake = false;
    bool handbrake = false;
    engine::Ref<NewLookJoystick> vehicleLook;
    engine::Ref<engine::VirtualJoystick> vehicleJoy;
    float vehicleAxisX = 400.0f;
    float vehicleAxisY = 15.0f;
    bool useKeyboard = true;

    static bool TurnLeft();
    static void SetTurnLeft(bool value);
    static bool TurnRight();
    static void SetTurnRight(bool value);
    static bool Accelerate();
    static void SetAccelerate(bool value);
    static bool Brake();
    static void SetBrake(bool value);
    static bool Handbrake();
    static void SetHandbrake(bool value);
    static NewLookJoystick* VehicleLook();
    static engine::VirtualJoystick* VehicleJoy();
    static float VehicleAxisX();
    static float VehicleAxisY();

    void OnCreated() override { instance = this; }
    void OnDestroyed() override;
    void OnFrame() override;

private:
    static inline engine::Ref<GameInput> instance;
};

}  // namespace Tarnok
