#pragma once
// Character_Animation: the classic character's animator front. The character, its movement and
// its weapons write the floats "Horizontal"/"Vertical", the bools "Holstered"/"Aim", cross-fade
// into "Fire" (layer 3) and "Reload" (layer 4) and swap the weapon's controller. It registers the
// clips' four events (OnAnimationEndedHolster, OnSetActiveMagazine, OnAnimationEndedReload,
// OnWeaponCanShoot) on the animator's object and hands them to the character.
//
// Every call is safe without an animator (it does nothing).

#include <memory>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class AnimatorComponent;
class AnimatorControl;
class AnimatorController;
}  // namespace engine

namespace Classic {

class Character;

class Character_Animation final : public engine::ComponentOf<Character_Animation> {
public:
    static constexpr int kFireLayer = 3;
    static constexpr int kReloadLayer = 4;

    engine::Ref<engine::AnimatorComponent> animator;
    engine::Ref<Character> character;

    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    void CrossFade(std::string_view state, float duration, int layer);
    void SetController(std::shared_ptr<const engine::AnimatorController> controller);

    /// Registers the clip events on the animator's object (set by then by the builder).
    void OnStart() override;

private:
    engine::AnimatorControl* Control() const;
};

}  // namespace Classic
