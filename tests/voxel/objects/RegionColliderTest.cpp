// The collider baked per region (MeshSettingsObj::colliderRegionSize): the same surface as the
// whole-mesh collider, the timeline of a bake (asked for with the mesh, handed over on a later
// frame), re-baking only the regions a change touched, and clearing.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "VoxelObjScene.h"
#include "engine/physics/PhysicsService.h"

namespace Frangor {
namespace {

using testing::ColliderKind;
using testing::SolidGrid;
using testing::VoxelObjScene;

struct RegionScene : VoxelObjScene<> {
    explicit RegionScene(int regionSize) {
        settings->colliderRegionSize = regionSize;
        obj->setPivot = false;
    }
    std::optional<float> Down(glm::vec2 xz) {
        const auto hit = engine::PhysicsService::Of(t.engine).Queries().RayCast(
            {xz.x, 50.0f, xz.y}, {0.0f, -1.0f, 0.0f}, 100.0f);
        if (!hit) return std::nullopt;
        return hit->point.y;
    }
};

TEST(RegionCollider, BakedOnALaterFrameAndRebakesOnlyTheRegionsAChangeTouches) {
    RegionScene s(4);
    s.obj->AssignVoxelData(SolidGrid({8, 8, 8}), false);
    ASSERT_TRUE(s.t.frames.StepUntil([&] { return s.obj->colliderBakeRequested; }, 20));
    ASSERT_NE(s.view->Mesh(), nullptr);
    EXPECT_FALSE(s.Down({1.0f, 1.0f}).has_value());  // the mesh is shown, the shape not yet
    s.t.frames.Step();
    EXPECT_TRUE(s.obj->colliderBakeActive);
    ASSERT_TRUE(s.Settle());
    ASSERT_NE(s.obj->regionBaker, nullptr);
    EXPECT_EQ(s.obj->regionBaker->Colliders().size(), 8u);
    EXPECT_EQ(s.meshCollider->Mesh(), nullptr);  // the node's own collider stays empty
    EXPECT_NEAR(s.Down({1.0f, 1.0f}).value_or(-1.0f), 7.5f, 1e-4f);

    // One cell at the top of region (0, 1, 0), away from its sides: only that region changes.
    s.obj->voxelData->voxels[static_cast<std::size_t>(VoxelData::To1D(1, 7, 1, {8, 8, 8}))] =
        emptyVoxel;
    s.obj->meshRegenerationRequested = true;
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.obj->regionBaker->RegionsRebuiltLast(), 1u);
    EXPECT_NEAR(s.Down({1.0f, 1.0f}).value_or(-1.0f), 6.5f, 1e-4f);
    EXPECT_NEAR(s.Down({2.0f, 1.0f}).value_or(-1.0f), 7.5f, 1e-4f);
    // A cell on a region's side also changes the neighbour whose shell holds it.
    s.obj->voxelData->voxels[static_cast<std::size_t>(VoxelData::To1D(3, 7, 1, {8, 8, 8}))] =
        emptyVoxel;
    s.obj->meshRegenerationRequested = true;
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.obj->regionBaker->RegionsRebuiltLast(), 2u);
    EXPECT_NEAR(s.Down({3.0f, 1.0f}).value_or(-1.0f), 6.5f, 1e-4f);

    s.obj->Clear();
    EXPECT_FALSE(s.Down({2.0f, 2.0f}).has_value());
    EXPECT_EQ(s.Waits(), 0u);
}

// A seeded random grid, regions of 3 (so that regions end inside the grid and at its odd end):
// every vertical ray meets the region collider where it meets the whole-mesh collider.
TEST(RegionCollider, SameSurfaceAsTheWholeMeshCollider) {
    const glm::ivec3 size(7, 6, 5);
    std::mt19937 rng(11);
    std::vector<Voxel> cells(static_cast<std::size_t>(size.x * size.y * size.z));
    for (Voxel& v : cells)
        v = Voxel(static_cast<std::uint8_t>(rng() % 3), rng() % 2 == 0);
    const engine::Color palette[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

    RegionScene s(3);
    s.settings->meshConstructionJob = true;
    engine::GameObject* other = s.t.engine.CreateObject("Whole");
    other->SetPosition({100.0f, 0.0f, 0.0f});
    engine::GameObject* node = s.t.engine.CreateObject("Voxel Mesh", other);
    VoxelObjBase* whole = other->Add<VoxelObjBase>();
    whole->setPivot = false;
    whole->targetFilter = node->Add<engine::MeshView>();
    whole->targetCollider = engine::Ref<engine::Collider>(node->Add<engine::MeshCollider>());
    whole->meshSettings = std::make_shared<MeshSettingsObj>();
    s.obj->AssignVoxelData(VoxelData(cells, palette, size), false);
    whole->AssignVoxelData(VoxelData(cells, palette, size), false);
    ASSERT_TRUE(s.t.frames.StepUntil(
        [&] { return s.Idle() && !whole->colliderBakeActive && !whole->colliderBakeRequested; },
        50));
    int hits = 0;
    for (int z = 0; z < size.z; ++z) {
        for (int x = 0; x < size.x; ++x) {
            const glm::vec2 at(static_cast<float>(x), static_cast<float>(z));  // cell centres
            const auto a = s.Down(at);
            const auto b = s.Down(at + glm::vec2(100.0f, 0.0f));
            ASSERT_EQ(a.has_value(), b.has_value()) << x << " " << z;
            if (a) {
                EXPECT_NEAR(*a, *b, 1e-4f) << x << " " << z;
                ++hits;
            }
        }
    }
    EXPECT_GT(hits, 20);
    EXPECT_EQ(s.Waits(), 0u);
}

// Regions only for a grid longer than one region on some side: a grid that fits bakes the
// drawn mesh as one shape. Swapping between the two kinds of grid leaves one collider surface,
// the new grid's, either way.
TEST(RegionCollider, OnlyAGridLongerThanOneRegionIsBakedPerRegion) {
    RegionScene s(4);
    const auto settle = [&] { ASSERT_TRUE(s.Settle()); };
    const auto regionShapes = [&] {
        std::size_t n = 0;
        for (const engine::MeshCollider* c : s.obj->regionBaker
                                                 ? s.obj->regionBaker->Colliders()
                                                 : std::vector<engine::MeshCollider*>{}) {
            n += c->Mesh() != nullptr ? 1 : 0;
        }
        return n;
    };
    s.obj->AssignVoxelData(SolidGrid({8, 2, 2}), false);
    settle();
    EXPECT_EQ(regionShapes(), 2u);
    EXPECT_EQ(s.meshCollider->Mesh(), nullptr);
    EXPECT_NEAR(s.Down({6.0f, 1.0f}).value_or(-1.0f), 1.5f, 1e-4f);

    s.obj->AssignVoxelData(SolidGrid({4, 3, 4}), false);
    settle();
    EXPECT_EQ(regionShapes(), 0u);
    ASSERT_NE(s.meshCollider->Mesh(), nullptr);
    EXPECT_EQ(s.meshCollider->Mesh(), s.view->Mesh());
    EXPECT_NEAR(s.Down({1.0f, 1.0f}).value_or(-1.0f), 2.5f, 1e-4f);
    EXPECT_FALSE(s.Down({6.0f, 1.0f}).has_value());  // the long grid's shape went with it

    s.obj->AssignVoxelData(SolidGrid({2, 2, 9}), false);
    settle();
    EXPECT_EQ(regionShapes(), 3u);
    EXPECT_EQ(s.meshCollider->Mesh(), nullptr);
    EXPECT_NEAR(s.Down({0.0f, 8.0f}).value_or(-1.0f), 1.5f, 1e-4f);
    EXPECT_FALSE(s.Down({3.0f, 1.0f}).has_value());
    EXPECT_EQ(s.Waits(), 0u);
}

}  // namespace
}  // namespace Frangor
