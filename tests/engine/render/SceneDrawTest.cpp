// The scene binding on a real (offscreen) GL context: mesh views drawn where the main camera
// looks, their uploads following MeshData::id and released with the component, and frame
// contributors drawing over the scene.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "engine/core/FrameStepper.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/CameraView.h"
#include "engine/render/LightView.h"
#include "engine/render/MeshView.h"
#include "engine/render/RenderService.h"

namespace engine {
namespace {

using test::Distance;
using test::Mean;
using test::Rgb;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The grey the fixture sets as the horizon colour: 0.5 * 255 is 127.5. The tests measure how far a
// patch is from it to tell an empty place from a drawn one.
const Rgb kSky{128, 128, 128};

// The id stands for the content: a view uploads again when the id changes, not when it is given
// another block. Cubes of different colour within one test therefore need different ids.
std::shared_ptr<const MeshData> Cube(Color color, std::uint64_t id) {
    const Box box{glm::vec3(-0.5f), glm::vec3(0.5f), color};
    return std::make_shared<const MeshData>(MakeBoxMesh(std::span(&box, 1), id));
}

// Runs the whole path from components to pixels: a step collects the views into a frame, the
// renderer draws it into an offscreen target, and the result is read back. The service takes over
// the window and the renderer, so tests reach them through it.
class SceneDraw : public ::testing::Test {
protected:
    void SetUp() override {
        WindowDesc desc;
        desc.width = kWidth;
        desc.height = kHeight;
        desc.headless = true;
        desc.vsync = false;
        auto window = Window::Create(desc);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use render and
        // camera without checking for null.
        ASSERT_NE(window, nullptr) << "no headless GL context";
        // Create() takes no window and GL calls need a current context, so the window has to come
        // first.
        auto renderer = Renderer::Create();
        ASSERT_NE(renderer, nullptr);
        render = &RenderService::Install(t.engine, std::move(window), std::move(renderer));
        // The fixed target size makes pixel positions predictable, and Projected() relies on the
        // same two numbers.
        ASSERT_TRUE(render->SetOffscreen({kWidth, kHeight}));

        GameObject* sun = t.engine.CreateObject("Sun");
        sun->SetForward({0.3f, -1.0f, 0.4f});
        Environment& env = sun->Add<LightView>()->environment;
        // Without a drawn sky the background is the flat horizon colour, and without fog a mesh
        // keeps its own colour at any distance.
        env.drawSky = false;
        env.fogDensity = 0;
        env.skyHorizon = {0.5f, 0.5f, 0.5f, 1};
        camera = t.engine.CreateObject("Camera");
        camera->SetTag(CameraView::kMainTag);
        camera->SetPosition({0, 2, -6});
        camera->FaceTowards({0, 0, 0});
        camera->Add<CameraView>();
    }
    Renderer& Gpu() { return *render->GetRenderer(); }
    // Each call moves the game on by one step, because drawing happens inside the step and the
    // pixels read back are those of that step.
    Image Frame(const std::string& name) {
        t.frames.Step();
        Image image = render->ReadLastFrame();
        test::SaveForReview(image, name);
        return image;
    }
    // Needs an active main camera, since the result of MainCamera() is used without a check.
    glm::vec2 Projected(const glm::vec3& world) const {
        return glm::vec2(render->MainCamera()->WorldToScreen(world, {kWidth, kHeight}));
    }

    TestEngine t;
    RenderService* render = nullptr;
    GameObject* camera = nullptr;
};

TEST_F(SceneDraw, AMeshViewIsDrawnWhereTheMainCameraSeesItUnlessHidden) {
    struct Case {
        const char* name;
        glm::vec3 position;
        bool enabled;
        bool active;
        bool hasMesh;
        bool drawn;
    };
    // The first two rows show that the box is drawn where it stands. Each of the other three
    // changes a single condition of the first row, so a failure points at that condition.
    const Case cases[] = {
        {"centre", {0, 0, 0}, true, true, true, true},
        {"moved_right", {2, 0, 1}, true, true, true, true},
        {"disabled", {0, 0, 0}, false, true, true, false},
        {"inactive", {0, 0, 0}, true, false, true, false},
        {"no_mesh", {0, 0, 0}, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* box = t.engine.CreateObject("Box");
        box->SetPosition(c.position);
        MeshView* view = box->Add<MeshView>(c.hasMesh ? Cube({0.9f, 0.1f, 0.1f, 1}, 1) : nullptr);
        view->SetEnabled(c.enabled);
        box->SetActive(c.active);
        const Image image = Frame(std::string("scene_mesh_") + c.name);
        // The patch is taken at the projected centre of the object, so the same check works for
        // the moved box and, for hidden ones, looks exactly where they would have been.
        const Rgb centre = Mean(image, Projected(c.position), 2);
        EXPECT_LT(Distance(Mean(image, 3, 3), kSky), 8.0f);  // the corner stays sky
        if (c.drawn) {
            EXPECT_GT(Distance(centre, kSky), 40.0f);
            EXPECT_GT(centre.r, centre.g + 30.0f);  // the red box, lit
        } else {
            EXPECT_LT(Distance(centre, kSky), 8.0f);
        }
        EXPECT_EQ(Gpu().LastFrameStats().meshesDrawn, c.drawn ? 1 : 0);
        // The box has to be gone before the next case, or it would still be drawn and counted
        // there. The extra step lets the removal and the release of its upload take effect.
        t.engine.Destroy(box);
        t.frames.Step();
    }
}

TEST_F(SceneDraw, UploadsFollowTheMeshIdAndAreReleasedWithTheComponent) {
    GameObject* box = t.engine.CreateObject("Box");
    MeshView* view = box->Add<MeshView>(Cube({1, 1, 1, 1}, 7));
    t.frames.Step();
    ASSERT_FALSE(view->Uploaded().IsNull());
    EXPECT_EQ(Gpu().Resources().meshes, 1u);
    // Later checks count from here, so the test does not depend on how many uploads the first
    // frame needed.
    const int uploads = Gpu().Resources().meshUploads;

    view->SetMesh(Cube({1, 1, 1, 1}, 7));  // new block, same id: nothing to upload
    t.frames.Step(2);
    EXPECT_EQ(Gpu().Resources().meshUploads, uploads);
    view->SetMesh(Cube({0, 1, 0, 1}, 8));  // new content
    t.frames.Step(2);
    EXPECT_EQ(Gpu().Resources().meshUploads, uploads + 1);
    // The new content takes the place of the old one: one more upload, yet still a single live
    // mesh.
    EXPECT_EQ(Gpu().Resources().meshes, 1u);

    // A copy shares the upload (both draw in one call); destroying the original leaves the
    // copy on screen, and a copy moved to a block of its own gets its own upload.
    MeshView* copy = t.engine.Instantiate(*view);
    t.frames.Step();
    EXPECT_EQ(Gpu().Resources().meshes, 1u);
    EXPECT_EQ(copy->Uploaded(), view->Uploaded());
    EXPECT_EQ(Gpu().LastFrameStats().meshesDrawn, 2);
    EXPECT_EQ(Gpu().LastFrameStats().instancedDrawCalls, 1);
    MeshView* other = t.engine.Instantiate(*view);
    ASSERT_NE(other, nullptr);
    t.frames.Step();
    const std::shared_ptr<const MeshData> own = Cube({0, 0, 1, 1}, 9);
    // Id 9 differs from the shared id 8, so this copy lets go of the shared upload and gets its
    // own. The other two keep theirs, which makes two live meshes.
    other->SetMesh(own);
    t.frames.Step();
    EXPECT_EQ(Gpu().Resources().meshes, 2u);
    EXPECT_NE(other->Uploaded(), view->Uploaded());
    t.engine.Destroy(&other->Object());
    // The handle is kept aside because view is destroyed together with its box in the next line.
    const MeshHandle shared = view->Uploaded();
    t.engine.Destroy(box);
    t.frames.Step();
    EXPECT_TRUE(Gpu().IsAlive(shared));
    EXPECT_EQ(copy->Uploaded(), shared);
    // The upload with id 9 went away with its only user, while the shared one stays because the
    // copy still uses it.
    EXPECT_EQ(Gpu().Resources().meshes, 1u);
    EXPECT_EQ(Gpu().LastFrameStats().meshesDrawn, 1);

    copy->SetMesh(nullptr);  // an emptied view gives its upload back too
    t.frames.Step();
    EXPECT_EQ(Gpu().Resources().meshes, 0u);
}

TEST_F(SceneDraw, ContributorsDrawOverTheScene) {
    t.engine.CreateObject("Box")->Add<MeshView>(Cube({0.9f, 0.1f, 0.1f, 1}, 1));
    render->AddContributor([](RenderFrame& frame, glm::ivec2 viewport) {
        const float w = static_cast<float>(viewport.x);
        const float h = static_cast<float>(viewport.y);
        // In the 320 x 240 target this square covers x from 150 to 170 and y from 110 to 130.
        frame.screen.push_back(ScreenQuad{{w / 2 - 10, h / 2 - 10, 20, 20}, {0, 1, 0, 1}});
    });
    const Image image = Frame("scene_contributor");
    const Rgb middle = Mean(image, kWidth / 2, kHeight / 2, 3);
    EXPECT_LT(Distance(middle, Rgb{0, 255, 0}), 10.0f);
    // The patch around (180, 125) lies 10 pixels to the right of the square. Pure green has no red
    // at all, so a high red value shows that the square did not spread beyond its edges.
    EXPECT_GT(Mean(image, glm::vec2(kWidth / 2 + 20, kHeight / 2 + 5), 1).r, 100.0f);
}

TEST_F(SceneDraw, ResizeListenersHearTheNewWindowSizeUntilRemoved) {
    std::vector<glm::ivec2> heard;
    const int id = render->AddResizeListener([&heard](int width, int height) {
        heard.push_back({width, height});
    });
    // No step follows, so the listener must be called from within SetSize. The second change comes
    // after the removal and must not be heard.
    render->GetWindow()->SetSize(400, 300);
    render->RemoveResizeListener(id);
    render->GetWindow()->SetSize(200, 100);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], glm::ivec2(400, 300));
    EXPECT_EQ(render->ViewportSize(), glm::ivec2(kWidth, kHeight));  // offscreen keeps its size
}

}  // namespace
}  // namespace engine
