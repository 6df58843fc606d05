#pragma once
// HeapSettings: the C library heap's one setting the game changes, made once at start-up by the
// app (and by the benches that measure the game's memory) before any other thread runs.
//
// The voxel jobs allocate and free working buffers of a few hundred KB to a few MB on every cut,
// on whichever worker runs them. By default the C library gives every thread that meets a locked
// heap a heap of its own (up to eight per core), and each keeps the freed buffers it served
// before giving any back; with a dozen workers that is tens of MB, and resident memory creeps up
// over a long session while the live heap stays flat. Capping the number of heaps lets the
// workers reuse each other's freed memory. (Mapping every large block on its own instead keeps
// memory lower still, but every job then faults in fresh pages: the voxel jobs took 1.6 times as
// long.)

#include <cstddef>

namespace engine {

/// The most heaps the C library keeps for the process's threads.
inline constexpr int kHeapArenas = 4;

/// Caps the C library's heaps at kHeapArenas. Call it before any thread other than the main one
/// starts. False (nothing changed) where the C library has no such setting, or refused it.
bool LimitHeapArenas();

}  // namespace engine
