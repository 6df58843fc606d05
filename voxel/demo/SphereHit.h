#pragma once
// Item mode of the demo: once an item is chosen (SelectItem), each primary press not over the UI
// either places a copy of the item where the camera ray meets a collider, or throws a copy from
// this object along the ray. Escape, or an index out of range, leaves item mode. While any
// SphereHit is in item mode the click cutter and the camera orbit stand still.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/CameraView.h"

namespace engine {
class Engine;
}

namespace Frangor {

class SphereHit final : public engine::ComponentOf<SphereHit> {
public:
    struct Item {
        /// The object copied for each use (a template or a scene object).
        engine::ObjectRef item;
        /// Placed at the ray hit, facing the hit normal, under the hit object; else thrown.
        bool placeToHit = false;
        /// Thrown copies spin: angular velocity change of a random unit vector x 5.
        bool randomTorque = false;
        /// Velocity change along the ray given to a thrown copy.
        float throwSpeed = 20.0f;
        /// Played (demo::PlaySound) at each use; none when empty.
        std::string sound{};
    };
    static constexpr float kRayLength = 999.0f;
    static constexpr float kTorque = 5.0f;

    std::vector<Item> items;
    engine::Ref<engine::CameraView> cam;
    /// When set, thrown copies are made under it (placed copies go under the hit object).
    engine::ObjectRef itemParent;

    /// Enters item mode with items[index]; an index out of range leaves item mode.
    void SelectItem(int index);
    bool InItemMode() const { return selected_ >= 0; }
    /// The chosen item, -1 outside item mode.
    int SelectedIndex() const { return selected_; }
    /// True when an active SphereHit of `engine` is in item mode.
    static bool AnyInItemMode(engine::Engine& engine);

    void OnFrame() override;

private:
    void Use(const Item& item);
    int selected_ = -1;
};

}  // namespace Frangor
