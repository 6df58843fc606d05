/*
 * Forwards the scene's player calls to a character looked up anew each time, so nothing here
 * caches it. The main, other and current weapons and both energies are static on Character and are
 * reached without that lookup. With no character, most calls do nothing and the queries return
 * fallback values.
 */
#include "classic/game/CharacterActor.h"

#include "classic/Camera_Rotation.h"
#include "classic/Character.h"
#include "classic/SandboxLink.h"
#include "classic/StarLink.h"
#include "classic/Weapon.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/PoolMgr.h"

namespace Classic {

// A character on this object wins over the shared instance; the result may still be null, so every
// caller checks it.
Character* CharacterActor::Self() const {
    if (Character* own = Object().Get<Character>()) return own;
    return Character::Instance();
}

void CharacterActor::Revive() {
    if (Character* c = Self()) c->Revive(false);
}

void CharacterActor::SwitchWeapon(int place) {
    if (Character* c = Self()) c->Switch_Weapon(place);
}

void CharacterActor::EquipMainWeapon(int id) {
    if (Character* c = Self()) {
        // An id the character does not have leaves the main weapon as it was. This does not put
        // the gun in hand; SwitchWeapon does that.
        if (Weapon* gun = c->GetWeapon(id)) Character::SetMainWeapon(gun);
    }
}

int CharacterActor::MainWeaponId() const {
    const Weapon* gun = Character::MainWeapon();
    return gun != nullptr ? gun->id : -1;
}

void CharacterActor::EquipOtherWeapon(int place) {
    Character* c = Self();
    // The range is checked before the cast, as -1 would become a huge index.
    if (c == nullptr || place < 0 || place >= static_cast<int>(c->weapons.size())) return;
    if (Weapon* weapon = c->weapons[static_cast<std::size_t>(place)].Get())
        Character::SetOtherWeapon(weapon);
}

void CharacterActor::SetEnergy(float energy) {
    Character::SetEnergy(energy);
}
void CharacterActor::SetPaperEnergy(float energy) {
    Character::SetEnergy_Paper(energy);
}

void CharacterActor::Hurt(float damage) {
    if (Character* c = Self()) c->Hurt(damage);
}

int CharacterActor::Health() const {
    const Character* c = Self();
    // The fraction is cut off: 0.6 health reads as 0, so use Dead() to test for death.
    return c != nullptr ? static_cast<int>(c->health) : 0;
}

int CharacterActor::HealthMax() const {
    const Character* c = Self();
    return c != nullptr ? static_cast<int>(c->healthMax) : 0;
}

void CharacterActor::SetHealth(int health) {
    Character* c = Self();
    if (c == nullptr) return;
    // Stored as given, with no clamp to the maximum and no change to Dead; whichever displays
    // exist are then told.
    c->health = static_cast<float>(health);
    if (SandboxLink* link = SandboxLink::Current()) link->UpdateHealth(c->health, c->healthMax);
    if (StarLink* star = StarLink::Current()) star->Update_Health(c->health, c->healthMax);
}

void CharacterActor::CallAllies(engine::GameObject& holder, int count) {
    if (StarLink* star = StarLink::Current()) star->CreateAllies(holder, count);
}

bool CharacterActor::Dead() const {
    const Character* c = Self();
    // No character counts as dead.
    return c == nullptr || c->Dead;
}

void CharacterActor::UpdateSyringeScreen() {
    if (Weapon* weapon = Character::CurrentWeapon()) weapon->UpdateScreen();
}

void CharacterActor::PlaceAt(const glm::vec3& position, const glm::quat& rotation) {
    if (Character* c = Self()) {
        c->Teleport(position);
        c->Object().SetRotation(rotation);
    } else {
        // Without a character the base class does the placing.
        PlayerActor::PlaceAt(position, rotation);
    }
}

void CharacterActor::DropDeathBody(const glm::vec3& position, const glm::quat& rotation) {
    const Character* c = Self();
    const engine::GameObject* body = c != nullptr ? c->deathObj.Get() : nullptr;
    if (body != nullptr) Tarnok::PoolMgr::Instance().Get(*body, position, rotation);
}

void CharacterActor::HoldLook(float pitch, float yaw) {
    if (Camera_Rotation* rig = look.Get()) rig->SetGuideAngle(pitch, yaw);
}

void CharacterActor::ReleaseLook() {
    if (Camera_Rotation* rig = look.Get()) rig->StopGuideAngle();
}

}  // namespace Classic
