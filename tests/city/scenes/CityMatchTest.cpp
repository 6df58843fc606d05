// The match's pieces on a bare engine: the destroy score and its HUD count, the message bar's
// timeline, the death screen's slideshow, the staged city load and the obstacle refit of a turned
// building.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "CityWorldFixture.h"
#include "city/CityDynamicLoad.h"
#include "city/DynamicObstacle.h"
#include "city/ImageSwitching.h"
#include "city/MessageView.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavObstacle.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/MeshView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "shell/Msg.h"

namespace Tarnok::testing {
namespace {

// Runs the match's pieces in an engine that has loaded the Demo scene, with each test stepping the
// frames itself and checking state at chosen moments. Score and message tests send through GameMsg
// and watch what arrives, while the slideshow, staged load and obstacle tests build their own
// objects and drive the components directly. The times in the checks sit between the ends of the
// timed phases, so changing a duration in a component means working out the steps here again.
class CityMatch : public CityWorld {
protected:
    CityMatch() { engine.Scenes().LoadNow("Demo"); }
};

// What UPDATE_DESTROYINFO carried, frame by frame.
struct ScoreShown {
    // Kept in order of arrival, so a test can check both the latest value and the direction of the
    // count.
    std::vector<int> values;
    void On(int v) { values.push_back(v); }
};

struct ScoreCase {
    int add;
    double seconds;
};

// CityMatch already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class DestroyScore : public CityMatch, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(DestroyScore, RisesAtOnceAndCountsUpOnTheHudOverItsTime) {
    const ScoreCase c = GetParam();
    // The score is static and outlives a test, so the start is set here. A start other than 0 also
    // shows that the points are added to the total.
    GameMgr::DestroyScore = 50;
    ScoreShown shown;
    GameMsg::Register(Msg::UPDATE_DESTROYINFO, &shown, &ScoreShown::On);
    GameMgr::Game_DestroyScore(c.add);
    EXPECT_EQ(GameMgr::DestroyScore, 50 + c.add);
    EXPECT_DOUBLE_EQ(GameMgr::ScoreSeconds(c.add), c.seconds);
    // Real time drives it: a paused game clock does not hold the count.
    frames.SetTimeScale(0.0f);
    // Frames at 60 a second, rounded: 0.2 s gives 12, 0.5 s gives 30, 0.06 s gives 4 and 0.02 s
    // gives 1.
    const int total = static_cast<int>(c.seconds * 60.0 + 0.5);
    // At least one frame, since a total of 1 halves to 0 and no notice would be awaited.
    frames.Step(std::max(1, total / 2));
    ASSERT_FALSE(shown.values.empty());
    // Smaller amounts have too few whole numbers and frames for a dependable half-way value.
    if (std::abs(c.add) >= 10) {
        EXPECT_GT(std::abs(shown.values.back() - 50), 0) << "under way half-way";
        EXPECT_LT(std::abs(shown.values.back() - 50), std::abs(c.add)) << "not there half-way";
    }
    // The rest of the frames and one more, so the count's time has surely passed: for 0.2 s that
    // is 6, then 7, together 13 frames or about 0.217 s.
    frames.Step(total - std::max(1, total / 2) + 1);
    EXPECT_EQ(shown.values.back(), 50 + c.add);
    const std::size_t steps = shown.values.size();
    frames.Step(5);
    EXPECT_EQ(shown.values.size(), steps) << "done: no more notices";
    // A falling count is read backwards, so both directions use the same ascending check. Equal
    // neighbours are allowed, as a value may be sent twice.
    EXPECT_TRUE(c.add < 0 ? std::is_sorted(shown.values.rbegin(), shown.values.rend())
                          : std::is_sorted(shown.values.begin(), shown.values.end()));
    // The registration holds the address of a local object, so it must go before the test returns.
    GameMsg::Remove(Msg::UPDATE_DESTROYINFO, &shown, &ScoreShown::On);
}

// The seconds follow 0.02 s a point, held between 0.02 and 0.5: 10 gives 0.2 and 3 gives 0.06, 100
// would give 2 and is cut to 0.5, 25 lands exactly on the upper limit, and -5 would give -0.1 and
// is raised to 0.02.
INSTANTIATE_TEST_SUITE_P(Cases, DestroyScore,
                         ::testing::Values(ScoreCase{10, 0.2}, ScoreCase{100, 0.5},
                                           ScoreCase{25, 0.5}, ScoreCase{-5, 0.02},
                                           ScoreCase{3, 0.06}));

TEST_F(CityMatch, OverlappingCountsEachRunFromTheirOwnStartAndTheLastToEndStays) {
    GameMgr::DestroyScore = 0;
    ScoreShown shown;
    GameMsg::Register(Msg::UPDATE_DESTROYINFO, &shown, &ScoreShown::On);
    GameMgr::Game_DestroyScore(100);  // 0 -> 100 over 0.5 s
    frames.Step(6);
    GameMgr::Game_DestroyScore(5);  // 100 -> 105 over 0.1 s, done first
    // 18 frames, or 0.3 s, after the first count began and 0.2 s after the second: the second has
    // ended and the first has 0.2 s to go.
    frames.Step(12);
    EXPECT_EQ(GameMgr::DestroyScore, 105);
    EXPECT_LT(shown.values.back(), 105) << "the first count is still under way";
    // Now 0.8 s from the start, past the end of both counts.
    frames.Step(30);
    EXPECT_EQ(shown.values.back(), 100) << "the count that ends last leaves its value";
    GameMsg::Remove(Msg::UPDATE_DESTROYINFO, &shown, &ScoreShown::On);
}

// A message bar on a canvas, registered and shown as Game_Init does.
class MessageBar : public CityMatch {
protected:
    MessageBar() {
        engine::GameObject* canvas = engine::ui::MakeCanvas(engine, "Canvas");
        engine::GameObject* panel = engine::ui::MakeFill(engine, "MessageView", canvas);
        view = panel->Add<MessageView>();
        engine::GameObject* bar =
            engine::ui::MakeRect(engine, "messageBar", panel, {0.5f, 1}, {0, -200}, {900, 80});
        // The bar and its label are handed over before Init and Show, so the view has its parts
        // when it starts.
        view->messageBar = bar;
        view->message = engine::ui::MakeLabel(engine, "message", bar, {0, 0}, {880, 70}, "", 40);
        view->Init();
        view->Show();
        frames.Step();
    }
    // Gives -1 when no bar is found, which keeps a hidden bar apart from one that is shown at
    // scale 0.
    float BarScale() {
        return engine.FindObject("messageBar") != nullptr
                   ? engine.FindObject("messageBar")->LocalScale().x
                   : -1.0f;
    }
    MessageView* view = nullptr;
};

TEST_F(MessageBar, GrowsHoldsTwoSecondsShrinksAndHides) {
    EXPECT_EQ(view->Shown(), "");
    GameMsg::Send(Msg::GAME_MESSAGE, std::string("当前武器弹药不足"));
    EXPECT_EQ(view->Shown(), "当前武器弹药不足");
    // No frame has run since the message, so the growth is still at its start.
    EXPECT_FLOAT_EQ(BarScale(), 0.0f);
    // Half of the 0.2 s growth. The steps after it reach 0.22 s (grown), 2.12 s (still held, as
    // the hold ends at 2.2 s), 2.27 s (shrinking) and 2.47 s (gone).
    frames.RunRealFor(0.1);
    EXPECT_GT(BarScale(), 0.2f);
    EXPECT_LT(BarScale(), 1.0f);
    frames.RunRealFor(0.12);
    EXPECT_FLOAT_EQ(BarScale(), 1.0f);
    frames.RunRealFor(1.9);
    EXPECT_EQ(view->Shown(), "当前武器弹药不足") << "held 2 s after it has grown";
    frames.RunRealFor(0.15);
    EXPECT_EQ(view->Shown(), "") << "the text goes as the bar starts to shrink";
    frames.RunRealFor(0.2);
    EXPECT_EQ(engine.FindObject("messageBar"), nullptr) << "hidden once shrunk";
}

TEST_F(MessageBar, TheSameTextIsDroppedAndAnotherTakesTheBarOverWithAFreshHold) {
    GameMsg::Send(Msg::GAME_MESSAGE, std::string("距离太近无法放置"));
    frames.RunRealFor(1.5);
    GameMsg::Send(Msg::GAME_MESSAGE, std::string("距离太近无法放置"));
    EXPECT_FLOAT_EQ(BarScale(), 1.0f) << "a repeat does not restart the bar";
    // 2.3 s after the first message, whose hold ends at 2.2 s. Had the repeat begun a new hold,
    // the text would stay until 3.7 s.
    frames.RunRealFor(0.8);
    EXPECT_EQ(view->Shown(), "") << "the first hold ran out";

    GameMsg::Send(Msg::GAME_MESSAGE, std::string("室内空间无法放置"));
    frames.RunRealFor(1.0);
    GameMsg::Send(Msg::GAME_MESSAGE, std::string("该位置无法放置"));
    EXPECT_EQ(view->Shown(), "该位置无法放置");
    // 3.1 s after the earlier text, whose hide was due at 2.2 s, but only 2.1 s after this one, so
    // the text may stay only if the earlier hide was cancelled.
    frames.RunRealFor(2.1);
    EXPECT_EQ(view->Shown(), "该位置无法放置") << "the first text's hide was cancelled";
    frames.RunRealFor(0.3);
    EXPECT_EQ(view->Shown(), "");
}

TEST_F(MessageBar, ANewTextEndsTheOlderOnesGrowOrShrinkSoItsCompletionCannotTakeTheBar) {
    // During the older text's growth.
    GameMsg::Send(Msg::GAME_MESSAGE, std::string("当前武器弹药不足"));
    frames.RunRealFor(0.1);
    GameMsg::Send(Msg::GAME_MESSAGE, std::string("该位置无法放置"));
    // The older growth would have ended 0.1 s into this wait; the new one ends after 0.2 s, so the
    // bar is at full size by now.
    frames.RunRealFor(0.25);
    EXPECT_EQ(view->Shown(), "该位置无法放置") << "the older growth's end set its text back";
    EXPECT_FLOAT_EQ(BarScale(), 1.0f);
    frames.RunRealFor(1.9);  // past the older text's hide (0.2 + 2 s after it came)
    EXPECT_EQ(view->Shown(), "该位置无法放置");
    EXPECT_FLOAT_EQ(BarScale(), 1.0f);
    // 2.65 s after the second text came, past its own hide at 2.2 s.
    frames.RunRealFor(0.5);
    EXPECT_EQ(view->Shown(), "");

    // During the older text's shrink.
    frames.RunRealFor(0.5);
    GameMsg::Send(Msg::GAME_MESSAGE, std::string("室内空间无法放置"));
    // The shrink runs from about 2.2 s to 2.4 s after the message, so 2.25 s lands inside it.
    frames.RunRealFor(2.25);  // grown, held, the shrink under way
    ASSERT_EQ(view->Shown(), "");
    // The empty text and the bar still being there together prove that the shrink is under way;
    // without that the next message would test nothing new.
    ASSERT_NE(engine.FindObject("messageBar"), nullptr);
    GameMsg::Send(Msg::GAME_MESSAGE, std::string("距离太近无法放置"));
    // Long enough for the older shrink's end to have come, and for the new growth of 0.2 s to
    // finish.
    frames.RunRealFor(0.3);
    EXPECT_EQ(view->Shown(), "距离太近无法放置") << "the shrink's end hid the new text";
    EXPECT_FLOAT_EQ(BarScale(), 1.0f);
}

TEST_F(MessageBar, AFloodOfTextsInOneFrameLeavesTheLastWithOneHold) {
    // The number makes each text differ from the one before, since a repeat would be dropped and
    // never reach the takeover.
    for (int i = 0; i < 200; ++i)
        GameMsg::Send(Msg::GAME_MESSAGE, "第" + std::to_string(i) + "条");
    EXPECT_EQ(view->Shown(), "第199条");
    frames.RunRealFor(2.1);
    EXPECT_EQ(view->Shown(), "第199条");
    frames.RunRealFor(0.15);
    EXPECT_EQ(view->Shown(), "");
    frames.RunRealFor(0.2);
    EXPECT_EQ(engine.FindObject("messageBar"), nullptr);
    // Each of the 200 texts may set a hide of its own, so a count of 0 shows that the replaced
    // ones were cancelled and the last one ran.
    EXPECT_EQ(engine.Timers().PendingCount(), 0u) << "no hide left behind";
}

// Three full-screen images under one slideshow.
class Slideshow : public CityMatch {
protected:
    Slideshow() {
        engine::GameObject* canvas = engine::ui::MakeCanvas(engine, "Canvas");
        engine::GameObject* holder = engine::ui::MakeFill(engine, "Slides", canvas);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* slide =
                engine::ui::MakeFill(engine, "Slide" + std::to_string(i), holder);
            images.push_back(slide->Add<engine::UiImage>());
        }
        // The slideshow is added before its image list is filled, and no frame runs in between, so
        // the tests' first step already sees all three images.
        show = holder->Add<ImageSwitching>();
        for (engine::UiImage* image : images)
            show->images.emplace_back(image);
    }
    float Scale(int i) const {
        return images[static_cast<std::size_t>(i)]->Object().LocalScale().x;
    }
    float Alpha(int i) const { return images[static_cast<std::size_t>(i)]->Alpha(); }
    // Siblings are drawn in order, so index 0 lies behind the others.
    std::size_t Order(int i) const {
        return images[static_cast<std::size_t>(i)]->Object().SiblingIndex();
    }
    std::vector<engine::UiImage*> images;
    ImageSwitching* show = nullptr;
};

TEST_F(Slideshow, GrowsTheShownImageThenCrossFadesToTheNextBehindItOnRealTimeAndWraps) {
    frames.SetTimeScale(0.0f);  // the real clock drives it
    frames.Step();
    EXPECT_FLOAT_EQ(Alpha(0), 1.0f) << "starts on the first image";
    EXPECT_FLOAT_EQ(Alpha(2), 0.0f) << "the others wait unseen";
    frames.RunRealFor(4.5);
    EXPECT_GT(Scale(0), 1.1f) << "out-sine: well on its way half-way";
    EXPECT_LT(Scale(0), 1.25f);
    EXPECT_FLOAT_EQ(Scale(1), 1.0f);
    // 8.1 s in all, about 0.1 s into the cross-fade, which is why the alphas below are near their
    // starting values but not at them.
    frames.RunRealFor(3.6);  // just past 8 s: the switch
    EXPECT_EQ(show->Switches(), 1);
    EXPECT_EQ(show->currIndex, 1);
    EXPECT_EQ(Order(1), 0u) << "the next image is drawn behind";
    EXPECT_LT(Alpha(1), 0.2f) << "fading in from transparent";
    EXPECT_GT(Alpha(0), 0.8f) << "fading out";
    // 9.2 s in all, by which time the fade begun at 8 s has ended.
    frames.RunRealFor(1.1);
    EXPECT_FLOAT_EQ(Alpha(1), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(0), 0.0f);
    EXPECT_FLOAT_EQ(Scale(0), 1.0f) << "set back once faded";
    EXPECT_GT(Scale(1), 1.0f);
    // About 25.2 s in all, more than a second after the switch at 24 s, so the last fade has ended
    // too and image 0 is fully opaque.
    frames.RunRealFor(16.0);  // two more switches (16 s, 24 s): 2, then back to 0
    EXPECT_EQ(show->Switches(), 3);
    EXPECT_EQ(show->currIndex, 0);
    EXPECT_FLOAT_EQ(Alpha(0), 1.0f);
}

TEST_F(CityMatch, TheStagedLoadSwitchesOnOneBuildingPerWaitAreaByArea) {
    engine::GameObject* holder = engine.CreateObject("City");
    CityDynamicLoad* load = holder->Add<CityDynamicLoad>();
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 5; ++i) {
        objects.push_back(engine.CreateObject(std::string(1, static_cast<char>('A' + i))));
        // Starting inactive lets the loop below see the frame in which the loader switches each
        // object on.
        objects.back()->SetActive(false);
    }
    load->areas = {{"A", 0.1f, {objects[0], objects[1], objects[2]}},
                   {"B", 0.05f, {objects[3], objects[4]}}};
    // Game time of each activation and of the end, stepped at 60 frames a second.
    std::vector<double> on(objects.size(), -1.0);
    double done = -1.0;
    // The limit of 60 frames, one second of game time, ends the loop if the load never finishes;
    // done then stays -1 and the checks below fail.
    for (int f = 0; f < 60 && done < 0.0; ++f) {
        frames.Step();
        const double now = engine.Time().GameTime();
        // Only the first sighting is stored, so each entry is the time of its own activation.
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (on[i] < 0.0 && objects[i]->ActiveSelf()) on[i] = now;
        if (load->Done()) done = now;
    }
    // One per wait of its area; after an area's last one, its own wait and one more.
    const double expected[] = {0.1, 0.1, 0.2, 0.05};
    const double frame = frames.FrameTime();
    for (std::size_t i = 1; i < on.size(); ++i) {
        // A wait can end only on a frame, so a gap may be up to one frame too long but never too
        // short. The 1e-9 allows for rounding.
        EXPECT_GE(on[i] - on[i - 1], expected[i - 1] - 1e-9) << "gap " << i;
        EXPECT_LE(on[i] - on[i - 1], expected[i - 1] + frame + 1e-9) << "gap " << i;
    }
    EXPECT_NEAR(done - on[4], 0.1, frame + 1e-9);
    EXPECT_EQ(load->Activated(), 5);
    // A building gone before its turn is passed over.
    engine::GameObject* late = engine.CreateObject("Late");
    late->SetActive(false);
    CityDynamicLoad* second = engine.CreateObject("City2")->Add<CityDynamicLoad>();
    second->areas = {{"C", 0.02f, {late, objects[0]}}};
    // Destroyed before the second loader has had a frame, so its list still names an object that
    // is gone when the turn comes.
    engine.Destroy(late);
    frames.Step(10);
    EXPECT_TRUE(second->Done());
    // Only objects[0] is counted. It was already active, so the count is of objects handled and
    // not of changes of state.
    EXPECT_EQ(second->Activated(), 1);
}

TEST_F(CityMatch, TheObstacleOfATurnedBuildingTakesTheBoundsOfWhatIsLeftOfItsMesh) {
    engine::GameObject* root = engine.CreateObject("Building");
    root->SetPosition({10, 0, 5});
    // A quarter turn swaps the x and z extents as seen from the world, so bounds taken along world
    // axes would give 2 by 8 by 6 instead of the 6 by 8 by 2 checked below.
    root->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    root->Add<engine::NavObstacle>();
    engine::GameObject* node = engine.CreateObject("Voxel Mesh", root);
    // A mesh 6 wide (x), 8 high, 2 deep (z) in the mesh's own space, standing on its base.
    engine::MeshView* view = node->Add<engine::MeshView>(std::make_shared<const engine::MeshData>(
        engine::MakeBoxMesh(std::vector<engine::Box>{{{-3, 0, -1}, {3, 8, 1}, {1, 1, 1, 1}}},
                            engine::NewMeshId())));
    DynamicObstacle* obstacle = root->Add<DynamicObstacle>();
    ASSERT_EQ(obstacle->filter.Get(), view);
    obstacle->ResetObstacle();
    const engine::NavObstacle& box = Part<engine::NavObstacle>("Building");
    // The centre is in the building's own space: the box from y 0 to 8 has its middle at 4, and
    // the position (10, 0, 5) does not enter into it.
    EXPECT_NEAR(box.Center().x, 0.0f, 1e-4f);
    EXPECT_NEAR(box.Center().y, 4.0f, 1e-4f);
    EXPECT_NEAR(box.Size().x, 6.0f, 1e-4f);
    EXPECT_NEAR(box.Size().y, 8.0f, 1e-4f);
    EXPECT_NEAR(box.Size().z, 2.0f, 1e-4f);
    // What is left after a cut: the top half gone.
    view->SetMesh(std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(
        std::vector<engine::Box>{{{-3, 0, -1}, {3, 4, 1}, {1, 1, 1, 1}}}, engine::NewMeshId())));
    // The same obstacle is fitted again: y now runs from 0 to 4, so the height is 4 and the centre
    // 2, and box reads the new values because it is a reference.
    obstacle->ResetObstacle();
    EXPECT_NEAR(box.Size().y, 4.0f, 1e-4f);
    EXPECT_NEAR(box.Center().y, 2.0f, 1e-4f);

    // Without its parts nothing changes.
    node->SetActive(false);
    engine::GameObject* bare = engine.CreateObject("Bare");
    DynamicObstacle* none = bare->Add<DynamicObstacle>();
    // With neither an obstacle nor a mesh on the object, the call has to return without touching
    // either.
    none->ResetObstacle();
    EXPECT_EQ(none->obstacle.Get(), nullptr);
}

}  // namespace
}  // namespace Tarnok::testing
