#pragma once
// BattleArmorItem: the paper team's armour button. A tap asks for a rewarded advert; a grant
// (or GetArmor, used by the revive advert) disables the button and armours the player for `cd`
// seconds: the overlay shows full with the whole seconds, and after kFirstTick every kTick of
// real time the time drops by kTick while the match is not paused (fill = time / cd, text = time
// rounded up). At 0 the button is usable again, the overlay hides and the armour goes.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ticker.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace Classic {

class BattleArmorItem final : public engine::ComponentOf<BattleArmorItem> {
public:
    static constexpr double kFirstTick = 0.5;
    static constexpr double kTick = 0.1;

    float cd = 30.0f;
    engine::Ref<engine::UiImage> cd_Img;
    engine::Ref<engine::Text> cd_Text;
    engine::Ref<engine::Button> button;
    double timer = 0.0;
    bool running = false;

    void Clicked();
    void GetArmor();

    void OnStart() override;
    void OnFrame() override;

private:
    void Show();
    void End();
    engine::StepCounter left_{0.0, kTick};
    engine::Ticker ticker_{kTick, engine::ClockKind::Real};
    double firstTickAt_ = -1.0;
};

}  // namespace Classic
