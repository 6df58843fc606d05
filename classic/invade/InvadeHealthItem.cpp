/*
 * Shows a health fraction as a bar and three star images. LitStars counts the pictures Update_Data
 * has set, so it reports what the images show and skips missing ones.
 */
#include "classic/invade/InvadeHealthItem.h"

#include <algorithm>

#include "engine/ui/UiImage.h"

namespace Classic {

void InvadeHealthItem::Update_Data(float value) {
    fill = std::clamp(value, 0.0f, 1.0f);
    if (engine::UiImage* bar = img_Fill.Get()) bar->SetFillAmount(fill);
    // A fill of 0.35 gives true, true, false: two stars lit.
    const bool lit[3] = {fill > 0.0f, fill >= 0.2f, fill >= 0.5f};
    engine::UiImage* images[3] = {imge_Star1.Get(), imge_Star2.Get(), imge_Star3.Get()};
    for (int i = 0; i < 3; ++i) {
        if (images[i] != nullptr) images[i]->picture = stars[lit[i] ? 1 : 0];
    }
}

int InvadeHealthItem::LitStars() const {
    int count = 0;
    for (const auto* ref : {&imge_Star1, &imge_Star2, &imge_Star3}) {
        if (const engine::UiImage* image = ref->Get();
            image != nullptr && image->picture == stars[1])
            ++count;
    }
    return count;
}

}  // namespace Classic
