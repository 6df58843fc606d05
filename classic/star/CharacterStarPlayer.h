#pragma once
// CharacterStarPlayer: the StarPlayer of the Star scene, forwarding to the classic Character
// it was made for. Once that character is gone every call does nothing and answers a neutral
// value (a dead player at the origin).

#include "classic/star/StarPlayer.h"
#include "engine/core/Component.h"

namespace Classic {

class Character;

class CharacterStarPlayer final : public StarPlayer {
public:
    explicit CharacterStarPlayer(Character& character);

    engine::GameObject* Object() const override;
    glm::vec3 Position() const override;
    glm::quat Rotation() const override;
    void PlaceAt(glm::vec3 position, glm::quat rotation) override;
    float Health() const override;
    void SetHealth(float health) override;
    float HealthMax() const override;
    void SetHealthMax(float healthMax) override;
    bool Dead() const override;
    void Hurt(float damage) override;
    void Revive(bool reward) override;
    void ShootState(bool state) override;
    float Energy() const override;
    void SetEnergy(float energy) override;
    void EquipMainWeapon(int id) override;
    int CurrentWeaponId() const override;

private:
    engine::Ref<Character> character_;
};

}  // namespace Classic
