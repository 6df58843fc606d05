#pragma once
// ImageSwitching: a slideshow of UI images (the death screen's background). The image on show
// grows toward 1.25 times its size over 9 s (out-sine); 8 s after it was shown (real time) the
// next one (wrapping to the first) is made transparent, put behind it, set back to its size and
// fades in over 1 s while the current one fades out over 1 s and is set back to its size; then
// the next one is shown the same way. Starts with `currIndex` when the component begins (the
// others transparent); an empty list does nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TimerQueue.h"

namespace engine {
class UiImage;
}

namespace Tarnok {

class ImageSwitching final : public engine::ComponentOf<ImageSwitching> {
public:
    std::vector<engine::Ref<engine::UiImage>> images;
    int currIndex = 0;
    int nextIndex = 0;
    double growSeconds = 9.0;
    double showSeconds = 8.0;
    double fadeSeconds = 1.0;
    float growScale = 1.25f;

    void OnStart() override;
    /// Shows image `index` (grow, then the switch after showSeconds).
    void ShowImage(int index);
    /// The switch from the current image to the next.
    void Switch();
    int Switches() const { return switches_; }

private:
    engine::UiImage* ImageAt(int index) const;
    engine::TimerHandle pending_;
    int switches_ = 0;
};

}  // namespace Tarnok
