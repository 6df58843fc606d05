#include "classic/Character.h"

#include <algorithm>

#include "classic/Weapon.h"

namespace Classic {

void Character::SetEnergy(float value) {
    energy = std::clamp(value, 0.0f, kEnergyMax);
}
void Character::SetEnergy_Paper(float value) {
    energy_Paper = std::clamp(value, 0.0f, kEnergyMax);
}
Weapon* Character::MainWeapon() {
    return mainWeapon.Get();
}
void Character::SetMainWeapon(Weapon* weapon) {
    mainWeapon = weapon;
}
Weapon* Character::OtherWeapon() {
    return otherWeapon.Get();
}
void Character::SetOtherWeapon(Weapon* weapon) {
    otherWeapon = weapon;
}
Weapon* Character::CurrentWeapon() {
    return currentWeapon.Get();
}
void Character::SetCurrentWeapon(Weapon* weapon) {
    currentWeapon = weapon;
}
void Character::Hurt(float, engine::ObjectRef) {
}
void Character::Death() {
}
void Character::Revive(bool) {
}
void Character::Switch_Weapon(int) {
}
void Character::ShootState(bool state) {
    shooting = state;
}
void Character::GravyState(bool) {
}
void Character::Flaming(bool state) {
    flaming = state;
}
void Character::ArmorState(bool state) {
    Armored = state;
}
Weapon* Character::GetWeapon(int) const {
    return Place(1);
}
void Character::Default_MainWeapon() {
}
void Character::AnimationEndedHolster() {
}
void Character::SetActiveMagazine() {
}
void Character::AnimationEndedReload() {
}
void Character::WeaponCanShoot() {
}
void Character::Teleport(const glm::vec3&) {
}
int Character::LastMainPlace() const {
    return mode == GAMEMODE::Star ? 13 : 6;
}
int Character::WeaponId() const {
    return -1;
}
void Character::ResetStatics() {
    energy = 0.0f;
    energy_Paper = 0.0f;
    shooting = false;
    mainWeapon = nullptr;
    otherWeapon = nullptr;
    currentWeapon = nullptr;
}
void Character::OnCreated() {
    instance = this;
}
void Character::OnStart() {
}
void Character::OnFrame() {
}
void Character::OnDestroyed() {
}
Weapon* Character::Place(int place) const {
    if (place < 0 || place >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(place)].Get();
}

}  // namespace Classic
