/*
 * Runs a Star match from scene set-up to payout. OnCreated picks the variant, OnStart resets the
 * match and Game_Star starts the spawning; after that OnFrame advances the boss countdown and the
 * rank clock, while dying items call ClearItem, which brings the next wave or boss. The phase
 * guards the flow: each of the Game_ methods acts only from the phases it accepts, so repeated
 * calls do nothing. DataMgr::paused freezes items and clocks during cards, death and results. The
 * static wave number and bonuses are read by StarItem and the rules, and the buff cards change
 * those bonuses.
 */
#include "classic/star/StarMgr.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "classic/DataMgr.h"
#include "classic/MessageMgr.h"
#include "classic/star/StarCanvas.h"
#include "classic/star/StarItem.h"
#include "classic/star/StarRules.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavService.h"
#include "engine/physics/PhysicsService.h"
#include "engine/ui/Text.h"
#include "shell/PoolMgr.h"

namespace Classic {

// These values belong to the class and outlast a single manager, so a fresh start has to put them
// back explicitly.
void StarMgr::ResetStatics() {
    BossCount = 0;
    EnemyCount = 0;
    TotalScores = 3500;
    Star_Mode = STAR_MODES::RANK;
    EnemyWave = 1;
    Add_WeaponDamage = Add_WeaponRate = Add_PlayerSpeed = 0.0f;
    Add_AlliesHealth = Add_AlliesDamage = 0.0f;
}

// Creates the shared generator on first need. Items draw their wander points from it too, so the
// order of calls affects every later draw.
engine::Random& StarMgr::Rng() const {
    engine::Engine& e = OwnerEngine();
    if (engine::Random* random = e.Service<engine::Random>()) return *random;
    return e.SetService(std::make_unique<engine::Random>());
}

void StarMgr::OnCreated() {
    instance = this;
    if (!maps.empty()) {
        if (engine::GameObject* map = maps.front().Get()) map->SetActive(true);
    }
    // Must be settled before OnStart, which resets and computes the score goal by variant. An
    // unknown index keeps the value the static already had.
    switch (DataMgr::StarMapIndex) {
        case 0:
            Star_Mode = STAR_MODES::RANK;
            break;
        case 1:
            Star_Mode = STAR_MODES::ENDLESS;
            break;
        case 2:
            Star_Mode = STAR_MODES::CHALLENGE;
            break;
        default:
            engine::Log::Warning("StarMgr: StarMapIndex " + std::to_string(DataMgr::StarMapIndex) +
                                 " names no variant; the variant stays " + StarModeName(Star_Mode));
            break;
    }
    // The callback captures this object, so OnDestroyed gives the token up.
    token_ = engine::ScenarioState::Of(OwnerEngine()).Add([this](engine::ScenarioState& state) {
        Publish(state);
    });
}

void StarMgr::OnDestroyed() {
    token_ = {};
}

void StarMgr::OnStart() {
    BossCount = EnemyCount = 0;
    allItems.clear();
    enemyItems.clear();
    bossItems.clear();
    allieItems.clear();
    DataMgr::StarScore = 0;
    DataMgr::paused = false;
    // Only the endless variant starts over at wave 1 without bonuses; the others keep what the
    // statics hold. This has to precede SetTotalScores, which depends on the wave.
    if (Star_Mode == STAR_MODES::ENDLESS) {
        EnemyWave = 1;
        Add_WeaponDamage = Add_WeaponRate = Add_PlayerSpeed = 0.0f;
        Add_AlliesHealth = Add_AlliesDamage = 0.0f;
    }
    SetTotalScores();
    if (player && !spawns.empty()) {
        if (engine::GameObject* spawn = spawns.front().Get()) {
            player->PlaceAt(spawn->Position(), spawn->Rotation());
        }
    }
    // Game_Star is refused until this is set, so the match cannot begin before the lists, score
    // and goal are reset.
    phase_ = STAR_PHASE::READY;
    if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Show_StartTip();
}

void StarMgr::SetTotalScores() {
    TotalScores = StarRules::TotalScores(Star_Mode, EnemyWave);
    if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Update_Score();
}

// Two allies appear at once, the enemies half a second later, and the boss countdown begins
// alongside. Only the rank variant runs against a match clock, which is filled before the canvas
// shows it.
void StarMgr::Game_Star() {
    if (phase_ != STAR_PHASE::READY) return;
    phase_ = STAR_PHASE::FIGHTING;
    CreateAllies(false, 2);
    StartRoutine(FirstWave());
    StartBossRoutine();
    if (Star_Mode == STAR_MODES::RANK) {
        timer_Current.Set(timer_Total);
        rankTicker_.Start(OwnerEngine().Time());
        if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Update_Timer();
    }
}

engine::Routine StarMgr::FirstWave() {
    co_await engine::WaitSeconds{0.5};
    CreateEnemys();
}

// Picks evenly among the templates that still exist. The upper bound of the integer draw is
// exclusive: three live templates give an index of 0..2. Null means none is left, and the callers
// stop spawning.
engine::GameObject* StarMgr::Take(const std::vector<engine::ObjectRef>& templates,
                                  const char* what) {
    std::vector<engine::GameObject*> live;
    for (const engine::ObjectRef& t : templates) {
        if (engine::GameObject* object = t.Get()) live.push_back(object);
    }
    if (live.empty()) {
        engine::Log::Warning(std::string("StarMgr: no ") + what + " templates; nothing spawns");
        return nullptr;
    }
    return live[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(live.size())))];
}

void StarMgr::CreateAllies(bool random, int count, engine::GameObject* holder) {
    if (!player) return;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* templ = Take(allies, "ally");
        if (templ == nullptr) return;
        glm::vec3 at;
        if (random) {
            const float y =
                (holder != nullptr ? holder->Position().y : player->Position().y) + 0.5f;
            at = Get_CreatePos(3.0f, 5.0f, y);
        } else {
            at = player->Position() + glm::vec3(i == 0 ? -2.0f : 2.0f, 0.0f, 5.0f);
        }
        engine::GameObject* object =
            Tarnok::PoolMgr::Instance().Get(*templ, at, player->Rotation());
        StarItem* item = object != nullptr ? object->Get<StarItem>() : nullptr;
        // A pooled object without a StarItem uses up one of the attempts and is not replaced.
        if (item == nullptr) continue;
        // Each item is held in allItems and in exactly one list of its kind; ClearItem relies on
        // that to find it.
        allItems.emplace_back(item);
        allieItems.emplace_back(item);
        item->Init(false);
    }
}

void StarMgr::CreateEnemys() {
    if (!player) return;
    const StarRules::Range size = StarRules::WaveSize(Star_Mode, EnemyWave);
    // The rule's range includes its last value while the draw excludes its upper bound, hence the
    // added one: a range of 3 to 5 is drawn as 3, 4 or 5.
    const int count = Rng().Range(size.first, size.last + 1);
    const glm::quat facing = glm::inverse(player->Rotation());
    for (int i = 0; i < count; ++i) {
        engine::GameObject* templ = Take(enemies, "enemy");
        if (templ == nullptr) return;
        // The offset is 50..150 on each axis, so an enemy starts about 71 to 212 units from the
        // player unless the fallback point is used.
        const glm::vec3 at = Get_CreatePos(50.0f, 150.0f, 0.5f);
        engine::GameObject* object = Tarnok::PoolMgr::Instance().Get(*templ, at, facing);
        StarItem* item = object != nullptr ? object->Get<StarItem>() : nullptr;
        if (item == nullptr) continue;
        allItems.emplace_back(item);
        enemyItems.emplace_back(item);
        item->Init(false);
    }
}

void StarMgr::CreateBoss() {
    if (!player) return;
    const int count = StarRules::BossesPerCall(Star_Mode, EnemyWave);
    const glm::quat facing = glm::inverse(player->Rotation());
    int made = 0;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* templ = Take(bosses, "boss");
        if (templ == nullptr) break;
        const glm::vec3 at = Get_CreatePos(100.0f, 150.0f, 0.5f);
        engine::GameObject* object = Tarnok::PoolMgr::Instance().Get(*templ, at, facing);
        StarItem* item = object != nullptr ? object->Get<StarItem>() : nullptr;
        if (item == nullptr) continue;
        allItems.emplace_back(item);
        bossItems.emplace_back(item);
        // Counts bosses actually made, not attempts, so the first one that succeeds gets the intro
        // camera and no other competes with it.
        item->Init(made == 0);
        ++made;
    }
    if (made > 0) {
        if (MessageMgr* messages = MessageMgr::Instance()) messages->Show("Boss已出现", 2.0);
    }
}

// Starts the countdown over from any stage. Remembering the frame number lets StepBoss tell when a
// later frame has come.
void StarMgr::StartBossRoutine() {
    bossStage_ = BossStage::WaitFrame;
    bossFrame_ = OwnerEngine().Time().FrameCount();
    bossTicker_.Stop();
}

// Moves through WaitFrame, Counting, LastTick and Off. Reaching zero does not spawn anything yet:
// one further tick passes in LastTick before CreateBoss runs. Several ticks due in one slow frame
// are worked off one by one.
void StarMgr::StepBoss() {
    if (bossStage_ == BossStage::Off) return;
    if (bossStage_ == BossStage::WaitFrame) {
        // One frame after the start, the countdown begins.
        if (OwnerEngine().Time().FrameCount() <= bossFrame_) return;
        timer.Set(kBossSeconds);
        bossTicker_.Start(OwnerEngine().Time());
        bossStage_ = BossStage::Counting;
        return;
    }
    for (int n = bossTicker_.Due(OwnerEngine().Time()); n > 0; --n) {
        if (bossStage_ == BossStage::LastTick) {
            // Switched off before spawning, so the countdown rests while a boss lives; ClearItem
            // starts it again when the last one leaves.
            bossStage_ = BossStage::Off;
            bossTicker_.Stop();
            CreateBoss();
            return;
        }
        // A tick that falls into a pause is used up without lowering the timer, so the countdown
        // does not catch up afterwards.
        if (!DataMgr::paused) timer.Step(-1);
        if (!timer.Above(0.0)) bossStage_ = BossStage::LastTick;
    }
}

void StarMgr::StepRankTimer() {
    if (!rankTicker_.IsRunning()) return;
    for (int n = rankTicker_.Due(OwnerEngine().Time()); n > 0; --n) {
        // Paused ticks are dropped, not saved up, so a pause costs no match time.
        if (DataMgr::paused) continue;
        timer_Current.Step(-1);
        if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Update_Timer();
        if (!timer_Current.Above(0.0)) {
            // Stopping and returning here keeps further ticks due in the same frame from counting
            // below zero or ending the match again.
            rankTicker_.Stop();
            Game_Over(true);
            return;
        }
    }
}

void StarMgr::OnFrame() {
    StepBoss();
    StepRankTimer();
}

// Tries the set fallback point, then the first spawn, then the player's place, and the origin
// last, so callers get a position in any case.
glm::vec3 StarMgr::FallbackPosition() const {
    if (engine::GameObject* point = fallbackPoint.Get()) return point->Position();
    if (!spawns.empty()) {
        if (engine::GameObject* spawn = spawns.front().Get()) return spawn->Position();
    }
    return player ? player->Position() : glm::vec3(0.0f);
}

// Draws a point around the player, `min` to `max` away on each axis with random signs. With the
// player at x 10, z 20, offsets of -60 and 80 give x -50, z 100. The result is the drawn point
// with the given height; the fallback ignores `pos_y`.
glm::vec3 StarMgr::Get_CreatePos(float min, float max, float pos_y) {
    const glm::vec3 centre = player ? player->Position() : glm::vec3(0.0f);
    engine::NavQueries& nav = engine::NavService::Of(OwnerEngine()).Queries();
    engine::Random& rng = Rng();
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const float dx = rng.Range(min, max) * (rng.Range(0, 2) == 0 ? -1.0f : 1.0f);
        const float dz = rng.Range(min, max) * (rng.Range(0, 2) == 0 ? -1.0f : 1.0f);
        const glm::vec3 candidate(centre.x + dx, pos_y, centre.z + dz);
        // The walkable test comes first, so the ray is cast only for points that pass it.
        if (nav.SamplePosition(candidate, 1.0f) && Outside(candidate)) return candidate;
    }
    engine::Log::Warning("StarMgr: no open walkable spawn point after " +
                         std::to_string(kMaxDraws) + " draws; using the fallback point");
    return FallbackPosition();
}

// Casts a ray straight up for 20 units; a hit means something is overhead, so the point counts as
// indoors.
bool StarMgr::Outside(glm::vec3 pos) {
    return !engine::PhysicsService::Of(OwnerEngine())
                .Queries()
                .RayCast(pos, glm::vec3(0.0f, 1.0f, 0.0f), 20.0f)
                .has_value();
}

// Much tighter than the spawn test: the walkable area must be within 0.1 of the point instead of
// 1.0, since this asks about the place where someone stands.
bool StarMgr::OnWalkable(glm::vec3 pos) const {
    return engine::NavService::Of(OwnerEngine())
        .Queries()
        .SamplePosition(pos, 0.1f, engine::kNavWalkableArea)
        .has_value();
}

bool StarMgr::PlayerOnWalkable() const {
    return player && OnWalkable(player->Position());
}

// Clears the old target first, so an item for which nothing is found ends with none. Dead
// references are left out before drawing, which gives the living members equal chances.
void StarMgr::GetTarget(StarItem& item) {
    item.target = {};
    item.targetIsPlayer = false;
    const auto pick = [this](std::vector<engine::Ref<StarItem>>& list) -> StarItem* {
        std::vector<StarItem*> live;
        for (const engine::Ref<StarItem>& r : list) {
            if (StarItem* member = r.Get()) live.push_back(member);
        }
        if (live.empty()) return nullptr;
        return live[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(live.size())))];
    };
    const auto count = [](const std::vector<engine::Ref<StarItem>>& list) {
        return std::count_if(list.begin(), list.end(), [](const auto& r) { return r.Get(); });
    };
    if (item.type == ITEM_TYPE::ALLIES) {
        // Draws 0..9, so an ally prefers bosses in half of the cases and ordinary enemies in the
        // other half. If the preferred list has nobody, the other is used.
        const bool wantBoss = Rng().Range(0, 10) < 5;
        std::vector<engine::Ref<StarItem>>* first = wantBoss ? &bossItems : &enemyItems;
        std::vector<engine::Ref<StarItem>>* second = wantBoss ? &enemyItems : &bossItems;
        if (count(*first) == 0) std::swap(first, second);
        if (StarItem* chosen = pick(*first)) item.target = chosen->Object().Handle();
        return;
    }
    if (item.type != ITEM_TYPE::ENEMIES) return;
    // An enemy goes for the player whenever no ally lives, otherwise on draws of 5..9, which is
    // half of the time; the rest pick a random ally.
    if (count(allieItems) == 0 || Rng().Range(0, 10) > 4) {
        if (player && player->Object() != nullptr) {
            item.target = player->Object()->Handle();
            item.targetIsPlayer = true;
        }
        return;
    }
    if (StarItem* chosen = pick(allieItems)) item.target = chosen->Object().Handle();
}

// `removed` reports only whether this very item was in the list, not the sweep of dead references
// below.
void StarMgr::Remove(std::vector<engine::Ref<StarItem>>& list, const StarItem& item,
                     bool* removed) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&item](const engine::Ref<StarItem>& r) { return r.Get() == &item; });
    if (it != list.end()) {
        list.erase(it);
        if (removed != nullptr) *removed = true;
    }
    // Items destroyed meanwhile (a scene torn down) leave too.
    std::erase_if(list, [](const engine::Ref<StarItem>& r) { return r.Get() == nullptr; });
}

// Takes an item out of play and decides what follows. Callers must do this before recycling, so
// that the pool cannot hand the same object to a wave spawned in here.
void StarMgr::ClearItem(StarItem& item) {
    bool removed = false;
    Remove(allItems, item, &removed);
    if (item.boss) {
        bool fromBosses = false;
        Remove(bossItems, item, &fromBosses);
        // Needs both: the item was really listed, and it was the last boss. A repeated call
        // therefore does not restart a running countdown.
        if (fromBosses && bossItems.empty()) StartBossRoutine();
        return;
    }
    bool fromEnemies = false;
    Remove(enemyItems, item, &fromEnemies);
    if (!fromEnemies) Remove(allieItems, item, nullptr);
    // Kept from the rules: removing an ally while no enemy is left also brings a wave.
    if (removed && enemyItems.empty()) CreateEnemys();
}

void StarMgr::ClearAllEnemies() {
    // The copy is needed because ClearItem erases from enemyItems during the loop. Removing the
    // last enemy also spawns a new wave into that list; the copy does not contain it, so the
    // newcomers stay. With three enemies, the third removal brings the wave.
    const std::vector<engine::Ref<StarItem>> copy = enemyItems;
    for (const engine::Ref<StarItem>& r : copy) {
        if (StarItem* item = r.Get()) {
            ClearItem(*item);
            item->Recycle();
        }
    }
}

// Accepted only after a death. Ordinary enemies are exchanged for a fresh wave without points,
// while bosses and allies stay as they are.
void StarMgr::Game_Revive() {
    if (phase_ != STAR_PHASE::DEAD) return;
    phase_ = STAR_PHASE::FIGHTING;
    ClearAllEnemies();
    DataMgr::paused = false;
    if (player) player->Revive(false);
    if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Open_Popup(STAR_POPUPS::NONE);
}

// Builds a card whose effect is stored as an action and runs only when the card is chosen. Actions
// that need the match hold a reference instead of a plain pointer and do nothing if the manager or
// player is gone by then.
BuffInfo StarMgr::GetBuffInfo(int index) {
    BuffInfo info;
    info.index = index;
    info.desc = BuffInfo::CardText(index);
    const engine::Ref<StarMgr> self(this);
    const auto toast = [](const char* text) {
        if (MessageMgr* messages = MessageMgr::Instance()) messages->Show(text, 2.0);
    };
    const auto health = [](float value) {
        if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Update_Health(value);
    };
    switch (index) {
        case 0: {
            const int current = player ? player->CurrentWeaponId() : 0;
            // Drawn while the card is built, not when it is chosen, so the icon shows the very
            // weapon the action hands out.
            int weapon = Rng().Range(1, 13);
            for (int draw = 0; weapon == current && draw < kMaxDraws; ++draw) {
                weapon = Rng().Range(1, 13);
            }
            // Twelve numbers and one to avoid: the bound only matters with a stuck source.
            if (weapon == current) weapon = current % 12 + 1;
            info.icon = weapon;
            info.action = [self, weapon] {
                StarMgr* mgr = self.Get();
                if (mgr == nullptr || !mgr->player) return;
                mgr->player->EquipMainWeapon(weapon);
                if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Set_WeaponReward();
            };
            break;
        }
        case 1:
            info.action = [self, toast, health] {
                StarMgr* mgr = self.Get();
                if (mgr == nullptr || !mgr->player) return;
                // The limit rises before the health, so the gain has room: 60 of 100 becomes 80 of
                // 120.
                mgr->player->SetHealthMax(mgr->player->HealthMax() + 20.0f);
                mgr->player->SetHealth(mgr->player->Health() + 20.0f);
                health(mgr->player->Health());
                toast(BuffInfo::Toast(1));
            };
            break;
        case 2:
            info.action = [self, toast, health] {
                StarMgr* mgr = self.Get();
                if (mgr == nullptr || !mgr->player) return;
                StarPlayer& p = *mgr->player;
                // Healing stops at the maximum: 80 of 100 becomes 100, not 130.
                p.SetHealth(std::min(p.Health() + 50.0f, p.HealthMax()));
                health(p.Health());
                toast(BuffInfo::Toast(2));
            };
            break;
        case 3:
        case 4:
        case 6:
        case 8:
        case 9:
            info.action = [index, toast] {
                // These cards change class-wide values and so need no manager. Bonuses add up
                // instead of compounding: three picks give 0.3. StarItem reads the ally health
                // bonus in Init, so it reaches only allies spawned later, whereas the ally damage
                // bonus is read at each shot and helps living ones too.
                float& bonus = index == 3   ? Add_WeaponDamage
                               : index == 4 ? Add_WeaponRate
                               : index == 6 ? Add_PlayerSpeed
                               : index == 8 ? Add_AlliesHealth
                                            : Add_AlliesDamage;
                bonus += 0.1f;
                toast(BuffInfo::Toast(index));
            };
            break;
        case 5:
            info.action = [self, toast] {
                StarMgr* mgr = self.Get();
                if (mgr == nullptr || !mgr->player) return;
                // Energy is capped at 10, so 7 becomes 10 and 2 becomes 7.
                mgr->player->SetEnergy(std::min(mgr->player->Energy() + 5.0f, 10.0f));
                toast(BuffInfo::Toast(5));
            };
            break;
        case 7:
            info.action = [self, toast, health] {
                StarMgr* mgr = self.Get();
                if (mgr == nullptr || !mgr->player) return;
                // Checked again when the card is used, whatever held when it was dealt. Off
                // walkable ground the player gets 100 health in place of the ten allies.
                if (mgr->PlayerOnWalkable()) {
                    mgr->CreateAllies(true, 10);
                    toast("已成功召唤友军");
                } else {
                    mgr->player->SetHealth(mgr->player->Health() + 100.0f);
                    health(mgr->player->Health());
                    toast("无法在该位置召唤友军");
                }
            };
            break;
        default:
            engine::Log::Warning("StarMgr: no buff " + std::to_string(index));
            break;
    }
    return info;
}

std::vector<BuffInfo> StarMgr::SetRandomBuff() {
    const bool walkable = PlayerOnWalkable();
    std::vector<int> drawn;
    // Three of ten with one possibly barred: a bounded number of draws, then the lowest
    // numbers left, so a stuck random source cannot hang the frame.
    for (int draw = 0; draw < 64 && drawn.size() < 3; ++draw) {
        const int index = Rng().Range(0, BuffInfo::kCount);
        // The ally card is not dealt while the player stands off walkable ground.
        if (index == 7 && !walkable) continue;
        if (std::find(drawn.begin(), drawn.end(), index) != drawn.end()) continue;
        drawn.push_back(index);
    }
    // Fills up in ascending order: with only 2 drawn, 0 and 1 follow.
    for (int index = 0; index < BuffInfo::kCount && drawn.size() < 3; ++index) {
        if ((index == 7 && !walkable) ||
            std::find(drawn.begin(), drawn.end(), index) != drawn.end()) {
            continue;
        }
        drawn.push_back(index);
    }
    std::vector<BuffInfo> infos;
    for (int index : drawn)
        infos.push_back(GetBuffInfo(index));
    return infos;
}

// The challenge needs the score and at least one counted boss kill; the endless variant deals
// cards as soon as the score suffices. Rank has no goal here, as its clock ends it. Calling this
// repeatedly is harmless because the phase checks refuse a second opening or ending.
void StarMgr::CheckGoals() {
    if (Star_Mode == STAR_MODES::CHALLENGE) {
        if (DataMgr::StarScore >= TotalScores && BossCount > 0) Game_Over(true);
    } else if (Star_Mode == STAR_MODES::ENDLESS) {
        if (DataMgr::StarScore >= TotalScores) Game_Buff();
    }
}

// Only a running fight can open the cards. The phase stays BUFF, with the match paused, until
// Game_Continue.
void StarMgr::Game_Buff() {
    if (phase_ != STAR_PHASE::FIGHTING) return;
    phase_ = STAR_PHASE::BUFF;
    ++buffOpenings;
    std::vector<BuffInfo> infos = SetRandomBuff();
    if (player) player->ShootState(false);
    DataMgr::paused = true;
    if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Set_BuffInfo(std::move(infos));
}

void StarMgr::Game_Continue() {
    if (phase_ != STAR_PHASE::BUFF) return;
    phase_ = STAR_PHASE::FIGHTING;
    // Raised before SetTotalScores, which computes the new goal from it. The score is not reset,
    // so the next goal is measured against the whole match's points.
    ++EnemyWave;
    SetTotalScores();
    DataMgr::paused = false;
    if (StarCanvas* canvas = StarCanvas::Instance()) {
        canvas->Open_Popup(STAR_POPUPS::NONE);
        if (engine::Text* label = canvas->endless.text_LvInfo.Get()) {
            label->text = "等级：" + std::to_string(EnemyWave);
        }
    }
}

// `true` ends the match for good and is accepted from any phase but FINISHED, so also after a
// death. `false` reports the player's death and counts only during a fight. The phase changes
// before the routine starts, so a second call cannot pay out twice.
void StarMgr::Game_Over(bool over) {
    if (over) {
        if (phase_ == STAR_PHASE::FINISHED) return;
        phase_ = STAR_PHASE::FINISHED;
    } else {
        if (phase_ != STAR_PHASE::FIGHTING) return;
        phase_ = STAR_PHASE::DEAD;
        ++deaths;
    }
    StartRoutine(Over(over));
}

engine::Routine StarMgr::Over(bool over) {
    DataMgr::paused = true;
    if (player) player->ShootState(false);
    if (StarCanvas* canvas = StarCanvas::Instance()) canvas->ShowControls(false);
    if (!over) {
        co_await engine::WaitRealSeconds{1.5};
        // The phase may have moved on during the delay, through a revive or a final ending; the
        // revive panel must not open then.
        if (phase_ != STAR_PHASE::DEAD) co_return;
        if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Set_ReviveView();
        co_return;
    }
    ++payouts;
    rankTicker_.Stop();
    const int score = DataMgr::StarScore;
    if (Star_Mode == STAR_MODES::RANK) {
        if (score > DataMgr::HighScores_Rank()) DataMgr::SetHighScores_Rank(score);
        if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Set_Ranking(score);
        co_return;
    }
    if (Star_Mode == STAR_MODES::ENDLESS) {
        const StarRules::Grade grade = StarRules::EndlessGrade(score);
        // Endless coins are paid on each ending, whether or not the score is a new record.
        DataMgr::SetReviveCoinCount(DataMgr::ReviveCoinCount() + grade.reward);
        if (score > DataMgr::HighScores_Endless()) DataMgr::SetHighScores_Endless(score);
        if (StarCanvas* canvas = StarCanvas::Instance())
            canvas->Set_Result(grade.grade, grade.reward);
        co_return;
    }
    const float health = player ? player->Health() : 0.0f;
    // Graded by remaining health and counted boss kills; without a player the health is taken as
    // 0. The reward goes into the weapon progress, which is why the result panel below is given 0
    // coins.
    const StarRules::Grade grade = StarRules::ChallengeGrade(health, BossCount);
    DataMgr::SetWeaponProgress(DataMgr::WeaponProgress() + grade.reward);
    // Reaching the score with a boss kill holds the panel back for one real second. The progress
    // is already stored by then, so the wait does not delay it.
    if (score >= 3500 && BossCount > 0) co_await engine::WaitRealSeconds{1.0};
    if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Set_Result(grade.grade, 0);
}

// `timer` is the rank clock and `bossTimer` the boss countdown. The three list counts include
// references to destroyed items until Remove next sweeps that list. The player's entries are set
// only while there is a player.
void StarMgr::Publish(engine::ScenarioState& state) const {
    state.Set("mode", "Star");
    state.Set("Star_Mode", StarModeName(Star_Mode));
    state.Set("paused", DataMgr::paused);
    state.Set("coins", DataMgr::ReviveCoinCount());
    state.Set("score", DataMgr::StarScore);
    state.Set("TotalScores", TotalScores);
    state.Set("EnemyWave", EnemyWave);
    state.Set("BossCount", BossCount);
    state.Set("EnemyCount", EnemyCount);
    state.Set("timer", timer_Current.Value());
    state.Set("bossTimer", timer.Value());
    state.Set("phase", StarPhaseName(phase_));
    state.Set("enemies", static_cast<int>(enemyItems.size()));
    state.Set("bosses", static_cast<int>(bossItems.size()));
    state.Set("allies", static_cast<int>(allieItems.size()));
    state.Set("weaponProgress", DataMgr::WeaponProgress());
    if (player) {
        state.Set("player.health", static_cast<double>(player->Health()));
        state.Set("player.dead", player->Dead());
        state.Set("player.weapon", player->CurrentWeaponId());
    }
}

}  // namespace Classic
