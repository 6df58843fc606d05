#pragma once
// Character: the classic player of the scenes "Game" (Sandbox), "Run", "Star" and "Battle". One
// per scene, reached through Instance(). `mode` picks the per-scene rules; the calls into a mode
// go through that mode's link (SandboxLink, RunLink, StarLink, BattleLink) and through SandboxMgr,
// and are skipped with a log when the scene has none. The look pad's events drive ShootState and
// GravyState; the animation clips' events reach it through Character_Animation.
//
// Weapons: `weapons` is indexed by place. Place 1 is the default main gun; the main guns are
// places 1..6 (1..13 in Star); in "Game" place 7 is the syringe, 8 the water gun, 9 the
// flamethrower. An unset MainWeapon reads as place 1, OtherWeapon as place 7, CurrentWeapon as
// the gravity gun, and is stored so.
//
// Contracts:
//  - Hurt is ignored while Dead or Armored; health drops by the damage cut to a whole number.
//  - Energy and Energy_Paper are kept within 0..10 whatever they are set to.
//  - Switch_Weapon is refused while holstered. The holster lasts kHolsterTime; when it runs out
//    without the clip's end event, AnimationEndedHolster runs then, so the new weapon is always
//    shown.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "classic/ClassicTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ticker.h"

namespace engine {
class AudioPlayerComponent;
class CharacterController;
}  // namespace engine

namespace Classic {

class Character_Animation;
class Character_Movement;
class Gravy_Movement;
class GravyTool;
class Weapon;

class Character final : public engine::ComponentOf<Character> {
public:
    static constexpr float kEnergyMax = 10.0f;
    static constexpr double kHolsterTime = 0.25;
    static constexpr double kFlameInterval = 0.5;
    /// A Sandbox character at or below this height dies, and is revived at the map's spawn.
    static constexpr float kFallDeathY = -1000.0f;

    GAMEMODE mode = GAMEMODE::Sandbox;
    float healthMax = 100.0f;
    float health = 100.0f;

    engine::Ref<Character_Animation> animation;
    engine::Ref<Character_Movement> movement;
    engine::Ref<Gravy_Movement> gravyMovement;
    engine::Ref<GravyTool> gravyTool;

    /// By place; place 0 may be empty.
    std::vector<engine::Ref<Weapon>> weapons;
    engine::Ref<Weapon> gravyWeapon;

    engine::ObjectRef deathObj;
    engine::ObjectRef obj_HumanRoot;
    engine::ObjectRef obj_PaperRoot;
    /// The paper figure's sprite, hidden at a paper death.
    engine::ObjectRef obj_PaperSprite;
    engine::ObjectRef obj_Armor;
    engine::Ref<engine::AudioPlayerComponent> audio_Dead;

    bool Armored = false;
    bool flaming = false;
    double flamInterval = kFlameInterval;
    bool holstered = false;
    double holsteredInterval = 0.0;
    engine::ObjectRef deadBody;
    bool Dead = false;

    static Character* Instance() { return instance.Get(); }

    // --- static-instance properties -----------------------------------------------------------
    static float Energy() { return energy; }
    /// Clamped to 0..10. In Battle's paper team it shows the jump button while above 0.
    static void SetEnergy(float value);
    static float Energy_Paper() { return energy_Paper; }
    /// Clamped to 0..10; fills the Battle energy gauge with value / 10.
    static void SetEnergy_Paper(float value);
    static bool Shooting() { return shooting; }

    /// Null only when the character has no weapon at all at that place.
    static Weapon* MainWeapon();
    static void SetMainWeapon(Weapon* weapon);
    static Weapon* OtherWeapon();
    static void SetOtherWeapon(Weapon* weapon);
    static Weapon* CurrentWeapon();
    static void SetCurrentWeapon(Weapon* weapon);

    // --- operations ---------------------------------------------------------------------------
    void Hurt(float damage, engine::ObjectRef att = {});
    void Death();
    void Revive(bool reward);
    /// 0 gravity gun, 1 main gun, 2 other weapon; anything else is refused with a log.
    void Switch_Weapon(int type);
    void ShootState(bool state);
    void GravyState(bool state);
    void Flaming(bool state);
    void ArmorState(bool state);
    /// The last main gun with `id` among places 1..6 (1..13 in Star), else place 1; place 1 in
    /// Invade. Null when place 1 is empty too.
    Weapon* GetWeapon(int id) const;
    /// Equips MainWeapon: the only weapon shown, its controller on the animator.
    void Default_MainWeapon();
    /// The holster clip's end: shows the current weapon and refreshes the mode's weapon display.
    void AnimationEndedHolster();
    /// The reload clip's events.
    void SetActiveMagazine();
    void AnimationEndedReload();
    void WeaponCanShoot();

    /// Places the character at `position` with its controller off during the move.
    void Teleport(const glm::vec3& position);
    /// Highest weapon place looked up for main guns in this mode (6, or 13 in Star).
    int LastMainPlace() const;
    /// The id of the weapon in hand, -1 for none; the gravity gun reads as -1 too.
    int WeaponId() const;

    /// The statics back to their start values (tests and scene starts).
    static void ResetStatics();

    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    /// The weapon at `place`, or null.
    Weapon* Place(int place) const;

private:
    void SetUpByMode();
    void LeaveBody();
    void ShowBody(bool shown);
    void ShowOnly(const Weapon* weapon);
    void RefreshHealth();
    void BattleDeath();
    void StepBattleDeath();

    engine::Ticker flameTicker_;
    engine::Ticker deathTicker_;
    glm::quat deathTarget_{1.0f, 0.0f, 0.0f, 0.0f};
    double deathOverAt_ = -1.0;
    double holsterEnds_ = 0.0;
    bool holsterEventSeen_ = true;
    double reloadEnds_ = -1.0;

    static inline float energy = 0.0f;
    static inline float energy_Paper = 0.0f;
    static inline bool shooting = false;
    static inline engine::Ref<Weapon> mainWeapon;
    static inline engine::Ref<Weapon> otherWeapon;
    static inline engine::Ref<Weapon> currentWeapon;
    static inline engine::Ref<Character> instance;
};

}  // namespace Classic
