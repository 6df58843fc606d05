#pragma once
// PartBudget: bounds how many cut-off parts of the city's buildings lie about at once. A part is
// what isolation cuts loose from a building (a wall section, a whole upper floor): a falling
// object of its own with its grid, mesh, collider, body and the working buffers to be cut again.
// Nothing ever takes them away, so an hour of cutting leaves hundreds in the streets, each
// costing memory and a body in the physics step. The city's builder puts this budget on the city
// root and hands it each part as a building spawns it (Track); once more than `budget` are
// lying about, the part that fell longest ago crumbles: its voxel object is asked to remove
// itself, which raises its dust effect and destroys it once no job of it runs. Parts gone by
// other means (cut to nothing) are simply forgotten. Parts do not score when they fall, so a
// crumbled part takes nothing from the destroy score.

#include <cstddef>
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Tarnok {

class PartBudget final : public engine::ComponentOf<PartBudget> {
public:
    /// Parts allowed at once; below 1 counts as 1.
    int budget = 32;

    /// A part just cut off. A part tracked already keeps its place.
    void Track(engine::GameObject& part);
    /// Tracked parts still there and not asked to crumble.
    std::size_t Lying() const;
    /// Parts asked to crumble since the start.
    std::size_t Retired() const { return retired_; }

private:
    std::deque<engine::ObjectRef> parts_;  // oldest first
    std::size_t retired_ = 0;
};

}  // namespace Tarnok
