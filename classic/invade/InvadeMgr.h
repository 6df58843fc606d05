#pragma once
// InvadeMgr: the Invade match. It sets the level up (the budget, the unit limit, the player's side,
// the unit buttons and the opposing formation), places and deletes the player's units, starts,
// pauses and ends the fight and keeps the side health of the placed units. InvadeCanvas (buttons),
// PlacingJoystick (taps) and InvadeItem (units, their deaths) call it through Instance(); it
// reaches the screens through InvadeCanvas::Instance() and does nothing on screen without one.
//
// Level L = DataMgr::InvadeLevelIndex, clamped to 0..89 (and written back) before use. Levels 0..9
// are the designed `levels`; the others are worked out by Plan(). Unlocks are capped at 90.
// The result is decided once: the first side to empty (places or layoutEnemies) announces it,
// 2 s after its last death; a later emptying in that window changes nothing.
//
// It is the scene's InvadeLink: the shared bullets hurt and push units through it.

#include <array>
#include <glm/vec3.hpp>
#include <vector>

#include "classic/InvadeLink.h"
#include "classic/invade/InvadeLevel_Info.h"
#include "classic/invade/InvadeTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class InvadeItem;
class InvadeHealthItem;

/// What Game_Ready sets up for a level: a pure function of the level number and the data.
struct InvadeLevelPlan {
    int level = 0;  ///< clamped
    bool designed = false;
    INVADE_TYPE sandbox_Type = INVADE_TYPE::HUMAN;   ///< the player's side
    INVADE_TYPE formationSide = INVADE_TYPE::ENEMY;  ///< the side of the formation's templates
    int Budget_Max = 0;
    int Number_Max = 0;
    std::vector<std::vector<int>> rows;  ///< template numbers per formation row, left to right
    std::vector<int> buttons;            ///< unit buttons shown, of the player's side
};

class InvadeMgr final : public engine::ComponentOf<InvadeMgr, InvadeLink> {
public:
    static constexpr int kLevels = 90;
    static constexpr int kDefaultRefund = 15;
    static constexpr double kResultDelay = 2.0;
    static constexpr double kMessageSeconds = 2.0;

    // --- statics (as at app start: -1, NONE, 0) --------------------------------------------
    static inline int SelectedIndex = -1;
    static inline INVADE_STATE state = INVADE_STATE::NONE;
    static inline int Budget = 0;
    static inline int Budget_Max = 0;
    static inline int Number = 0;
    static inline int Number_Max = 0;
    static void ResetStatics();
    static InvadeMgr* Instance() { return instance.Get(); }

    // --- scene data ---------------------------------------------------------------------------
    /// Unit templates by template number (objects carrying an InvadeItem, kept inactive).
    std::vector<engine::ObjectRef> enemies;
    std::vector<engine::ObjectRef> humans;
    std::vector<InvadeLevel_Info> levels;
    engine::ObjectRef blocker;
    engine::Ref<InvadeHealthItem> health;
    /// Formation slots (x, y, z) for 1..4 units in a row.
    std::array<glm::vec3, 1> list_Count1{glm::vec3(-5, 18.5f, -5)};
    std::array<glm::vec3, 2> list_Count2{glm::vec3(-7.5f, 18.5f, -5), glm::vec3(-2.5f, 18.5f, -5)};
    std::array<glm::vec3, 3> list_Count3{glm::vec3(-10, 18.5f, -5), glm::vec3(-5, 18.5f, -5),
                                         glm::vec3(0, 18.5f, -5)};
    std::array<glm::vec3, 4> list_Count4{glm::vec3(-12.5f, 18.5f, -5), glm::vec3(-7.5f, 18.5f, -5),
                                         glm::vec3(-2.5f, 18.5f, -5), glm::vec3(2.5f, 18.5f, -5)};

    // --- runtime --------------------------------------------------------------------------------
    INVADE_TYPE sandbox_Type = INVADE_TYPE::HUMAN;
    std::vector<engine::Ref<InvadeItem>> places;
    std::vector<engine::Ref<InvadeItem>> layoutEnemies;
    float health_Total = 0.0f;
    /// The side health bar's fill as last worked out (0..1).
    float healthFill = 1.0f;
    int level = 0;
    /// Set once the result is decided (announced or waiting its 2 s).
    bool resultDecided = false;
    /// The last result's stars (-1 before the end).
    int lastStars = -1;
    bool lastWin = false;

    // --- operations -------------------------------------------------------------------------
    static InvadeLevelPlan Plan(int L, const std::vector<InvadeLevel_Info>& levels,
                                int monsterButtons, int humanButtons);
    static int ClampLevel(int L);
    /// Stars for the side's remaining fill: 3 at >= 0.5, 2 at >= 0.2, 1 above 0, else 0.
    static int StarsFor(float fill);

    void Game_Ready();
    /// "Start": the message without a placed unit, else Game_Start.
    void TryStart();
    void Game_Start();
    void Game_Paused();
    void Game_Resume();
    void Game_Over(bool win);
    void Placing(glm::vec3 place_Pos);
    void Deleted(engine::GameObject& obj);
    void UpdateHealthInfo();
    void UpdateVolume();
    glm::vec3 GetLayoutPos(int row, int count, int index) const;

    /// From a unit's Recycle: it leaves its list; an emptied list decides the result, at once
    /// when `afterDeathDelay` (the unit lay dead 2 s already), else after 2 s.
    void UnitGone(InvadeItem& item, bool afterDeathDelay);
    /// True for a unit the player placed and still has.
    bool IsPlaced(const InvadeItem& item) const;
    /// The template the side's button `index` places, or null.
    engine::GameObject* TemplateOf(INVADE_TYPE side, int index) const;

    // --- what the shared bullets ask (InvadeLink) ---------------------------------------------
    bool MatchRunning() const override;
    /// The unit on `struck` (or its parent) is hurt with the attacker's unit as `att`; a shot of
    /// a unit of the struck unit's own side does nothing. False when `struck` is no unit.
    bool HurtItem(engine::GameObject& struck, float damage, engine::ObjectRef attacker) override;
    void Push(engine::GameObject& struck, float force, glm::vec3 origin, float radius) override;

    /// A unit's agent to switch on (see InvadeItem::Walk).
    void QueueAgent(InvadeItem& item);

    void OnCreated() override;
    void OnStart() override;
    /// Runs before the units' steps: switches the queued agents on.
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    void Announce(bool win, bool now);
    std::vector<engine::Ref<InvadeItem>> agentQueue_;
    void SpawnFormation(const InvadeLevelPlan& plan);

    static inline engine::Ref<InvadeMgr> instance;
};

}  // namespace Classic
