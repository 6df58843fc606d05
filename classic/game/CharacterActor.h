#pragma once
// CharacterActor: the Game scene's PlayerActor over the classic character on the same object
// (Character::Instance() when there is none there). It turns the free-roam calls into the
// character's operations: Revive(false), Switch_Weapon, MainWeapon = GetWeapon(id), the other
// weapon by place, the static energies, Hurt, the health with its displays (free roam's and
// Star's), Teleport, the death body, the look rig's guide angle and Star's allies.

#include "classic/game/PlayerActor.h"

namespace Classic {

class Camera_Rotation;
class Character;

class CharacterActor final : public engine::ComponentOf<CharacterActor, PlayerActor> {
public:
    engine::Ref<Camera_Rotation> look;

    void Revive() override;
    void SwitchWeapon(int place) override;
    void EquipMainWeapon(int id) override;
    int MainWeaponId() const override;
    void EquipOtherWeapon(int place) override;
    void SetEnergy(float energy) override;
    void SetPaperEnergy(float energy) override;
    void Hurt(float damage) override;
    int Health() const override;
    int HealthMax() const override;
    void SetHealth(int health) override;
    bool Dead() const override;
    void UpdateSyringeScreen() override;
    void PlaceAt(const glm::vec3& position, const glm::quat& rotation) override;
    void DropDeathBody(const glm::vec3& position, const glm::quat& rotation) override;
    void CallAllies(engine::GameObject& holder, int count) override;
    void HoldLook(float pitch, float yaw) override;
    void ReleaseLook() override;

private:
    Character* Self() const;
};

}  // namespace Classic
