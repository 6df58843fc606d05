#include "classic/Weapon.h"

#include "classic/Character.h"
#include "engine/core/GameObject.h"

namespace Classic {

void Weapon::Shoot(engine::ObjectRef) {
    CanShoot = false;
    currentTime = Interval();
}
void Weapon::ShootState(bool) {
}
void Weapon::Gravy(bool state) {
    gravying = state;
}
float Weapon::Damage() const {
    if (CheatDamage) return 9999.0f;
    return static_cast<float>(Reward ? rewardDamage : defaultDamage);
}
double Weapon::Interval() const {
    return shootInterval;
}
void Weapon::UpdateScreen() {
}
void Weapon::SetActiveMagazine(bool active) {
    Show(magazine, active);
}
bool Weapon::IsReloadGun() const {
    return id == kReloadId;
}
void Weapon::OnEnabled() {
    CanShoot = true;
}
void Weapon::OnDisabled() {
    CanShoot = false;
}
void Weapon::OnFrame() {
}
void Weapon::ShootGravy() {
}
void Weapon::ShootMain(engine::ObjectRef) {
}
void Weapon::ShootSyringe() {
}
void Weapon::ShootFire() {
}
Character* Weapon::Owner() const {
    return owner.Get() != nullptr ? owner.Get() : Character::Instance();
}
void Weapon::PlaySound() {
}
void Weapon::Show(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace Classic
