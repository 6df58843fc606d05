#pragma once
// Turns a small voxel model (a figure part) into a mesh: one quad per cell face that no
// neighbour covers, coloured by the cell. Part models are a few hundred cells, so this plain
// face pass is quick and keeps every cell's colour (a greedy merge would blur the painted
// faces). File axes map onto the figure's: file x is right (+X), file y is front (+Z), file z
// is up (+Y); the model's `anchor` (a fraction of its size per file axis) lands on the origin.

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/base/MeshData.h"
#include "voxel/VoxReader.h"

namespace game {

/// The mesh of `model` with cells of `cell` metres, the anchor point at the origin. An empty
/// model gives an empty mesh.
engine::MeshData MeshPart(const Frangor::VoxModel& model, glm::vec3 anchor, float cell,
                          std::uint64_t id);

}  // namespace game
