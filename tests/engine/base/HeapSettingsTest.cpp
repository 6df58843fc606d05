// The capped heaps: many threads allocating at once share at most kHeapArenas heaps. Runs in a
// fresh copy of the test program, since heaps made by earlier tests would stay counted.

#include <gtest/gtest.h>

#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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
// The heaps the C library reports, counted from its own description of them.
int HeapCount() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (out == nullptr) return -1;
    malloc_info(0, out);
    std::fclose(out);
    int count = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at)
        ++count;
    std::free(text);
    return count;
}

// Sixteen threads each hold a block while all of them allocate at once; exits 0 when they share
// at most `most` heaps, and prints the count. (Uncapped, the C library usually gives each of them
// a heap of its own: 17 heaps here.)
[[noreturn]] void AllocateTogetherAndExit(int most) {
    if (!LimitHeapArenas()) std::_Exit(3);
    constexpr int kThreads = 16;
    std::barrier start(kThreads);
    std::barrier hold(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            void* block = std::malloc(64 << 10);
            std::memset(block, 1, 64 << 10);
            hold.arrive_and_wait();
            std::free(block);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const int heaps = HeapCount();
    std::fprintf(stderr, "heaps %d\n", heaps);
    std::_Exit(heaps >= 1 && heaps <= most ? 0 : 1);
}

TEST(HeapSettingsTest, ThreadsAllocatingAtOnceShareTheCappedHeaps) {
    if (!kOwnHeap) GTEST_SKIP() << "not the C library's heap";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(AllocateTogetherAndExit(kHeapArenas), testing::ExitedWithCode(0), "heaps");
}
#endif

}  // namespace
}  // namespace engine
