#pragma once
// The greedy stage of meshing: sweeps the planes of the axes startD … endD − 1 of a grid copy and
// covers the faces between solid and empty cells with as few same-coloured rectangles as it can,
// emitting one quad (4 vertices, 6 indices) per rectangle. Owned and scheduled by GreedyMesher
// (all three axes) or TripleGreedyMesher (one job per axis); every buffer it points at belongs to
// that mesher and is reused on every run.

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/Color.h"
#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/Voxel.h"

namespace Frangor::Meshing {

/// Working rows of solid flags and face flags, one bit per cell (bit i of word k = cell 64k + i
/// along a row). Sized once for a grid by Allocate; the job only overwrites them.
struct GreedyBitRows {
    engine::NativeArray<std::uint64_t> solidX;  ///< rows along x, per (z, y)
    engine::NativeArray<std::uint64_t> solidT;  ///< rows along y per (x, z), or along z per (y, x)
    engine::NativeArray<std::uint64_t> faces;   ///< face flags of the plane being covered
    /// The plane's face mask packed as colour | normal << 8, max(size)² entries.
    engine::NativeArray<std::uint16_t> keys;
    /// Position of grid coordinate k along any axis, (k − 0.5) × voxel size, k ≤ max(size).
    engine::NativeArray<float> coordinates;
    // Planes at most 64 × 64 (see GreedyMesherJob::CoverSmallPlane); left empty when no axis
    // of the grid has such planes.
    engine::NativeArray<std::uint64_t> keyPlanes;  ///< 64 rows per face key in the plane
    engine::NativeArray<std::int16_t> slotOfKey;   ///< per key: its plane, or −1
    engine::NativeArray<std::uint64_t> starts;     ///< per row: cells where a quad starts
    engine::NativeArray<std::uint32_t> quadAt;     ///< per start cell: w | h << 8 | plane << 16
    /// Colour bits as bit rows, one slice per colour bit that some cell sets, for grids whose
    /// cells set at most kMaxColorSlices distinct colour bits: slice s of colorX is laid out as
    /// solidX and holds bit s of every cell's colour byte, slice s of colorT likewise as solidT.
    /// Allocated with the small-plane scratch, kMaxColorSlices times the solid rows each.
    static constexpr int kMaxColorSlices = 4;
    engine::NativeArray<std::uint64_t> colorX;
    engine::NativeArray<std::uint64_t> colorT;

    void Allocate(glm::ivec3 size);
    void Dispose();
};

class GreedyMesherJob final : public engine::Job {
public:
    /// Index of the next vertex; every run starts at 0.
    int vertIndex = 0;
    const engine::NativeArray<Voxel>* inputVoxels = nullptr;
    /// The grid's palette, read only; it outlives the run.
    const engine::NativeArray<engine::Color>* inputPalette = nullptr;
    glm::ivec3 inputSize{0};
    /// World size of one voxel.
    float inputTargetSize = 1.0f;
    engine::NativeList<glm::vec3>* vertices = nullptr;
    /// Six per quad.
    engine::NativeList<std::uint32_t>* triangles = nullptr;
    engine::NativeList<glm::vec3>* normals = nullptr;
    /// Vertex colours r, g, b, a: the palette entries, in the layout of the colour stream.
    engine::NativeList<glm::vec4>* colors = nullptr;
    GreedyBitRows* bitRows = nullptr;
    int startD = 0;
    int endD = 3;
    /// After a run: per axis the smallest and largest position written, the first seen of equal
    /// values (+0 before −0 or the other way round) kept; ±FLT_MAX when no quad was written.
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    /// Sweeps the axes d = startD … endD − 1 in order; afterwards the four lists hold exactly
    /// the quads of this run.
    void Execute() override;

private:
    void Sweep();
    /// `colorRows` holds the colour slices laid out as `rows`, `colorStride` words apart, when the
    /// run has them (colorSlices_ > 0).
    void SweepAxis(int d, const std::uint64_t* rows, const std::uint64_t* colorRows,
                   std::size_t colorStride);
    /// Covers the faces of one plane at most 64 × 64 with bit operations, one bit plane per
    /// face key, and emits the quads in the order of their first cell. false (nothing emitted,
    /// the scratch clean again) when the plane has more than 64 distinct keys.
    bool CoverSmallPlane(int d, int p, const std::uint64_t* below, const Voxel* layerBelow,
                         const Voxel* layerAbove, const std::uint64_t* colorsBelow,
                         const std::uint64_t* colorsAbove, std::size_t colorStride);
    /// CoverSmallPlane for a run with colour slices: lone faces of every key at once, the rest
    /// key by key; always covers the plane.
    void CoverSlicedPlane(int d, int p, const std::uint64_t* below,
                          const std::uint64_t* colorsBelow, const std::uint64_t* colorsAbove,
                          std::size_t colorStride);
    /// Emits the quads marked in `starts` / `quadAt` for plane p of axis d, whose entries name
    /// their face key by index into `keyOf`, and takes the plane's integer bounds.
    void EmitPlane(int d, int p, const std::uint16_t* keyOf, int keyCount);
    /// Makes room for `quads` more quads after the ones written so far.
    void ReserveQuads(std::size_t quads);
    template <int D, bool Stream, bool IntegerBounds>
    void EmitStarts(int p, int height, const std::uint16_t* keyOf, int keyCount);
    /// Whether the next plane's quads are written with streaming stores: once the run has
    /// written kStreamAfterBytes and the cursors are aligned for them.
    bool StreamFromHere();
    /// Orders the run's streamed stores before whatever the thread writes next.
    void FenceStreams();
    [[gnu::always_inline]] void EmitQuad(glm::ivec3 corner, int u, int v, int w, int h,
                                         std::uint8_t color, std::uint8_t normal);

    bool singleColor_ = false;  ///< every cell of this run has colour 0
    /// Output beyond this many bytes is streamed past the caches.
    static constexpr std::size_t kStreamAfterBytes = std::size_t{4} << 20;
    bool streamed_ = false;  ///< some quad of this run was written with streaming stores
    /// Colour bits set by some cell of this run (empty ones included) when there are 1 …
    /// kMaxColorSlices of them and some axis of the run has enough faces for the slices to be
    /// built; 0 otherwise. Slice s holds the s-th lowest of these bits.
    unsigned colorBits_ = 0;
    int colorSlices_ = 0;
    // Write cursors into the lists, valid up to the room ReserveQuads made.
    glm::vec3* outPositions_ = nullptr;
    glm::vec3* outNormals_ = nullptr;
    glm::vec4* outColors_ = nullptr;
    std::uint32_t* outIndices_ = nullptr;
    const float* coordinates_ = nullptr;
    bool integerBounds_ = false;  ///< bounds from lowCell_ / highCell_ instead of per vertex
    glm::ivec3 lowCell_{0};
    glm::ivec3 highCell_{0};
    glm::vec3 facing_[3]{};  ///< normal of the axis being swept, by mask `normal` (1 or 2)
};

}  // namespace Frangor::Meshing
