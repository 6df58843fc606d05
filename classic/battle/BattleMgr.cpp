/*
 * Runs one match from set-up to result. OnStart prepares everything in Game_Init, OnFrame turns
 * due ticks into StepClock calls, and a single clock serves first the countdown and then the
 * fight, told apart by Battled. Kills arrive in Add_Score and go to the ranking, whose totals
 * Game_Over compares for the result. The remaining link calls look up a fighter with ItemOn or
 * pass a value on to the canvas or camera when one exists. Map and team must be settled before the
 * fighters are spawned, because the spawn boxes and the player's reserved place depend on them.
 */
#include "classic/battle/BattleMgr.h"

#include <algorithm>
#include <cmath>

#include "classic/Character.h"
#include "classic/ClassicLayers.h"
#include "classic/DataMgr.h"
#include "classic/battle/BattleCamera.h"
#include "classic/battle/BattleCanvas.h"
#include "classic/battle/BattleItem.h"
#include "classic/battle/BattleRankItem.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/PhysicsService.h"
#include "engine/ui/UiImage.h"

namespace Classic {

namespace {

// Distances handed to the navigation query in Accept: a spawn point may lie farther from the mesh
// than a wander goal.
constexpr float kSpawnWithin = 2.0f;
constexpr float kRoamWithin = 1.0f;
constexpr float kSpawnLift = 0.05f;

// A reference that resolves to nothing answers the world origin, so an unset map point places
// things at zero instead of failing.
glm::vec3 PointOf(const engine::ObjectRef& ref) {
    const engine::GameObject* object = ref.Get();
    return object != nullptr ? object->Position() : glm::vec3(0.0f);
}

void SetShown(const engine::ObjectRef& ref, bool shown) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(shown);
}

}  // namespace

void BattleMgr::ResetStatics() {
    Battled = false;
    weaponAmmo = 0;
}

void BattleMgr::SetWeaponAmmoStatic(int ammo) {
    weaponAmmo = ammo;
    if (BattleCanvas* canvas = BattleCanvas::Instance()) canvas->SetAmmoText(ammo);
}

void BattleMgr::OnCreated() {
    RegisterLink();
    instance = engine::Ref<BattleMgr>(this);
    SetWeaponAmmoStatic(0);
}

void BattleMgr::OnDestroyed() {
    SetLayers(false);
    // Another manager may have taken the slot since; it is emptied only while it still names this
    // one.
    if (instance.Get() == this) instance = {};
    Battled = false;
}

void BattleMgr::OnStart() {
    // The flag is static and Game_Over leaves it set, so without this line a match started after a
    // finished one would begin paused.
    DataMgr::paused = false;
    Game_Init();
}

engine::Random& BattleMgr::RandomSource() const {
    engine::Random* random = OwnerEngine().Service<engine::Random>();
    return random != nullptr ? *random : fallbackRandom_;
}

// Null while mapIndex names no entry, which is the case when the scene has no maps; callers have
// to check.
const BattleMap_Info* BattleMgr::Map() const {
    if (mapIndex < 0 || mapIndex >= static_cast<int>(maps.size())) return nullptr;
    return &maps[static_cast<std::size_t>(mapIndex)];
}

void BattleMgr::SetLayers(bool playing) {
    engine::PhysicsService* physics = OwnerEngine().Service<engine::PhysicsService>();
    if (physics == nullptr) return;
    physics->IgnoreLayerCollision(ClassicLayers::Character, ClassicLayers::BattleHuman,
                                  playing && team == 0);
    physics->IgnoreLayerCollision(ClassicLayers::Character, ClassicLayers::BattlePaper,
                                  playing && team == 1);
}

void BattleMgr::Game_Init() {
    if (DataMgr::BattleMapIndex < 0 || DataMgr::BattleMapIndex > 1) {
        engine::Log::Warning("BattleMgr: BattleMapIndex " +
                             std::to_string(DataMgr::BattleMapIndex) + " is out of range; map " +
                             std::to_string(std::clamp(DataMgr::BattleMapIndex, 0, 1)) + " plays");
        DataMgr::BattleMapIndex = std::clamp(DataMgr::BattleMapIndex, 0, 1);
    }
    if (DataMgr::BattleTeamIndex < 0 || DataMgr::BattleTeamIndex > 1) {
        engine::Log::Warning("BattleMgr: BattleTeamIndex " +
                             std::to_string(DataMgr::BattleTeamIndex) + " is out of range");
        DataMgr::BattleTeamIndex = std::clamp(DataMgr::BattleTeamIndex, 0, 1);
    }
    // With a single map a choice of 1 becomes 0; with none the index becomes -1, which Map answers
    // with null.
    mapIndex = std::min(DataMgr::BattleMapIndex, static_cast<int>(maps.size()) - 1);
    team = DataMgr::BattleTeamIndex;
    Battled = false;
    over = false;
    // The ranking keeps the address of this random source and draws row colours from it on later
    // updates, so the source has to outlive that use.
    if (BattleRankItem* r = rank.Get()) r->Init_Rank(team, RandomSource());
    for (std::size_t i = 0; i < maps.size(); ++i)
        SetShown(maps[i].obj, static_cast<int>(i) == mapIndex);
    if (const BattleMap_Info* map = Map()) {
        // On map 0 the player's side gets the same end whichever team it is, so one player place
        // is enough. On map 1 the ends belong to the teams, and team 1 needs the second place.
        const bool second = mapIndex == 1 && team == 1;
        const glm::vec3 at = PointOf(second ? map->spawn_Player1 : map->spawn_Player0);
        if (engine::GameObject* body = player.Get()) {
            if (Character* self = body->Get<Character>()) {
                self->Teleport(at);
            } else {
                body->SetPosition(at);
            }
        }
    }
    SetLayers(true);
    SpawnTeams();
    // The countdown.
    clock_ = engine::StepCounter(kCountdown, kTick);
    timer = clock_.Value();
    lastSec_ = -1;
    ticker_.Start(OwnerEngine().Time());
    if (BattleCanvas* canvas = BattleCanvas::Instance())
        canvas->Update_Timer(ShownSeconds(), false, "即将开始");
}

void BattleMgr::SpawnTeams() {
    engine::Random& random = RandomSource();
    human_Items.clear();
    paper_Items.clear();
    for (int side = 0; side < 2; ++side) {
        const std::vector<engine::ObjectRef>& templates = side == 0 ? humans : papers;
        if (templates.empty()) {
            engine::Log::Warning("BattleMgr: team " + std::to_string(side) + " has no templates");
            continue;
        }
        // Place 0 of the player's side is the player's own. With team 0 chosen, side 0 gets places
        // 1 to 14 and side 1 gets 0 to 14.
        const int first = side == team ? 1 : 0;
        for (int index = first; index < kTeamSize; ++index) {
            const engine::GameObject* source =
                templates[static_cast<std::size_t>(
                              random.Range(0, static_cast<int>(templates.size())))]
                    .Get();
            if (source == nullptr) continue;
            const glm::vec3 at = Get_TeamRandomPos(side);
            engine::GameObject* copy = OwnerEngine().Instantiate(*source, fighterRoot.Get());
            // The copy is placed before it is activated, so it does not become active at the
            // template's position; an agent is then warped to the same point.
            copy->SetPosition(at);
            copy->SetActive(true);
            if (engine::NavAgent* agent = copy->Get<engine::NavAgent>()) agent->Warp(at);
            BattleItem* item = copy->Get<BattleItem>();
            if (item == nullptr) continue;
            // Side and index together are the key by which Add_Score finds this fighter's ranking
            // entry, so they must stay within the places Init_Rank makes.
            item->Init(side, index);
            (side == 0 ? human_Items : paper_Items).emplace_back(item);
        }
    }
}

int BattleMgr::ShownSeconds() const {
    // The small addition absorbs rounding from repeated 0.1 steps: 2.9999999999 still shows 3,
    // while 3.8 also shows 3.
    return static_cast<int>(std::floor(clock_.Value() + 1e-9));
}

void BattleMgr::StepClock() {
    clock_.Step(-1);
    timer = clock_.Value();
    BattleCanvas* canvas = BattleCanvas::Instance();
    if (!Battled) {
        if (clock_.Above(0.0)) {
            if (canvas != nullptr) canvas->Update_Timer(ShownSeconds(), false, "即将开始");
            return;
        }
        // Game_Start reloads the clock while the ticker runs on, so the next tick already counts
        // match time.
        Game_Start();
        return;
    }
    if (canvas != nullptr) canvas->Update_Timer(ShownSeconds(), true, "对局时间");
    if (!clock_.Above(0.0)) {
        ticker_.Stop();
        Game_Over(true);
    }
}

void BattleMgr::OnFrame() {
    // A slow frame can owe several ticks. The ticker is checked again before each one because a
    // step may end the match and stop it; the ticks left over are dropped.
    for (int ticks = ticker_.Due(OwnerEngine().Time()); ticks > 0 && ticker_.IsRunning(); --ticks)
        StepClock();
}

void BattleMgr::Game_Start() {
    Battled = true;
    clock_ = engine::StepCounter(kMatchTime, kTick);
    timer = clock_.Value();
    if (BattleCanvas* canvas = BattleCanvas::Instance())
        canvas->Update_Timer(ShownSeconds(), true, "对局时间");
}

void BattleMgr::Game_Pause() {
    DataMgr::paused = true;
}

void BattleMgr::Game_Resume() {
    DataMgr::paused = false;
}

void BattleMgr::Game_Revive(bool reward) {
    // A final result cannot be undone: the pause and the popup stay as they are.
    if (over) return;
    DataMgr::paused = false;
    if (engine::GameObject* body = player.Get()) {
        if (Character* self = body->Get<Character>()) self->Revive(reward);
    }
    if (BattleCanvas* canvas = BattleCanvas::Instance()) canvas->Open_Popup(BATTLE_POPUPS::NONE);
}

void BattleMgr::Game_Over(bool matchOver) {
    // The death routine may finish after the clock ran out: the result stands.
    if (over) return;
    DataMgr::paused = true;
    // A result that is not final leaves the ticker running and `over` false, so Game_Revive can
    // still continue the match and the clock can still end it.
    if (matchOver) {
        over = true;
        ticker_.Stop();
    }
    BattleRankItem* r = rank.Get();
    if (r != nullptr) r->Update_ResultRank();
    // score_team0 holds the kills of the player's side, whichever team that is. A draw counts as a
    // win, and so does a match without a ranking.
    lastWin = r == nullptr || r->score_team0 >= r->score_team1;
    if (BattleCanvas* canvas = BattleCanvas::Instance()) canvas->Set_ResultInfo(matchOver, lastWin);
}

void BattleMgr::Add_Score(engine::ObjectRef obj) {
    if (over) return;
    const engine::GameObject* killer = obj.Get();
    BattleRankItem* r = rank.Get();
    if (killer == nullptr || r == nullptr) return;
    bool credited = false;
    if (killer->CompareTag("Player")) {
        credited = r->Add_Kill(team, 0);
    } else if (const BattleItem* item = ItemOn(*killer)) {
        credited = r->Add_Kill(item->team, item->team_Index);
    }
    // Without a matching entry no total has changed, so the rows are not redrawn and their colours
    // not drawn anew.
    if (!credited) return;
    r->Update_Rank();
    r->Update_Scores();
}

// Tests a drawn point against the navigation mesh. Only the height comes from the mesh: candidate
// (10, 0, 5) with a hit at (10.5, 0.3, 5) answers (10, 0.3, 5). Without a mesh the candidate is
// taken as it is; on refusal `answer` is not written.
bool BattleMgr::Accept(glm::vec3 candidate, float within, glm::vec3& answer) const {
    const engine::NavService* nav = engine::NavService::Find(OwnerEngine());
    if (nav == nullptr || !nav->HasMesh()) {
        answer = candidate;
        return true;
    }
    const std::optional<engine::NavHit> hit = nav->Queries().SamplePosition(candidate, within);
    if (!hit) return false;
    answer = glm::vec3(candidate.x, hit->position.y, candidate.z);
    return true;
}

glm::vec3 BattleMgr::Get_TeamRandomPos(int side) const {
    const BattleMap_Info* map = Map();
    if (map == nullptr) return glm::vec3(0.0f);
    engine::Random& random = RandomSource();
    glm::vec3 base(0.0f);
    glm::ivec2 xs(0, 1);
    glm::ivec2 zs(0, 1);
    if (mapIndex == 0) {
        // Map 0 assigns its ends relative to the player: the player's side uses spawn_Team0 even
        // when it is team 1. Map 1 below assigns them by team number.
        base = PointOf(side == team ? map->spawn_Team0 : map->spawn_Team1);
        xs = {-43, 43};
        zs = {-22, 22};
    } else if (mapIndex == 1) {
        base = PointOf(side == 0 ? map->spawn_Team0 : map->spawn_Team1);
        xs = {-23, 23};
        zs = {-15, 15};
    }
    // The limit keeps a base with no mesh nearby from looping forever.
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const glm::vec3 candidate =
            base + glm::vec3(static_cast<float>(random.Range(xs.x, xs.y)), 0.0f,
                             static_cast<float>(random.Range(zs.x, zs.y)));
        glm::vec3 answer;
        if (Accept(candidate, kSpawnWithin, answer)) return answer + glm::vec3(0, kSpawnLift, 0);
    }
    engine::Log::Warning("BattleMgr: no walkable spawn point near the team base");
    // This fallback is neither checked against the mesh nor lifted.
    return base;
}

glm::vec3 BattleMgr::Get_RandomPos() const {
    const BattleMap_Info* map = Map();
    if (map == nullptr) return glm::vec3(0.0f);
    engine::Random& random = RandomSource();
    const glm::vec3 centre = PointOf(map->spawn_Center);
    // Wander boxes are separate from the spawn boxes and lie around the map's centre point, so
    // both teams roam the same area.
    const glm::ivec2 xs = mapIndex == 0 ? glm::ivec2(-45, 45) : glm::ivec2(-22, 22);
    const glm::ivec2 zs = mapIndex == 0 ? glm::ivec2(-45, 45) : glm::ivec2(-49, 49);
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const glm::vec3 candidate =
            centre + glm::vec3(static_cast<float>(random.Range(xs.x, xs.y)), 0.0f,
                               static_cast<float>(random.Range(zs.x, zs.y)));
        glm::vec3 answer;
        if (Accept(candidate, kRoamWithin, answer)) return answer;
    }
    engine::Log::Warning("BattleMgr: no walkable wander goal");
    return centre;
}

void BattleMgr::UpdateVolume() {
    // The fighters read the volume when they play; the click and countdown read it when played.
}

BattleItem* BattleMgr::ItemOn(const engine::GameObject& object) const {
    const engine::GameObject* at = &object;
    // A hit may land on a child collider, so the search climbs from the object itself through at
    // most seven ancestors.
    for (int depth = 0; at != nullptr && depth < 8; ++depth, at = at->Parent()) {
        if (BattleItem* item = const_cast<engine::GameObject*>(at)->Get<BattleItem>()) return item;
    }
    return nullptr;
}

void BattleMgr::ShowMessage(const std::string& text) {
    if (BattleCanvas* canvas = BattleCanvas::Instance()) canvas->Show_Message(text);
}

void BattleMgr::SetWeaponIcon(const std::string& icon) {
    if (BattleCanvas* canvas = BattleCanvas::Instance()) {
        if (engine::UiImage* image = canvas->img_WeaponIcon.Get()) image->picture = icon;
    }
}

void BattleMgr::ShowDamage() {
    if (BattleCanvas* canvas = BattleCanvas::Instance()) SetShown(canvas->obj_Damage, true);
}

void BattleMgr::ShowJumpButton(bool shown) {
    if (BattleCanvas* canvas = BattleCanvas::Instance()) SetShown(canvas->obj_Jump, shown);
}

void BattleMgr::SetEnergyFill(float fill) {
    if (BattleCanvas* canvas = BattleCanvas::Instance()) canvas->Update_PaperEnergy(fill);
}

void BattleMgr::CameraState(int state) {
    if (BattleCamera* camera = BattleCamera::Instance()) camera->ChangeState(state == 1);
}

bool BattleMgr::SecondMapSpawn(glm::vec3& position) const {
    // `position` is written only when the answer is true.
    if (maps.size() < 2 || !maps[1].spawn_Player0) return false;
    position = PointOf(maps[1].spawn_Player0);
    return true;
}

// A fighter's own team comes first, then the player's tag; -1 means the object belongs to neither
// side.
int BattleMgr::FighterTeam(const engine::GameObject& object) const {
    if (const BattleItem* item = ItemOn(object)) return item->team;
    if (object.CompareTag("Player")) return team;
    return -1;
}

// False tells the caller that no fighter was struck; true does not mean health was lost, since
// Hurt ignores a dead fighter.
bool BattleMgr::HurtFighter(engine::GameObject& struck, float damage, engine::ObjectRef attacker) {
    BattleItem* item = ItemOn(struck);
    if (item == nullptr) return false;
    item->Hurt(damage, attacker);
    return true;
}

// Answers the object carrying the fighter, so hits on different child colliders lead to the same
// unit.
engine::GameObject* BattleMgr::UnitOf(engine::GameObject& struck) const {
    BattleItem* item = ItemOn(struck);
    return item != nullptr ? &item->Object() : nullptr;
}

}  // namespace Classic
