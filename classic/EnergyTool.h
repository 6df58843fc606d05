#pragma once
// EnergyTool: the jump / jetpack button and its fuel gauge. Pressed with fuel it flies
// (Character_Movement::Jump, Character::Energy -1 per second unless `CheatJetpack`); without
// fuel on the ground it hops for kHopTime (kHopTimeBattle in Battle) of real time. Releasing it,
// switching it off or running dry calls Fall. The gauge's fill always shows Energy / 10.
//
// Every screen with a jump button fits it through Fit, so each has the jet pack's sound and a
// gauge.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class AudioPlayerComponent;
class GameObject;
class UiImage;
}  // namespace engine

namespace Classic {

class Character_Movement;

class EnergyTool final : public engine::ComponentOf<EnergyTool>,
                         public engine::PointerDownListener,
                         public engine::PointerUpListener {
public:
    static constexpr double kHopTime = 0.5;
    static constexpr double kHopTimeBattle = 0.1;
    /// The looped jet pack sound, under the packaged files.
    static constexpr const char* kJetpackSound = "Sounds/classic/char_jetpack";

    /// Makes `button` the jump button: the tool, a player of the jet pack sound on the button
    /// (so hiding the button silences it) and `gauge` as its fill. The sound is missing, with a
    /// warning, when the engine has no resources or the file does not load.
    static EnergyTool& Fit(engine::GameObject& button, engine::Ref<Character_Movement> movement,
                           engine::UiImage* gauge);

    engine::Ref<engine::UiImage> fill;
    engine::Ref<engine::AudioPlayerComponent> audioSource;
    engine::Ref<Character_Movement> movement;
    bool used = false;
    /// The developer switch "cheat jetpack": flying uses no fuel.
    static inline bool CheatJetpack = false;

    /// The button's press and release (the pointer hooks call them; scripts may too).
    void Press();
    void Release();
    /// The gauge's fill amount now.
    float Fill() const;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    Character_Movement* Movement() const;
    /// Real time the running hop ends, -1 for none.
    double hopEnds_ = -1.0;
};

}  // namespace Classic
