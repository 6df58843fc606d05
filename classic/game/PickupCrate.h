#pragma once
// PickupCrate: the look and the trigger box of a pickup (`HolderTrigger`) in the classic scenes
// that have them (free roam, Star, Battle): a crate of the kind's colour with a white band
// round it on a darker plate, in a 2 m trigger box. The scene builders put the holder on it.

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Classic {

/// Builds the crate as `root`'s child "Look" (mesh `meshId`) and a trigger box on `root`;
/// returns the look, which the holder hides and shows.
engine::GameObject* BuildPickupCrate(engine::Engine& e, engine::GameObject& root,
                                     engine::Color colour, std::uint64_t meshId);

}  // namespace Classic
