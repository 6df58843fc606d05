/*
 * Lets Star code drive a Character through the StarPlayer interface. Most calls look the character
 * up through a handle, so it may be destroyed while this adapter lives on. Energy is the
 * exception: it is a static value of Character, read and written without the handle.
 */
#include "classic/star/CharacterStarPlayer.h"

#include "classic/Character.h"
#include "engine/core/GameObject.h"

namespace Classic {

CharacterStarPlayer::CharacterStarPlayer(Character& character) : character_(&character) {
}

engine::GameObject* CharacterStarPlayer::Object() const {
    Character* c = character_.Get();
    return c != nullptr ? &c->Object() : nullptr;
}

glm::vec3 CharacterStarPlayer::Position() const {
    Character* c = character_.Get();
    return c != nullptr ? c->Object().Position() : glm::vec3(0.0f);
}

glm::quat CharacterStarPlayer::Rotation() const {
    Character* c = character_.Get();
    return c != nullptr ? c->Object().Rotation() : glm::quat(1, 0, 0, 0);
}

// The position goes through the character's own Teleport, while the rotation is set straight on
// its object afterwards.
void CharacterStarPlayer::PlaceAt(glm::vec3 position, glm::quat rotation) {
    Character* c = character_.Get();
    if (c == nullptr) return;
    c->Teleport(position);
    c->Object().SetRotation(rotation);
}

float CharacterStarPlayer::Health() const {
    Character* c = character_.Get();
    return c != nullptr ? c->health : 0.0f;
}

void CharacterStarPlayer::SetHealth(float health) {
    if (Character* c = character_.Get()) c->health = health;
}

float CharacterStarPlayer::HealthMax() const {
    Character* c = character_.Get();
    return c != nullptr ? c->healthMax : 0.0f;
}

void CharacterStarPlayer::SetHealthMax(float healthMax) {
    if (Character* c = character_.Get()) c->healthMax = healthMax;
}

// A missing character counts as dead, in line with the zero that Health gives for it.
bool CharacterStarPlayer::Dead() const {
    Character* c = character_.Get();
    return c == nullptr || c->Dead;
}

void CharacterStarPlayer::Hurt(float damage) {
    if (Character* c = character_.Get()) c->Hurt(damage);
}

void CharacterStarPlayer::Revive(bool reward) {
    if (Character* c = character_.Get()) c->Revive(reward);
}

void CharacterStarPlayer::ShootState(bool state) {
    if (Character* c = character_.Get()) c->ShootState(state);
}

float CharacterStarPlayer::Energy() const {
    return Character::Energy();
}

void CharacterStarPlayer::SetEnergy(float energy) {
    Character::SetEnergy(energy);
}

// The main weapon is replaced before Switch_Weapon(1), so the switch already finds the new weapon
// in place.
void CharacterStarPlayer::EquipMainWeapon(int id) {
    Character* c = character_.Get();
    if (c == nullptr) return;
    Character::SetMainWeapon(c->GetWeapon(id));
    c->Switch_Weapon(1);
}

// The -1 for a missing character can't be mistaken for a weapon, since StarCanvas numbers weapons
// from 0.
int CharacterStarPlayer::CurrentWeaponId() const {
    Character* c = character_.Get();
    return c != nullptr ? c->WeaponId() : -1;
}

}  // namespace Classic
