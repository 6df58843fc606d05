/*
 * Makes the lab's repeating particle effects out of two components on one object: a BurstView that
 * holds the look and a LabEmitter that replays it on a timer. MakeEffect fills in both and hands
 * the object back inactive; from then on, activating or hiding it is the only control needed.
 */
#include "lab/scenes/LabEffects.h"

#include "engine/core/Engine.h"
#include "engine/render/BurstView.h"

namespace Vesko::scene {

void LabEmitter::OnFrame() {
    // OnEnabled preloads the timer with a full interval, so the first frame after showing already
    // fires.
    elapsed_ += OwnerEngine().Time().DeltaTime();
    if (elapsed_ < interval) return;
    // Resetting to zero drops the overshoot, so a long frame gives one burst and no catching up.
    // At 60 frames a second an interval of 0.08 s fires every fifth frame, about 0.083 s apart.
    elapsed_ = 0.0f;
    if (engine::BurstView* burst = Object().Get<engine::BurstView>()) burst->Play();
}

engine::GameObject* MakeEffect(engine::Engine& e, const std::string& name,
                               engine::GameObject* parent, LabEffect effect) {
    engine::GameObject* object = e.CreateObject(name, parent);
    engine::BurstView* burst = object->Add<engine::BurstView>();
    LabEmitter* emitter = object->Add<LabEmitter>();
    engine::ParticleBurstDesc& d = burst->desc;
    // No pull by default; the gas alone overrides this below, with an upward 0.25.
    d.gravity = {0, 0, 0};
    switch (effect) {
        case LabEffect::Gas:  // slow green clouds welling up round the monster
            d.count = 18, d.spreadDegrees = 85, d.speedMin = 0.5f, d.speedMax = 1.3f;
            d.lifetimeMin = 1.4f, d.lifetimeMax = 2.4f, d.sizeStart = 0.45f, d.sizeEnd = 1.2f;
            // The end alpha is 0, here and in the other cases, so particles fade out instead of
            // popping away.
            d.colorStart = {0.50f, 1.00f, 0.32f, 0.65f}, d.colorEnd = {0.22f, 0.62f, 0.12f, 0.0f};
            d.gravity = {0, 0.25f, 0}, d.drag = 0.7f, d.seed = 71;
            emitter->interval = 0.2f;
            break;
        case LabEffect::Haze:  // red sparks of the force test
            d.count = 10, d.spreadDegrees = 120, d.speedMin = 0.8f, d.speedMax = 2.0f;
            d.lifetimeMin = 0.4f, d.lifetimeMax = 0.8f, d.sizeStart = 0.12f, d.sizeEnd = 0.02f;
            d.colorStart = {1.0f, 0.45f, 0.30f, 0.9f}, d.colorEnd = {0.8f, 0.1f, 0.1f, 0.0f};
            d.drag = 1.2f, d.seed = 73;
            emitter->interval = 0.15f;
            break;
        case LabEffect::Aura:  // a rising ring of light while two kinds fuse
            d.count = 20, d.spreadDegrees = 25, d.speedMin = 1.2f, d.speedMax = 2.4f;
            d.lifetimeMin = 0.6f, d.lifetimeMax = 1.1f, d.sizeStart = 0.2f, d.sizeEnd = 0.05f;
            d.colorStart = {0.55f, 1.0f, 0.95f, 0.9f}, d.colorEnd = {0.8f, 0.4f, 1.0f, 0.0f};
            d.drag = 0.3f, d.seed = 75;
            emitter->interval = 0.12f;
            break;
        case LabEffect::Flicker:  // sparks over the console slots
            d.count = 8, d.spreadDegrees = 180, d.speedMin = 0.5f, d.speedMax = 1.5f;
            d.lifetimeMin = 0.15f, d.lifetimeMax = 0.35f, d.sizeStart = 0.08f, d.sizeEnd = 0.02f;
            d.colorStart = {1.0f, 1.0f, 0.75f, 1.0f}, d.colorEnd = {0.3f, 0.9f, 1.0f, 0.0f};
            d.drag = 0.5f, d.seed = 77;
            emitter->interval = 0.08f;
            break;
    }
    // Hidden last, once the interval is set: OnEnabled copies the interval when the object is
    // shown, so the first burst follows the value chosen above.
    object->SetActive(false);
    return object;
}

}  // namespace Vesko::scene
