// The fixed mapping threshold: a large block is still mapped on its own after a much larger one
// was freed (by default the threshold would have slid up to that size).

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnHeap = false;  // the sanitizers bring their own allocator
#else
constexpr bool kOwnHeap = true;
#endif

#if defined(__GLIBC__)
std::size_t MappedBlocks() {
    return mallinfo2().hblks;
}

TEST(HeapSettingsTest, LargeBlocksStayMappedAfterALargerOneWasFreed) {
    if (!kOwnHeap) GTEST_SKIP() << "not the C library's heap";
    ASSERT_TRUE(FixHeapMapThreshold());
    // A 4 MB block mapped and freed: by default this raises the threshold to 4 MB.
    void* big = std::malloc(std::size_t{4} << 20);
    ASSERT_NE(big, nullptr);
    std::free(big);
    const std::size_t before = MappedBlocks();
    void* block = std::malloc(kHeapMapThreshold + 4096);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(MappedBlocks(), before + 1) << "the block came from a thread heap";
    std::free(block);
    EXPECT_EQ(MappedBlocks(), before) << "freeing it gave it back";
    // Below the threshold the heap serves it as before.
    void* small = std::malloc(kHeapMapThreshold / 2);
    EXPECT_EQ(MappedBlocks(), before);
    std::free(small);
}
#endif

}  // namespace
}  // namespace engine
