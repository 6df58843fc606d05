#pragma once
// The world box around an object with all its parts: every MeshView on the object and its
// descendants, in their current poses. Unit centre points, camera framing, icon baking and
// obstacle refits use it for figures built from many child parts.

#include <optional>

#include "engine/base/MeshData.h"

namespace engine {

class GameObject;

/// Axis-aligned world bounds of the meshes of `object` and its descendants (inactive ones only
/// with `includeInactive`; disabled views never). Nothing when no mesh is found.
std::optional<Bounds> WorldBoundsOf(const GameObject& object, bool includeInactive = false);

}  // namespace engine
