#include "voxel/jobs/GreedyMesherJob.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/common.hpp>
#include <limits>

#if defined(__SSSE3__)
#include <tmmintrin.h>
#endif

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
// smaller off-diagonal blocks (32, 16, ... 1 wide), six rounds of word operations; the rounds
// whose paired rows lie two or more apart take two rows per operation.
void Transpose64(Word a[64]) {
    using Word2 = Word __attribute__((vector_size(16)));
    Word m = 0x00000000FFFFFFFFull;
    for (int j = 32; j != 1; j >>= 1, m ^= m << j) {
        const Word2 mask = {m, m};
        for (int k = 0; k < 64; k += 2 * j) {
            for (int i = k; i < k + j; i += 2) {
                Word2 low, high;
                std::memcpy(&low, a + i, 16);
                std::memcpy(&high, a + i + j, 16);
                const Word2 t = ((low >> j) ^ high) & mask;
                low ^= t << j;
                high ^= t;
                std::memcpy(a + i, &low, 16);
                std::memcpy(a + i + j, &high, 16);
            }
        }
    }
    // j = 1, m = 0x5555...
    for (int k = 0; k < 64; k += 2) {
        const Word t = ((a[k] >> 1) ^ a[k + 1]) & m;
        a[k] ^= t << 1;
        a[k + 1] ^= t;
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

// Bit bitOf[s] of the colour bytes of `count` (at most 64) cells, as one word per slice s, the
// slices `stride` words apart from `out`.
void GatherColorSlices(const Voxel* cells, int count, const unsigned* bitOf, int slices, Word* out,
                       std::size_t stride) {
    Word acc[GreedyBitRows::kMaxColorSlices] = {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(cells);
    int c = 0;
#if defined(__SSSE3__)
    // 16 cells are 48 bytes, three vectors; the shuffles put the colour byte of cell k at byte k.
    const __m128i pickA = _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i pickB =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14, -1, -1, -1, -1, -1);
    const __m128i pickC =
        _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 4, 7, 10, 13);
    __m128i masks[GreedyBitRows::kMaxColorSlices];
    for (int s = 0; s < slices; ++s)
        masks[s] = _mm_set1_epi8(static_cast<char>(1u << bitOf[s]));
    for (; c + 16 <= count; c += 16, bytes += 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 32));
        const __m128i colors =
            _mm_or_si128(_mm_shuffle_epi8(a, pickA),
                         _mm_or_si128(_mm_shuffle_epi8(b, pickB), _mm_shuffle_epi8(e, pickC)));
        for (int s = 0; s < slices; ++s) {
            const __m128i set = _mm_cmpeq_epi8(_mm_and_si128(colors, masks[s]), masks[s]);
            acc[s] |= static_cast<Word>(static_cast<unsigned>(_mm_movemask_epi8(set))) << c;
        }
    }
#endif
    for (; c < count; ++c, bytes += 3) {
        for (int s = 0; s < slices; ++s)
            acc[s] |= static_cast<Word>((bytes[0] >> bitOf[s]) & 1u) << c;
    }
    for (int s = 0; s < slices; ++s)
        out[static_cast<std::size_t>(s) * stride] = acc[s];
}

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
        // Only the slices of a run's colour bits are written, and only those are read.
        colorX.AllocateUninitialized(kMaxColorSlices * solidX.Length());
        colorT.AllocateUninitialized(kMaxColorSlices * solidT.Length());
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
    colorX.Dispose();
    colorT.Dispose();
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
        streamed_ = false;
        Sweep();
        if (streamed_) FenceStreams();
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

    const auto smallPlanes = [size](int d) {
        return size[(d + 1) % 3] <= 64 && size[(d + 2) % 3] <= 64;
    };
    // With few colour bits in use, the small planes of an axis with many faces split them by
    // colour with bit operations on colour slices instead of reading a cell per face. The slices
    // cost a pass over the cells and, off the z axis, a transpose each: a sparse axis (a
    // terrain's floors) reads its few faces' cells for less.
    colorBits_ = 0;
    colorSlices_ = 0;
    // The gather ORs colour bytes into any byte of the word: fold them into one.
    colorBits |= colorBits >> 32;
    colorBits |= colorBits >> 16;
    colorBits |= colorBits >> 8;
    colorBits &= 0xffu;
    const int colorBitCount = std::popcount(colorBits);
    bool slicedAxis[3] = {false, false, false};
    bool anySliced = false;
    if (colorBitCount > 0 && colorBitCount <= GreedyBitRows::kMaxColorSlices &&
        bitRows->colorX.IsCreated()) {
        // Faces per axis, near enough: changes between neighbouring bits of a row, between a
        // row and the one before it along y and along z (the grid's ends as empty), counted on
        // every fourth layer along z.
        constexpr int kLayerStep = 4;
        std::size_t faceCount[3] = {0, 0, 0};
        for (int z = 0; z < size.z; z += kLayerStep) {
            for (int y = 0; y < size.y; ++y) {
                const Word* row = solidX + (Product(z, size.y) + static_cast<std::size_t>(y)) *
                                               static_cast<std::size_t>(wx);
                for (int k = 0; k < wx; ++k) {
                    const Word w = row[k];
                    const Word prevY = y > 0 ? row[k - wx] : 0;
                    const Word prevZ = z > 0 ? row[static_cast<std::ptrdiff_t>(k) -
                                                   static_cast<std::ptrdiff_t>(size.y) * wx]
                                             : 0;
                    faceCount[0] += static_cast<std::size_t>(std::popcount(w ^ (w << 1)));
                    faceCount[1] += static_cast<std::size_t>(std::popcount(w ^ prevY));
                    faceCount[2] += static_cast<std::size_t>(std::popcount(w ^ prevZ));
                }
            }
        }
        // Measured on 64-cell planes: below about this many faces a plane, reading the cells
        // costs less than the slices.
        constexpr std::size_t kSlicedFacesPerPlane = 512;
        for (int d = startD; d < endD; ++d) {
            const std::size_t sampled = faceCount[d] * kLayerStep;
            slicedAxis[d] = smallPlanes(d) &&
                            sampled >= kSlicedFacesPerPlane * static_cast<std::size_t>(size[d]);
            anySliced |= slicedAxis[d];
        }
    }
    const std::size_t sliceX = bitRows->solidX.Length();
    const std::size_t sliceT = bitRows->solidT.Length();
    Word* colorX = bitRows->colorX.Data();
    Word* colorT = bitRows->colorT.Data();
    if (anySliced) {
        colorBits_ = static_cast<unsigned>(colorBits);
        colorSlices_ = colorBitCount;
        unsigned bitOf[GreedyBitRows::kMaxColorSlices];
        for (unsigned bits = colorBits_, s = 0; bits != 0; bits &= bits - 1, ++s)
            bitOf[s] = static_cast<unsigned>(std::countr_zero(bits));
        for (std::size_t r = 0; r < rowCount; ++r) {
            const Voxel* row = cells + r * static_cast<std::size_t>(size.x);
            Word* out = colorX + r * static_cast<std::size_t>(wx);
            for (int k = 0; k < wx; ++k) {
                const int begin = k * 64;
                GatherColorSlices(row + begin, std::min(64, size.x - begin), bitOf, colorSlices_,
                                  out + k, sliceX);
            }
        }
    }

    Word* solidT = bitRows->solidT.Data();
    for (int d = startD; d < endD; ++d) {
        const bool sliced = colorSlices_ > 0 && slicedAxis[d];
        if (d == 2) {
            SweepAxis(d, solidX, sliced ? colorX : nullptr, sliceX);
            continue;
        }
        // Rows along u = y for each (x, z) when d = 0; along u = z for each (y, x) when d = 1.
        const auto transpose = [&](const Word* from, Word* to) {
            if (d == 0) {
                const int wy = Words(size.y);
                for (int z = 0; z < size.z; ++z) {
                    TransposeBits(from + Product(z, size.y) * static_cast<std::size_t>(wx),
                                  static_cast<std::size_t>(wx), size.y, size.x, to + Product(z, wy),
                                  Product(size.z, wy));
                }
            } else {
                const int wz = Words(size.z);
                for (int y = 0; y < size.y; ++y) {
                    TransposeBits(from + Product(y, wx), Product(size.y, wx), size.z, size.x,
                                  to + Product(y, size.x) * static_cast<std::size_t>(wz),
                                  static_cast<std::size_t>(wz));
                }
            }
        };
        transpose(solidX, solidT);
        if (sliced) {
            for (int s = 0; s < colorSlices_; ++s)
                transpose(colorX + static_cast<std::size_t>(s) * sliceX,
                          colorT + static_cast<std::size_t>(s) * sliceT);
        }
        SweepAxis(d, solidT, sliced ? colorT : nullptr, sliceT);
    }
}

// `rows` holds the solid flags of axis d as layers (one per coordinate along d) of size[v] rows
// of bits along u. The plane at coordinate p lies between layers p − 1 and p.
void GreedyMesherJob::SweepAxis(int d, const Word* rows, const Word* colorRows,
                                std::size_t colorStride) {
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
        // Off the grid's ends the other layer's slices stand in: no face takes its colour there.
        const Word* colorsBelow = nullptr;
        const Word* colorsAbove = nullptr;
        if (colorRows != nullptr) {
            colorsBelow = colorRows + static_cast<std::size_t>(p > 0 ? p - 1 : p) * planeWords;
            colorsAbove = colorRows + static_cast<std::size_t>(p < layers ? p : p - 1) * planeWords;
        }
        if (smallPlanes && CoverSmallPlane(d, p, below, layerBelow, layerAbove, colorsBelow,
                                           colorsAbove, colorStride))
            continue;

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
