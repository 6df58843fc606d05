/*
 * Runs a looping slideshow on real-time timers and tweens. OnStart sets the alphas and calls
 * ShowImage, which grows one image and schedules Switch; Switch cross-fades to the next image and
 * calls ShowImage for it, which closes the loop. Each tween is tied to its image's object, so the
 * tweens of one image can be stopped without touching the other's.
 */
#include "city/ImageSwitching.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

namespace Tarnok {

engine::UiImage* ImageSwitching::ImageAt(int index) const {
    if (index < 0 || index >= static_cast<int>(images.size())) return nullptr;
    return images[static_cast<std::size_t>(index)].Get();
}

void ImageSwitching::OnStart() {
    if (images.empty()) return;
    if (currIndex < 0 || currIndex >= static_cast<int>(images.size())) currIndex = 0;
    // Only the first image is seen: the others would cover it in the drawing order.
    for (int i = 0; i < static_cast<int>(images.size()); ++i)
        if (engine::UiImage* image = ImageAt(i)) image->SetAlpha(i == currIndex ? 1.0f : 0.0f);
    ShowImage(currIndex);
}

void ImageSwitching::ShowImage(int index) {
    engine::UiImage* image = ImageAt(index);
    // An empty slot returns before the timer is set, so the slideshow stops there.
    if (image == nullptr) return;
    currIndex = index;
    engine::Tweens::Of(OwnerEngine())
        .Scale(image->Object(), glm::vec3(growScale, growScale, 1.0f), growSeconds)
        .SetEase(engine::Ease::OutSine)
        .SetClock(engine::ClockKind::Real)
        .SetTarget(image->ObjectHandle());
    // At the defaults the switch comes at 8 s while the growth lasts 9 s, so the growth is cut off
    // before its full scale. The timer is given this component as its owner.
    pending_ = OwnerEngine().Timers().After(
        showSeconds, [this] { Switch(); }, engine::ClockKind::Real,
        engine::Ref<engine::Component>(this));
}

void ImageSwitching::Switch() {
    const int count = static_cast<int>(images.size());
    if (count == 0) return;
    // With three images, 2 is followed by 0. A single image is followed by itself: both fades
    // below are skipped and only ShowImage runs again.
    nextIndex = currIndex + 1 >= count ? 0 : currIndex + 1;
    engine::UiImage* current = ImageAt(currIndex);
    engine::UiImage* next = ImageAt(nextIndex);
    ++switches_;
    engine::Tweens& tweens = engine::Tweens::Of(OwnerEngine());
    if (next != nullptr && next != current) {
        next->SetAlpha(0.0f);
        next->Object().MoveToFirstSibling();
        // Stops what is left of the image's previous turn before its size is reset, since a live
        // scale tween would overwrite the reset.
        tweens.KillAll(next->ObjectHandle());
        next->Object().SetLocalScale(glm::vec3(1.0f));
        // The callbacks hold a Ref rather than the pointer, because the image may be destroyed
        // during the fade.
        const engine::Ref<engine::UiImage> in(next);
        tweens
            .Alpha([in] { return in.Get() ? in->color : engine::Color{}; },
                   [in](engine::Color c) {
                       if (engine::UiImage* i = in.Get()) i->color = c;
                   },
                   1.0f, fadeSeconds)
            .SetClock(engine::ClockKind::Real)
            .SetTarget(next->ObjectHandle());
    }
    if (current != nullptr && current != next) {
        // Ends the growth where it stands; the image keeps that size while it fades and goes back
        // to 1 only once transparent, so no jump is seen.
        tweens.KillAll(current->ObjectHandle());
        const engine::Ref<engine::UiImage> out(current);
        tweens
            .Alpha([out] { return out.Get() ? out->color : engine::Color{}; },
                   [out](engine::Color c) {
                       if (engine::UiImage* i = out.Get()) i->color = c;
                   },
                   0.0f, fadeSeconds)
            .SetClock(engine::ClockKind::Real)
            .SetTarget(current->ObjectHandle())
            .OnComplete([out] {
                if (engine::UiImage* i = out.Get()) i->Object().SetLocalScale(glm::vec3(1.0f));
            });
    }
    // Has to come after the KillAll on the next image, which would otherwise stop the growth
    // started here.
    ShowImage(nextIndex);
}

}  // namespace Tarnok
