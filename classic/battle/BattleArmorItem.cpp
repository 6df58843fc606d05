/*
 * Gives the player a timed spell of armour: a granted advert locks the button, armours the
 * character and starts a countdown that OnFrame drains until End undoes it all. The running flag
 * gates both ends, since Clicked ignores taps while it is set and OnFrame does nothing while it is
 * clear.
 */
#include "classic/battle/BattleArmorItem.h"

#include <cmath>

#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"

namespace Classic {

void BattleArmorItem::OnStart() {
    if (engine::Button* b = button.Get()) b->interactable = true;
    if (engine::UiImage* img = cd_Img.Get()) img->Object().SetActive(false);
}

void BattleArmorItem::Clicked() {
    if (running) return;
    // The callback holds a Ref, so a grant that arrives after this component is gone does nothing.
    Tarnok::Constant::openVideo([self = engine::Ref<BattleArmorItem>(this)] {
        if (BattleArmorItem* armor = self.Get()) armor->GetArmor();
    });
}

void BattleArmorItem::Show() {
    timer = left_.Value();
    if (engine::UiImage* img = cd_Img.Get()) img->SetFillAmount(static_cast<float>(timer / cd));
    // The 1e-9 absorbs rounding error: 29.0000000001 still shows 29, as does 28.9.
    if (engine::Text* text = cd_Text.Get())
        text->text = std::to_string(static_cast<int>(std::ceil(timer - 1e-9)));
}

void BattleArmorItem::GetArmor() {
    if (engine::Button* b = button.Get()) b->interactable = false;
    left_ = engine::StepCounter(cd, kTick);
    running = true;
    if (engine::UiImage* img = cd_Img.Get()) img->Object().SetActive(true);
    Show();
    if (Character* player = Character::Instance()) player->ArmorState(true);
    // A grant during a run also lands here, so the time refills to cd and the first-step deadline
    // starts over.
    ticker_.Stop();
    firstTickAt_ = OwnerEngine().Time().RealTime() + kFirstTick;
}

void BattleArmorItem::End() {
    running = false;
    ticker_.Stop();
    firstTickAt_ = -1.0;
    if (engine::Button* b = button.Get()) b->interactable = true;
    if (engine::UiImage* img = cd_Img.Get()) img->Object().SetActive(false);
    if (Character* player = Character::Instance()) player->ArmorState(false);
}

void BattleArmorItem::OnFrame() {
    if (!running) return;
    const engine::Clocks& clocks = OwnerEngine().Time();
    int ticks = 0;
    if (firstTickAt_ >= 0.0 && clocks.RealTime() + 1e-6 >= firstTickAt_) {
        // The first step falls at 0.5 s, the next ones every 0.1 s from there.
        firstTickAt_ = -1.0;
        ticker_.Start(clocks);
        ticks = 1;
    }
    ticks += ticker_.Due(clocks);
    for (; ticks > 0 && running; --ticks) {
        // Ticks that fall due while paused are used up here, so paused time is not caught up
        // later.
        if (DataMgr::paused) continue;
        left_.Step(-1);
        Show();
        if (!left_.Above(0.0)) End();
    }
}

}  // namespace Classic
