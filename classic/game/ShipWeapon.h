#pragma once
// ShipWeapon: one gun of a ship. A volley shows its muzzle flash for 0.1 s of real time, takes a
// bullet from the pool at the muzzle's pose, starts it with the gun's speed, damage and reach,
// and plays the gun's sound. Ship calls Shoot on each of its guns every volley.

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ticker.h"

namespace engine {
class AudioPlayerComponent;
}

namespace Classic {

class ShipWeapon final : public engine::ComponentOf<ShipWeapon> {
public:
    static constexpr double kFlashSeconds = 0.1;

    float speed_Bullet = 100.0f;
    float damage_Bullet = 30.0f;
    float distance_Bullet = 500.0f;
    engine::ObjectRef bullet;  ///< the bullet template
    engine::ObjectRef flash;
    engine::ObjectRef spawn;  ///< the muzzle
    engine::Ref<engine::AudioPlayerComponent> audioSource;
    std::optional<engine::AudioClip> clip_Shot;

    void Shoot();
    /// Volleys fired since creation.
    int Shots() const { return shots_; }

    void OnFrame() override;

private:
    engine::Ticker flashTicker_{kFlashSeconds, engine::ClockKind::Real};
    int shots_ = 0;
};

}  // namespace Classic
