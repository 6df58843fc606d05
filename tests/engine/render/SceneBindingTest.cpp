// The scene binding without a GL context: what the render service collects into the frame, the
// main-camera choice, screen rays, frame contributors, and view components on an engine that
// has no render service at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>
#include <memory>
#include <string_view>

#include "engine/core/FrameStepper.h"
#include "engine/render/BarView.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/BurstView.h"
#include "engine/render/CameraView.h"
#include "engine/render/LightView.h"
#include "engine/render/LineView.h"
#include "engine/render/MeshView.h"
#include "engine/render/RenderService.h"
#include "engine/render/TextView.h"

namespace engine {
namespace {

// An edge of 1 centred on the origin makes the local bounds exactly (1, 1, 1) around zero, so
// world bounds can be worked out by hand from the position, turn and scale of the object.
std::shared_ptr<const MeshData> UnitCube(std::uint64_t id) {
    const Box box{glm::vec3(-0.5f), glm::vec3(0.5f), {1, 1, 1, 1}};
    return std::make_shared<const MeshData>(MakeBoxMesh(std::span(&box, 1), id));
}

// The component of type T on the object called `name`; the test stops here when it is missing.
template <class T>
T& On(const Engine& e, std::string_view name) {
    GameObject* object = e.FindObject(name);
    T* component = object != nullptr ? object->Get<T>() : nullptr;
    // ASSERT_* cannot be used in a function that returns a value, and ADD_FAILURE alone would
    // carry on to dereference null, so the failure is reported first and the process then ends.
    if (component == nullptr) {
        ADD_FAILURE() << "no such component on " << name;
        std::abort();
    }
    return *component;
}

// Every kind of view, on one engine, with and without a render service.
void BuildEveryView(Engine& e) {
    // The positions and values set here are the ones the tests below look for in the collected
    // frame, so a change here has to be carried into their expected numbers.
    GameObject* cam = e.CreateObject("Camera");
    cam->Add<CameraView>();
    GameObject* sun = e.CreateObject("Sun");
    sun->SetForward({0, -1, 0});
    sun->Add<LightView>();
    GameObject* box = e.CreateObject("Box");
    // World positions in the frame build on this: the line's far end, local (0, 1, 0), becomes (0,
    // 1, 5).
    box->SetPosition({0, 0, 5});
    box->Add<MeshView>(UnitCube(1));
    box->Add<BarView>()->fill = 0.25f;
    box->Add<TextView>()->text = "hello";
    BurstView* burst = box->Add<BurstView>();
    // The burst begins without a call to Play(). The test that times bursts by hand has to switch
    // this off before its first step.
    burst->playOnStart = true;
    LineView* line = box->Add<LineView>();
    // Points are taken relative to the object. With world space on, the line would stay at the
    // origin while the box sits at z = 5.
    line->worldSpace = false;
    line->SetPoints({0, 0, 0}, {0, 1, 0});
}

TEST(SceneBindingHeadless, ViewsRunWithoutAnyRenderService) {
    TestEngine t;
    t.engine.Scenes().Register("Views", BuildEveryView);
    t.engine.Scenes().LoadNow("Views");
    t.frames.Step(30);
    EXPECT_TRUE(On<BurstView>(t.engine, "Box").IsPlaying());  // simulated with nothing to draw
    MeshView& mesh = On<MeshView>(t.engine, "Box");
    // A handle appears only once a renderer has taken the mesh, so it stays null here even after
    // 30 frames.
    EXPECT_TRUE(mesh.Uploaded().IsNull());
    // Bounds are game data and work headless: the unit cube moved to z = 5, scaled by 2.
    GameObject* box = &mesh.Object();
    box->SetLocalScale(glm::vec3(2.0f));
    const Bounds bounds = mesh.WorldBounds();
    EXPECT_NEAR(glm::distance(bounds.center, glm::vec3(0, 0, 5)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(bounds.size, glm::vec3(2.0f)), 0.0f, 1e-5f);
    // The object owns its components, so neither mesh nor box may be used after this. The lookup
    // is checked two frames later, which leaves open whether the removal happens at once or at the
    // end of a frame.
    t.engine.Destroy(box);
    t.frames.Step(2);
    EXPECT_EQ(t.engine.FindObject("Box"), nullptr);
}

// A corner of the unit cube lies sqrt(0.5² + 0.5²) = 0.707 from the y axis. Turned by 45 degrees
// it lands on the x or z axis, so the enclosing box grows from 1 to 1.414 in x and z, while y, the
// axis of the turn, keeps its size of 1.
TEST(SceneBindingHeadless, WorldBoundsOfARotatedMeshEncloseItsCorners) {
    TestEngine t;
    GameObject* object = t.engine.CreateObject("Turned");
    object->SetPosition({3, 1, 0});
    object->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    const Bounds bounds = object->Add<MeshView>(UnitCube(1))->WorldBounds();
    const float diagonal = std::sqrt(2.0f);
    EXPECT_NEAR(bounds.size.x, diagonal, 1e-4f);
    EXPECT_NEAR(bounds.size.z, diagonal, 1e-4f);
    EXPECT_NEAR(bounds.size.y, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(bounds.center, glm::vec3(3, 1, 0)), 0.0f, 1e-5f);
    // A view without a mesh answers with default bounds, so callers need no check before they ask.
    EXPECT_EQ(t.engine.CreateObject("Empty")->Add<MeshView>()->LocalBounds(), Bounds{});
}

// Installs the service without a window or a renderer: each step still collects a frame that can
// be read back as data, but nothing is uploaded or drawn. The views are those of BuildEveryView,
// and no step has run yet when a test body begins.
class RenderServiceFrame : public ::testing::Test {
protected:
    void SetUp() override {
        render = &RenderService::Install(t.engine);
        t.engine.Scenes().Register("Views", BuildEveryView);
        t.engine.Scenes().LoadNow("Views");
    }
    TestEngine t;
    RenderService* render = nullptr;
};

TEST_F(RenderServiceFrame, CollectsEveryActiveViewAndLeavesOutHiddenOnes) {
    // LastFrame() shows what the latest step collected, so a change to a view can be seen only
    // after another step.
    t.frames.Step();
    const RenderFrame& frame = render->LastFrame();
    // Meshes need a renderer to have anything to draw; everything else is plain data.
    EXPECT_TRUE(frame.meshes.empty());
    ASSERT_EQ(frame.bars.size(), 1u);
    EXPECT_FLOAT_EQ(frame.bars[0].fill, 0.25f);
    // The box stands at (0, 0, 5) and BuildEveryView sets no offset, so the 2 in y comes from the
    // defaults of the bar view.
    EXPECT_NEAR(glm::distance(frame.bars[0].position, glm::vec3(0, 2, 5)), 0.0f, 1e-5f);
    ASSERT_EQ(frame.texts.size(), 1u);
    EXPECT_EQ(frame.texts[0].text, "hello");
    EXPECT_FALSE(frame.particles.empty());
    ASSERT_EQ(frame.lines.size(), 1u);  // local points moved with the object
    EXPECT_NEAR(glm::distance(frame.lines[0].to, glm::vec3(0, 1, 5)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(frame.environment.lightDirection, glm::vec3(0, -1, 0)), 0.0f, 1e-5f);

    // Three ways to hide are tried in turn: a view's own flag, a disabled component and, further
    // down, an inactive object. The first two must leave the other views of the same object alone,
    // which is why the text is still expected after them.
    On<LineView>(t.engine, "Box").visible = false;
    On<BarView>(t.engine, "Box").SetEnabled(false);
    GameObject* box = &On<BarView>(t.engine, "Box").Object();
    t.frames.Step();
    EXPECT_TRUE(render->LastFrame().lines.empty());
    EXPECT_TRUE(render->LastFrame().bars.empty());
    EXPECT_EQ(render->LastFrame().texts.size(), 1u);
    // One switch on the object silences the text and the burst together, though both components
    // are still enabled.
    box->SetActive(false);
    t.frames.Step();
    EXPECT_TRUE(render->LastFrame().texts.empty());
    EXPECT_TRUE(render->LastFrame().particles.empty());
}

TEST_F(RenderServiceFrame, MainCameraIsTheTaggedOneElseTheFirstActiveEnabledOne) {
    CameraView& firstView = On<CameraView>(t.engine, "Camera");
    GameObject* first = &firstView.Object();
    // The cameras stand at x = 1 and x = 2, so the x of the frame's camera tells which one was
    // picked, and 0 is left to mean the default camera.
    first->SetPosition({1, 0, 0});
    GameObject* second = t.engine.CreateObject("Second");
    second->SetPosition({2, 0, 0});
    CameraView* secondView = second->Add<CameraView>();
    // A field of view of its own shows that the chosen camera's settings reach the frame along
    // with its position.
    secondView->fieldOfView = 30.0f;

    struct Case {
        const char* what;
        bool tagSecond;
        bool disableFirst;
        bool deactivateSecond;
        float expectedX;  // 0: the default camera (none found)
    };
    // In the last row the first camera is disabled and the second is tagged but inactive. The tag
    // does not rescue it, so MainCamera() is null and the frame falls back to the default camera
    // at x = 0.
    const Case cases[] = {
        {"first in creation order", false, false, false, 1},
        {"tagged one wins", true, false, false, 2},
        {"disabled first is skipped", false, true, false, 2},
        {"no usable camera", true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets all three switches, also back to their normal state, so nothing carries
        // over from the case before.
        second->SetTag(c.tagSecond ? CameraView::kMainTag : "Untagged");
        firstView.SetEnabled(!c.disableFirst);
        second->SetActive(!c.deactivateSecond);
        t.frames.Step();
        EXPECT_FLOAT_EQ(render->LastFrame().camera.position.x, c.expectedX);
        EXPECT_EQ(render->MainCamera() == nullptr, c.expectedX == 0);
        if (c.expectedX == 2) {
            EXPECT_FLOAT_EQ(render->LastFrame().camera.fieldOfView, 30.0f);
        }
    }
}

TEST_F(RenderServiceFrame, ScreenRayFromTheMainCameraPassesThroughTheProjectedPoint) {
    // There is no window to take a size from. It must be the same size that WorldToScreen gets
    // below, or the same pixel would stand for two different directions.
    render->SetViewportSize({640, 480});
    CameraView& view = On<CameraView>(t.engine, "Camera");
    GameObject* cam = &view.Object();
    cam->SetPosition({-3, 4, -6});
    // The camera looks at (0, 0, 5) and not at the point itself, so the point lands away from the
    // middle of the screen and a ray that just followed the view direction would miss it.
    cam->FaceTowards({0, 0, 5});
    const glm::vec3 point(1.0f, 0.5f, 4.0f);
    const glm::vec3 screen = view.WorldToScreen(point, {640, 480});
    const std::optional<Ray> ray = render->ScreenPointToRay(glm::vec2(screen));
    ASSERT_TRUE(ray.has_value());
    const glm::vec3 toPoint = point - ray->origin;
    // With a direction of unit length, the dot product is the distance along the ray to the spot
    // nearest the point. If the ray passes through the point, the two coincide. The unit length
    // itself is checked just below.
    const glm::vec3 closest = ray->At(glm::dot(toPoint, ray->direction));
    EXPECT_LT(glm::distance(closest, point), 1e-3f);
    EXPECT_NEAR(glm::length(ray->direction), 1.0f, 1e-5f);

    cam->SetActive(false);
    // Without a usable camera the answer is an empty optional, so callers must test it before
    // using the ray.
    EXPECT_FALSE(render->ScreenPointToRay({10, 10}).has_value());
}

TEST_F(RenderServiceFrame, ContributorsAppendAfterTheViewsInOrderUntilRemoved) {
    render->SetViewportSize({800, 600});
    std::vector<int> calls;
    glm::ivec2 seen{0};
    // The callbacks write to locals of this test by reference, so steps may run only while those
    // locals exist. The returned id is what RemoveContributor needs later.
    const int a = render->AddContributor([&](RenderFrame& frame, glm::ivec2 viewport) {
        calls.push_back(1);
        seen = viewport;
        EXPECT_EQ(frame.bars.size(), 1u);  // the scene's views are already in
        frame.screen.push_back(ScreenQuad{{0, 0, 10, 10}});
    });
    // A start value the callback would not produce here, so a count of 1 proves both that it ran
    // and that it saw the quad added by the first contributor.
    std::size_t screenItemsSeenBySecond = 99;
    render->AddContributor([&](RenderFrame& frame, glm::ivec2) {
        calls.push_back(2);
        screenItemsSeenBySecond = frame.screen.size();
    });
    t.frames.Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(screenItemsSeenBySecond, 1u);
    EXPECT_EQ(seen, glm::ivec2(800, 600));
    EXPECT_EQ(render->LastFrame().screen.size(), 1u);

    render->RemoveContributor(a);
    calls.clear();
    t.frames.Step();
    EXPECT_EQ(calls, (std::vector<int>{2}));
    EXPECT_TRUE(render->LastFrame().screen.empty());  // the frame starts empty every time
}

TEST_F(RenderServiceFrame, BurstsOverlapAndDieWithTheGameClock) {
    BurstView* burst = &On<BurstView>(t.engine, "Box");
    // This comes before the first step, so the burst has not started by itself and the Play()
    // below starts the only one.
    burst->playOnStart = false;
    // Equal limits give every particle a life of exactly 0.5 s, which makes the times below
    // predictable.
    burst->desc.lifetimeMin = burst->desc.lifetimeMax = 0.5f;
    burst->SetStartColor({0, 0, 1, 1});
    burst->Play();
    t.frames.Step();
    ASSERT_FALSE(render->LastFrame().particles.empty());
    const Color shown = render->LastFrame().particles[0].color;
    EXPECT_GT(shown.b, shown.r + 0.5f);
    // The step above already used one frame, so this brings the game clock to 0.25 s in total. The
    // second burst starts there, while the first is half way through its life.
    t.frames.RunFor(0.25 - t.frames.FrameTime());
    burst->Play();
    EXPECT_EQ(burst->LiveParticles(), 2u * static_cast<std::size_t>(burst->desc.count));
    // At 0.55 s the first burst has outlived its 0.5 s, while the second is 0.3 s old, so just one
    // burst's worth of particles is left.
    t.frames.RunFor(0.3);  // the first burst is past its lifetime
    EXPECT_EQ(burst->LiveParticles(), static_cast<std::size_t>(burst->desc.count));
    // A full second would finish the second burst if real time counted for it.
    t.frames.StepClocks(0.0, 1.0);  // real time alone moves nothing
    EXPECT_TRUE(burst->IsPlaying());
    // The second burst is now 0.6 s old and gone too, which ends the playing state.
    t.frames.RunFor(0.3);
    EXPECT_FALSE(burst->IsPlaying());
}

}  // namespace
}  // namespace engine
