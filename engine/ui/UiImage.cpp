/*
 * Clamps the fill amount when it is set and draws the image as one quad at its screen bounds.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace engine {

void UiImage::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::Draw(UiDrawList& list, const UiPlacement& placement) const {
    list.AddQuad(placement.Screen(), DrawColor(), picture, fillMethod, fillAmount_, fillReverse);
}

}  // namespace engine
