#pragma once
// UiImage: a rectangle filled with a colour or a picture (a PNG under content/, named by its
// path there, e.g. "UI/bar.png"), tinted by `color`, optionally cut by a fill amount (progress
// bars, gauges, radial rings). Loading is the draw pass's business: headless, the path is just
// kept, so tests read what a screen asked for.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class UiImage : public ComponentOf<UiImage, Graphic> {
public:
    std::string picture;  ///< content path; empty: a plain colour
    FillMethod fillMethod = FillMethod::None;
    bool fillReverse = false;

    float FillAmount() const { return fillAmount_; }
    /// Kept within 0..1.
    void SetFillAmount(float amount);
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    void Draw(UiDrawList& list, const UiPlacement& placement) const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
