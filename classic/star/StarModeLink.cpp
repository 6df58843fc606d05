/*
 * Forwards the character's calls to the live StarMgr or StarCanvas, looked up afresh on each call.
 * The mode and bonus getters read StarMgr's statics instead, so they answer even without an
 * instance. HurtItem and UnitOf resolve a struck object to its StarItem by the same search.
 */
#include "classic/star/StarModeLink.h"

#include "classic/star/StarCanvas.h"
#include "classic/star/StarItem.h"
#include "classic/star/StarMgr.h"
#include "engine/core/GameObject.h"

namespace Classic {

void StarModeLink::Game_Over(bool win) {
    if (StarMgr* mgr = StarMgr::Instance()) mgr->Game_Over(win);
}

void StarModeLink::Update_Health(float health, float /*healthMax*/) {
    if (StarCanvas* canvas = StarCanvas::Instance()) canvas->Update_Health(health);
}

// On false, position is left untouched, so test the result before using it. Only the front spawn
// is tried.
bool StarModeLink::FirstSpawn(glm::vec3& position) const {
    StarMgr* mgr = StarMgr::Instance();
    if (mgr == nullptr || mgr->spawns.empty()) return false;
    engine::GameObject* spawn = mgr->spawns.front().Get();
    if (spawn == nullptr) return false;
    position = spawn->Position();
    return true;
}

bool StarModeLink::Endless() const {
    return StarMgr::CurrentMode(STAR_MODES::ENDLESS);
}

float StarModeLink::Add_PlayerSpeed() const {
    return StarMgr::Add_PlayerSpeed;
}

float StarModeLink::Add_WeaponDamage() const {
    return StarMgr::Add_WeaponDamage;
}

float StarModeLink::Add_WeaponRate() const {
    return StarMgr::Add_WeaponRate;
}

bool StarModeLink::HurtItem(engine::GameObject& struck, float damage, engine::ObjectRef attacker) {
    StarItem* item = struck.Get<StarItem>();
    // The struck object may be a child of the unit, so its parents are searched too.
    if (item == nullptr) item = struck.GetInParents<StarItem>();
    if (item == nullptr) return false;
    item->Hurt(damage, attacker.Get());
    return true;
}

engine::GameObject* StarModeLink::UnitOf(engine::GameObject& struck) const {
    StarItem* item = struck.Get<StarItem>();
    if (item == nullptr) item = struck.GetInParents<StarItem>();
    // Falls back to the struck object itself, so the result is never null.
    return item != nullptr ? &item->Object() : &struck;
}

void StarModeLink::CreateAllies(engine::GameObject& holder, int count) {
    if (StarMgr* mgr = StarMgr::Instance()) mgr->CreateAllies(true, count, &holder);
}

}  // namespace Classic
