/*
 * Displays what its owner passes in: SetReward picks the markers, text and icon, and UpdateState
 * the background; neither grants anything.
 */
#include "classic/DailyItem.h"

#include "classic/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace Classic {

void DailyItem::SetReward(int type, const std::string& desc, const std::string& icon) {
    // Type 2 passes both this test and the weapon's, so both markers show; a value outside 0 to 2
    // hides both.
    if (engine::GameObject* coin = obj_Coin.Get()) coin->SetActive(type == 0 || type == 2);
    engine::GameObject* weapon = obj_Weapon.Get();
    if (weapon != nullptr) weapon->SetActive(type == 1 || type == 2);
    if (engine::Text* text = text_Desc.Get()) {
        // The text follows the language through its localised label.
        if (LocalizationText* label = text->Object().Get<LocalizationText>()) {
            label->key = desc;
            label->Apply();
        } else {
            text->text = desc;
        }
    }
    // An empty icon keeps the picture already there. The image is looked up on the weapon object
    // itself, not on a child.
    if (weapon != nullptr && !icon.empty()) {
        if (engine::UiImage* picture = weapon->Get<engine::UiImage>()) picture->picture = icon;
    }
}

void DailyItem::UpdateState(bool disabled) {
    claimed_ = disabled;
    if (engine::UiImage* background = img_Com.Get()) {
        background->picture = disabled ? img_Disabled : img_Normal;
        background->color =
            disabled ? engine::Color{0.55f, 0.55f, 0.6f, 1} : engine::Color{1, 1, 1, 1};
    }
}

}  // namespace Classic
