// Every operator new of this binary goes through the counter below; a rebuild of a mesher that
// already ran must not move it.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/voxel/jobs/MesherTestGrids.h"
#include "tests/voxel/reference/ReferenceMesher.h"
#include "voxel/jobs/MesherBase.h"

namespace {
std::atomic<std::size_t> allocations{0};

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace Frangor::MesherTesting {
namespace {

TEST(MesherAllocations, RebuildsAllocateNothingOnceTheBuffersHaveGrown) {
    VoxelData grid = RandomGrid(77, {40, 33, 29}, 5, 0.5);
    for (MeshCalculationType type : {MeshCalculationType::Simple, MeshCalculationType::Parallel3}) {
        for (bool meshJob : {true, false}) {
            engine::JobSystem jobs(engine::JobMode::Inline);
            auto mesher = Meshing::MakeMesher(type, jobs, 1.0f, grid);
            engine::MeshData mesh;
            const auto rebuild = [&] {
                mesher->Prepare(grid);
                if (meshJob) {
                    mesher->StartBuildMesh();
                    mesher->CompleteMeshBuilding(mesh);
                } else {
                    mesher->CreateMeshInstantly(mesh);
                }
            };
            // The lists grow in the first rebuild. Buffers circulate between the lists, the
            // mesher's block and the mesh, so all of them have grown after the third.
            const std::size_t start = allocations.load();
            rebuild();
            ASSERT_GT(allocations.load() - start, 0u) << "the counter sees the lists grow";
            rebuild();
            rebuild();
            const std::size_t before = allocations.load();
            for (int n = 0; n < 3; ++n)
                rebuild();
            // Fewer faces after a cut: still nothing new.
            for (std::size_t i = 0; i < grid.voxels.Length(); i += 7)
                grid.voxels[i] = emptyVoxel;
            rebuild();
            EXPECT_EQ(allocations.load() - before, 0u)
                << "mesher " << static_cast<int>(type) << (meshJob ? " as job" : " instantly");
            EXPECT_EQ(CompareMeshes(Reference::ReferenceMesh(grid, 1.0f), mesh), "");
            grid = RandomGrid(77, {40, 33, 29}, 5, 0.5);
        }
    }
}

}  // namespace
}  // namespace Frangor::MesherTesting
