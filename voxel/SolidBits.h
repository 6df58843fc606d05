#pragma once
// Solid flags of a grid's cells as bits: one 64-bit word per (up to) 64 consecutive cells, bit b
// for the cell at offset b. The mesher builds its bit rows with this, the labelling its runs,
// and the grid counts its solid cells with it; the grid's cells are three bytes each, so the
// flags (byte 1 of every cell) are gathered from whole words or vectors rather than cell by
// cell.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#if defined(__SSSE3__)
#include <tmmintrin.h>
#endif

#include "voxel/Voxel.h"

namespace Frangor {

namespace detail {

static_assert(sizeof(Voxel) == 3 && offsetof(Voxel, color) == 0 && offsetof(Voxel, active) == 1,
              "the gathers below read the colour and solid bytes at these offsets");

#if defined(__SSSE3__)
// 16 cells are 48 bytes, three vectors; these shuffles put the solid byte of cell k at byte k.
inline __m128i SolidBytes16(const unsigned char* bytes, __m128i& colors) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 32));
    const __m128i pickA =
        _mm_setr_epi8(1, 4, 7, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i pickB = _mm_setr_epi8(-1, -1, -1, -1, -1, 0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1);
    const __m128i pickC =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14);
    const __m128i colorA =
        _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i colorB =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14, -1, -1, -1, -1, -1);
    const __m128i colorC =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 4, 7, 10, 13);
    colors = _mm_or_si128(colors, _mm_or_si128(_mm_shuffle_epi8(a, colorA),
                                               _mm_or_si128(_mm_shuffle_epi8(b, colorB),
                                                            _mm_shuffle_epi8(c, colorC))));
    return _mm_or_si128(_mm_shuffle_epi8(a, pickA),
                        _mm_or_si128(_mm_shuffle_epi8(b, pickB), _mm_shuffle_epi8(c, pickC)));
}
#endif

template <bool kColors>
inline std::uint64_t GatherSolid(const Voxel* cells, int count, std::uint64_t& colors) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(cells);
    std::uint64_t bits = 0;
    int c = 0;
#if defined(__SSSE3__)
    __m128i colorBytes = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    for (; c + 16 <= count; c += 16, bytes += 48) {
        const __m128i solid = SolidBytes16(bytes, colorBytes);
        const auto empty = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(solid, zero)));
        bits |= static_cast<std::uint64_t>(~empty & 0xFFFFu) << c;
    }
    if constexpr (kColors) {
        std::uint64_t lanes[2];
        std::memcpy(lanes, &colorBytes, sizeof(lanes));
        colors |= lanes[0] | lanes[1];
    }
#endif
    // Eight cells are 24 bytes, three words; the flag of cell k is bit 0 of byte 3k + 1 (a bool
    // holds 0 or 1), moved to bit k with one shift each.
    for (; std::endian::native == std::endian::little && c + 8 <= count; c += 8, bytes += 24) {
        std::uint64_t w0, w1, w2;
        std::memcpy(&w0, bytes, 8);
        std::memcpy(&w1, bytes + 8, 8);
        std::memcpy(&w2, bytes + 16, 8);
        const std::uint64_t group = ((w0 >> 8) & 1u) | ((w0 >> 31) & 2u) | ((w0 >> 54) & 4u) |
                                    ((w1 >> 13) & 8u) | ((w1 >> 36) & 16u) | ((w2 << 5) & 32u) |
                                    ((w2 >> 18) & 64u) | ((w2 >> 41) & 128u);
        bits |= group << c;
        if constexpr (kColors) {
            colors |= (w0 & 0x00FF0000FF0000FFull) | (w1 & 0xFF0000FF0000FF00ull) |
                      (w2 & 0x0000FF0000FF0000ull);
        }
    }
    for (; c < count; ++c, bytes += 3) {
        bits |= static_cast<std::uint64_t>(bytes[1] != 0) << c;
        if constexpr (kColors) colors |= bytes[0];
    }
    return bits;
}

}  // namespace detail

/// Bit b set when cells[b] is solid, for b < count; `count` is at most 64.
inline std::uint64_t SolidBits(const Voxel* cells, int count) {
    std::uint64_t unused = 0;
    return detail::GatherSolid<false>(cells, count, unused);
}

/// The same, and ORs every colour byte of the cells into `colors` (which so stays 0 only when
/// every cell has colour 0).
inline std::uint64_t SolidBits(const Voxel* cells, int count, std::uint64_t& colors) {
    return detail::GatherSolid<true>(cells, count, colors);
}

/// Calls visit(bits, first, count) for the cells in 64-cell words, in order: bits as SolidBits
/// gives them for cells[first, first + count). Stops early when visit returns false.
template <typename F>
inline void ForEachSolidWord(std::span<const Voxel> cells, F&& visit) {
    for (std::size_t first = 0; first < cells.size(); first += 64) {
        const int count = static_cast<int>(cells.size() - first < 64 ? cells.size() - first : 64);
        if (!visit(SolidBits(cells.data() + first, count), first, count)) return;
    }
}

}  // namespace Frangor
