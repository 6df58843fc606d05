#pragma once
// HolderTrigger: a pickup of the classic scenes (free roam, Star, Battle). When the player's
// body enters it: a free one is taken at once; a reward one asks for a rewarded advert, through
// the advert dialog (icon `weaponID`) when `popup` is set, and is taken on the grant. Taking it
// applies its kind (a gun, jet-pack energy, two allies, 10 health, paper energy), hides it and
// shows it again after 30 s (40 s for allies). In Battle a weapon pickup exists only for the
// human team and an energy pickup only for the paper team.

#include <optional>

#include "classic/ClassicTypes.h"
#include "classic/game/GameTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ticker.h"

namespace engine {
class AudioPlayerComponent;
}

namespace Classic {

class HolderTrigger final : public engine::ComponentOf<HolderTrigger> {
public:
    static constexpr double kBackAfter = 30.0;
    static constexpr double kAlliesBackAfter = 40.0;

    bool reward = false;
    bool popup = false;
    int weaponID = 0;
    HOLDER_TYPE type = HOLDER_TYPE::WEAPON;
    GAMEMODE mode = GAMEMODE::Sandbox;
    engine::ObjectRef look;  ///< what hides while taken (every child when empty)
    engine::Ref<engine::AudioPlayerComponent> audioSource;
    std::optional<engine::AudioClip> clip_Pickup;  ///< played at Volume / 100 when taken

    bool Shown() const { return shown_; }

    void Pickup();
    void Show();

    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(const engine::Contact& contact) override;

private:
    void Hide();
    void ShowChildren(bool shown);
    engine::Ticker back_;
    bool shown_ = true;
};

}  // namespace Classic
