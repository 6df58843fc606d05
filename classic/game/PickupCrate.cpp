/*
 * Builds a pickup's mesh on a child and its trigger on the root, so the look can be hidden while
 * the root stays active.
 */
#include "classic/game/PickupCrate.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/MeshView.h"

namespace Classic {

engine::GameObject* BuildPickupCrate(engine::Engine& e, engine::GameObject& root,
                                     engine::Color colour, std::uint64_t meshId) {
    const engine::Color white{1, 1, 1, 1};
    const engine::Color plate{colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, 1};
    // Each box is min corner, max corner, colour. The two white bars cross inside the crate and
    // stick out 0.1 past its sides at 0.5, which shows as a band.
    const engine::Box boxes[] = {{{-0.5f, 0.2f, -0.5f}, {0.5f, 1.2f, 0.5f}, colour},
                                 {{-0.6f, 0.6f, -0.15f}, {0.6f, 0.8f, 0.15f}, white},
                                 {{-0.15f, 0.6f, -0.6f}, {0.15f, 0.8f, 0.6f}, white},
                                 {{-0.7f, 0.0f, -0.7f}, {0.7f, 0.1f, 0.7f}, plate}};
    engine::GameObject* look = e.CreateObject("Look", &root);
    look->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(boxes, meshId)));
    engine::BoxCollider* zone = root.Add<engine::BoxCollider>();
    // Centred at height 0.8, the zone spans -0.2 to 1.8 vertically and 1 to each side.
    zone->SetCenterAndSize({0, 0.8f, 0}, {2.0f, 2.0f, 2.0f});
    zone->SetTrigger(true);
    return look;
}

}  // namespace Classic
