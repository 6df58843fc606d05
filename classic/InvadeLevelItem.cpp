/*
 * Fills one level button from the stored progress and starts that level when clicked. Init must
 * run before a click counts, because it sets both `Index` and `unlock`. The chosen level and scene
 * name travel to the next scene through DataMgr.
 */
#include "classic/InvadeLevelItem.h"

#include "classic/DataMgr.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"

namespace Classic {

namespace {
std::string At(const std::vector<std::string>& pictures, std::size_t i) {
    // A picture list that is too short gives an empty path instead of an out-of-range read.
    return i < pictures.size() ? pictures[i] : std::string();
}
}  // namespace

void InvadeLevelItem::Init(int index) {
    Index = index;
    // `index` counts from zero: with 5 levels unlocked, indices 0 to 4 are open, and index 4 shows
    // "5".
    unlock = index < DataMgr::InvadeLevelUnlocks();
    if (engine::UiImage* bg = img_Bg.Get()) {
        bg->picture = At(bgs, unlock ? 1 : 0);
        bg->color = unlock ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.55f, 1};
    }
    if (engine::Button* b = button.Get()) b->interactable = unlock;
    if (engine::Text* text = text_Level.Get()) {
        text->Object().SetActive(unlock);
        text->text = std::to_string(index + 1);
    }
    if (engine::GameObject* row = obj_Stars.Get()) row->SetActive(unlock);
    // A locked level's star row is already hidden, so its pictures are left as they were.
    if (!unlock) return;
    const int earned = DataMgr::InvadeLevelStars(index);
    for (std::size_t k = 0; k < img_Stars.size(); ++k) {
        if (engine::UiImage* star = img_Stars[k].Get()) {
            // With 2 stars earned, k = 0 and 1 are lit and k = 2 is dimmed.
            const bool lit = static_cast<int>(k) < earned;
            star->picture = At(stars, lit ? 1 : 0);
            star->color = lit ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0.6f};
        }
    }
}

int InvadeLevelItem::LitStars() const {
    int lit = 0;
    for (const auto& star : img_Stars) {
        const engine::UiImage* image = star.Get();
        // Goes by the picture path, not the colour.
        if (image != nullptr && image->picture == At(stars, 1)) ++lit;
    }
    return lit;
}

void InvadeLevelItem::Clicked() {
    if (!unlock) return;
    Tarnok::Constant::changeState(2);
    // Set before the load, since the Loading scene reads NextScene when it starts.
    DataMgr::InvadeLevelIndex = Index;
    DataMgr::NextScene = "Invade";
    OwnerEngine().Scenes().Load("Loading");
}

}  // namespace Classic
