#pragma once
// BattleMgr: the Battle match. It sets the match up (the chosen map, the player's place, the
// layer pairs, the 14 + 15 fighters, the ranking), runs the 3.8 s countdown and the 240.8 s
// match clock on real-time ticks, credits kills, ends the match and revives the player. It is
// the scene's BattleLink: the character, its weapons and the shared bullets reach the match, its
// screen and its fighters through it. BattleCanvas, BattleItem, BattleArmorItem and the
// builder reach it through Instance().
//
// Contracts:
//  - BattleMapIndex and BattleTeamIndex out of range are clamped (0..1) and written back.
//  - At set-up both Character pairs are set explicitly: Character/BattleHuman ignored exactly
//    when the player is on team 0, Character/BattlePaper exactly when on team 1; leaving the
//    scene makes both collide again. (The engine's layer matrix outlives a match otherwise.)
//  - The clock does not stop while paused. Once the match is over (the clock ran out), a late
//    Game_Over or Add_Score does nothing; Add_Score with no attacker is ignored.
//  - FighterTeam reads the player's object as the player's team, so a team mate's bullet does
//    nothing to the player (the shared bullet recycles it).
//  - Spawn and wander draws give up after kMaxDraws refused candidates with a warning and answer
//    the box's centre.

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "classic/BattleLink.h"
#include "classic/battle/BattleMap_Info.h"
#include "engine/base/Random.h"
#include "engine/core/Handle.h"
#include "engine/core/Ticker.h"

namespace Classic {

class BattleItem;
class BattleRankItem;

class BattleMgr final : public engine::ComponentOf<BattleMgr, BattleLink> {
public:
    static constexpr int kTeamSize = 15;
    static constexpr double kCountdown = 3.8;
    static constexpr double kMatchTime = 240.8;
    static constexpr double kTick = 0.1;
    static constexpr int kMaxDraws = 500;

    static BattleMgr* Instance() { return instance.Get(); }
    static inline bool Battled = false;
    static int GetWeaponAmmo() { return weaponAmmo; }
    /// Writes the ammunition and its label.
    static void SetWeaponAmmoStatic(int ammo);

    std::vector<BattleMap_Info> maps;
    engine::ObjectRef player;
    engine::Ref<BattleRankItem> rank;
    std::vector<engine::ObjectRef> papers;
    std::vector<engine::ObjectRef> humans;
    /// Seconds left on the running phase's clock.
    double timer = 0.0;
    std::vector<engine::Ref<BattleItem>> human_Items;
    std::vector<engine::Ref<BattleItem>> paper_Items;
    /// Parent of the fighters made.
    engine::ObjectRef fighterRoot;
    /// The ammunition amount of the gun in hand (for "AmmoReward"); the scene sets how to read it.
    std::function<int()> currentAmount;

    int mapIndex = 0;
    int team = 0;
    /// True once the clock ran out (the result is final).
    bool over = false;
    /// The last result: whether the player's side won, and whether it was the final one.
    bool lastWin = false;

    void Game_Init();
    void Game_Start();
    void Game_Pause();
    void Game_Resume();
    void Game_Revive(bool reward);
    void Game_Over(bool over) override;
    void Add_Score(engine::ObjectRef obj) override;
    glm::vec3 Get_RandomPos() const;
    glm::vec3 Get_TeamRandomPos(int team) const override;
    void UpdateVolume();
    /// Seconds of the clock shown (whole), and whether the fight is on.
    int ShownSeconds() const;

    /// The fighter on `object` or its parent, or null.
    BattleItem* ItemOn(const engine::GameObject& object) const;

    // --- BattleLink --------------------------------------------------------------------------
    int WeaponAmmo() const override { return weaponAmmo; }
    void SetWeaponAmmo(int ammo) override { SetWeaponAmmoStatic(ammo); }
    void ShowMessage(const std::string& text) override;
    void SetWeaponIcon(const std::string& icon) override;
    void ShowDamage() override;
    void ShowJumpButton(bool shown) override;
    void SetEnergyFill(float fill) override;
    void CameraState(int state) override;
    bool SecondMapSpawn(glm::vec3& position) const override;
    int FighterTeam(const engine::GameObject& object) const override;
    bool HurtFighter(engine::GameObject& struck, float damage, engine::ObjectRef attacker) override;
    engine::GameObject* UnitOf(engine::GameObject& struck) const override;

    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

    /// Statics back to their start values (tests, scene starts).
    static void ResetStatics();

private:
    void SetLayers(bool playing);
    void SpawnTeams();
    void StepClock();
    bool Accept(glm::vec3 candidate, float within, glm::vec3& answer) const;
    const BattleMap_Info* Map() const;
    /// The engine's random source, or this match's own when the engine has none.
    engine::Random& RandomSource() const;

    engine::Ticker ticker_{kTick, engine::ClockKind::Real};
    engine::StepCounter clock_{kCountdown, kTick};
    int lastSec_ = -1;
    mutable engine::Random fallbackRandom_{1};

    static inline int weaponAmmo = 0;
    static inline engine::Ref<BattleMgr> instance;
};

}  // namespace Classic
