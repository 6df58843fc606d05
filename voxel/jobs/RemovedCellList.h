#pragma once
// Shared by the fragment jobs: the list of removed solid cells as an ordered list that entries
// leave as they are taken. Picking the k-th remaining entry and finding a cell's first remaining
// entry both take O(log n) instead of a linear search and an order-keeping erase, with the same
// results. Buffers grow only when a longer list comes and keep their size.

#include <algorithm>
#include <cstdint>
#include <span>

#include "engine/jobs/NativeArray.h"
#include "voxel/Voxel.h"

namespace Frangor::Fragmenting::detail {

class RemovedCellList {
public:
    /// Starts over with `cells` (cell indices, in list order).
    void Reset(std::span<const int> cells) {
        values_ = cells;
        const std::size_t n = cells.size();
        alive_ = n;
        tree_.Resize(n + 1);
        taken_.Resize(n);
        std::fill(taken_.begin(), taken_.end(), std::uint8_t{0});
        // Fenwick tree of ones, built in linear time.
        for (std::size_t i = 1; i <= n; ++i)
            tree_[i] = 1;
        for (std::size_t i = 1; i <= n; ++i) {
            const std::size_t up = i + (i & (~i + 1));
            if (up <= n) tree_[up] += tree_[i];
        }
        step_ = 1;
        while (step_ * 2 <= n)
            step_ *= 2;
        sorted_ = std::is_sorted(cells.begin(), cells.end());
        if (!sorted_) {
            order_.Resize(n);
            for (std::size_t i = 0; i < n; ++i)
                order_[i] = static_cast<int>(i);
            std::stable_sort(order_.begin(), order_.end(),
                             [&](int a, int b) { return values_[a] < values_[b]; });
        }
    }

    std::size_t Count() const { return alive_; }
    int Value(std::size_t position) const { return values_[position]; }

    /// List position of the k-th remaining entry (0-based, k < Count()).
    std::size_t KthRemaining(std::size_t k) const {
        std::size_t pos = 0;
        std::size_t rest = k;
        for (std::size_t step = step_; step > 0; step /= 2) {
            const std::size_t next = pos + step;
            if (next < tree_.Length() && static_cast<std::size_t>(tree_[next]) <= rest) {
                pos = next;
                rest -= static_cast<std::size_t>(tree_[next]);
            }
        }
        return pos;  // entries are 1-based in the tree: pos + 1 is the one, pos its list position
    }

    /// Position of the first remaining entry holding `cell`, or -1.
    std::ptrdiff_t FindRemaining(int cell) const {
        const std::size_t n = values_.size();
        if (sorted_) {
            std::size_t i = static_cast<std::size_t>(
                std::lower_bound(values_.begin(), values_.end(), cell) - values_.begin());
            for (; i < n && values_[i] == cell; ++i) {
                if (!taken_[i]) return static_cast<std::ptrdiff_t>(i);
            }
            return -1;
        }
        auto it = std::lower_bound(order_.begin(), order_.end(), cell,
                                   [&](int pos, int value) { return values_[pos] < value; });
        for (; it != order_.end() && values_[*it] == cell; ++it) {
            if (!taken_[static_cast<std::size_t>(*it)]) return *it;
        }
        return -1;
    }

    void Take(std::size_t position) {
        taken_[position] = 1;
        --alive_;
        for (std::size_t i = position + 1; i < tree_.Length(); i += i & (~i + 1))
            tree_[i] -= 1;
    }

private:
    std::span<const int> values_;
    engine::NativeList<int> tree_;
    engine::NativeList<std::uint8_t> taken_;
    engine::NativeList<int> order_;
    std::size_t alive_ = 0;
    std::size_t step_ = 1;
    bool sorted_ = true;
};

/// The common first step of every fragment job: drops, from the last entry to the first, every
/// index whose cell is empty in `cells` (or lies outside it), keeping the order of the rest.
inline void KeepSolid(engine::NativeList<int>& removed, std::span<const Voxel> cells) {
    // Dropping from the back changes nothing about which entries stay or their order, so one
    // forward compaction does the same.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < removed.Length(); ++i) {
        const int cell = removed[i];
        if (cell >= 0 && static_cast<std::size_t>(cell) < cells.size() &&
            cells[static_cast<std::size_t>(cell)].active) {
            removed[kept++] = cell;
        }
    }
    removed.Resize(kept);
}

}  // namespace Frangor::Fragmenting::detail
