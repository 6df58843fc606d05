#include "voxel/jobs/GreedyMesherJob.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/common.hpp>
#include <limits>

#include "voxel/SolidBits.h"

namespace Frangor::Meshing {
namespace {

using Word = std::uint64_t;

constexpr int Words(int bits) {
    return (bits + 63) / 64;
}

std::size_t Product(int a, int b) {
    return static_cast<std::size_t>(a) * static_cast<std::size_t>(b);
}

// In-place transpose of a 64 x 64 bit matrix: bit c of row r moves to bit r of row c. Swaps ever
// smaller off-diagonal blocks (32, 16, ... 1 wide), six rounds of word operations.
void Transpose64(Word a[64]) {
    Word m = 0x00000000FFFFFFFFull;
    for (int j = 32; j != 0; j >>= 1, m ^= m << j) {
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            const Word t = ((a[k] >> j) ^ a[k | j]) & m;
            a[k] ^= t << j;
            a[k | j] ^= t;
        }
    }
}

// Transposes one bit matrix of `rows` x `cols` (rows of Words(cols) words, `srcStride` apart) into
// `cols` rows of Words(rows) words, `dstStride` apart, tile by tile.
void TransposeBits(const Word* src, std::size_t srcStride, int rows, int cols, Word* dst,
                   std::size_t dstStride) {
    Word block[64];
    const int srcWords = Words(cols);
    const int dstWords = Words(rows);
    for (int tr = 0; tr < dstWords; ++tr) {
        const int rowCount = std::min(64, rows - tr * 64);
        for (int tc = 0; tc < srcWords; ++tc) {
            Word any = 0;
            for (int i = 0; i < rowCount; ++i) {
                block[i] = src[static_cast<std::size_t>(tr * 64 + i) * srcStride +
                               static_cast<std::size_t>(tc)];
                any |= block[i];
            }
            const int colCount = std::min(64, cols - tc * 64);
            if (any == 0) {
                for (int c = 0; c < colCount; ++c) {
                    dst[static_cast<std::size_t>(tc * 64 + c) * dstStride +
                        static_cast<std::size_t>(tr)] = 0;
                }
                continue;
            }
            std::fill(block + rowCount, block + 64, Word{0});
            Transpose64(block);
            for (int c = 0; c < colCount; ++c) {
                dst[static_cast<std::size_t>(tc * 64 + c) * dstStride +
                    static_cast<std::size_t>(tr)] = block[c];
            }
        }
    }
}

// Bits [i, i + w) of a row, one word at a time.
template <typename F>
bool ForRange(int i, int w, F&& visit) {
    const int end = i + w;
    while (i < end) {
        const int bit = i & 63;
        const int count = std::min(64 - bit, end - i);
        const Word bits = (count == 64 ? ~Word{0} : ((Word{1} << count) - 1)) << bit;
        if (!visit(i >> 6, bits)) return false;
        i += count;
    }
    return true;
}

bool AllSet(const Word* row, int i, int w) {
    return ForRange(i, w, [row](int k, Word bits) { return (row[k] & bits) == bits; });
}

void ClearRange(Word* row, int i, int w) {
    ForRange(i, w, [row](int k, Word bits) {
        row[k] &= ~bits;
        return true;
    });
}

using F4 = float __attribute__((vector_size(16)));
using U4 = std::uint32_t __attribute__((vector_size(16)));

bool IsSet(const Word* row, int i) {
    return ((row[i >> 6] >> (i & 63)) & 1u) != 0;
}

}  // namespace

void GreedyBitRows::Allocate(glm::ivec3 size) {
    const int wx = Words(size.x);
    const int wy = Words(size.y);
    const int wz = Words(size.z);
    solidX.Allocate(Product(size.z, size.y) * static_cast<std::size_t>(wx));
    solidT.Allocate(std::max(Product(size.x, size.z) * static_cast<std::size_t>(wy),
                             Product(size.y, size.x) * static_cast<std::size_t>(wz)));
    faces.Allocate(std::max({Product(size.z, wy), Product(size.x, wz), Product(size.y, wx)}));
    const std::size_t side = static_cast<std::size_t>(std::max({size.x, size.y, size.z, 0}));
    keys.Allocate(side * side);
    coordinates.AllocateUninitialized(side + 1);
    bool smallPlanes = false;
    for (int d = 0; d < 3; ++d)
        smallPlanes |= size[(d + 1) % 3] <= 64 && size[(d + 2) % 3] <= 64;
    if (smallPlanes) {
        keyPlanes.Allocate(64 * 64);
        slotOfKey.Allocate(0x300);  // keys are colour | normal << 8, normal 1 or 2
        std::fill(slotOfKey.begin(), slotOfKey.end(), std::int16_t{-1});
        starts.Allocate(64);
        quadAt.AllocateUninitialized(64 * 64);
    }
}

void GreedyBitRows::Dispose() {
    solidX.Dispose();
    solidT.Dispose();
    faces.Dispose();
    keys.Dispose();
    coordinates.Dispose();
    keyPlanes.Dispose();
    slotOfKey.Dispose();
    starts.Dispose();
    quadAt.Dispose();
}

// The lists are grown plane by plane to hold the most quads the plane can give and written
// through plain pointers: a quad costs no capacity checks. They keep their length between runs,
// so only room beyond the previous run's output is ever value-initialised.
void GreedyMesherJob::ReserveQuads(std::size_t quads) {
    const std::size_t first = static_cast<std::size_t>(vertIndex);
    const std::size_t vertexRoom = first + 4 * quads;
    if (vertices->Length() < vertexRoom) {
        vertices->Resize(vertexRoom);
        normals->Resize(vertexRoom);
        colors->Resize(vertexRoom);
        triangles->Resize(first / 4 * 6 + 6 * quads);
    }
    outPositions_ = vertices->Data() + first;
    outNormals_ = normals->Data() + first;
    outColors_ = colors->Data() + first;
    outIndices_ = triangles->Data() + first / 4 * 6;
}

void GreedyMesherJob::Execute() {
    vertIndex = 0;
    boundsMin = glm::vec3(FLT_MAX);
    boundsMax = glm::vec3(-FLT_MAX);
    const glm::ivec3 size = inputSize;
    // A grid with an empty side has no face anywhere.
    if (size.x > 0 && size.y > 0 && size.z > 0) {
        // (k − 0.5) is exact for every k of the grid, so each position is one rounding of it
        // times the voxel size, as in the plain sweep's (corner − 0.5 + extent) × size.
        const float scale = inputTargetSize;
        const int side = std::max({size.x, size.y, size.z});
        float* table = bitRows->coordinates.Data();
        for (int k = 0; k <= side; ++k)
            table[k] = (static_cast<float>(k) - 0.5f) * scale;
        coordinates_ = table;
        // No product is zero or NaN when |scale| is a normal float (|k − 0.5| ≥ 0.5), so the
        // bounds cannot hinge on the sign of a zero and follow from integer extremes.
        integerBounds_ = !std::isnan(scale) && std::fabs(scale) >= 2.0f * FLT_MIN;
        lowCell_ = glm::ivec3(std::numeric_limits<int>::max());
        highCell_ = glm::ivec3(std::numeric_limits<int>::min());
        Sweep();
        if (integerBounds_ && vertIndex > 0) {
            for (int a = 0; a < 3; ++a) {
                const float low = table[lowCell_[a]];
                const float high = table[highCell_[a]];
                boundsMin[a] = scale > 0.0f ? low : high;
                boundsMax[a] = scale > 0.0f ? high : low;
            }
        }
    }
    const std::size_t count = static_cast<std::size_t>(vertIndex);
    vertices->Resize(count);
    normals->Resize(count);
    colors->Resize(count);
    triangles->Resize(count / 4 * 6);
}

void GreedyMesherJob::Sweep() {
    const glm::ivec3 size = inputSize;

    // Solid flags as bit rows along x, one row per (z, y): the sweep works on these words and
    // reads a cell only where a face is.
    const Voxel* cells = inputVoxels->Data();
    Word* solidX = bitRows->solidX.Data();
    const int wx = Words(size.x);
    const std::size_t rowCount = Product(size.z, size.y);
    Word colorBits = 0;
    for (std::size_t r = 0; r < rowCount; ++r) {
        const Voxel* row = cells + r * static_cast<std::size_t>(size.x);
        Word* out = solidX + r * static_cast<std::size_t>(wx);
        for (int k = 0; k < wx; ++k) {
            const int begin = k * 64;
            const int count = std::min(64, size.x - begin);
            out[k] = SolidBits(row + begin, count, colorBits);
        }
    }

    // Many models are of one colour: then no face needs its cell read.
    singleColor_ = colorBits == 0;

    Word* solidT = bitRows->solidT.Data();
    for (int d = startD; d < endD; ++d) {
        if (d == 2) {
            SweepAxis(d, solidX);
            continue;
        }
        // Rows along u = y for each (x, z) when d = 0; along u = z for each (y, x) when d = 1.
        if (d == 0) {
            const int wy = Words(size.y);
            for (int z = 0; z < size.z; ++z) {
                TransposeBits(solidX + Product(z, size.y) * static_cast<std::size_t>(wx),
                              static_cast<std::size_t>(wx), size.y, size.x, solidT + Product(z, wy),
                              Product(size.z, wy));
            }
        } else {
            const int wz = Words(size.z);
            for (int y = 0; y < size.y; ++y) {
                TransposeBits(solidX + Product(y, wx), Product(size.y, wx), size.z, size.x,
                              solidT + Product(y, size.x) * static_cast<std::size_t>(wz),
                              static_cast<std::size_t>(wz));
            }
        }
        SweepAxis(d, solidT);
    }
}

// `rows` holds the solid flags of axis d as layers (one per coordinate along d) of size[v] rows
// of bits along u. The plane at coordinate p lies between layers p − 1 and p.
void GreedyMesherJob::SweepAxis(int d, const Word* rows) {
    const glm::ivec3 size = inputSize;
    const int u = (d + 1) % 3;
    const int v = (d + 2) % 3;
    const int layers = size[d];
    const int height = size[v];
    const int width = size[u];
    const int words = Words(width);
    const std::size_t planeWords = Product(height, words);
    const std::size_t stride[3] = {1, static_cast<std::size_t>(size.x), Product(size.x, size.y)};
    const std::size_t strideU = stride[u];
    const Voxel* cells = inputVoxels->Data();
    // A face entry as one number, colour | normal << 8: equal numbers are equal mask entries
    // (the mask's `active` is always false), and 0 is never a face.
    std::uint16_t* keys = bitRows->keys.Data();
    Word* faces = bitRows->faces.Data();
    // Normal 1 marks a face looking towards −d, normal 2 one towards +d.
    facing_[1] = glm::vec3(0.0f);
    facing_[1][d] = -1.0f;
    facing_[2] = glm::vec3(0.0f);
    facing_[2][d] = 1.0f;
    const bool smallPlanes = width <= 64 && height <= 64 && bitRows->keyPlanes.IsCreated();

    for (int p = 0; p <= layers; ++p) {
        const Word* below = p > 0 ? rows + static_cast<std::size_t>(p - 1) * planeWords : nullptr;
        const Word* above = p < layers ? rows + static_cast<std::size_t>(p) * planeWords : nullptr;
        std::size_t faceCount = 0;
        if (below != nullptr && above != nullptr) {
            for (std::size_t r = 0; r < planeWords; ++r) {
                faces[r] = below[r] ^ above[r];
                faceCount += static_cast<std::size_t>(std::popcount(faces[r]));
            }
        } else {
            const Word* only = below != nullptr ? below : above;
            for (std::size_t r = 0; r < planeWords; ++r) {
                faces[r] = only[r];
                faceCount += static_cast<std::size_t>(std::popcount(faces[r]));
            }
        }
        if (faceCount == 0) continue;
        // Every quad covers at least one face.
        ReserveQuads(faceCount);

        const Voxel* layerBelow =
            p > 0 ? cells + static_cast<std::size_t>(p - 1) * stride[d] : cells;
        const Voxel* layerAbove =
            p < layers ? cells + static_cast<std::size_t>(p) * stride[d] : cells;
        if (smallPlanes && CoverSmallPlane(d, p, below, layerBelow, layerAbove)) continue;

        // Keys are written only where a face is; every read below is guarded by the face bits,
        // so stale keys elsewhere never matter.
        for (int j = 0; j < height; ++j) {
            const std::size_t rowBase = static_cast<std::size_t>(j) * stride[v];
            std::uint16_t* keyRow =
                keys + static_cast<std::size_t>(j) * static_cast<std::size_t>(width);
            for (int k = 0; k < words; ++k) {
                const std::size_t r = static_cast<std::size_t>(j * words + k);
                Word f = faces[r];
                const Word plus = below != nullptr ? below[r] & f : 0;
                if (singleColor_) {
                    // Colour 0 everywhere: the key is the facing alone.
                    while (f != 0) {
                        const int b = std::countr_zero(f);
                        f &= f - 1;
                        keyRow[k * 64 + b] = ((plus >> b) & 1u) != 0 ? 0x200u : 0x100u;
                    }
                    continue;
                }
                while (f != 0) {
                    const int b = std::countr_zero(f);
                    f &= f - 1;
                    const int i = k * 64 + b;
                    const std::size_t at = rowBase + static_cast<std::size_t>(i) * strideU;
                    // A solid cell below the plane shows a +d face (normal 2), one above a -d face.
                    const bool towardsPlus = ((plus >> b) & 1u) != 0;
                    const std::uint8_t color =
                        towardsPlus ? layerBelow[at].color : layerAbove[at].color;
                    keyRow[i] = static_cast<std::uint16_t>(color | (towardsPlus ? 0x200u : 0x100u));
                }
            }
        }

        for (int j = 0; j < height; ++j) {
            Word* faceRow = faces + static_cast<std::size_t>(j * words);
            const std::uint16_t* keyRow =
                keys + static_cast<std::size_t>(j) * static_cast<std::size_t>(width);
            for (int k = 0; k < words; ++k) {
                while (faceRow[k] != 0) {
                    const int i = k * 64 + std::countr_zero(faceRow[k]);
                    const std::uint16_t key = keyRow[i];
                    int w = 1;
                    while (i + w < width && IsSet(faceRow, i + w) && keyRow[i + w] == key)
                        ++w;
                    int h = 1;
                    while (j + h < height) {
                        const Word* next = faceRow + static_cast<std::size_t>(h * words);
                        if (!AllSet(next, i, w)) break;
                        const std::uint16_t* nextKeys =
                            keyRow + static_cast<std::size_t>(h) * static_cast<std::size_t>(width) +
                            i;
                        bool same = true;
                        for (int e = 0; e < w && same; ++e)
                            same = nextKeys[e] == key;
                        if (!same) break;
                        ++h;
                    }
                    for (int l = 0; l < h; ++l) {
                        ClearRange(faceRow + static_cast<std::size_t>(l * words), i, w);
                    }
                    glm::ivec3 corner(0);
                    corner[d] = p;
                    corner[u] = i;
                    corner[v] = j;
                    EmitQuad(corner, u, v, w, h, static_cast<std::uint8_t>(key & 0xffu),
                             static_cast<std::uint8_t>(key >> 8));
                }
            }
        }
    }
}

// The quads of a plane marked by CoverSmallPlane, in row order of their first cells; the same
// values as EmitQuad writes. The axes are known at compile time, the write cursors and bounds
// live in locals (stores through the float cursors cannot then make the compiler reload them),
// and each stream is written with 16-byte stores from per-key and per-facing patterns.
template <int D>
void GreedyMesherJob::EmitStarts(int p, int height, const std::uint16_t* keyOf, int keyCount) {
    constexpr int U = (D + 1) % 3;
    constexpr int V = (D + 2) % 3;
    const Word* starts = bitRows->starts.Data();
    const std::uint32_t* quadAt = bitRows->quadAt.Data();
    const float* at = coordinates_;
    const float c = at[p];

    // Per key: its colour, and its facing: 0 towards −d (normal 1), 1 towards +d (normal 2).
    // The facing picks the winding and the normal by index, not by branch: in a noisy grid it
    // changes from quad to quad without a pattern.
    F4 rgba[64];
    int facingOf[64];
    for (int k = 0; k < keyCount; ++k) {
        const engine::Color entry = (*inputPalette)[keyOf[k] & 0xffu];
        rgba[k] = F4{entry.r, entry.g, entry.b, entry.a};
        facingOf[k] = (keyOf[k] >> 8) == 2 ? 1 : 0;
    }
    // Four copies of each facing's normal as three 16-byte words.
    F4 normal[2][3];
    for (int n = 0; n < 2; ++n) {
        float f[12];
        for (int vtx = 0; vtx < 4; ++vtx) {
            f[3 * vtx + 0] = facing_[n + 1].x;
            f[3 * vtx + 1] = facing_[n + 1].y;
            f[3 * vtx + 2] = facing_[n + 1].z;
        }
        std::memcpy(normal[n], f, sizeof f);
    }
    // first, first − s + 2, first + s + 2, first + 3 | first + s + 1, first − s + 1, with s = 1
    // for a −d face and −1 for a +d face.
    const U4 winding[2] = {{0, 1, 3, 3}, {0, 3, 1, 3}};
    const std::uint32_t windingTail[2][2] = {{2, 0}, {0, 2}};

    float* pos = reinterpret_cast<float*>(outPositions_);
    float* nrm = reinterpret_cast<float*>(outNormals_);
    float* col = reinterpret_cast<float*>(outColors_);
    std::uint32_t* tri = outIndices_;
    int first = vertIndex;
    int lowU = std::numeric_limits<int>::max(), highU = std::numeric_limits<int>::min();
    int lowV = lowU, highV = highU;
    const bool integerBounds = integerBounds_;
    glm::vec3 bMin = boundsMin, bMax = boundsMax;

    for (int j = 0; j < height; ++j) {
        Word marks = starts[j];
        while (marks != 0) {
            const int i = std::countr_zero(marks);
            marks &= marks - 1;
            const std::uint32_t q = quadAt[j * 64 + i];
            const int w = static_cast<int>(q & 0xffu);
            const int h = static_cast<int>((q >> 8) & 0xffu);
            const int slot = static_cast<int>(q >> 16);
            const int facing = facingOf[slot];

            const auto base = static_cast<std::uint32_t>(first);
            const U4 head = winding[facing] + base;
            const std::uint32_t tail[2] = {base + windingTail[facing][0],
                                           base + windingTail[facing][1]};
            std::memcpy(tri, &head, sizeof head);
            std::memcpy(tri + 4, tail, sizeof tail);
            tri += 6;

            // Corners bl, br (+h along v), tl (+w along u), tr, each (x, y, z).
            const float u0 = at[i], u1 = at[i + w], v0 = at[j], v1 = at[j + h];
            F4 a, b, e;
            if constexpr (D == 0) {  // (c, u, v)
                a = F4{c, u0, v0, c};
                b = F4{u0, v1, c, u1};
                e = F4{v0, c, u1, v1};
            } else if constexpr (D == 1) {  // (v, c, u)
                a = F4{v0, c, u0, v1};
                b = F4{c, u0, v0, c};
                e = F4{u1, v1, c, u1};
            } else {  // (u, v, c)
                a = F4{u0, v0, c, u0};
                b = F4{v1, c, u1, v0};
                e = F4{c, u1, v1, c};
            }
            std::memcpy(pos, &a, 16);
            std::memcpy(pos + 4, &b, 16);
            std::memcpy(pos + 8, &e, 16);
            pos += 12;
            if (integerBounds) {
                lowU = std::min(lowU, i);
                highU = std::max(highU, i + w);
                lowV = std::min(lowV, j);
                highV = std::max(highV, j + h);
            } else {
                // Strict comparisons in vertex order, as one pass over the written stream.
                float corners[12];
                std::memcpy(corners, &a, 16);
                std::memcpy(corners + 4, &b, 16);
                std::memcpy(corners + 8, &e, 16);
                for (int k = 0; k < 12; ++k) {
                    const int axis = k % 3;
                    bMin[axis] = corners[k] < bMin[axis] ? corners[k] : bMin[axis];
                    bMax[axis] = corners[k] > bMax[axis] ? corners[k] : bMax[axis];
                }
            }

            const F4* n = normal[facing];
            std::memcpy(nrm, &n[0], 16);
            std::memcpy(nrm + 4, &n[1], 16);
            std::memcpy(nrm + 8, &n[2], 16);
            nrm += 12;
            const F4 colour = rgba[slot];
            std::memcpy(col, &colour, 16);
            std::memcpy(col + 4, &colour, 16);
            std::memcpy(col + 8, &colour, 16);
            std::memcpy(col + 12, &colour, 16);
            col += 16;
            first += 4;
        }
    }

    if (first != vertIndex && integerBounds) {
        lowCell_[D] = std::min(lowCell_[D], p);
        highCell_[D] = std::max(highCell_[D], p);
        lowCell_[U] = std::min(lowCell_[U], lowU);
        highCell_[U] = std::max(highCell_[U], highU);
        lowCell_[V] = std::min(lowCell_[V], lowV);
        highCell_[V] = std::max(highCell_[V], highV);
    }
    boundsMin = bMin;
    boundsMax = bMax;
    outPositions_ = reinterpret_cast<glm::vec3*>(pos);
    outNormals_ = reinterpret_cast<glm::vec3*>(nrm);
    outColors_ = reinterpret_cast<glm::vec4*>(col);
    outIndices_ = tri;
    vertIndex = first;
}

// The plain sweep takes the first uncovered face in row order, widens it along u over faces of
// the same key and then grows it along v while the whole next row segment has that key. A quad
// of one key never covers or stops at a face of another, so each key's quads are exactly what
// the same greedy rule gives on that key's faces alone, and the sweep emits all of them in the
// order of their first cells. Here each key's faces are one bit plane, covered with run masks;
// the first cells are marked and the quads emitted by walking the marks in row order.
bool GreedyMesherJob::CoverSmallPlane(int d, int p, const Word* below, const Voxel* layerBelow,
                                      const Voxel* layerAbove) {
    constexpr int kMaxKeys = 64;
    const glm::ivec3 size = inputSize;
    const int u = (d + 1) % 3;
    const int v = (d + 2) % 3;
    const int height = size[v];
    const std::size_t stride[3] = {1, static_cast<std::size_t>(size.x), Product(size.x, size.y)};
    const Word* faces = bitRows->faces.Data();
    Word* planes = bitRows->keyPlanes.Data();
    std::int16_t* slotOf = bitRows->slotOfKey.Data();
    std::uint16_t keyOf[kMaxKeys];
    int keyCount = 0;

    if (singleColor_) {
        // Colour 0 everywhere: a −d plane and a +d plane.
        keyOf[0] = 0x100u;
        keyOf[1] = 0x200u;
        keyCount = 2;
        for (int j = 0; j < height; ++j) {
            const Word plus = below != nullptr ? below[j] & faces[j] : 0;
            planes[j] = faces[j] & ~plus;
            planes[64 + j] = plus;
        }
    } else {
        bool overflow = false;
        for (int j = 0; j < height && !overflow; ++j) {
            const std::size_t rowBase = static_cast<std::size_t>(j) * stride[v];
            Word f = faces[j];
            const Word plus = below != nullptr ? below[j] & f : 0;
            while (f != 0) {
                const int b = std::countr_zero(f);
                f &= f - 1;
                const std::size_t at = rowBase + static_cast<std::size_t>(b) * stride[u];
                // A solid cell below the plane shows a +d face (normal 2), one above a −d face.
                // The layer is picked by index, not by branch: the facing has no pattern in a
                // noisy grid, a branch on it would miss often.
                const unsigned towardsPlus = static_cast<unsigned>((plus >> b) & 1u);
                const Voxel* const layers[2] = {layerAbove, layerBelow};
                const unsigned color = layers[towardsPlus][at].color;
                const std::uint16_t key =
                    static_cast<std::uint16_t>(color | (0x100u << towardsPlus));
                int slot = slotOf[key];
                if (slot < 0) {
                    if (keyCount == kMaxKeys) {
                        overflow = true;
                        break;
                    }
                    slot = keyCount++;
                    slotOf[key] = static_cast<std::int16_t>(slot);
                    keyOf[slot] = key;
                }
                planes[slot * 64 + j] |= Word{1} << b;
            }
        }
        for (int s = 0; s < keyCount; ++s)
            slotOf[keyOf[s]] = -1;
        if (overflow) {
            for (int r = 0; r < keyCount * 64; ++r)
                planes[r] = 0;
            return false;
        }
    }

    // Cover each key's plane; covering clears every bit, so the planes are empty again after.
    Word* starts = bitRows->starts.Data();
    std::uint32_t* quadAt = bitRows->quadAt.Data();
    for (int j = 0; j < height; ++j)
        starts[j] = 0;
    for (int s = 0; s < keyCount; ++s) {
        Word* rows = planes + s * 64;
        for (int j = 0; j < height; ++j) {
            while (rows[j] != 0) {
                const int i = std::countr_zero(rows[j]);
                const int w = std::countr_one(rows[j] >> i);
                const Word run = (w == 64 ? ~Word{0} : (Word{1} << w) - 1) << i;
                rows[j] &= ~run;
                int h = 1;
                while (j + h < height && (rows[j + h] & run) == run) {
                    rows[j + h] &= ~run;
                    ++h;
                }
                starts[j] |= Word{1} << i;
                quadAt[j * 64 + i] = static_cast<std::uint32_t>(w) |
                                     static_cast<std::uint32_t>(h) << 8 |
                                     static_cast<std::uint32_t>(s) << 16;
            }
        }
    }

    switch (d) {
        case 0:
            EmitStarts<0>(p, height, keyOf, keyCount);
            break;
        case 1:
            EmitStarts<1>(p, height, keyOf, keyCount);
            break;
        default:
            EmitStarts<2>(p, height, keyOf, keyCount);
            break;
    }
    return true;
}

inline void GreedyMesherJob::EmitQuad(glm::ivec3 corner, int u, int v, int w, int h,
                                      std::uint8_t color, std::uint8_t normal) {
    // The winding turns with the facing: s = 1 for a −d face, −1 for a +d face.
    const int s = normal == 2 ? -1 : 1;
    const int first = vertIndex;
    std::uint32_t* tri = outIndices_;
    tri[0] = first;
    tri[1] = first - s + 2;
    tri[2] = first + s + 2;
    tri[3] = first + 3;
    tri[4] = first + s + 1;
    tri[5] = first - s + 1;
    outIndices_ += 6;
    // Corners bl, br (+h along v), tl (+w along u), tr; every coordinate is an integer k, whose
    // position is (k − 0.5) × voxel size as the plain sweep computes it, read from the table.
    glm::ivec3 far = corner;
    far[u] += w;
    far[v] += h;
    const float* at = coordinates_;
    glm::vec3 near(at[corner.x], at[corner.y], at[corner.z]);
    glm::vec3 farPos(at[far.x], at[far.y], at[far.z]);
    glm::vec3 corners[4] = {near, near, near, near};
    corners[1][v] = farPos[v];
    corners[2][u] = farPos[u];
    corners[3][u] = farPos[u];
    corners[3][v] = farPos[v];
    if (integerBounds_) {
        // Positions grow with k (or all shrink, for a negative size): the bounds follow from
        // the smallest and largest k, found at the end of the run.
        lowCell_ = glm::min(lowCell_, corner);
        highCell_ = glm::max(highCell_, far);
    } else {
        // Strict comparisons in vertex order give the same bounds as one pass over the written
        // stream, zeros of either sign included.
        for (const glm::vec3& p : corners) {
            for (int a = 0; a < 3; ++a) {
                boundsMin[a] = p[a] < boundsMin[a] ? p[a] : boundsMin[a];
                boundsMax[a] = p[a] > boundsMax[a] ? p[a] : boundsMax[a];
            }
        }
    }
    std::copy(corners, corners + 4, outPositions_);
    outPositions_ += 4;
    vertIndex += 4;
    const engine::Color entry = (*inputPalette)[color];
    const glm::vec4 rgba(entry.r, entry.g, entry.b, entry.a);
    const glm::vec3 facing = facing_[normal];
    for (int c = 0; c < 4; ++c) {
        outColors_[c] = rgba;
        outNormals_[c] = facing;
    }
    outColors_ += 4;
    outNormals_ += 4;
}

}  // namespace Frangor::Meshing
