// The match tutorial's parts on a small canvas: the overlay's frame mesh (vertices, triangles,
// colour bytes), the hole following a moving target, the touch filter per step, the control
// subset, both flows' ends and the stored flags.

#include <gtest/gtest.h>

#include "CityFixture.h"
#include "city/NewGuideMask.h"
#include "city/NewGuideMgr.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "shell/NewDataMgr.h"

namespace Tarnok::testing {
namespace {

// Checks the tutorial from the overlay's mesh arithmetic up to whole runs. The mesh tests call
// static functions and need no engine; the Guide fixture lays a mask, a hand and two panels over
// the real HUD and gives the manager two steps. Begin() decides from the stored flag whether the
// tutorial runs, GuideStart() shows step 0, and Advance() moves on until the flow ends and stores
// 0. Guided and MoveDisabled are static and outlive a test, so they are reset after each one.
TEST(GuideMask, WithoutAHoleTheOverlayIsOnePlainRectangle) {
    const GuideMaskMesh m =
        NewGuideMask::BuildMesh({1920, 1080}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0.6f});
    EXPECT_EQ(m.vertices,
              (std::vector<glm::vec2>{{-960, 540}, {960, 540}, {960, -540}, {-960, -540}}));
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

// Corners run clockwise from the top-left, the outer ones as 0 to 3 and the hole's as 4 to 7.
TEST(GuideMask, AHoleMakesEightVerticesAndEightTrianglesFramingIt) {
    // Pivot at the bottom-left: the outer corners start at the origin.
    const GuideMaskMesh m =
        NewGuideMask::BuildMesh({100, 50}, {0.0f, 0.0f}, {20, 10}, {60, 30}, {1, 1, 1, 1});
    EXPECT_EQ(m.vertices,
              (std::vector<glm::vec2>{
                  {0, 50}, {100, 50}, {100, 0}, {0, 0}, {20, 30}, {60, 30}, {60, 10}, {20, 10}}));
    // Two triangles for each side, in the order top, right, bottom, left: 4 0 1 and 4 1 5 make the
    // top strip. No triangle joins three of the hole's corners, which is what keeps the hole open.
    EXPECT_EQ(m.triangles, (std::vector<int>{4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6,
                                             6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4}));
    EXPECT_EQ(m.colors.size(), 8u);
}

TEST(GuideMask, ColourBytesAreClampedScaledAndRoundedHalfToEven) {
    struct Case {
        float channel;
        int byte;
    };
    // 0.3 is the case that tells the rounding rules apart: 0.3 * 255 = 76.5 goes to the even 76,
    // where rounding half up would give 77. 0.5 (127.5) and 0.1 (25.5) end at 128 and 26 under
    // either rule. Values outside 0 to 1 are clamped, so they cannot wrap around in a byte.
    for (const Case c : {Case{0.0f, 0}, Case{1.0f, 255}, Case{0.5f, 128}, Case{0.1f, 26},
                         Case{0.3f, 76}, Case{1.5f, 255}, Case{-0.2f, 0}, Case{0.62f, 158}}) {
        EXPECT_EQ(NewGuideMask::ColorByte(c.channel), c.byte) << c.channel;
    }
    const GuideMaskMesh m =
        NewGuideMask::BuildMesh({10, 10}, {0.5f, 0.5f}, {1, 1}, {2, 2}, {0.3f, 0.5f, 1.2f, 0.62f});
    for (const auto& bytes : m.colors)
        EXPECT_EQ(bytes, (std::array<std::uint8_t, 4>{76, 128, 255, 158}));
}

/// A guide over the fixture's HUD: a full-screen overlay on the canvas, two steps.
class Guide : public CityFixture {
protected:
    void SetUp() override {
        Build();
        GameObject* overlay = engine::ui::MakeFill(t.engine, "GuideMask", canvas);
        hole = overlay->Add<engine::HoleMask>();
        mask = overlay->Add<NewGuideMask>();
        GameObject* root = t.engine.CreateObject("Guide");
        guide = root->Add<NewGuideMgr>();
        guide->mask = mask;
        hand = engine::ui::MakeRect(t.engine, "Hand", canvas, {0.5f, 0.5f}, {0, 0}, {50, 50});
        guide->hand = engine::ObjectRef(hand);
        end = engine::ui::MakeRect(t.engine, "End", canvas, {0.5f, 0.5f}, {0, 0}, {300, 200});
        guide->guideEnd = engine::ObjectRef(end);
        start = engine::ui::MakeRect(t.engine, "Start", canvas, {0.5f, 0.5f}, {0, 0}, {300, 200});
        guide->guideStart = engine::ObjectRef(start);
        // These buttons come from the player rig, so Build() must have run. A missing one stops
        // the setup, since the tests count on all three.
        for (const char* name : {"AttackEvent", "Jump", "NextWeapon"}) {
            GameObject* c = t.engine.FindObject(name);
            ASSERT_NE(c, nullptr) << name;
            guide->controls.emplace_back(c);
        }
        // Step 0 blocks touches outside its hole and shows all controls; step 1 lets touches
        // through and leaves only NextWeapon on screen.
        guide->parmes = {Step("AttackEvent", true, true, ""),
                         Step("NextWeapon", false, false, "NextWeapon")};
    }
    // Without this a test that stops halfway through the tutorial would leave the next one guided
    // or unable to move.
    void TearDown() override {
        NewGuideMgr::Guided = false;
        NewGuideMgr::MoveDisabled = false;
    }
    // Makes a step aimed at the named HUD object. If there is no such object, the step keeps an
    // empty rect and no failure is reported here.
    GuideParme Step(const char* rect, bool raycast, bool control, const char* name) {
        GuideParme p;
        p.name = rect;
        p.raycast = raycast;
        p.control = control;
        p.controlName = name;
        GameObject* target = t.engine.FindObject(rect);
        if (target != nullptr) p.rect = target->Get<engine::UiRect>();
        return p;
    }
    // False means hidden or not found; the two cannot be told apart here.
    bool Shown(const char* name) {
        GameObject* c = t.engine.FindObject(name);
        return c != nullptr && c->ActiveSelf();
    }
    glm::vec2 Centre(const char* name) {
        GameObject* c = t.engine.FindObject(name);
        const engine::UiRect* r = c != nullptr ? c->Get<engine::UiRect>() : nullptr;
        return r != nullptr ? r->ScreenRect().Centre() : glm::vec2(0);
    }
    // An unset key reads as 1, so 1 means that the tutorial is still to run, whether or not it was
    // ever written. -99 stands for no settings service and matches no expected value.
    int Stored(const char* key) {
        const engine::Settings* store = t.engine.Service<engine::Settings>();
        return store != nullptr ? store->GetInt(key, 1) : -99;
    }

    using GameObject = engine::GameObject;
    engine::HoleMask* hole = nullptr;
    NewGuideMask* mask = nullptr;
    NewGuideMgr* guide = nullptr;
    GameObject* hand = nullptr;
    GameObject* end = nullptr;
    GameObject* start = nullptr;
};

TEST_F(Guide, AFreshInstallRunsItAndTheCityFlowEndsAfterItsLastStepStoringZero) {
    engine::LogCapture log;
    guide->Begin();
    EXPECT_TRUE(NewGuideMgr::Guided);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "引导状态：True"));
    EXPECT_FALSE(mask->Object().ActiveSelf()) << "the overlay starts hidden";
    guide->GuideInit();
    EXPECT_TRUE(start->ActiveSelf());
    guide->GuideStart();
    EXPECT_FALSE(start->ActiveSelf());
    EXPECT_TRUE(mask->Object().ActiveSelf());
    // The mask holds the step's own rect and not a copy of its bounds, which lets the hole follow
    // it later.
    EXPECT_EQ(mask->_target.Get(), guide->parmes[0].rect.Get());
    // Step 0 catches a press outside the hole and lets one inside through.
    EXPECT_TRUE(mask->Catches(Centre("Jump")));
    EXPECT_FALSE(mask->Catches(Centre("AttackEvent")));
    // The hand sits on the target's bottom-right corner.
    const engine::UiBounds target = guide->parmes[0].rect.Get()->ScreenRect();
    // Screen y grows upwards here, so the bottom-right corner is the largest x with the smallest
    // y.
    EXPECT_EQ(hand->Get<engine::UiRect>()->ScreenPosition(), glm::vec2(target.max.x, target.min.y));
    NewGuideMgr::Advance();
    EXPECT_EQ(guide->guideIndex, 1);
    // Step 1 has no ray blocking: every touch passes; only its control shows.
    EXPECT_FALSE(mask->Catches(Centre("Jump")));
    EXPECT_FALSE(mask->Catches(Centre("AttackEvent")));
    EXPECT_TRUE(Shown("NextWeapon"));
    EXPECT_FALSE(Shown("AttackEvent"));
    EXPECT_FALSE(Shown("Jump"));
    EXPECT_TRUE(NewGuideMgr::MoveDisabled);
    EXPECT_EQ(Stored("CityGuided"), 1) << "not stored before the end";
    // The index becomes 2, the number of steps, and that ends the city flow at once, with no
    // closing panel in between.
    NewGuideMgr::Advance();
    EXPECT_FALSE(NewGuideMgr::Guided);
    EXPECT_FALSE(NewGuideMgr::MoveDisabled);
    EXPECT_FALSE(mask->Object().ActiveSelf());
    EXPECT_EQ(Stored("CityGuided"), 0);
    EXPECT_TRUE(Shown("AttackEvent") && Shown("Jump")) << "the HUD comes back whole";
    for (const char* line : {"引导：0", "引导：1", "引导：2"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, line)) << line;
    NewGuideMgr::Advance();
    EXPECT_EQ(guide->guideIndex, 2) << "inert once ended";
}

TEST_F(Guide, TheControlSubsetFollowsRaycastControlAndName) {
    guide->Begin();
    struct Case {
        bool raycast, control;
        const char* name;
        bool attack, jump, weapon;  // shown afterwards
    };
    // From all shown: each case applies to the state the previous one left.
    const Case cases[] = {
        {false, false, "Jump", false, true, false},  // only the named one
        {true, false, "", false, true, false},       // raycast without control: unchanged
        {false, true, "Jump", true, true, true},     // no raycast, control: all
        {false, false, "", true, true, true},        // no name: unchanged
        {false, false, "NextWeapon", false, false, true},
        {true, true, "", true, true, true},  // both: all back
    };
    // SetGuideTips() is called directly, so no step index moves and only the controls' visibility
    // carries over from row to row. The order of the rows matters: the second and fourth expect no
    // change from what the row before left.
    for (const Case& c : cases) {
        GuideParme p = Step("AttackEvent", c.raycast, c.control, c.name);
        guide->SetGuideTips(p);
        EXPECT_EQ(Shown("AttackEvent"), c.attack) << c.raycast << c.control << c.name;
        EXPECT_EQ(Shown("Jump"), c.jump) << c.raycast << c.control << c.name;
        EXPECT_EQ(Shown("NextWeapon"), c.weapon) << c.raycast << c.control << c.name;
        // Blocking touches follows the raycast flag alone, whatever happens to the controls.
        EXPECT_EQ(mask->Catching(), c.raycast);
    }
}

TEST_F(Guide, TheBurstFlowShowsItsClosingPanelAndEndsOnlyOnTheStepAfter) {
    // Set before Begin(), which reads the stored flag, because each mode has its own.
    guide->type = GuideType::BurstMode;
    glm::vec2 view{0.0f};
    // The callback writes to a local variable, so it must not be called once the test body has
    // ended.
    guide->setViewAngle = [&view](float h, float v) { view = {h, v}; };
    guide->Begin();
    guide->GuideInit();
    EXPECT_EQ(view, glm::vec2(-30.0f, 7.0f));
    guide->GuideStart();
    NewGuideMgr::Advance();
    NewGuideMgr::Advance();  // index 2 == n: the closing panel
    EXPECT_TRUE(end->ActiveSelf());
    EXPECT_FALSE(mask->Object().ActiveSelf());
    EXPECT_TRUE(NewGuideMgr::Guided);
    // Reaching the closing panel is not yet the end: the flag keeps its value until one more step,
    // so leaving at this point would run the tutorial again.
    EXPECT_EQ(Stored("BurstGuided"), 1);
    NewGuideMgr::Advance();
    EXPECT_FALSE(NewGuideMgr::Guided);
    EXPECT_FALSE(end->ActiveSelf());
    EXPECT_EQ(Stored("BurstGuided"), 0);
    EXPECT_EQ(Stored("CityGuided"), 1) << "each mode keeps its own flag";
}

TEST_F(Guide, StoredFlagsDecideAndBadOnesWarnAndRunIt) {
    struct Case {
        int stored;
        bool skip;
        bool guided;
        bool warns;
    };
    // Only 0 turns the tutorial off by itself, and skip does so even over a stored 1. Any other
    // value counts as bad: 7 and -1 both warn and then run it as 1 would.
    for (const Case c :
         {Case{0, false, false, false}, Case{1, false, true, false}, Case{1, true, false, false},
          Case{7, false, true, true}, Case{-1, false, true, true}}) {
        // A separate engine with its own settings for each row, so the flag can be seeded before
        // Begin() and no earlier row's value is left in the store.
        engine::TestEngine other;
        other.engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>())
            .SetInt("CityGuided", c.stored);
        engine::LogCapture log;
        NewGuideMgr* g = other.engine.CreateObject("Guide")->Add<NewGuideMgr>();
        g->skip = c.skip;
        g->Begin();
        EXPECT_EQ(NewGuideMgr::Guided, c.guided) << c.stored << c.skip;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) > 0, c.warns) << c.stored;
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Info, c.guided ? "引导状态：True" : "引导状态：False"));
        const int before = g->guideIndex;
        NewGuideMgr::Advance();
        if (!c.guided) {
            EXPECT_EQ(g->guideIndex, before) << "NextStep is inert";
        }
        // The flag is static, so it would otherwise reach the next row and could hide a Begin()
        // that fails to set it.
        NewGuideMgr::Guided = false;
    }
}

TEST_F(Guide, AMovingTargetMovesTheHoleInTheNextFrameAndOnlyARealMoveRebuilds) {
    guide->Begin();
    guide->GuideStart();
    // Taken after GuideStart(), because showing the first step may build the mesh itself; only
    // later rebuilds are of interest.
    const int rebuilds = mask->Rebuilds();
    const glm::vec3 min = mask->_targetMin;
    t.frames.Step(3);
    EXPECT_EQ(mask->Rebuilds(), rebuilds) << "nothing moved";
    engine::UiRect* target = guide->parmes[0].rect.Get();
    target->position.x += 0.000001f;
    t.frames.Step();
    EXPECT_EQ(mask->Rebuilds(), rebuilds) << "below 0.00001 is no move";
    target->position.x -= 40.0f;
    t.frames.Step();
    EXPECT_EQ(mask->Rebuilds(), rebuilds + 1);
    // The tiny shift from before is still in the position, but it is far below the tolerance of
    // 0.001.
    EXPECT_NEAR(mask->_targetMin.x, min.x - 40.0f, 1e-3f);
    EXPECT_EQ(mask->Mesh().vertices.size(), 8u);
    // Vertex 7 is the hole's bottom-left corner, so the mesh itself has moved and not just the
    // stored bounds.
    EXPECT_NEAR(mask->Mesh().vertices[7].x, mask->_targetMin.x, 1e-4f);
    // The touch filter has to move along with the picture: a press on the target's new centre
    // still goes through.
    EXPECT_TRUE(mask->Catches(target->ScreenRect().Centre() + glm::vec2(0, 0)) == false);
}

TEST_F(Guide, AStepIndexPastTheEndEndsTheCityTutorial) {
    guide->Begin();
    // Jumps straight to 9 with only two steps defined, so the end has to be tested as at or past
    // the count; a check for exactly 2 would miss it and read beyond the list.
    guide->Show(9);
    EXPECT_FALSE(NewGuideMgr::Guided);
    EXPECT_EQ(Stored("CityGuided"), 0);
}

}  // namespace
}  // namespace Tarnok::testing
