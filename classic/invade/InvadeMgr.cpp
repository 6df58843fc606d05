/*
 * Runs one match as a state machine over the static `state`. Game_Ready turns the level number
 * into a plan, spawns the opposing formation and enters READY; Placing and Deleted then edit
 * `places`, Number and Budget; Game_Start fixes the health total and enters START. From there the
 * units drive the flow: UnitGone takes a unit off its list, and the first list to empty leads
 * through Announce to Game_Over, which enters OVER and stores the progress. The canvas, the guide
 * and the health bar are optional, so their calls sit behind null tests.
 */
#include "classic/invade/InvadeMgr.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "classic/DataMgr.h"
#include "classic/invade/InvadeCanvas.h"
#include "classic/invade/InvadeGuide.h"
#include "classic/invade/InvadeHealthItem.h"
#include "classic/invade/InvadeItem.h"
#include "classic/invade/InvadeUIItem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "shell/PoolMgr.h"

namespace Classic {

namespace {

// Generated formation templates by a mod 5 (rows 0 and 1) and a / 10 (row 2): monster / human.
struct Pick {
    int enemies;
    int humans;
};
constexpr Pick kRow0[5] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}};
constexpr Pick kRow1[5] = {{5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 5}};
// Indexed by min(a / 10, 5), so levels from a = 50 on share the last entry. Entry 0 is reached
// only when a is below 10, that is, when a low level has no designed entry.
constexpr Pick kRow2[6] = {{10, 6}, {10, 6}, {11, 7}, {12, 7}, {13, 8}, {14, 8}};

int FromPick(const Pick& pick, INVADE_TYPE side) {
    return side == INVADE_TYPE::ENEMY ? pick.enemies : pick.humans;
}

// Matches by the unit's address, not by its type or template number, so other units of the same
// kind stay in the list.
void Remove(std::vector<engine::Ref<InvadeItem>>& list, const InvadeItem& item) {
    std::erase_if(list, [&](const engine::Ref<InvadeItem>& r) { return r.Get() == &item; });
}

}  // namespace

void InvadeMgr::ResetStatics() {
    SelectedIndex = -1;
    state = INVADE_STATE::NONE;
    Budget = Budget_Max = Number = Number_Max = 0;
}

int InvadeMgr::ClampLevel(int L) {
    return std::clamp(L, 0, kLevels - 1);
}

int InvadeMgr::StarsFor(float fill) {
    if (fill >= 0.5f) return 3;
    if (fill >= 0.2f) return 2;
    if (fill > 0.0f) return 1;
    return 0;
}

// Two paths: a designed level copies its table entry and returns early, any other is computed from
// a = L + 1. For L = 34, a is 35: 35 / 5 = 7 is odd, so the player has the monsters and the
// formation is human; the limit is 3 + 10 = 13 units and the budget 7 * 35 + 150 = 395. The rows
// become {0, 0, 0}, {2, 2, 2} and {7}.
InvadeLevelPlan InvadeMgr::Plan(int L, const std::vector<InvadeLevel_Info>& levels,
                                int monsterButtons, int humanButtons) {
    InvadeLevelPlan plan;
    plan.level = ClampLevel(L);
    L = plan.level;
    // Both tests matter: a short table sends its missing low levels to the computed path, and
    // entries past index 9 are not used.
    if (L < static_cast<int>(levels.size()) && L < 10) {
        const InvadeLevel_Info& info = levels[static_cast<std::size_t>(L)];
        plan.designed = true;
        plan.sandbox_Type = info.type;
        plan.formationSide = info.enemyType;
        plan.Budget_Max = info.budget;
        plan.Number_Max = info.count;
        const int buttons = info.type == INVADE_TYPE::ENEMY ? monsterButtons : humanButtons;
        // Stops at the shorter of the two lists, so a flag without a button is ignored and a
        // button without a flag stays hidden.
        for (int i = 0; i < buttons && i < static_cast<int>(info.items.size()); ++i) {
            if (info.items[static_cast<std::size_t>(i)]) plan.buttons.push_back(i);
        }
        for (const RowItems& row : info.enemyRows)
            plan.rows.push_back(row.indexes);
        return plan;
    }
    const int a = L + 1;
    // The side changes every five levels: a = 10..14 gives 2, even, so humans; a = 15..19 gives 3,
    // odd, so monsters.
    plan.sandbox_Type = (a / 5) % 2 == 1 ? INVADE_TYPE::ENEMY : INVADE_TYPE::HUMAN;
    plan.formationSide = Other(plan.sandbox_Type);
    plan.Number_Max = std::min(a / 10, 20) + 10;
    plan.Budget_Max = std::clamp(7 * a + 150, 150, 1150);
    if (plan.sandbox_Type == INVADE_TYPE::ENEMY) {
        // The number of buttons grows in steps with the level, and the min in the loop keeps it
        // within what the canvas has. At L = 25 the player gets the first 11 monster buttons, or
        // fewer if fewer exist.
        const int shown = L >= 29 ? monsterButtons : (L >= 19 ? 11 : 7);
        for (int i = 0; i < std::min(shown, monsterButtons); ++i)
            plan.buttons.push_back(i);
    } else {
        const int shown = L >= 24 ? humanButtons : (L >= 14 ? 7 : 4);
        for (int i = 0; i < std::min(shown, humanButtons); ++i)
            plan.buttons.push_back(i);
    }
    // Capped at 4 because GetLayoutPos has separate slots for at most four units in a row. Below a
    // = 10 it is 0, which leaves the first two rows empty and only the back row filled.
    const int front = std::min(a / 10, 4);
    const int back = L < 29 ? 1 : std::min(a / 30, 4);
    const INVADE_TYPE side = plan.formationSide;
    plan.rows.push_back(
        std::vector<int>(static_cast<std::size_t>(front), FromPick(kRow0[a % 5], side)));
    plan.rows.push_back(
        std::vector<int>(static_cast<std::size_t>(front), FromPick(kRow1[a % 5], side)));
    plan.rows.push_back(std::vector<int>(static_cast<std::size_t>(back),
                                         FromPick(kRow2[std::min(a / 10, 5)], side)));
    return plan;
}

// The first manager keeps the role. A second one returns before RegisterLink, so it never becomes
// the link the bullets use.
void InvadeMgr::OnCreated() {
    if (instance && instance.Get() != this) {
        engine::Log::Warning("InvadeMgr: a second manager in the scene is ignored");
        OwnerEngine().Destroy(this);
        return;
    }
    instance = engine::Ref<InvadeMgr>(this);
    RegisterLink();
}

// True in START only, so READY, PAUSE and OVER all count as not running. It stays true during the
// 2 s wait for a result, because Announce does not touch `state`.
bool InvadeMgr::MatchRunning() const {
    return state == INVADE_STATE::START;
}

namespace {

// Looks on the object itself and then one level up, so a hit on a direct child of the unit still
// finds it; a deeper descendant does not.
InvadeItem* UnitOn(engine::GameObject& object) {
    if (InvadeItem* item = object.Get<InvadeItem>()) return item;
    engine::GameObject* parent = object.Parent();
    return parent != nullptr ? parent->Get<InvadeItem>() : nullptr;
}

}  // namespace

// A hit on the shooter's own side returns true without damage, so the caller still learns that it
// struck a unit. An attacker that is gone or is no unit gives a null `att`, and the damage is then
// dealt without a side check.
bool InvadeMgr::HurtItem(engine::GameObject& struck, float damage, engine::ObjectRef attacker) {
    InvadeItem* item = UnitOn(struck);
    if (item == nullptr) return false;
    engine::GameObject* shooter = attacker.Get();
    InvadeItem* att = shooter != nullptr ? UnitOn(*shooter) : nullptr;
    if (att != nullptr && att->type_Item == item->type_Item) return true;
    item->Hurt(damage, att);
    return true;
}

// Unlike HurtItem, this compares no sides: whichever unit was struck gets the push.
void InvadeMgr::Push(engine::GameObject& struck, float force, glm::vec3 origin, float) {
    if (InvadeItem* item = UnitOn(struck)) item->GetExplosionForce(origin, force);
}

void InvadeMgr::OnStart() {
    Game_Ready();
}

void InvadeMgr::QueueAgent(InvadeItem& item) {
    agentQueue_.emplace_back(&item);
}

void InvadeMgr::OnPhysicsStep() {
    if (agentQueue_.empty()) return;
    std::vector<engine::Ref<InvadeItem>> queued;
    // Swapped out first, so that a unit queued while the loop runs lands in the fresh queue for
    // the next step and cannot invalidate the iteration.
    queued.swap(agentQueue_);
    for (const auto& ref : queued) {
        if (InvadeItem* item = ref.Get()) item->ApplyAgent();
    }
}

void InvadeMgr::OnDestroyed() {
    // The match's pause (settings panel, the end) is not handed on to the next scene.
    DataMgr::paused = false;
    // An ignored second manager also passes through here when destroyed; the test keeps it from
    // clearing the real one.
    if (instance.Get() == this) instance = {};
}

engine::GameObject* InvadeMgr::TemplateOf(INVADE_TYPE side, int index) const {
    const auto& list = side == INVADE_TYPE::ENEMY ? enemies : humans;
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

// A count outside 2..4 or a bad index falls back to the single slot. Each row lies 5 units further
// along negative z: row 2, count 3, index 1 starts from (-5, 18.5, -5) and ends at (-5, 18.5,
// -15).
glm::vec3 InvadeMgr::GetLayoutPos(int row, int count, int index) const {
    glm::vec3 slot = list_Count1[0];
    if (index >= 0 && index < count) {
        if (count == 2) slot = list_Count2[static_cast<std::size_t>(index)];
        if (count == 3) slot = list_Count3[static_cast<std::size_t>(index)];
        if (count == 4) slot = list_Count4[static_cast<std::size_t>(index)];
    }
    slot.z -= 5.0f * static_cast<float>(row);
    return slot;
}

// The canvas is asked for its button counts before Plan, which needs them to limit the buttons.
// Budgets, formation and `state` are all set before Show_Ready and the guide's Begin, so both
// start on the new level's values.
void InvadeMgr::Game_Ready() {
    DataMgr::paused = false;
    SelectedIndex = -1;
    resultDecided = false;
    lastStars = -1;
    const int asked = DataMgr::InvadeLevelIndex;
    level = ClampLevel(asked);
    if (level != asked) {
        engine::Log::Warning("InvadeMgr: level index " + std::to_string(asked) +
                             " is out of range; playing level " + std::to_string(level));
        // Written back so that other readers of the index see the level really played.
        DataMgr::InvadeLevelIndex = level;
    }
    InvadeCanvas* canvas = InvadeCanvas::Instance();
    const int monsterButtons = canvas != nullptr ? static_cast<int>(canvas->enemies.size()) : 0;
    const int humanButtons = canvas != nullptr ? static_cast<int>(canvas->humans.size()) : 0;
    const InvadeLevelPlan plan = Plan(level, levels, monsterButtons, humanButtons);
    sandbox_Type = plan.sandbox_Type;
    if (canvas != nullptr) canvas->ShowButtons(plan.sandbox_Type, plan.buttons);

    Budget = Number = 0;
    Budget_Max = plan.Budget_Max;
    Number_Max = plan.Number_Max;
    // SpawnFormation only appends, so units of an earlier setup must be dropped from the list
    // here.
    layoutEnemies.clear();
    SpawnFormation(plan);

    places.clear();
    if (engine::GameObject* b = blocker.Get()) b->SetActive(true);
    if (InvadeHealthItem* bar = health.Get()) bar->Object().SetActive(false);
    healthFill = 1.0f;
    state = INVADE_STATE::READY;
    if (canvas != nullptr) canvas->Show_Ready();
    if (InvadeGuide* guide = InvadeGuide::Instance()) guide->Begin();
}

void InvadeMgr::SpawnFormation(const InvadeLevelPlan& plan) {
    Tarnok::PoolMgr& pool = Tarnok::PoolMgr::Instance();
    for (std::size_t r = 0; r < plan.rows.size(); ++r) {
        const std::vector<int>& row = plan.rows[r];
        for (std::size_t k = 0; k < row.size(); ++k) {
            engine::GameObject* original = TemplateOf(plan.formationSide, row[k]);
            if (original == nullptr) {
                engine::Log::Warning("InvadeMgr: no " + std::string(SideName(plan.formationSide)) +
                                     " template " + std::to_string(row[k]));
                // A missing template leaves a gap instead of closing the row up, since positions
                // come from the row's full size: with the middle one of three missing, the others
                // still stand at x = -10 and x = 0.
                continue;
            }
            const glm::vec3 at = GetLayoutPos(static_cast<int>(r), static_cast<int>(row.size()),
                                              static_cast<int>(k));
            engine::GameObject* unit = pool.Get(*original, at, glm::quat(1, 0, 0, 0));
            InvadeItem* item = unit != nullptr ? unit->Get<InvadeItem>() : nullptr;
            if (item == nullptr) continue;
            item->Init();
            layoutEnemies.emplace_back(item);
        }
    }
}

// Every refusal returns before Number and Budget change. A button can only come from a canvas,
// which is why `canvas` is used without a null test once `button` is known to exist.
void InvadeMgr::Placing(glm::vec3 place_Pos) {
    if (SelectedIndex < 0) return;
    InvadeCanvas* canvas = InvadeCanvas::Instance();
    const InvadeUIItem* button =
        canvas != nullptr ? canvas->ButtonOf(sandbox_Type, SelectedIndex) : nullptr;
    if (button == nullptr) {
        engine::Log::Warning("InvadeMgr: no unit button " + std::to_string(SelectedIndex));
        return;
    }
    const int price = button->price;
    // An exact fit is allowed: with 85 of 100 spent, a unit of price 15 still goes in, while one
    // of 16 is refused.
    if (Budget + price > Budget_Max) {
        canvas->Show_ReadyMessage("超出当前预算", kMessageSeconds);
        return;
    }
    if (Number >= Number_Max) {
        canvas->Show_ReadyMessage("超出当前数量限制", kMessageSeconds);
        return;
    }
    engine::GameObject* original = TemplateOf(sandbox_Type, SelectedIndex);
    if (original == nullptr) {
        engine::Log::Warning("InvadeMgr: no template for unit button " +
                             std::to_string(SelectedIndex));
        return;
    }
    Number += 1;
    Budget += price;
    canvas->Update_BudgetInfo();
    // Formation units are spawned unrotated, so the half turn about y makes the player's units
    // face the opposite way.
    const glm::quat turned = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    engine::GameObject* unit = Tarnok::PoolMgr::Instance().Get(*original, place_Pos, turned);
    if (InvadeItem* item = unit != nullptr ? unit->Get<InvadeItem>() : nullptr) {
        item->Init();
        places.emplace_back(item);
    }
    if (InvadeGuide* guide = InvadeGuide::Instance();
        guide != nullptr && guide->Guiding && InvadeGuide::GuideIndex == 1) {
        guide->HideMask();
        guide->SetGuideTip(2);
    }
}

bool InvadeMgr::IsPlaced(const InvadeItem& item) const {
    return std::any_of(places.begin(), places.end(),
                       [&](const engine::Ref<InvadeItem>& r) { return r.Get() == &item; });
}

void InvadeMgr::Deleted(engine::GameObject& obj) {
    InvadeItem* item = obj.Get<InvadeItem>();
    // Only what the player placed leaves for a refund: a formation unit that happens to carry the
    // player's tag would otherwise drive Number and Budget below zero.
    if (item == nullptr || !IsPlaced(*item)) {
        engine::Log::Warning("InvadeMgr: '" + obj.Name() + "' was not placed; nothing deleted");
        return;
    }
    // Taken off the list directly and not through UnitGone, so deleting the last placed unit
    // announces no defeat.
    Remove(places, *item);
    Number -= 1;
    Budget -= item != nullptr ? item->price : kDefaultRefund;
    if (InvadeCanvas* canvas = InvadeCanvas::Instance()) canvas->Update_BudgetInfo();
    item->Park();
}

void InvadeMgr::TryStart() {
    if (places.empty()) {
        if (InvadeCanvas* canvas = InvadeCanvas::Instance())
            canvas->Show_ReadyMessage("放置任意单位后开始", kMessageSeconds);
        return;
    }
    Game_Start();
}

// Fixes the total from the maximum health of the units placed now. It is not recomputed later, so
// a unit that leaves `places` keeps weighing on the fill as lost health.
void InvadeMgr::Game_Start() {
    health_Total = 0.0f;
    for (const auto& ref : places) {
        if (const InvadeItem* item = ref.Get()) health_Total += item->health_Max;
    }
    healthFill = 1.0f;
    if (InvadeHealthItem* bar = health.Get()) {
        bar->Object().SetActive(true);
        bar->Update_Data(1.0f);
    }
    if (engine::GameObject* b = blocker.Get()) b->SetActive(false);
    state = INVADE_STATE::START;
    InvadeCanvas* canvas = InvadeCanvas::Instance();
    if (canvas != nullptr) {
        canvas->Hide_ReadyMessage();
        canvas->Update_Buttons();
    }
    if (InvadeGuide* guide = InvadeGuide::Instance(); guide != nullptr && guide->Guiding)
        guide->Complete();
    if (canvas != nullptr) canvas->Open_Popup(INVADE_POPUPS::NONE);
}

// Only START can be paused and only PAUSE resumed, so neither call can bring a match in READY or
// OVER to life.
void InvadeMgr::Game_Paused() {
    if (state != INVADE_STATE::START) return;
    state = INVADE_STATE::PAUSE;
    if (InvadeCanvas* canvas = InvadeCanvas::Instance()) canvas->Update_Buttons();
}

void InvadeMgr::Game_Resume() {
    if (state != INVADE_STATE::PAUSE) return;
    state = INVADE_STATE::START;
    if (InvadeCanvas* canvas = InvadeCanvas::Instance()) canvas->Update_Buttons();
}

// With three units of 100 the total is 300; if one has left the list and the others hold 50 and
// 100, the fill is 150 / 300 = 0.5, still worth three stars. A total of zero gives 0 and avoids
// the division.
void InvadeMgr::UpdateHealthInfo() {
    float sum = 0.0f;
    for (const auto& ref : places) {
        if (const InvadeItem* item = ref.Get()) sum += item->health;
    }
    healthFill = health_Total > 0.0f ? std::clamp(sum / health_Total, 0.0f, 1.0f) : 0.0f;
    if (InvadeHealthItem* bar = health.Get()) bar->Update_Data(healthFill);
}

void InvadeMgr::UpdateVolume() {
    for (auto* list : {&places, &layoutEnemies}) {
        for (const auto& ref : *list) {
            if (InvadeItem* item = ref.Get()) item->SetVolume();
        }
    }
}

void InvadeMgr::UnitGone(InvadeItem& item, bool afterDeathDelay) {
    if (state == INVADE_STATE::OVER) return;
    if (IsPlaced(item)) {
        Remove(places, item);
        if (places.empty()) Announce(false, afterDeathDelay);
    } else {
        // Checked before the removal: a unit that was in neither list must not announce a win just
        // because the formation list is already empty.
        const bool was = std::any_of(layoutEnemies.begin(), layoutEnemies.end(),
                                     [&](const auto& r) { return r.Get() == &item; });
        Remove(layoutEnemies, item);
        if (was && layoutEnemies.empty()) Announce(true, afterDeathDelay);
    }
}

void InvadeMgr::Announce(bool win, bool now) {
    // The first side to empty decides; a second emptying in the 2 s window changes nothing.
    if (resultDecided) return;
    // Set before any waiting, so the other side emptying during the delay finds the result already
    // taken.
    resultDecided = true;
    if (now) {
        Game_Over(win);
        return;
    }
    OwnerEngine().Timers().After(
        kResultDelay, [this, win] { Game_Over(win); }, engine::ClockKind::Game,
        engine::Ref<engine::Component>(this));
}

// Also stops a second call from storing progress twice. Stars come from the fill at this moment,
// not from when the result was decided, so damage taken during the delay counts if the fill was
// updated.
void InvadeMgr::Game_Over(bool win) {
    if (state == INVADE_STATE::OVER) return;
    DataMgr::paused = true;
    state = INVADE_STATE::OVER;
    resultDecided = true;
    const int stars = StarsFor(healthFill);
    lastStars = stars;
    lastWin = win;
    if (win) {
        // Only winning the newest unlocked level opens another: level index 4 with 5 unlocked
        // gives 6, while replaying index 2 changes nothing. At index 89 the min keeps the count at
        // 90.
        if (level < kLevels && DataMgr::InvadeLevelUnlocks() == level + 1)
            DataMgr::SetInvadeLevelUnlocks(std::min(level + 2, kLevels));
        // Stored stars only ever rise here; a weaker win leaves the better record.
        if (stars > DataMgr::InvadeLevelStars(level)) DataMgr::InvadeLevelStars(level, stars);
    }
    if (InvadeCanvas* canvas = InvadeCanvas::Instance()) {
        canvas->Update_Buttons();
        canvas->Show_Result(win, stars);
    }
    if (InvadeHealthItem* bar = health.Get()) bar->Object().SetActive(false);
}

}  // namespace Classic
