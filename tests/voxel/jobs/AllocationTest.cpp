// Once the job holders of a grid exist, running them again allocates nothing: every buffer is
// long-lived. Counted with a replaced global operator new in this test binary, jobs inline.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "tests/voxel/jobs/TestGrids.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/IsolationProcessor.h"
#include "voxel/jobs/SingleFragmenter.h"
#include "voxel/jobs/SphereFragmenter.h"
#include "voxel/jobs/VoxelDestructor.h"
#include "voxel/jobs/VoxelFragmenter.h"
#include "voxel/jobs/VoxelOverride.h"

namespace {
// Constant-initialised, so it is ready even for allocations made by other globals before main.
// Atomic because operator new may be called from any thread.
std::atomic<long> gAllocations{0};
}

// The sanitizers bring their own operator new; the count runs in the plain builds only.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BRICKFALL_COUNT_ALLOCATIONS 0
#else
#define BRICKFALL_COUNT_ALLOCATIONS 1

// The replacements pair malloc with free; the compiler cannot see that they belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through the
    // counter.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which here would be taken for exhaustion, so a request for zero
    // bytes asks for one. The default array form calls this function, so array allocations are
    // counted too.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may call the sized form when it knows the size. Both forms must be replaced so that
// memory from malloc goes back through free either way.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif

namespace Frangor {
namespace {

TEST(JobHolders, AllocateNothingPerRunOnceMade) {
    if (!BRICKFALL_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are counted without sanitizers";
    std::mt19937 rng(5);
    const glm::ivec3 size(40, 36, 32);
    const std::vector<Voxel> cells = Testing::RandomCells(rng, size, 0.55, 4);
    VoxelData data = Testing::MakeGrid(cells, size);
    // Inline mode runs the jobs on the calling thread, so the counter is not disturbed by worker
    // threads.
    engine::JobSystem jobs(engine::JobMode::Inline);
    Destruction::VoxelDestructor destructor(jobs, size);
    Isolation::CCL_Isolator isolator(jobs, Isolation::IsolationOrigin::YNeg, data);
    Isolation::IsolationProcessor processor(jobs, data);
    Fragmenting::SingleFragmenter single(jobs, data);
    Fragmenting::SphereFragmenter sphere(jobs, data, [] { return 0.4f; });
    Fragmenting::VoxelFragmenter cubes(jobs, data, [] { return 0.4f; });
    const Destruction::DestructionData cuts[] = {
        {Destruction::DestructionType::Sphere, {20, 8, 16}, {}, 6.0f},
        {Destruction::DestructionType::Line, {2, 3, 4}, {30, 20, 25}, 2.5f},
        {Destruction::DestructionType::Cube, {10, 10, 10}, {}, 4.0f},
    };
    // One full pass in the order the game data flows: list the cut cells, build the debris of all
    // three fragmenters, then label the grid and process the labels. The removed span is a view of
    // the destructor's own list, which the next Prepare clears, so it must be used up within the
    // pass.
    auto rebuild = [&](const Destruction::DestructionData& cut) {
        destructor.Prepare(cut);
        const std::span<const int> removed = destructor.GetData();
        single.StartFragmenting(data, removed, {});
        sphere.StartFragmenting(data, removed, Fragmenting::SphereFragmenterData{2, 5, 0.5f});
        cubes.StartFragmenting(data, removed, Fragmenting::VoxelFragmenterData{0.5f});
        isolator.Begin(data);
        processor.ProcessIsolationData(isolator.GetResults());
        jobs.Wait(processor.handle);
    };
    for (const auto& cut : cuts)
        rebuild(cut);  // lists grow to their sizes once
    // Read only after each cut has run once; the buffers may grow during that first pass, and only
    // growth after it counts as a failure.
    const long before = gAllocations.load();
    // Five rounds of three cuts make 15 passes, alternating between shapes, so a buffer that
    // shrank for one shape and had to grow again for the next would show.
    for (int round = 0; round < 5; ++round) {
        for (const auto& cut : cuts)
            rebuild(cut);
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
    // The counter does see allocations: making the grids of the debris allocates.
    std::vector<glm::vec3> positions;
    const long counted = gAllocations.load();
    EXPECT_FALSE(single.CreateFragments(data, positions).empty());
    EXPECT_GT(gAllocations.load(), counted);
    // These two checks make sure the passes had cells to work on; with empty lists, zero
    // allocations would prove nothing.
    EXPECT_FALSE(destructor.GetData().empty());
    EXPECT_FALSE(single.outputFragments.AsSpan().empty());
}

TEST(JobHolders, ALocalIsolationAllocatesNothingOnceWarm) {
    if (!BRICKFALL_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are counted without sanitizers";
    std::mt19937 rng(9);
    const glm::ivec3 size(48, 40, 44);
    const std::vector<Voxel> start = Testing::RandomCells(rng, size, 0.8, 2);
    VoxelData data = Testing::MakeGrid(start, size);
    engine::JobSystem jobs(engine::JobMode::Inline);
    Destruction::VoxelDestructor destructor(jobs, size);
    Isolation::CCL_Isolator isolator(jobs, Isolation::IsolationOrigin::YNeg, data);
    const Destruction::DestructionData cuts[] = {
        {Destruction::DestructionType::Sphere, {20, 30, 16}, {}, 5.0f},
        {Destruction::DestructionType::Cube, {10, 12, 40}, {}, 4.0f},
    };
    int local = 0;
    // From the uncut grid: a full run, then each cut labelled around the cut.
    auto round = [&] {
        // Copies into the existing storage. Building a new grid here would itself allocate and
        // spoil the count.
        data.voxels.CopyFrom(std::span<const Voxel>(start));
        isolator.Begin(data);
        isolator.EmptyCutOff(data);
        for (const auto& cut : cuts) {
            destructor.Prepare(cut);
            const std::span<const int> removed = destructor.GetData();
            // The cells must be empty before Begin, which takes the same list to label only the
            // surroundings of the cut.
            for (int r : removed)
                data.voxels[static_cast<std::size_t>(r)] = emptyVoxel;
            isolator.Begin(data, removed);
            local += isolator.LastRunLocal() ? 1 : 0;
            isolator.EmptyCutOff(data);
        }
    };
    // The warm-up round covers a full run and both local runs, so the buffers of either path have
    // reached their size before counting starts.
    round();
    const long before = gAllocations.load();
    for (int r = 0; r < 4; ++r)
        round();
    EXPECT_EQ(gAllocations.load() - before, 0);
    // One warm-up round and four counted rounds with two cuts each: 5 * 2 = 10. Any cut that fell
    // back to a full run would lower this, and the zero above would no longer speak for the local
    // path.
    EXPECT_EQ(local, 10);
}

}  // namespace
}  // namespace Frangor
