/*
 * Keeps the car's control state in one component and serves it through static accessors. Setters
 * and keyboard write the same flags, so the last write wins. With no instance the getters return
 * false, null or the default speeds, and the setters do nothing.
 */
#include "city/GameInput.h"

#include "city/NewLookJoystick.h"
#include "engine/base/Platform.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace Tarnok {

// Each use defines a pair: TARNOK_FLAG(Brake, brake) makes Brake() and SetBrake(bool).
#define TARNOK_FLAG(Name, field)                         \
    bool GameInput::Name() {                             \
        const GameInput* g = Instance();                 \
        return g != nullptr && g->field;                 \
    }                                                    \
    void GameInput::Set##Name(bool value) {              \
        if (GameInput* g = Instance()) g->field = value; \
    }
TARNOK_FLAG(TurnLeft, turnLeft)
TARNOK_FLAG(TurnRight, turnRight)
TARNOK_FLAG(Accelerate, accelerate)
TARNOK_FLAG(Brake, brake)
TARNOK_FLAG(Handbrake, handbrake)
#undef TARNOK_FLAG

NewLookJoystick* GameInput::VehicleLook() {
    const GameInput* g = Instance();
    return g != nullptr ? g->vehicleLook.Get() : nullptr;
}
engine::VirtualJoystick* GameInput::VehicleJoy() {
    const GameInput* g = Instance();
    return g != nullptr ? g->vehicleJoy.Get() : nullptr;
}
float GameInput::VehicleAxisX() {
    const GameInput* g = Instance();
    return g != nullptr ? g->vehicleAxisX : 400.0f;
}
float GameInput::VehicleAxisY() {
    const GameInput* g = Instance();
    return g != nullptr ? g->vehicleAxisY : 15.0f;
}

void GameInput::OnDestroyed() {
    // If a newer instance has registered by now, its pointer must survive this one's destruction.
    if (instance == this) instance = nullptr;
}

void GameInput::OnFrame() {
    if (!useKeyboard) return;
    const engine::Platform* platform = OwnerEngine().Service<engine::Platform>();
    if (platform != nullptr && !platform->IsDesktop()) return;
    const engine::Input& input = engine::Input::Of(OwnerEngine());
    // Only a key's press or release writes the flag, so an idle key does not clear a button held
    // on screen.
    const auto edge = [&](engine::Key key, bool& flag) {
        if (input.KeyPressed(key)) flag = true;
        if (input.KeyReleased(key)) flag = false;
    };
    edge(engine::Key::W, accelerate);
    edge(engine::Key::S, brake);
    edge(engine::Key::A, turnLeft);
    edge(engine::Key::D, turnRight);
    edge(engine::Key::Space, handbrake);
}

}  // namespace Tarnok
