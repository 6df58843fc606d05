/*
 * Swaps a shown body part for a loose pooled copy. BodyInit has to run first: it finds the mesh
 * view and records the world scale that BodyDestroy later passes on. The view's enabled state is
 * the only record of whether the part is still on the body.
 */
#include "city/BodyDestroyPart.h"

#include "city/BodyDestroyClone.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshView.h"
#include "shell/PoolMgr.h"

namespace Tarnok {

void BodyDestroyPart::BodyInit() {
    scale = Object().LossyScale();
    if (filter.Get() == nullptr) filter = Get<engine::MeshView>();
    if (engine::MeshView* view = filter.Get()) view->SetEnabled(true);
}

bool BodyDestroyPart::Shown() const {
    const engine::MeshView* view = filter.Get();
    return view != nullptr && view->Enabled();
}

void BodyDestroyPart::BodyDestroy() {
    engine::MeshView* view = filter.Get();
    // A part that is already hidden throws no second piece until BodyInit shows it again.
    if (view == nullptr || !view->Enabled()) return;
    // Hidden before the template is checked, so a part with no loose piece still disappears.
    view->SetEnabled(false);
    const engine::GameObject* piece = bodyClone.Get();
    if (piece == nullptr || view->Mesh() == nullptr) return;
    engine::GameObject* copy =
        PoolMgr::Instance().Get(*piece, Object().Position(), Object().Rotation());
    BodyDestroyClone* clone = copy != nullptr ? copy->Get<BodyDestroyClone>() : nullptr;
    if (clone == nullptr) return;
    const engine::Bounds local = view->LocalBounds();
    clone->Init(view->Mesh(), view->tint, local.center, local.size, scale);
}

}  // namespace Tarnok
