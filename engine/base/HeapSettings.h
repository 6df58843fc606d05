#pragma once
// HeapSettings: the C library heap's one setting the game changes, made once at start-up by the
// app (and by the benches that measure the game's memory) before the engine runs.
//
// The voxel jobs allocate and free working buffers of a few hundred KB to a few MB on every cut,
// on whichever worker runs them. By default the C library maps a block of 128 KB or more on its
// own, but after such a block is freed it raises that threshold to the block's size (up to
// 32 MB) and keeps that much free memory in each thread's heap before giving any back. With a
// dozen workers, every heap then keeps tens of MB of freed buffers, and resident memory creeps up
// over a long session while the live heap stays flat. Fixing the threshold keeps large buffers in
// their own mappings, returned to the system as soon as they are freed.

#include <cstddef>

namespace engine {

/// Blocks of at least this many bytes are mapped on their own.
inline constexpr std::size_t kHeapMapThreshold = std::size_t{128} << 10;

/// Fixes the heap's mapping threshold at kHeapMapThreshold. False (nothing changed) where the C
/// library has no such setting, or refused it.
bool FixHeapMapThreshold();

}  // namespace engine
