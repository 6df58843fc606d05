// The bit-plane path of the greedy job: planes at most 64 x 64 covered one face key at a time
// with run masks, and their quads written in the sweep's order.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "voxel/jobs/GreedyMesherJob.h"

#if defined(__SSSE3__)
#include <tmmintrin.h>
#endif

#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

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

// `v` with lane L set to *from.
template <int L>
[[gnu::always_inline]] inline F4 Lane(F4 v, const float* from) {
#if defined(__SSE4_1__)
    return std::bit_cast<F4>(_mm_insert_ps(std::bit_cast<__m128>(v), _mm_load_ss(from), L << 4));
#else
    v[L] = *from;
    return v;
#endif
}

// Two indices (one 8-byte word) to an 8-byte aligned `to`, streamed as Put16 does.
template <bool Stream>
[[gnu::always_inline]] inline void PutPair(std::uint64_t* to, std::uint64_t pair) {
#if defined(BRICKFALL_MESHER_STREAMS)
    if constexpr (Stream) {
        _mm_stream_si64(reinterpret_cast<long long*>(to), static_cast<long long>(pair));
        return;
    }
#endif
    std::memcpy(to, &pair, 8);
}
// Cells a row's unit-quad entries are written for at once, and the most bit rows a face key is
// made of (the facing and the colour slices).
constexpr int kKeyRows = 1 + GreedyBitRows::kMaxColorSlices;

// Writes the start entry of a 1 x 1 quad (w = h = 1, plane t) for each of the 64 cells
// of a row: t = facing << slices | colour slice bits, from the bit rows `keyBits` (the facing
// first, then the slices).
void WriteUnitQuads(const Word* keyBits, int slices, std::uint32_t* out) {
#if defined(__SSSE3__)
    // Byte k of a chunk of 16 cells tests bit k % 8 of byte 2c + k / 8 of the row word.
    const __m128i bitOfByte =
        _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    const __m128i unit = _mm_set1_epi16(0x0101);
    const __m128i zero = _mm_setzero_si128();
    __m128i rows[kKeyRows];
    for (int r = 0; r < kKeyRows; ++r)
        rows[r] = r <= slices ? _mm_cvtsi64_si128(static_cast<long long>(keyBits[r]))
                              : _mm_setzero_si128();
    const __m128i facingWeight = _mm_set1_epi8(static_cast<char>(1 << slices));
    for (int c = 0; c < 4; ++c) {
        const __m128i pick = _mm_setr_epi8(
            static_cast<char>(2 * c), static_cast<char>(2 * c), static_cast<char>(2 * c),
            static_cast<char>(2 * c), static_cast<char>(2 * c), static_cast<char>(2 * c),
            static_cast<char>(2 * c), static_cast<char>(2 * c), static_cast<char>(2 * c + 1),
            static_cast<char>(2 * c + 1), static_cast<char>(2 * c + 1),
            static_cast<char>(2 * c + 1), static_cast<char>(2 * c + 1),
            static_cast<char>(2 * c + 1), static_cast<char>(2 * c + 1),
            static_cast<char>(2 * c + 1));
        const auto set = [&](const __m128i& row) {
            const __m128i spread = _mm_and_si128(_mm_shuffle_epi8(row, pick), bitOfByte);
            return _mm_cmpeq_epi8(spread, bitOfByte);
        };
        __m128i plane = _mm_and_si128(set(rows[0]), facingWeight);
        for (int s = 0; s < slices; ++s)
            plane = _mm_or_si128(
                plane, _mm_and_si128(set(rows[1 + s]), _mm_set1_epi8(static_cast<char>(1 << s))));
        // Per cell the word `plane` above the word 1 | 1 << 8.
        const __m128i low = _mm_unpacklo_epi8(plane, zero);
        const __m128i high = _mm_unpackhi_epi8(plane, zero);
        auto* to = reinterpret_cast<__m128i*>(out + 16 * c);
        _mm_storeu_si128(to, _mm_unpacklo_epi16(unit, low));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(unit, low));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(unit, high));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(unit, high));
    }
#else
    for (int i = 0; i < 64; ++i) {
        const auto facing = static_cast<std::uint32_t>((keyBits[0] >> i) & 1u);
        std::uint32_t plane = facing << slices;
        for (int s = 0; s < slices; ++s)
            plane |= static_cast<std::uint32_t>((keyBits[1 + s] >> i) & 1u) << s;
        out[i] = 1u | 1u << 8 | plane << 16;
    }
#endif
}
// Covers the runs of row j of K keys' planes (`planes[k]`, `height` rows each) with the greedy
// rule: each run is a quad of the run's width, grown down while the rows below hold all of its
// cells, whose first cell is marked in `starts` and whose entry (w | h << 8 | tags[k]) goes to
// `entries` (the row's 64). The runs of a row are independent (covering one clears only its own
// columns below), so the ones that cannot grow, most of them in a noisy plane, are told apart
// from the others for the whole row at once and taken in one loop for all K keys, without the
// grow loop and its unpredictable exit.
template <int K>
[[gnu::always_inline]] inline void CoverRow(Word* const* planes, int j, int height,
                                            const std::uint32_t* tags, Word& starts,
                                            std::uint32_t* entries) {
    Word row[K];
    Word growing[K];
    Word firsts = 0;
    Word flat = 0;
    for (int k = 0; k < K; ++k) {
        row[k] = planes[k][j];
        planes[k][j] = 0;
        const Word next = j + 1 < height ? planes[k][j + 1] : 0;
        const Word first = row[k] & ~(row[k] << 1);
        const Word last = row[k] & ~(row[k] >> 1);
        const Word inNext = row[k] & next;
        // Adding a run's first bit to its cells that are also in the next row carries through
        // the run up to its first cell that is not: a run lying wholly in the next row keeps its
        // last cell in `inNext` and loses it from the sum. Carries leave a run only into a cell
        // off the row, which stops them.
        growing[k] = last & inNext & ~(inNext + (first & inNext));
        firsts |= first;
        flat |= last & ~growing[k];
    }
    starts |= firsts;
    // Runs of different keys never overlap: a run's first cell is the last first cell at or
    // before its last one.
    const auto firstOf = [firsts](int last) {
        return 63 - std::countl_zero(firsts & ((Word{2} << last) - 1));
    };
    for (; flat != 0; flat &= flat - 1) {
        const int last = std::countr_zero(flat);
        const int i = firstOf(last);
        std::uint32_t tag = tags[0];
        if constexpr (K == 2) tag = ((row[1] >> last) & 1u) != 0 ? tags[1] : tags[0];
        entries[i] = static_cast<std::uint32_t>(last + 1 - i) | 1u << 8 | tag;
    }
    for (int k = 0; k < K; ++k) {
        Word* rows = planes[k];
        for (Word grow = growing[k]; grow != 0; grow &= grow - 1) {
            const int last = std::countr_zero(grow);
            const int i = firstOf(last);
            const int w = last + 1 - i;
            const Word run = (w == 64 ? ~Word{0} : (Word{1} << w) - 1) << i;
            rows[j + 1] &= ~run;
            int h = 2;
            while (j + h < height && (rows[j + h] & run) == run) {
                rows[j + h] &= ~run;
                ++h;
            }
            entries[i] =
                static_cast<std::uint32_t>(w) | static_cast<std::uint32_t>(h) << 8 | tags[k];
        }
    }
}
}  // namespace

// The quads of a plane marked by CoverSmallPlane, in row order of their first cells; the same
// values as EmitQuad writes. The axes are known at compile time, the write cursors live in
// locals (stores through the float cursors cannot then make the compiler reload them), and each
// stream is written with 16-byte stores: colour, normals and index offsets from one pattern per
// key, the positions by putting a quad's three coordinates into per-row patterns of the plane's
// and the row's. With integer bounds the caller has taken the plane's extremes from its faces:
// the loop keeps none.
template <int D, bool Stream, bool IntegerBounds>
void GreedyMesherJob::EmitStarts(int p, int height, const std::uint16_t* keyOf, int keyCount) {
    const Word* starts = bitRows->starts.Data();
    const std::uint32_t* quadAt = bitRows->quadAt.Data();
    const float* at = coordinates_;
    const float c = at[p];

    // The six indices as three pairs (low index first) of offsets from the quad's first vertex:
    // first, first − s + 2, first + s + 2, first + 3, first + s + 1, first − s + 1, with s = 1
    // for a −d face and −1 for a +d face. Adding the first vertex to both halves of a pair at
    // once cannot carry: every index fits 32 bits.
    const auto pair = [](std::uint64_t low, std::uint64_t high) { return low | high << 32; };
    const std::uint64_t winding[2][3] = {{pair(0, 1), pair(3, 3), pair(2, 0)},
                                         {pair(0, 3), pair(1, 3), pair(0, 2)}};
    // Per key: its colour, four copies of its facing's normal as three 16-byte words and its
    // facing's index offsets. The facing is picked by the key, not by branch: in a noisy grid it
    // changes from quad to quad without a pattern.
    struct alignas(16) KeyPattern {
        F4 rgba;
        F4 normal[3];
        std::uint64_t winding[3];
    };
    KeyPattern pattern[64];
    // A key may have no face in the plane, and then its colour need not be in the palette.
    const std::size_t paletteSize = inputPalette->Length();
    for (int k = 0; k < keyCount; ++k) {
        KeyPattern& to = pattern[k];
        const std::size_t color = keyOf[k] & 0xffu;
        to.rgba = F4{0.0f, 0.0f, 0.0f, 0.0f};
        if (color < paletteSize) {
            const engine::Color entry = (*inputPalette)[color];
            to.rgba = F4{entry.r, entry.g, entry.b, entry.a};
        }
        const int facing = (keyOf[k] >> 8) == 2 ? 1 : 0;
        const glm::vec3 n = facing_[facing + 1];
        const float f[12] = {n.x, n.y, n.z, n.x, n.y, n.z, n.x, n.y, n.z, n.x, n.y, n.z};
        std::memcpy(to.normal, f, sizeof f);
        std::copy(winding[facing], winding[facing] + 3, to.winding);
    }

    float* pos = reinterpret_cast<float*>(outPositions_);
    float* nrm = reinterpret_cast<float*>(outNormals_);
    float* col = reinterpret_cast<float*>(outColors_);
    std::uint64_t* tri = reinterpret_cast<std::uint64_t*>(outIndices_);
    const auto firstVertex = static_cast<std::uint64_t>(static_cast<std::uint32_t>(vertIndex));
    std::uint64_t base = pair(firstVertex, firstVertex);
    constexpr std::uint64_t kNextQuad = std::uint64_t{4} | std::uint64_t{4} << 32;
    glm::vec3 bMin = boundsMin, bMax = boundsMax;

    for (int j = 0; j < height; ++j) {
        Word marks = starts[j];
        const std::uint32_t* rowQuads = quadAt + j * 64;
        const float v0 = at[j];
        // Corners bl, br (+h along v), tl (+w along u), tr, each (x, y, z), as three words; the
        // lanes left 0 here take u0 = at[i], u1 = at[i + w] and v1 = at[j + h].
        F4 rowA, rowB, rowE;
        if constexpr (D == 0) {  // (c, u, v): c u0 v0 c | u0 v1 c u1 | v0 c u1 v1
            rowA = F4{c, 0.0f, v0, c};
            rowB = F4{0.0f, 0.0f, c, 0.0f};
            rowE = F4{v0, c, 0.0f, 0.0f};
        } else if constexpr (D == 1) {  // (v, c, u): v0 c u0 v1 | c u0 v0 c | u1 v1 c u1
            rowA = F4{v0, c, 0.0f, 0.0f};
            rowB = F4{c, 0.0f, v0, c};
            rowE = F4{0.0f, 0.0f, c, 0.0f};
        } else {  // (u, v, c): u0 v0 c u0 | v1 c u1 v0 | c u1 v1 c
            rowA = F4{0.0f, v0, c, 0.0f};
            rowB = F4{0.0f, c, 0.0f, v0};
            rowE = F4{c, 0.0f, 0.0f, c};
        }
        while (marks != 0) {
            const int i = std::countr_zero(marks);
            marks &= marks - 1;
            const std::uint32_t q = rowQuads[i];
            const int w = static_cast<int>(q & 0xffu);
            const int h = static_cast<int>((q >> 8) & 0xffu);
            const KeyPattern& key = pattern[q >> 16];

            PutPair<Stream>(tri, key.winding[0] + base);
            PutPair<Stream>(tri + 1, key.winding[1] + base);
            PutPair<Stream>(tri + 2, key.winding[2] + base);
            tri += 3;
            base += kNextQuad;

            const float* u0 = at + i;
            const float* u1 = at + i + w;
            const float* v1 = at + j + h;
            F4 a, b, e;
            if constexpr (D == 0) {
                a = Lane<1>(rowA, u0);
                b = Lane<3>(Lane<1>(Lane<0>(rowB, u0), v1), u1);
                e = Lane<3>(Lane<2>(rowE, u1), v1);
            } else if constexpr (D == 1) {
                a = Lane<3>(Lane<2>(rowA, u0), v1);
                b = Lane<1>(rowB, u0);
                e = Lane<3>(Lane<1>(Lane<0>(rowE, u1), v1), u1);
            } else {
                a = Lane<3>(Lane<0>(rowA, u0), u0);
                b = Lane<2>(Lane<0>(rowB, v1), u1);
                e = Lane<2>(Lane<1>(rowE, u1), v1);
            }
            Put16<Stream>(pos, a);
            Put16<Stream>(pos + 4, b);
            Put16<Stream>(pos + 8, e);
            pos += 12;
            if constexpr (!IntegerBounds) {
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

            Put16<Stream>(nrm, key.normal[0]);
            Put16<Stream>(nrm + 4, key.normal[1]);
            Put16<Stream>(nrm + 8, key.normal[2]);
            nrm += 12;
            Put16<Stream>(col, key.rgba);
            Put16<Stream>(col + 4, key.rgba);
            Put16<Stream>(col + 8, key.rgba);
            Put16<Stream>(col + 12, key.rgba);
            col += 16;
        }
    }

    boundsMin = bMin;
    boundsMax = bMax;
    const auto written = static_cast<int>((pos - reinterpret_cast<float*>(outPositions_)) / 3);
    outPositions_ = reinterpret_cast<glm::vec3*>(pos);
    outNormals_ = reinterpret_cast<glm::vec3*>(nrm);
    outColors_ = reinterpret_cast<glm::vec4*>(col);
    outIndices_ = reinterpret_cast<std::uint32_t*>(tri);
    vertIndex += written;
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
        CoverSlicedPlane(d, p, below, colorsBelow, colorsAbove, colorStride);
        return true;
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
    // A start's entry: w | h << 8 | plane << 16.
    if (singleColor_) {
        // Both planes at once, row by row.
        Word* const pair[2] = {planes, planes + 64};
        const std::uint32_t tags[2] = {0u, 1u << 16};
        for (int j = 0; j < height; ++j) {
            if ((pair[0][j] | pair[1][j]) != 0)
                CoverRow<2>(pair, j, height, tags, starts[j], quadAt + j * 64);
        }
    } else {
        for (int s = 0; s < keyCount; ++s) {
            Word* const rows = planes + s * 64;
            const std::uint32_t tag = static_cast<std::uint32_t>(s) << 16;
            for (int j = 0; j < height; ++j) {
                if (rows[j] != 0) CoverRow<1>(&rows, j, height, &tag, starts[j], quadAt + j * 64);
            }
        }
    }

    EmitPlane(d, p, keyOf, keyCount);
    return true;
}

// The small-plane cover for a run with colour slices. Most faces of a noisy plane have no face
// of their key on any of their four sides: such a face is a 1 x 1 quad under the greedy rule
// (no run takes it in, none grows into it, and it grows nowhere), and taking it out changes no
// other quad. These lone faces are found for all keys at once from the key bits (the facing and
// the colour slices) of each row and the rows beside it; the start entries of a whole row are
// written as unit quads in one go, and only the other faces go to their key's plane and through
// the run loop, whose starts then overwrite their entries. Planes are numbered by key: plane t
// holds the −d faces whose colour is made of the colour bits picked by t's bits, plane
// combos + t the +d faces.
void GreedyMesherJob::CoverSlicedPlane(int d, int p, const Word* below, const Word* colorsBelow,
                                       const Word* colorsAbove, std::size_t colorStride) {
    constexpr int kMaxCombos = 1 << GreedyBitRows::kMaxColorSlices;
    const int height = inputSize[(d + 2) % 3];
    const Word* faces = bitRows->faces.Data();
    Word* planes = bitRows->keyPlanes.Data();
    Word* starts = bitRows->starts.Data();
    std::uint32_t* quadAt = bitRows->quadAt.Data();
    const int slices = colorSlices_;
    const int combos = 1 << slices;

    std::uint16_t keyOf[2 * kMaxCombos];
    for (int t = 0; t < combos; ++t) {
        unsigned color = 0;
        unsigned bits = colorBits_;
        for (int s = 0; s < slices; ++s, bits &= bits - 1) {
            if (((t >> s) & 1) != 0) color |= bits & (0u - bits);
        }
        keyOf[t] = static_cast<std::uint16_t>(color | 0x100u);
        keyOf[combos + t] = static_cast<std::uint16_t>(color | 0x200u);
    }

    // Per row the key bits of its faces: towards +d, then the colour slices of the cell that
    // shows the face (below the plane for a +d face, above it for a −d face).
    Word keyBits[64][kKeyRows];
    for (int j = 0; j < height; ++j) {
        const Word f = faces[j];
        const Word plus = below != nullptr ? below[j] & f : 0;
        keyBits[j][0] = plus;
        for (int s = 0; s < slices; ++s) {
            const Word sb = colorsBelow[static_cast<std::size_t>(s) * colorStride + j];
            const Word sa = colorsAbove[static_cast<std::size_t>(s) * colorStride + j];
            keyBits[j][1 + s] = ((sb & plus) | (sa & ~plus)) & f;
        }
    }

    Word rowsOf[2 * kMaxCombos] = {};  // per plane: the rows it has faces in
    Word sameAbove = 0;                // faces of the row with a same-key face in the row before
    for (int j = 0; j < height; ++j) {
        const Word f = faces[j];
        const Word fNext = j + 1 < height ? faces[j + 1] : 0;
        Word sideDiffers = 0;
        Word nextDiffers = 0;
        for (int r = 0; r <= slices; ++r) {
            const Word bits = keyBits[j][r];
            sideDiffers |= bits ^ (bits >> 1);
            if (fNext != 0) nextDiffers |= bits ^ keyBits[j + 1][r];
        }
        const Word sameRight = f & (f >> 1) & ~sideDiffers;  // bit i: faces i, i + 1 alike
        const Word sameBelow = f & fNext & ~nextDiffers;
        const Word lone = f & ~(sameRight | sameRight << 1 | sameBelow | sameAbove);
        sameAbove = sameBelow;
        starts[j] = lone;
        if (f == 0) continue;
        std::uint32_t* entries = quadAt + j * 64;
        WriteUnitQuads(keyBits[j], slices, entries);
        for (Word rest = f & ~lone; rest != 0; rest &= rest - 1) {
            const int i = std::countr_zero(rest);
            const auto t = static_cast<int>((entries[i] >> 16) & 0xffu);
            planes[t * 64 + j] |= Word{1} << i;
            rowsOf[t] |= Word{1} << j;
        }
    }

    // The rest, key by key; covering clears every bit, so the planes are empty again after.
    for (int t = 0; t < 2 * combos; ++t) {
        Word* const rows = planes + t * 64;
        const std::uint32_t tag = static_cast<std::uint32_t>(t) << 16;
        for (Word left = rowsOf[t]; left != 0; left &= left - 1) {
            const int j = std::countr_zero(left);
            if (rows[j] != 0) CoverRow<1>(&rows, j, height, &tag, starts[j], quadAt + j * 64);
        }
    }

    EmitPlane(d, p, keyOf, 2 * combos);
}

void GreedyMesherJob::EmitPlane(int d, int p, const std::uint16_t* keyOf, int keyCount) {
    const int u = (d + 1) % 3;
    const int v = (d + 2) % 3;
    const int height = inputSize[v];
    const Word* faces = bitRows->faces.Data();
    if (integerBounds_) {
        // The quads cover exactly the plane's faces: their extremes are the faces' own.
        Word columns = 0;
        int firstRow = -1, lastRow = -1;
        for (int j = 0; j < height; ++j) {
            if (faces[j] == 0) continue;
            columns |= faces[j];
            if (firstRow < 0) firstRow = j;
            lastRow = j;
        }
        lowCell_[d] = std::min(lowCell_[d], p);
        highCell_[d] = std::max(highCell_[d], p);
        lowCell_[u] = std::min(lowCell_[u], std::countr_zero(columns));
        highCell_[u] = std::max(highCell_[u], 64 - std::countl_zero(columns));
        lowCell_[v] = std::min(lowCell_[v], firstRow);
        highCell_[v] = std::max(highCell_[v], lastRow + 1);
    }

    // Once the run has written more than the caches keep, the rest is streamed past them.
    const bool stream = StreamFromHere();
    const bool integer = integerBounds_;
    const auto emit = [&]<int D>() {
        if (stream) {
            if (integer) {
                EmitStarts<D, true, true>(p, height, keyOf, keyCount);
            } else {
                EmitStarts<D, true, false>(p, height, keyOf, keyCount);
            }
        } else if (integer) {
            EmitStarts<D, false, true>(p, height, keyOf, keyCount);
        } else {
            EmitStarts<D, false, false>(p, height, keyOf, keyCount);
        }
    };
    if (d == 0) {
        emit.template operator()<0>();
    } else if (d == 1) {
        emit.template operator()<1>();
    } else {
        emit.template operator()<2>();
    }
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
