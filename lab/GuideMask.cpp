/*
 * Forwards to the HoleMask, which holds the target itself; without one, the setters do nothing and
 * the queries answer empty or false.
 */
#include "lab/GuideMask.h"

#include "engine/core/GameObject.h"

namespace Vesko {

void GuideMask::OnCreated() {
    if (!mask) mask = engine::Ref<engine::HoleMask>(Object().Get<engine::HoleMask>());
}

void GuideMask::SetTarget(engine::Ref<engine::UiRect> target) {
    if (engine::HoleMask* hole = mask.Get()) hole->target = target;
}

engine::Ref<engine::UiRect> GuideMask::Target() const {
    const engine::HoleMask* hole = mask.Get();
    return hole != nullptr ? hole->target : engine::Ref<engine::UiRect>();
}

void GuideMask::Show() {
    if (engine::HoleMask* hole = mask.Get()) hole->Object().SetActive(true);
}

void GuideMask::Hide() {
    if (engine::HoleMask* hole = mask.Get()) hole->Object().SetActive(false);
}

// Parents count too: a mask switched on inside a hidden layer is not shown.
bool GuideMask::Shown() const {
    const engine::HoleMask* hole = mask.Get();
    return hole != nullptr && hole->Object().ActiveInHierarchy();
}

}  // namespace Vesko
