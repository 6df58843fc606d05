#pragma once
// Mesh settings shared by many voxel objects: what to do with an object whose grid became empty,
// how colliders are baked (one shape, or per region for big objects), and which mesher builds the
// mesh and where its second stage runs. Set up once as an asset; the voxel object reads it when it
// makes its mesher.

#include <cstdint>

namespace Frangor {

/// What happens to a voxel object whose grid became empty.
enum class EmptyAction : std::uint8_t { Destroy = 0, Deactive = 1, None = 2 };

/// Which mesher a voxel object makes.
enum class MeshCalculationType : std::uint8_t {
    Simple = 0,    ///< GreedyMesher: one greedy job sweeps all three axes
    Parallel3 = 1  ///< TripleGreedyMesher: one greedy job per axis, joined by one mesh job
};

struct MeshSettingsObj {
    EmptyAction emptyAction = EmptyAction::Destroy;
    /// Collider shapes are pre-computed on a worker.
    bool useThreadedCollisionBaking = true;
    /// With threaded baking and a non-convex mesh collider: above 0, the collider of a grid
    /// longer than this on some side is built from the grid as one triangle mesh per cube of
    /// this many cells (RegionColliderBaker), and a change re-bakes only the cubes it touched.
    /// A grid that fits in one cube, and any grid with 0, bakes the drawn mesh as one shape.
    int colliderRegionSize = 32;
    /// The object's rigid body is held still until its first collider is ready.
    bool freezeRbWhileBaking = true;
    MeshCalculationType mesherType = MeshCalculationType::Simple;
    /// true: the mesh stage runs as a worker job; false: it runs on the main thread right after
    /// the greedy stage (IVoxMesher::CreateMeshInstantly).
    bool meshConstructionJob = true;
};

}  // namespace Frangor
