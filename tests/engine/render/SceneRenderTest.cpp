// Lit meshes, sky, shadow and fog, mesh upload life cycle and the frame counters.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/BoxMesh.h"

namespace engine {
namespace {

using test::Distance;
using test::Mean;
using test::RenderTest;
using test::Rgb;

// The default corners give the unit cube around the origin. The mesh is returned by value, so a
// test can damage its copy before handing it to the renderer.
MeshData Cube(Color color, std::uint64_t id, glm::vec3 min = glm::vec3(-0.5f),
              glm::vec3 max = glm::vec3(0.5f)) {
    const Box box{min, max, color};
    return MakeBoxMesh(std::span(&box, 1), id);
}

// Opens the renderer with the API given as the parameter, in place of the fixed Core33 of the base
// fixture, so the same expectations are checked on both.
class LitCube : public RenderTest, public ::testing::WithParamInterface<GlApi> {
protected:
    void SetUp() override { Open(GetParam()); }
};

TEST_P(LitCube, ShowsThreeFacesWithClearlyDifferentBrightness) {
    const MeshHandle cube = renderer_->CreateMesh(Cube({0.7f, 0.7f, 0.7f, 1}, 1));
    RenderFrame frame = test::PlainFrame();
    frame.environment.skyHorizon = {0.1f, 0.1f, 0.3f, 1};
    // The direction the light travels. Normalised it is about (0.44, -0.87, 0.22), so the top face
    // gets 0.87 of the light, -x 0.44 and -z 0.22, which is the order of brightness expected
    // below.
    frame.environment.lightDirection = {0.5f, -1.0f, 0.25f};
    // From this corner the top, the -x face and the -z face are all in view, and the centre of
    // each is projected to find its patch.
    frame.camera.LookAt({-2.2f, 2.0f, -2.6f}, {0, 0, 0});
    frame.meshes.push_back({cube});
    const Image image = Draw(frame, GetParam() == GlApi::Core33 ? "lit_cube_core" : "lit_cube_es");

    const Rgb top = Mean(image, glm::vec2(frame.camera.WorldToScreen({0, 0.5f, 0}, Viewport())), 3);
    const Rgb left =
        Mean(image, glm::vec2(frame.camera.WorldToScreen({-0.5f, 0, 0}, Viewport())), 3);
    const Rgb front =
        Mean(image, glm::vec2(frame.camera.WorldToScreen({0, 0, -0.5f}, Viewport())), 3);
    const Rgb background = Mean(image, 5, 5);
    // Light falls mostly from above, then onto -x more than onto -z.
    EXPECT_GT(top.Luma(), left.Luma() + 20) << top.Luma() << " " << left.Luma();
    EXPECT_GT(left.Luma(), front.Luma() + 15) << left.Luma() << " " << front.Luma();
    std::printf("faces: top %.0f, -x %.0f, -z %.0f\n", top.Luma(), left.Luma(), front.Luma());
    EXPECT_GT(front.Luma(), 40);  // ambient keeps the unlit side visible
    // The horizon colour (0.1, 0.1, 0.3) has a luma of about 31, so the limit of 40 separates it
    // from even the darkest face.
    EXPECT_LT(background.Luma(), 40);
    for (const Rgb& face : {top, left, front})
        EXPECT_GT(Distance(face, background), 20);
    EXPECT_EQ(renderer_->LastFrameStats().meshesDrawn, 1);
}

INSTANTIATE_TEST_SUITE_P(Apis, LitCube, ::testing::Values(GlApi::Core33, GlApi::Gles30),
                         test::ApiName);

TEST_F(RenderTest, SkyGoesFromZenithThroughHorizonToGround) {
    // Starts from the default environment and not from PlainFrame(), because the sky gradient
    // itself is under test.
    RenderFrame frame;
    frame.environment.fogDensity = 0;
    // Eye and target are both at height 1, so the view is level and the horizon falls on the
    // middle row.
    frame.camera.LookAt({0, 1, 0}, {0, 1, 10});
    frame.camera.fieldOfView = 90;
    const Image image = Draw(frame, "sky");
    const Rgb top = Mean(image, kWidth / 2, 2);
    const Rgb horizon = Mean(image, kWidth / 2, kHeight / 2 - 3, 1);  // just above it
    const Rgb bottom = Mean(image, kWidth / 2, kHeight - 3);
    const Environment& env = frame.environment;
    const Rgb zenith{env.skyZenith.r * 255, env.skyZenith.g * 255, env.skyZenith.b * 255};
    const Rgb expectedHorizon{env.skyHorizon.r * 255, env.skyHorizon.g * 255,
                              env.skyHorizon.b * 255};
    const Rgb ground{env.skyGround.r * 255, env.skyGround.g * 255, env.skyGround.b * 255};
    EXPECT_LT(Distance(horizon, expectedHorizon), 12);
    // With a level view and a field of 90 degrees the upper edge looks at most 45 degrees up and
    // never reaches the zenith. So the top only has to be clearly nearer to the zenith colour than
    // the horizon is, and the same holds for the ground below.
    EXPECT_LT(Distance(top, zenith), Distance(horizon, zenith) - 40);
    EXPECT_LT(Distance(bottom, ground), Distance(horizon, ground) - 40);
    // Along a row the sky does not change.
    EXPECT_LT(Distance(Mean(image, 5, kHeight / 4), Mean(image, kWidth - 5, kHeight / 4)), 25);
}

TEST_F(RenderTest, APillarShadowsTheGroundOnTheFarSideFromTheLight) {
    // A ground slab with its surface at y = 0 and a pillar 4 high and 1 wide, built into one mesh,
    // so the mesh must be able to cast a shadow on itself.
    const Box boxes[] = {{{-10, -1, -10}, {10, 0, 10}, {0.8f, 0.8f, 0.8f, 1}},
                         {{-0.5f, 0, -0.5f}, {0.5f, 4, 0.5f}, {0.8f, 0.3f, 0.3f, 1}}};
    const MeshHandle scene = renderer_->CreateMesh(MakeBoxMesh(boxes, 1));
    RenderFrame frame = test::PlainFrame();
    // The light moves 0.5 in z for each unit it falls, so the pillar's top edge at height 4 and z
    // = 0.5 throws its shadow to z = 2.5. The sample at z = 1.6 lies well inside it.
    frame.environment.lightDirection = {0, -1, 0.5f};  // travels towards +z
    // Seen from the side and from above, the ground in front of and behind the pillar is not
    // covered by the pillar itself.
    frame.camera.LookAt({7, 9, 0}, {0, 0, 0});
    frame.meshes.push_back({scene});
    const auto at = [&](glm::vec3 p) {
        return glm::vec2(frame.camera.WorldToScreen(p, Viewport()));
    };

    const Image shadowed = Draw(frame, "shadow_on");
    const Rgb inShadow = Mean(shadowed, at({0, 0, 1.6f}), 3);
    // The two reference patches lie on the side facing the light and beside the shadow, at x =
    // 2.5, where the 1 wide pillar cannot reach. They must match each other, which rules out a
    // general fall in brightness across the ground.
    const Rgb litSide = Mean(shadowed, at({0, 0, -1.6f}), 3);
    const Rgb beside = Mean(shadowed, at({2.5f, 0, 1.6f}), 3);
    EXPECT_LT(inShadow.Luma(), litSide.Luma() - 30);
    EXPECT_LT(inShadow.Luma(), beside.Luma() - 30);
    EXPECT_NEAR(litSide.Luma(), beside.Luma(), 6);

    // The same two spots must now be equally bright, which proves that the difference above came
    // from the shadow and not from the lighting.
    frame.environment.shadows = false;
    const Image plain = Draw(frame, "shadow_off");
    EXPECT_NEAR(Mean(plain, at({0, 0, 1.6f}), 3).Luma(), Mean(plain, at({0, 0, -1.6f}), 3).Luma(),
                6);
    EXPECT_EQ(renderer_->LastFrameStats().shadowDrawCalls, 0);
}

TEST_F(RenderTest, FogFadesFarMeshesIntoTheHorizonColour) {
    const MeshHandle cube = renderer_->CreateMesh(Cube({1, 0, 0, 1}, 1));
    struct Case {
        float distance;
        float density;
        // Fog needs both distance and density. Distance times density is 0 for the first case, 3
        // for the second and only 0.25 for the third, where the cube must keep its red.
        bool fogged;
    } cases[] = {{60, 0.0f, false}, {60, 0.05f, true}, {5, 0.05f, false}};
    for (const Case& c : cases) {
        RenderFrame frame = test::PlainFrame();
        frame.environment.skyHorizon = {0.2f, 0.3f, 0.9f, 1};
        frame.environment.fogDensity = c.density;
        frame.environment.lightDirection = {0, 0, 1};  // straight onto the face we look at
        frame.environment.shadows = false;
        frame.camera.LookAt({0, 0, -c.distance}, {0, 0, 0});
        // At distance 60 the scale is 6 and at distance 5 it is 0.5. Size over distance stays 0.1,
        // so the middle patch always lies on the cube.
        const float scale = c.distance / 10.0f;  // keep the cube the same size on screen
        frame.meshes.push_back({cube, glm::scale(glm::mat4(1.0f), glm::vec3(scale))});
        // Density is written in hundredths, so the names are fog_60_0, fog_60_5 and fog_5_5 and no
        // picture overwrites another.
        const Image image =
            Draw(frame, "fog_" + std::to_string(static_cast<int>(c.distance)) + "_" +
                            std::to_string(static_cast<int>(c.density * 100)));
        const Rgb centre = Mean(image, kWidth / 2, kHeight / 2, 3);
        // Full fog ends in the horizon colour set above, here brought to the 0..255 range of the
        // patches.
        const Rgb fog{0.2f * 255, 0.3f * 255, 0.9f * 255};
        if (c.fogged) {
            EXPECT_LT(Distance(centre, fog), 15) << c.distance << " " << c.density;
        } else {
            EXPECT_GT(centre.r, 150) << c.distance << " " << c.density;
            EXPECT_LT(centre.b, 60) << c.distance << " " << c.density;
        }
    }
}

TEST_F(RenderTest, SeeThroughTintBlendsOverWhatIsBehind) {
    const MeshHandle cube = renderer_->CreateMesh(Cube({1, 1, 1, 1}, 1));
    RenderFrame frame = test::PlainFrame();
    frame.environment.shadows = false;
    frame.environment.lightDirection = {0, 0, 1};
    frame.camera.LookAt({0, 0, -4}, {0, 0, 0});
    // A blue wall behind, a half see-through red cube in front; listed front first.
    frame.meshes.push_back({cube, glm::mat4(1.0f), {1, 0, 0, 0.5f}});
    frame.meshes.push_back(
        {cube, glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 3}), {6, 6, 1}), {0, 0, 1, 1}});
    const Image image = Draw(frame, "see_through");
    const Rgb mixed = Mean(image, kWidth / 2, kHeight / 2, 3);
    // Red can come only from the cube and blue only from the wall, so both must be present where
    // they overlap.
    EXPECT_GT(mixed.r, 60);
    EXPECT_GT(mixed.b, 60);
    // Column 90 is beside the cube and shows the bare wall: no red, and more blue than behind the
    // half red cube.
    const Rgb wall = Mean(image, 90, kHeight / 2, 3);
    EXPECT_LT(wall.r, 20);
    EXPECT_GT(wall.b, mixed.b + 30);
    EXPECT_EQ(renderer_->LastFrameStats().meshesDrawn, 2);
}

TEST_F(RenderTest, MeshIsReuploadedOnlyWhenItsIdChangesAndReleasedHandlesGoStale) {
    const MeshHandle cube = renderer_->CreateMesh(Cube({1, 0, 0, 1}, 7));
    ASSERT_TRUE(cube);
    EXPECT_EQ(renderer_->Resources().meshUploads, 1);
    // The content is different but the id is still 7, and the id decides. The call returns false
    // and uploads nothing, and the picture drawn next must still be red.
    EXPECT_FALSE(renderer_->UpdateMesh(cube, Cube({0, 1, 0, 1}, 7)));
    EXPECT_EQ(renderer_->Resources().meshUploads, 1);

    RenderFrame frame = test::PlainFrame();
    frame.camera.LookAt({0, 0, -3}, {0, 0, 0});
    frame.environment.lightDirection = {0, 0, 1};
    frame.meshes.push_back({cube});
    EXPECT_GT(Mean(Draw(frame, "mesh_v1"), kWidth / 2, kHeight / 2).r, 150);

    // With id 8 the update goes through. The handle stays the same, so the frame draws the new
    // mesh without being touched. The box now runs from -0.5 to 1.5 in y, which gives the bounds
    // of (1, 2, 1).
    EXPECT_TRUE(renderer_->UpdateMesh(
        cube, Cube({0, 1, 0, 1}, 8, glm::vec3(-0.5f), glm::vec3(0.5f, 1.5f, 0.5f))));
    EXPECT_EQ(renderer_->Resources().meshUploads, 2);
    EXPECT_EQ(renderer_->MeshBounds(cube).size, glm::vec3(1, 2, 1));
    const Rgb updated = Mean(Draw(frame, "mesh_v2"), kWidth / 2, kHeight / 2);
    EXPECT_GT(updated.g, 150);
    EXPECT_LT(updated.r, 60);

    renderer_->ReleaseMesh(cube);
    EXPECT_FALSE(renderer_->IsAlive(cube));
    const MeshHandle other = renderer_->CreateMesh(Cube({0, 0, 1, 1}, 9));
    // As the slot is shared, an index alone cannot tell the two meshes apart, and a handle must be
    // compared by more than its index.
    EXPECT_EQ(other.index, cube.index);      // the slot is reused...
    EXPECT_FALSE(renderer_->IsAlive(cube));  // ...but the old handle stays stale
    // The frame still lists the old handle. It must be skipped, and must not show the blue mesh
    // that now lives in the same slot, so the middle shows the plain background.
    const Image afterRelease = Draw(frame, "mesh_released");
    EXPECT_EQ(renderer_->LastFrameStats().meshesDrawn, 0);
    EXPECT_NEAR(Mean(afterRelease, kWidth / 2, kHeight / 2).Luma(), 0.5f * 255, 3);

    LogCapture log;
    // A stale handle is refused with one warning, even though its slot holds a live mesh and the
    // id is new.
    EXPECT_FALSE(renderer_->UpdateMesh(cube, Cube({1, 1, 1, 1}, 10)));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    renderer_->ReleaseMesh(cube);  // releasing twice is harmless
    // The second release names the slot of the new mesh, so this checks that it did not free that
    // one by mistake.
    EXPECT_TRUE(renderer_->IsAlive(other));
}

TEST_F(RenderTest, BrokenMeshDataIsRefused) {
    MeshData badIndex = Cube({1, 1, 1, 1}, 1);
    // The cube has four vertices for each of its six faces, 24 in all. The highest valid index is
    // 23, so 24 is the first one out of range.
    badIndex.indices16[5] = 24;
    MeshData shortNormals = Cube({1, 1, 1, 1}, 1);
    // One normal fewer than there are positions, so the last vertex would have none.
    shortNormals.normals.pop_back();
    MeshData partialTriangle = Cube({1, 1, 1, 1}, 1);
    // 12 triangles use 36 indices. The 35 left are not a multiple of three.
    partialTriangle.indices16.pop_back();
    for (const MeshData* data : {&badIndex, &shortNormals, &partialTriangle}) {
        // A new capture for each mesh starts the count at zero, so each refusal must give exactly
        // one warning of its own.
        LogCapture log;
        EXPECT_FALSE(renderer_->CreateMesh(*data));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
    // A refused mesh must leave nothing behind on the renderer.
    EXPECT_EQ(renderer_->Resources().meshes, 0u);
    // An empty mesh is fine and draws nothing.
    const MeshHandle empty = renderer_->CreateMesh(MeshData{});
    EXPECT_TRUE(empty);
    RenderFrame frame = test::PlainFrame();
    frame.meshes.push_back({empty});
    Draw(frame, "mesh_empty");
    // The sky would count as a draw call as well, so this zero also relies on PlainFrame() leaving
    // it out.
    EXPECT_EQ(renderer_->LastFrameStats().drawCalls, 0);
}

TEST_F(RenderTest, ThirtyTwoBitIndicesDrawTheSameAsSixteenBit) {
    MeshData wide = Cube({0.9f, 0.6f, 0.2f, 1}, 2);
    wide.indexFormat = IndexFormat::UInt32;
    // The same index values in wider elements. The 16-bit list is emptied afterwards, so the
    // indices can only come from the 32-bit one.
    wide.indices32.assign(wide.indices16.begin(), wide.indices16.end());
    wide.indices16.clear();
    RenderFrame frame = test::PlainFrame();
    frame.camera.LookAt({-2, 1.5f, -2.5f}, {0, 0, 0});
    frame.meshes.push_back({renderer_->CreateMesh(Cube({0.9f, 0.6f, 0.2f, 1}, 1))});
    const Image narrow = Draw(frame, "indices16");
    // Only the mesh is swapped. Camera, light and item stay the same, so any difference in the
    // pictures comes from the index format.
    frame.meshes[0].mesh = renderer_->CreateMesh(wide);
    const Image wideImage = Draw(frame, "indices32");
    EXPECT_EQ(narrow.rgba, wideImage.rgba);
    // Two empty pictures would be equal as well, so this makes sure that the cube is really there.
    EXPECT_GT(Distance(Mean(narrow, kWidth / 2, kHeight / 2), Mean(narrow, 3, 3)), 30);
}

TEST_F(RenderTest, CountsDrawCallsAndTrianglesAndCullsWhatIsOutOfView) {
    renderer_->SetInstancing(false);  // one call per item; the shared mesh's one call is below
    const MeshHandle cube = renderer_->CreateMesh(Cube({1, 1, 1, 1}, 1));
    RenderFrame frame = test::PlainFrame();
    frame.camera.LookAt({0, 0, -10}, {0, 0, 0});
    // Five cubes in a row at x = -3, -1.5, 0, 1.5 and 3, all in view.
    for (int i = 0; i < 5; ++i)
        frame.meshes.push_back(
            {cube, glm::translate(glm::mat4(1.0f), glm::vec3(i * 1.5f - 3, 0, 0))});
    // The camera stands at z = -10 and looks towards +z, so these three at z = -20 are the ones to
    // be culled.
    for (int i = 0; i < 3; ++i)  // behind the camera
        frame.meshes.push_back({cube, glm::translate(glm::mat4(1.0f), glm::vec3(i, 0, -20))});
    // The final false turns off shadow casting for this item. It stands behind the middle cube but
    // inside the view and still counts as drawn, since being hidden by another mesh is not
    // culling.
    frame.meshes.push_back(
        {cube, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 5)), {1, 1, 1, 1}, false});

    frame.environment.shadows = false;
    Draw(frame, "counters");
    FrameStats s = renderer_->LastFrameStats();
    // Five in the row and the one behind them are drawn, the three behind the camera are not. Each
    // cube has 6 faces of 2 triangles, so 6 * 12 = 72 triangles.
    EXPECT_EQ(s.meshesDrawn, 6);
    EXPECT_EQ(s.meshesCulled, 3);
    EXPECT_EQ(s.drawCalls, 6);
    EXPECT_EQ(s.triangles, 6 * 12);

    frame.environment.shadows = true;
    frame.environment.drawSky = true;
    Draw(frame, "counters_shadow");
    s = renderer_->LastFrameStats();
    // The cube that casts no shadow is left out of the shadow pass.
    EXPECT_GE(s.shadowDrawCalls, 5);
    // The five cubes in the row must cast. The three behind the camera may or may not be drawn
    // into the shadow map, so anything from 5 to 8 is accepted, and the sums below use the actual
    // number.
    EXPECT_LE(s.shadowDrawCalls, 8);
    // The sky adds one call, and in the next check one triangle.
    EXPECT_EQ(s.drawCalls, 1 + 6 + s.shadowDrawCalls);
    EXPECT_EQ(s.triangles, 1 + 6 * 12 + s.shadowDrawCalls * 12);
    EXPECT_EQ(s.shadowTriangles, s.shadowDrawCalls * 12);
}

// Debris: many items of one mesh, turned and tinted each its own way, among other meshes. Drawn
// with one call per mesh they must look exactly as drawn one by one, in both APIs.
class SharedMesh : public RenderTest, public ::testing::WithParamInterface<GlApi> {
protected:
    void SetUp() override { Open(GetParam()); }
};

TEST_P(SharedMesh, ItemsOfOneMeshDrawInOneCallAndLookAsDrawnOneByOne) {
    const MeshHandle cube = renderer_->CreateMesh(Cube({1, 1, 1, 1}, 1));
    const MeshHandle ground =
        renderer_->CreateMesh(Cube({0.4f, 0.6f, 0.3f, 1}, 2, {-8, -1, -8}, {8, 0, 8}));
    const MeshHandle lone = renderer_->CreateMesh(Cube({0.9f, 0.2f, 0.2f, 1}, 3));
    RenderFrame frame = test::PlainFrame();
    frame.environment.drawSky = true;
    frame.camera.LookAt({-5, 6, -9}, {0, 0.5f, 0});
    frame.meshes.push_back({ground});
    frame.meshes.push_back({lone, glm::translate(glm::mat4(1.0f), glm::vec3(0, 3, 0))});
    constexpr int kPieces = 48;
    // The 48 pieces stand in 6 rows of 8, with x from -3.5 to 3.5 and z from -2.5 to 2.5. Each
    // gets its own turn, size and tint, so an item drawn with the data of another would show up in
    // the comparison.
    for (int i = 0; i < kPieces; ++i) {
        const float x = static_cast<float>(i % 8) - 3.5f, z = static_cast<float>(i / 8) - 2.5f;
        glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.5f + 0.1f * (i % 3), z));
        world =
            glm::rotate(world, 0.3f * static_cast<float>(i), glm::normalize(glm::vec3(1, 2, 3)));
        // glm multiplies each new step on the right, so a vertex is scaled first, then turned,
        // then moved. In another order the pieces would leave their places in the grid.
        world = glm::scale(world, glm::vec3(0.4f + 0.01f * static_cast<float>(i % 5)));
        // For the last piece, i = 47, this gives about 0.96 red and 0.34 green, so all tints stay
        // within 0..1.
        const Color tint{0.3f + 0.014f * i, 0.9f - 0.012f * i, 0.5f, 1};
        frame.meshes.push_back({cube, world, tint});
    }
    const std::string api = GetParam() == GlApi::Core33 ? "core" : "es";

    // Both pictures come from the same frame and the same renderer, and only this switch differs
    // between them. The stats are copied after each draw because the next one replaces them.
    renderer_->SetInstancing(false);
    const Image oneByOne = Draw(frame, "shared_mesh_one_by_one_" + api);
    const FrameStats before = renderer_->LastFrameStats();
    renderer_->SetInstancing(true);
    const Image together = Draw(frame, "shared_mesh_instanced_" + api);
    const FrameStats after = renderer_->LastFrameStats();

    EXPECT_EQ(before.meshesDrawn, kPieces + 2);
    EXPECT_EQ(after.meshesDrawn, kPieces + 2);
    EXPECT_EQ(after.triangles, before.triangles);
    // Ground, the lone box and the pieces' one call; the sky; the shadow pass likewise.
    EXPECT_EQ(before.drawCalls - before.shadowDrawCalls, kPieces + 2 + 1);
    // 48 pieces, ground, lone box and sky make 51 calls one by one. With instancing the pieces
    // need a single call, which leaves 4.
    EXPECT_EQ(after.drawCalls - after.shadowDrawCalls, 3 + 1);
    // Ground and lone box occur once each and are not counted as instanced. The pieces count once,
    // although the shadow pass draws them too.
    EXPECT_EQ(after.instancedDrawCalls, 1);
    EXPECT_EQ(after.shadowDrawCalls, 3);
    std::printf("draw calls: %d one by one, %d instanced\n", before.drawCalls, after.drawCalls);

    // The loop reads both pictures with one index, so their sizes must agree before it starts.
    ASSERT_EQ(oneByOne.rgba.size(), together.rgba.size());
    // Counts colour channels, not pixels. A difference of up to 2 is ignored, and of the 320 * 240
    // * 4 = 307200 values at most 153 may be further apart, which leaves room for rounding along
    // edges.
    int differing = 0;
    for (std::size_t i = 0; i < oneByOne.rgba.size(); ++i)
        differing +=
            std::abs(static_cast<int>(oneByOne.rgba[i]) - static_cast<int>(together.rgba[i])) > 2;
    EXPECT_LE(differing, static_cast<int>(oneByOne.rgba.size() / 2000))
        << "of " << oneByOne.rgba.size();
    // The pieces really are there, in their tints: the middle of the first differs from the ground.
    const glm::vec2 first = frame.camera.WorldToScreen({-3.5f, 0.5f, -2.5f}, Viewport());
    EXPECT_GT(Distance(Mean(together, first, 1), Mean(together, 10, kHeight - 10)), 20);
}

INSTANTIATE_TEST_SUITE_P(Apis, SharedMesh, ::testing::Values(GlApi::Core33, GlApi::Gles30),
                         test::ApiName);

}  // namespace
}  // namespace engine
