/*
 * Builds tweens that move, resize, scale and fade a rectangle. Each hands the tween system a
 * getter, a setter, an end value and a duration, and names the rectangle's object as the target.
 * Position and size share one helper, scale goes through the object's transform, and alpha runs a
 * single 0 to 1 factor over start values recorded for the whole subtree.
 */
#include "engine/ui/UiTweens.h"

#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// Reads and writes one field of the rectangle through its handle, so a tween that outlives
// the rectangle (between its destruction and the tween's next step) writes nothing.
template <class Field>
Tween RectField(Tweens& tweens, UiRect& rect, glm::vec2 end, double duration, Field field) {
    const Ref<UiRect> ref(&rect);
    return tweens
        .To<glm::vec2>(
            [ref, field]() -> glm::vec2 { return ref ? field(*ref.Get()) : glm::vec2(0.0f); },
            [ref, field](glm::vec2 value) {
                if (UiRect* r = ref.Get()) field(*r) = value;
            },
            end, duration)
        .SetTarget(rect.ObjectHandle());
}

}  // namespace

Tween TweenRectPosition(Tweens& tweens, UiRect& rect, glm::vec2 end, double duration) {
    // The lambda returns a reference, so the helper reads the start value and writes the new ones
    // through the same accessor.
    return RectField(tweens, rect, end, duration,
                     [](UiRect& r) -> glm::vec2& { return r.position; });
}

Tween TweenRectSize(Tweens& tweens, UiRect& rect, glm::vec2 end, double duration) {
    return RectField(tweens, rect, end, duration, [](UiRect& r) -> glm::vec2& { return r.size; });
}

Tween TweenRectScale(Tweens& tweens, UiRect& rect, glm::vec2 end, double duration) {
    const ObjectRef object = rect.ObjectHandle();
    return tweens
        .To<glm::vec2>(
            [object]() -> glm::vec2 {
                const GameObject* o = object.Get();
                // A dead object reads as unscaled, which only gives the getter something to
                // return, since the setter then writes nothing.
                return o != nullptr ? glm::vec2(o->LocalScale()) : glm::vec2(1.0f);
            },
            [object](glm::vec2 value) {
                // z is read again on each write, so a z set by other code during the tween is
                // kept.
                if (GameObject* o = object.Get()) o->SetLocalScale({value, o->LocalScale().z});
            },
            end, duration)
        .SetTarget(object);
}

Tween TweenRectAlpha(Tweens& tweens, UiRect& rect, float end, double duration) {
    const ObjectRef object = rect.ObjectHandle();
    // Each graphic's start alpha, taken when the tween starts (after any delay).
    auto starts = std::make_shared<std::vector<std::pair<Ref<Graphic>, float>>>();
    return tweens
        .To<float>(
            [object, starts]() -> float {
                // The list is refilled from scratch on each read, so no graphic is held twice. The
                // setter walks this list and does nothing until the getter has run.
                starts->clear();
                if (const GameObject* o = object.Get()) {
                    for (Graphic* g : o->GetAllInChildren<Graphic>(true))
                        starts->emplace_back(Ref<Graphic>(g), g->color.a);
                }
                return 0.0f;
            },
            [starts, end](float k) {
                for (const auto& [graphic, from] : *starts) {
                    // From alpha 0.8 to an end of 0.2, k = 0.5 gives 0.8 - 0.6 * 0.5 = 0.5.
                    if (Graphic* g = graphic.Get()) g->color.a = from + (end - from) * k;
                }
            },
            1.0f, duration)
        .SetTarget(object);
}

}  // namespace engine
