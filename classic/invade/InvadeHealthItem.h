#pragma once
// InvadeHealthItem: the bar of the player's side during the fight, with three star marks. InvadeMgr
// feeds it the side's remaining health (0..1); the stars light at fill > 0, >= 0.2 and >= 0.5,
// the thresholds of the result's 1, 2 and 3 stars.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class UiImage;
}

namespace Classic {

class InvadeHealthItem final : public engine::ComponentOf<InvadeHealthItem> {
public:
    engine::Ref<engine::UiImage> img_Fill;
    engine::Ref<engine::UiImage> imge_Star1;
    engine::Ref<engine::UiImage> imge_Star2;
    engine::Ref<engine::UiImage> imge_Star3;
    /// Content paths: 0 empty, 1 lit.
    std::array<std::string, 2> stars{"UI/classic/star_empty.png", "UI/classic/star_lit.png"};
    float fill = 1.0f;

    void Update_Data(float value);
    /// Stars shown lit (0..3).
    int LitStars() const;
};

}  // namespace Classic
