// The bit-plane path of the greedy job: planes at most 64 x 64 covered one face key at a time
// with run masks, and their quads written in the sweep's order.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "voxel/jobs/GreedyMesherJob.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define BRICKFALL_MESHER_STREAMS 1
#endif

namespace Frangor::Meshing {
namespace {

using Word = std::uint64_t;

std::size_t Product(int a, int b) {
    return static_cast<std::size_t>(a) * static_cast<std::size_t>(b);
}

using F4 = float __attribute__((vector_size(16)));
using U4 = std::uint32_t __attribute__((vector_size(16)));

// 16 bytes to a 16-byte aligned `to`; with Stream past the caches (the quad streams of a big
// mesh are far larger than them, and a plain store first reads the line it writes).
template <bool Stream>
[[gnu::always_inline]] inline void Put16(float* to, F4 value) {
#if defined(BRICKFALL_MESHER_STREAMS)
    if constexpr (Stream) {
        _mm_stream_ps(to, std::bit_cast<__m128>(value));
        return;
    }
#endif
    std::memcpy(to, &value, 16);
}

// Six indices to an 8-byte aligned `to`, streamed as Put16 does.
template <bool Stream>
[[gnu::always_inline]] inline void PutIndices(std::uint32_t* to, U4 head, std::uint32_t tail0,
                                              std::uint32_t tail1) {
#if defined(BRICKFALL_MESHER_STREAMS)
    if constexpr (Stream) {
        std::uint64_t pairs[3];
        std::memcpy(pairs, &head, 16);
        pairs[2] = static_cast<std::uint64_t>(tail0) | static_cast<std::uint64_t>(tail1) << 32;
        auto* out = reinterpret_cast<long long*>(to);
        for (int k = 0; k < 3; ++k)
            _mm_stream_si64(out + k, static_cast<long long>(pairs[k]));
        return;
    }
#endif
    const std::uint32_t tail[2] = {tail0, tail1};
    std::memcpy(to, &head, 16);
    std::memcpy(to + 4, tail, 8);
}
}  // namespace

// The quads of a plane marked by CoverSmallPlane, in row order of their first cells; the same
// values as EmitQuad writes. The axes are known at compile time, the write cursors and bounds
// live in locals (stores through the float cursors cannot then make the compiler reload them),
// and each stream is written with 16-byte stores from per-key and per-facing patterns.
template <int D, bool Stream>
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
            PutIndices<Stream>(tri, head, base + windingTail[facing][0],
                               base + windingTail[facing][1]);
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
            Put16<Stream>(pos, a);
            Put16<Stream>(pos + 4, b);
            Put16<Stream>(pos + 8, e);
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
            Put16<Stream>(nrm, n[0]);
            Put16<Stream>(nrm + 4, n[1]);
            Put16<Stream>(nrm + 8, n[2]);
            nrm += 12;
            const F4 colour = rgba[slot];
            Put16<Stream>(col, colour);
            Put16<Stream>(col + 4, colour);
            Put16<Stream>(col + 8, colour);
            Put16<Stream>(col + 12, colour);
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
                                      const Voxel* layerAbove, const Word* colorsBelow,
                                      const Word* colorsAbove, std::size_t colorStride) {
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
    // Planes that may hold no face at all (their key's colour need not be in the palette).
    Word used[kMaxKeys];
    bool sparseKeys = false;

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
    } else if (colorsAbove != nullptr) {
        // Slot t holds the −d faces whose cell above has the colour made of the colour bits
        // picked by t's bits, slot combos + t the +d faces by the cell below. The faces of a row
        // are split in halves by one slice after the other.
        constexpr int kMaxCombos = 1 << GreedyBitRows::kMaxColorSlices;
        static_assert(2 * kMaxCombos <= kMaxKeys);
        const int slices = colorSlices_;
        const int combos = 1 << slices;
        for (int t = 0; t < combos; ++t) {
            unsigned color = 0;
            unsigned bits = colorBits_;
            for (int s = 0; s < slices; ++s, bits &= bits - 1) {
                if (((t >> s) & 1) != 0) color |= bits & (0u - bits);
            }
            keyOf[t] = static_cast<std::uint16_t>(color | 0x100u);
            keyOf[combos + t] = static_cast<std::uint16_t>(color | 0x200u);
            used[t] = 0;
            used[combos + t] = 0;
        }
        keyCount = 2 * combos;
        sparseKeys = true;
        for (int j = 0; j < height; ++j) {
            const Word f = faces[j];
            // The planes are clean: a row without faces needs no writes.
            if (f == 0) continue;
            const Word plus = below != nullptr ? below[j] & f : 0;
            Word up[kMaxCombos];
            Word down[kMaxCombos];
            up[0] = plus;
            down[0] = f & ~plus;
            int n = 1;
            for (int s = 0; s < slices; ++s, n <<= 1) {
                const Word sb = colorsBelow[static_cast<std::size_t>(s) * colorStride + j];
                const Word sa = colorsAbove[static_cast<std::size_t>(s) * colorStride + j];
                for (int t = 0; t < n; ++t) {
                    up[t + n] = up[t] & sb;
                    up[t] &= ~sb;
                    down[t + n] = down[t] & sa;
                    down[t] &= ~sa;
                }
            }
            for (int t = 0; t < combos; ++t) {
                planes[t * 64 + j] = down[t];
                planes[(combos + t) * 64 + j] = up[t];
                used[t] |= down[t];
                used[combos + t] |= up[t];
            }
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

    // Only planes with faces are covered, numbered in order; their keys move down to match.
    int planeOf[kMaxKeys];
    int covered = 0;
    for (int s = 0; s < keyCount; ++s) {
        if (sparseKeys && used[s] == 0) continue;
        planeOf[covered] = s;
        keyOf[covered] = keyOf[s];
        ++covered;
    }
    keyCount = covered;

    // Cover each key's plane; covering clears every bit, so the planes are empty again after.
    Word* starts = bitRows->starts.Data();
    std::uint32_t* quadAt = bitRows->quadAt.Data();
    for (int j = 0; j < height; ++j)
        starts[j] = 0;
    for (int s = 0; s < keyCount; ++s) {
        Word* rows = planes + planeOf[s] * 64;
        const std::uint32_t unitQuad = 1u | 1u << 8 | static_cast<std::uint32_t>(s) << 16;
        for (int j = 0; j < height; ++j) {
            if (rows[j] == 0) continue;
            // A face with no neighbour in its row nor below is a 1 x 1 quad, whatever order the
            // row's runs are taken in (covering a run clears only its own columns below): such
            // faces, most of a noisy grid's, skip the run loop.
            const Word row = rows[j];
            const Word next = j + 1 < height ? rows[j + 1] : 0;
            Word single = row & ~(row << 1) & ~(row >> 1) & ~next;
            rows[j] = row & ~single;
            starts[j] |= single;
            while (single != 0) {
                quadAt[j * 64 + std::countr_zero(single)] = unitQuad;
                single &= single - 1;
            }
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

    // Once the run has written more than the caches keep, the rest is streamed past them.
    const bool stream = StreamFromHere();
    switch (d * 2 + (stream ? 1 : 0)) {
        case 0:
            EmitStarts<0, false>(p, height, keyOf, keyCount);
            break;
        case 1:
            EmitStarts<0, true>(p, height, keyOf, keyCount);
            break;
        case 2:
            EmitStarts<1, false>(p, height, keyOf, keyCount);
            break;
        case 3:
            EmitStarts<1, true>(p, height, keyOf, keyCount);
            break;
        case 4:
            EmitStarts<2, false>(p, height, keyOf, keyCount);
            break;
        default:
            EmitStarts<2, true>(p, height, keyOf, keyCount);
            break;
    }
    return true;
}

bool GreedyMesherJob::StreamFromHere() {
#if defined(BRICKFALL_MESHER_STREAMS)
    constexpr std::size_t kBytesPerVertex = sizeof(glm::vec3) * 2 + sizeof(glm::vec4) + 6;
    if (static_cast<std::size_t>(vertIndex) * kBytesPerVertex < kStreamAfterBytes) return false;
    const auto address = [](const void* at) { return reinterpret_cast<std::uintptr_t>(at); };
    if (((address(outPositions_) | address(outNormals_) | address(outColors_)) & 15u) != 0 ||
        (address(outIndices_) & 7u) != 0)
        return false;
    streamed_ = true;
    return true;
#else
    return false;
#endif
}

void GreedyMesherJob::FenceStreams() {
#if defined(BRICKFALL_MESHER_STREAMS)
    // Streamed stores are weakly ordered: they must be visible before the job is seen done.
    _mm_sfence();
#endif
}

}  // namespace Frangor::Meshing
