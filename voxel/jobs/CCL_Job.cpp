#include "voxel/jobs/CCL_Job.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Log.h"
#include "voxel/SolidBits.h"

namespace Frangor::Isolation {

namespace {

constexpr std::uint32_t kMaxLabel = 65535;

// Calls f(start, end) for every run of set bits of one row, in ascending order.
template <typename F>
inline void ForEachRun(const std::uint64_t* bits, int words, int lx, F&& f) {
    bool inRun = false;
    int start = 0;
    for (int w = 0; w < words; ++w) {
        const std::uint64_t m = bits[w];
        const int base = w * 64;
        int p = 0;
        while (p < 64) {
            const std::uint64_t from = ~0ull << p;
            if (inRun) {
                const std::uint64_t gaps = ~m & from;
                if (gaps == 0) break;
                const int q = std::countr_zero(gaps);
                f(start, base + q);
                inRun = false;
                p = q;
            } else {
                const std::uint64_t ones = m & from;
                if (ones == 0) break;
                const int q = std::countr_zero(ones);
                start = base + q;
                inRun = true;
                p = q;
            }
        }
    }
    if (inRun) f(start, lx);
}

struct UnionFind {
    std::uint32_t* parent;
    std::uint8_t* anchored;

    std::uint32_t Find(std::uint32_t a) const {
        while (parent[a] != a) {
            parent[a] = parent[parent[a]];
            a = parent[a];
        }
        return a;
    }
    // The smaller label stays the root, so a root is always the smallest label of its set.
    void Unite(std::uint32_t a, std::uint32_t b) const {
        a = Find(a);
        b = Find(b);
        if (a == b) return;
        if (a > b) std::swap(a, b);
        parent[b] = a;
        anchored[a] |= anchored[b];
    }
};

// Label arrays of at least this size are written with streaming stores.
constexpr std::size_t kStreamingBytes = 2u << 20;

inline void WriteRow(std::uint16_t* out, const std::uint16_t* row, std::size_t n, bool stream) {
#if defined(__SSE2__)
    if (stream) {
        std::size_t i = 0;
        while (i < n && (reinterpret_cast<std::uintptr_t>(out + i) & 15u) != 0) {
            out[i] = row[i];
            ++i;
        }
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), v);
        }
        for (; i < n; ++i)
            out[i] = row[i];
        return;
    }
#endif
    (void)stream;
    std::memcpy(out, row, n * sizeof(std::uint16_t));
}

inline void FinishWrites(bool stream) {
#if defined(__SSE2__)
    if (stream) _mm_sfence();  // the labels are complete before the job reads as finished
#endif
    (void)stream;
}

// Bit b set when labels[b] is nonzero, for b < count (at most 64).
inline std::uint64_t NonzeroBits(const std::uint16_t* labels, int count) {
    std::uint64_t bits = 0;
    int c = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; c + 16 <= count; c += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + c));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(labels + c + 8));
        const __m128i empty = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
        bits |=
            static_cast<std::uint64_t>(~static_cast<unsigned>(_mm_movemask_epi8(empty)) & 0xFFFFu)
            << c;
    }
#endif
    for (; c < count; ++c)
        bits |= static_cast<std::uint64_t>(labels[c] != 0) << c;
    return bits;
}

bool SameBits(const std::uint64_t* a, const std::uint64_t* b, int words) {
    for (int w = 0; w < words; ++w) {
        if (a[w] != b[w]) return false;
    }
    return true;
}

bool OnOriginFace(IsolationOrigin origin, int start, int end, int y, int z, glm::ivec3 l) {
    switch (origin) {
        case IsolationOrigin::XPos:
            return end == l.x;
        case IsolationOrigin::XNeg:
            return start == 0;
        case IsolationOrigin::YPos:
            return y == l.y - 1;
        case IsolationOrigin::YNeg:
            return y == 0;
        case IsolationOrigin::ZPos:
            return z == l.z - 1;
        case IsolationOrigin::ZNeg:
            return z == 0;
        case IsolationOrigin::None:
            return false;
    }
    return false;
}

}  // namespace

void CclWorkspace::Setup(glm::ivec3 length) {
    const int lx = std::max(length.x, 0);
    const int ly = std::max(length.y, 0);
    const int lz = std::max(length.z, 0);
    wordsPerRow = (lx + 63) / 64;
    runsPerRow = (lx + 1) / 2;
    const std::size_t rows = static_cast<std::size_t>(ly) * static_cast<std::size_t>(lz);
    const std::size_t maxRuns = rows * static_cast<std::size_t>(runsPerRow);
    // Scratch only: every entry is written by a run before that run reads it, so the storage
    // is left uninitialised (pages of a large grid's arrays are then touched only where used).
    auto size = [](auto& array, std::size_t n) {
        if (!array.IsCreated() || array.Length() != n) array.AllocateUninitialized(n);
    };
    size(rowBits, rows * static_cast<std::size_t>(wordsPerRow));
    size(parent, maxRuns + 2);
    size(anchored, maxRuns + 2);
    size(runLabel, maxRuns);
    size(rowCopy, rows);
    size(rowBuffer, 2 * static_cast<std::size_t>(lx));
    for (int p = 0; p < 2; ++p) {
        size(planeRuns[p], static_cast<std::size_t>(ly) * static_cast<std::size_t>(runsPerRow));
        size(planeRunCount[p], static_cast<std::size_t>(ly));
        size(planeRunRow[p], static_cast<std::size_t>(ly));
    }
}

// Two passes over runs of solid cells along x. The first hands out provisional labels exactly
// where a cell-by-cell scan would (a run whose first cell has no solid neighbour below in y or
// z) and unites every pair of overlapping runs of neighbouring rows; the smallest label stays a
// set's root, which is the label a cell-by-cell scan with relabelling ends with. The second
// writes the final label of every run.
void CCL_Job::Execute() {
    const int lx = length.x;
    const int ly = length.y;
    const int lz = length.z;
    anchoredWhole = false;
    cutAny = false;
    if (lx <= 0 || ly <= 0 || lz <= 0) return;
    CclWorkspace& ws = *workspace;
    const Voxel* cells = inputLabels == nullptr ? inputVoxels->Data() : nullptr;
    const std::uint16_t* cellLabels = inputLabels != nullptr ? inputLabels->Data() : nullptr;
    std::uint16_t* labels = labeling->Data();
    const int words = ws.wordsPerRow;
    const std::size_t faceWords = static_cast<std::size_t>(words) * static_cast<std::size_t>(ly);
    std::uint64_t* bits = ws.rowBits.Data();
    UnionFind uf{ws.parent.Data(), ws.anchored.Data()};
    std::uint32_t* runLabel = ws.runLabel.Data();
    const bool withOrigin = originType != IsolationOrigin::None;
    const std::uint32_t firstLabel = withOrigin ? 2 : 1;
    std::uint32_t next = firstLabel;
    std::size_t runIndex = 0;

    for (int z = 0; z < lz; ++z) {
        CclWorkspace::Run* plane = ws.planeRuns[z & 1].Data();
        int* planeCount = ws.planeRunCount[z & 1].Data();
        const int* backCount = ws.planeRunCount[(z + 1) & 1].Data();
        const CclWorkspace::Run** planeRow = ws.planeRunRow[z & 1].Data();
        const CclWorkspace::Run* const* backRow = ws.planeRunRow[(z + 1) & 1].Data();
        for (int y = 0; y < ly; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) + static_cast<std::size_t>(ly) * z;
            std::uint64_t* rowBits = bits + row * static_cast<std::size_t>(words);
            if (cells != nullptr) {
                const Voxel* v = cells + row * static_cast<std::size_t>(lx);
                for (int w = 0; w < words; ++w) {
                    const int from = w * 64;
                    rowBits[w] = SolidBits(v + from, std::min(64, lx - from));
                }
            } else {
                const std::uint16_t* v = cellLabels + row * static_cast<std::size_t>(lx);
                for (int w = 0; w < words; ++w) {
                    const int from = w * 64;
                    rowBits[w] = NonzeroBits(v + from, std::min(64, lx - from));
                }
            }

            CclWorkspace::Run* runs = plane + static_cast<std::size_t>(y) * ws.runsPerRow;
            const CclWorkspace::Run* above = y > 0 ? planeRow[y - 1] : nullptr;
            const int na = y > 0 ? planeCount[y - 1] : 0;
            const CclWorkspace::Run* back = z > 0 ? backRow[y] : nullptr;
            const int nb = z > 0 ? backCount[y] : 0;
            // A row equal to its neighbour rows takes over the runs and labels of one of them:
            // every union it would make is already made. That holds for a row equal to the row
            // at y − 1 whenever the two rows behind them (z − 1) are equal as well, whatever
            // those hold: each run behind is already joined to its twin at y − 1, which the
            // row at y − 1 joined. It is labelled
            // run by run when it lies on the origin face and the row it would copy does not (its
            // runs must be marked).
            std::uint8_t copy = 0;
            if (y > 0 && SameBits(rowBits, rowBits - words, words) &&
                (z == 0 || SameBits(rowBits - faceWords, rowBits - faceWords - words, words))) {
                copy = 1;
            } else if (y == 0 && z > 0 && SameBits(rowBits, rowBits - faceWords, words)) {
                copy = 2;
            }
            if ((copy == 1 && originType == IsolationOrigin::YPos && y == ly - 1) ||
                (copy == 2 && originType == IsolationOrigin::ZPos && z == lz - 1)) {
                copy = 0;
            }
            ws.rowCopy[row] = copy;
            if (copy == 1) {  // the row above stays in place for the whole plane
                planeRow[y] = above;
                planeCount[y] = na;
                continue;
            }
            planeRow[y] = runs;
            if (copy == 2) {  // the plane behind is overwritten by the next plane: copy
                std::copy(back, back + nb, runs);
                planeCount[y] = nb;
                continue;
            }
            int ia = 0;
            int ib = 0;
            int count = 0;
            ForEachRun(rowBits, words, lx, [&](int s, int e) {
                while (ia < na && above[ia].end <= s)
                    ++ia;
                while (ib < nb && back[ib].end <= s)
                    ++ib;
                const bool touchesAbove = ia < na && above[ia].start <= s;
                const bool touchesBack = ib < nb && back[ib].start <= s;
                std::uint32_t label;
                if (!touchesAbove && !touchesBack) {
                    label = next++;
                    uf.parent[label] = label;
                    uf.anchored[label] = 0;
                } else {
                    label = touchesAbove ? above[ia].label : back[ib].label;
                }
                for (int j = ia; j < na && above[j].start < e; ++j) {
                    if (above[j].label != label) uf.Unite(label, above[j].label);
                }
                for (int j = ib; j < nb && back[j].start < e; ++j) {
                    if (back[j].label != label) uf.Unite(label, back[j].label);
                }
                if (withOrigin && OnOriginFace(originType, s, e, y, z, length)) {
                    uf.anchored[uf.Find(label)] = 1;
                }
                runs[count++] = {s, e, label};
                runLabel[runIndex++] = label;
            });
            planeCount[y] = count;
        }
    }

    // Final label per provisional label, in place. Ascending order works because a label's
    // parent is never larger than the label itself, so it is already final when it is read.
    std::uint32_t* fin = uf.parent;
    bool keepAll = false;
    if (next - 1 <= kMaxLabel) {
        for (std::uint32_t l = firstLabel; l < next; ++l) {
            const std::uint32_t p = fin[l];
            fin[l] = p == l ? (uf.anchored[l] ? 1u : l) : fin[p];
            cutAny |= fin[l] != 1u;
        }
    } else {
        std::uint32_t nextId = firstLabel;
        for (std::uint32_t l = firstLabel; l < next && !keepAll; ++l) {
            const std::uint32_t p = fin[l];
            if (p != l) {
                fin[l] = fin[p];
            } else if (uf.anchored[l]) {
                fin[l] = 1;
            } else if (nextId > kMaxLabel) {
                keepAll = true;
            } else {
                fin[l] = nextId++;
            }
        }
        if (keepAll) engine::Log::Warning(kTooManyParts);
        cutAny = !keepAll && nextId > firstLabel;
    }
    anchoredWhole = withOrigin && !keepAll;

    // Rows are built in a small buffer and then written out. Large label arrays are written
    // with streaming stores: they go past the cache, which saves reading every line of the
    // array in before writing it.
    runIndex = 0;
    const std::size_t rowLength = static_cast<std::size_t>(lx);
    const bool stream =
        static_cast<std::size_t>(ly) * lz * rowLength * sizeof(std::uint16_t) >= kStreamingBytes;
    std::uint16_t* current = ws.rowBuffer.Data();
    std::uint16_t* planeStart = current + rowLength;  // row y = 0 of the previous plane
    for (std::size_t row = 0; row < static_cast<std::size_t>(ly) * lz; ++row) {
        const std::uint8_t copy = ws.rowCopy[row];
        const bool firstOfPlane = row % static_cast<std::size_t>(ly) == 0;
        if (copy == 2) {
            std::memcpy(current, planeStart, rowLength * sizeof(std::uint16_t));
        } else if (copy == 0) {
            int x = 0;
            ForEachRun(bits + row * static_cast<std::size_t>(words), words, lx, [&](int s, int e) {
                std::fill(current + x, current + s, std::uint16_t{0});
                const std::uint16_t value =
                    keepAll ? std::uint16_t{1}
                            : static_cast<std::uint16_t>(fin[runLabel[runIndex]]);
                ++runIndex;
                std::fill(current + s, current + e, value);
                x = e;
            });
            std::fill(current + x, current + lx, std::uint16_t{0});
        }  // copy == 1: the row above is still in the buffer
        if (firstOfPlane) std::memcpy(planeStart, current, rowLength * sizeof(std::uint16_t));
        WriteRow(labels + row * rowLength, current, rowLength, stream);
    }
    FinishWrites(stream);
}

}  // namespace Frangor::Isolation
