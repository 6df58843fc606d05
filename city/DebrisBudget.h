#pragma once
// DebrisBudget: bounds how many debris pieces of the city's voxel objects fall at once. Every
// piece is a body with a collider, and a street under steady fire would otherwise keep a few
// hundred of them in the physics step. The city's builder puts it on the city root and hands it
// each debris piece as a voxel object spawns it (Track); once more than `budget` are out, the
// piece that has been out longest goes back to its pool early. Pieces that went back by
// themselves (their lifetime ran out) are simply forgotten. The destroy score counts pieces as
// they spawn, so a retired piece still scored.

#include <cstddef>
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Tarnok {

class DebrisBudget final : public engine::ComponentOf<DebrisBudget> {
public:
    /// Pieces allowed out at once; below 1 counts as 1.
    int budget = 32;

    /// A piece just spawned (active). A piece already tracked (a pooled piece handed out again)
    /// moves to the newest place.
    void Track(engine::GameObject& piece);
    /// Tracked pieces still out (alive and active).
    std::size_t Falling() const;
    /// Pieces sent back early since the start.
    std::size_t Retired() const { return retired_; }

private:
    void Forget();
    std::deque<engine::ObjectRef> pieces_;  // oldest first
    std::size_t retired_ = 0;
};

}  // namespace Tarnok
