/*
 * Runs agents and obstacles as components on game objects inside a full engine, and checks that
 * object, component and navigation world agree. The shared fixture loads a scene whose builder
 * adds geometry and components and then bakes. The tests then move, switch, copy or destroy
 * things, step frames and compare positions, paths and agent counts. Two later tests bypass that
 * builder, to cover baking after components exist and to feed raw triangles to the service. The
 * last one swaps the navigation world for a scripted fake and back again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavService.h"

namespace engine {
namespace {

// Measures how far a path swings sideways from the line z = 0. Looking at corners is enough, since
// no point between two corners has a larger |z| than both of them. A path without corners gives 0,
// just like a straight one, so an upper bound on the result says nothing about whether a path
// exists.
float MaxAbsZ(const NavPath& path) {
    float m = 0.0f;
    for (const glm::vec3& c : path.corners)
        m = std::max(m, std::abs(c.z));
    return m;
}

// Distance on the ground plane. Height is dropped because the baked surface need not match the
// real ground exactly; the first walk below allows 0.25 of difference in y.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec3(a.x, 0.0f, a.z), glm::vec3(b.x, 0.0f, b.z));
}

// A 60 x 60 field; the scene's own builder adds its boxes and objects, then it is baked.
class NavScene : public ::testing::Test {
protected:
    // Registers the scene and loads it at once. The extra callback runs before the bake, so boxes
    // it adds become part of the mesh and components it creates are already alive when the mesh
    // appears. The callback is copied into the builder, but whatever it captured by reference
    // still belongs to the calling test.
    void Build(const std::function<void(Engine&, NavService&)>& extra) {
        engine.Scenes().Register("Field", [extra](Engine& e) {
            NavService& nav = NavService::Of(e);
            nav.AddWalkableRect({-30.0f, -30.0f}, {30.0f, 30.0f});
            extra(e, nav);
            ASSERT_TRUE(nav.Bake());
        });
        // The builder has run by the time this returns, which is why tests can use the pointers
        // their callback filled in right after Build.
        engine.Scenes().LoadNow("Field");
    }

    // Gives a unit that reaches its default speed of 5 in about 5 / 20 = 0.25 s, so timed walks
    // can be estimated as distance over speed. The position is set before the component is added,
    // so the agent finds its object in place.
    NavAgent* AddUnit(Engine& e, glm::vec3 at, float speed = 5.0f) {
        GameObject* unit = e.CreateObject("Unit");
        unit->SetPosition(at);
        return unit->Add<NavAgent>(NavAgentDesc{.speed = speed, .acceleration = 20.0f});
    }

    NavService& Nav() { return NavService::Of(engine); }

    // Has to stay above the stepper, which is constructed from it: members are initialised in the
    // order they are declared.
    Engine engine{{.jobMode = JobMode::NextFrame}};
    FrameStepper frames{engine};
};

// The box covers x from -2 to 2 and z from -8 to 8, so it blocks the straight way along z = 0 and
// forces a detour round one end.
TEST_F(NavScene, AgentWalksAroundABoxToItsDestinationTurningItsObjectAlongTheWay) {
    NavAgent* agent = nullptr;
    Build([&](Engine& e, NavService& nav) {
        nav.AddWalkableBox({0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 16.0f});
        nav.AddWalkableRect({40.0f, -5.0f}, {50.0f, 5.0f});  // an island nothing reaches
        agent = AddUnit(e, {-15.0f, 0.0f, 0.0f});
    });
    GameObject& unit = agent->Object();
    ASSERT_TRUE(agent->IsOnNavMesh());
    const glm::vec3 target(15.0f, 0.0f, 0.0f);
    EXPECT_TRUE(agent->HasCompletePathTo(target));
    // The island is walkable but cut off, because the field ends at x = 30 and the island begins
    // at 40. A target that is on the mesh yet out of reach gives Partial.
    EXPECT_EQ(agent->PathStatusTo({45.0f, 0.0f, 0.0f}), NavPathStatus::Partial);
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_EQ(agent->Destination(), target);

    float widest = 0.0f;
    int facingFrames = 0, movingFrames = 0;
    // The condition also gathers the statistics checked below, so these cover the frames up to
    // arrival. The limit of 1800 frames turns an agent that gets stuck into a failure instead of
    // an endless loop.
    const bool arrived = frames.StepUntil(
        [&] {
            widest = std::max(widest, std::abs(unit.Position().z));
            const glm::vec3 v = agent->Velocity();
            // Slow frames are skipped: near the start and the end the direction of travel means
            // little, and normalising a zero vector would give no usable direction.
            if (glm::length(glm::vec3(v.x, 0.0f, v.z)) > 1.0f) {
                ++movingFrames;
                // A dot product above 0.9 means that the object faces within about 26 degrees of
                // its direction of travel.
                if (glm::dot(unit.Forward(), glm::normalize(glm::vec3(v.x, 0.0f, v.z))) > 0.9f)
                    ++facingFrames;
            }
            return Flat(unit.Position(), target) < 0.3f;
        },
        60 * 30);
    ASSERT_TRUE(arrived) << "stopped at " << unit.Position().x << ", " << unit.Position().z;
    // Half the box's depth is 8, and the further 0.4 is the clearance an agent with a radius must
    // keep from its end.
    EXPECT_GE(widest, 8.0f + 0.4f) << "the object went round the box, not through it";
    EXPECT_GT(movingFrames, 60);
    // The object may spend up to a fifth of the moving frames still turning into a new direction.
    // With 400 moving frames, more than 320 must face the right way.
    EXPECT_GT(facingFrames, movingFrames * 8 / 10) << "the object faces where it walks";
    EXPECT_LT(agent->RemainingDistance(), 0.3f);
    EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
    EXPECT_NEAR(unit.Position().y, 0.0f, 0.25f);
}

// The walk is 20 long and should end about 4 short, so some 16 units are covered. At speed 5 that
// takes a little over 3 s, and the 10 s run leaves the agent ample time to settle.
TEST_F(NavScene, AStoppingDistanceEndsTheWalkShortOfTheTarget) {
    NavAgent* agent = nullptr;
    Build([&](Engine& e, NavService&) { agent = AddUnit(e, {-10.0f, 0.0f, 0.0f}); });
    agent->SetStoppingDistance(4.0f);
    const glm::vec3 target(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent->SetDestination(target));
    frames.RunFor(10.0);
    const float left = Flat(agent->Object().Position(), target);
    // The lower bound rejects an agent that ignored its stopping distance and walked on, the upper
    // one an agent that halted early or never set off.
    EXPECT_GT(left, 3.0f);
    EXPECT_LT(left, 4.5f);
    EXPECT_LE(agent->RemainingDistance(), agent->StoppingDistance() + 0.1f);
}

// The objects follow in the same frame the world stepped, not one frame behind it.
TEST_F(NavScene, AgentObjectsFollowRightAfterTheNavigationStep) {
    NavAgent* agent = nullptr;
    Build([&](Engine& e, NavService&) { agent = AddUnit(e, {-10.0f, 0.0f, 0.0f}); });
    ASSERT_TRUE(agent->SetDestination({10.0f, 0.0f, 0.0f}));
    int moving = 0;
    // Frames are stepped one by one so that the comparison is made after each of them. A check at
    // the end alone would miss an object that trails while moving and catches up at rest.
    for (int i = 0; i < 60; ++i) {
        frames.Step();
        const glm::vec3 inWorld = Nav().World().Position(agent->Id());
        // The tolerance leaves room for rounding but not for lag: an object one frame late would
        // be off by a whole frame's travel.
        EXPECT_LT(Flat(agent->Object().Position(), inWorld), 1e-4f) << "frame " << i;
        if (glm::length(Nav().World().Velocity(agent->Id())) > 1.0f) ++moving;
    }
    // Guards the comparison above, which would also hold if agent and object both stood still.
    EXPECT_GT(moving, 30);
}

// Resting either way keeps the object where it is; waking up starts from wherever the object
// was put meanwhile, without the old destination.
TEST_F(NavScene, AgentRestsWhileDisabledOrInactiveAndWakesWhereItsObjectIs) {
    // The same script runs for both ways of putting an agent to rest, through its component and
    // through the object that owns it.
    struct Case {
        const char* name;
        std::function<void(NavAgent&, bool)> setAwake;
    };
    const Case cases[] = {
        {"component", [](NavAgent& a, bool on) { a.SetEnabled(on); }},
        {"object", [](NavAgent& a, bool on) { a.Object().SetActive(on); }},
    };
    NavAgent* agent = nullptr;
    Build([&](Engine& e, NavService&) { agent = AddUnit(e, {-20.0f, 0.0f, 0.0f}); });
    GameObject& unit = agent->Object();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the agent back at the common start, since the first round leaves the unit at (5, 0,
        // 10).
        agent->Warp({-20.0f, 0.0f, 0.0f});
        ASSERT_TRUE(agent->SetDestination({20.0f, 0.0f, 0.0f}));
        frames.RunFor(1.0);
        // A second at speed 5 brings the unit to about x = -15. Passing -18 proves it was really
        // walking when it is put to rest.
        ASSERT_GT(unit.Position().x, -18.0f);

        c.setAwake(*agent, false);
        // A resting agent counts as off the mesh, has lost its destination and refuses a new one,
        // so rules must send it again after waking it.
        EXPECT_FALSE(agent->IsOnNavMesh());
        EXPECT_FALSE(agent->Destination().has_value());
        EXPECT_FALSE(agent->SetDestination({20.0f, 0.0f, 0.0f}));
        const glm::vec3 rested = unit.Position();
        frames.RunFor(1.0);
        // Compared exactly, because nothing may write to the object's position while the agent
        // rests.
        EXPECT_EQ(unit.Position(), rested);

        // The spot lies well off the old route along z = 0, so an agent that woke at its old place
        // or went on to its old destination would be noticed.
        unit.SetPosition({5.0f, 0.0f, 10.0f});
        c.setAwake(*agent, true);
        ASSERT_TRUE(agent->IsOnNavMesh());
        EXPECT_LT(Flat(agent->AgentPosition(), {5.0f, 0.0f, 10.0f}), 0.05f);
        frames.RunFor(1.0);
        EXPECT_LT(Flat(unit.Position(), {5.0f, 0.0f, 10.0f}), 0.05f) << "no destination left";
        // Waking must leave a single active agent in the world, also after the second round of
        // rest and waking.
        EXPECT_EQ(Nav().World().Stats().activeAgents, 1);
    }
}

// Rules (or pushes) may move a walking unit's object: the agent goes along and keeps its way.
TEST_F(NavScene, MovingTheObjectOfAWalkingAgentTakesTheAgentAlong) {
    NavAgent* agent = nullptr;
    Build([&](Engine& e, NavService&) { agent = AddUnit(e, {-20.0f, 0.0f, 0.0f}); });
    GameObject& unit = agent->Object();
    const glm::vec3 target(20.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent->SetDestination(target));
    frames.RunFor(1.0);

    // Only z changes, from about 0 to 12, as a push from the side would do it. The agent is in
    // mid-walk, so both it and the object have a new position to offer in the next frame.
    unit.SetPosition({unit.Position().x, unit.Position().y, 12.0f});
    frames.Step();
    // Half a unit is allowed for the step the agent may already take back towards the target at z
    // = 0.
    EXPECT_GT(agent->AgentPosition().z, 11.5f) << "not snapped back to where the agent was";
    EXPECT_EQ(agent->Destination(), target);
    // From about (-15, 12) to (20, 0) is some 37 units, or 7.4 s at speed 5, which fits well into
    // 12 s.
    frames.RunFor(12.0);
    EXPECT_LT(Flat(unit.Position(), target), 0.3f);
}

// A unit dropped from above is off the mesh: its object is left to whatever moves it until the
// rules warp the agent back where the object landed.
TEST_F(NavScene, AnAgentOffTheMeshLeavesItsObjectAloneUntilWarped) {
    NavAgent* agent = nullptr;
    // At a height of 8 no mesh is close enough to stand on, so the component comes out of the bake
    // without a place on the mesh.
    Build([&](Engine& e, NavService&) { agent = AddUnit(e, {0.0f, 8.0f, -20.0f}); });
    GameObject& unit = agent->Object();
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({0.0f, 0.0f, 20.0f}));

    unit.SetPosition({2.0f, 0.05f, -20.0f});  // it fell
    frames.Step(3);
    // Exact equality shows that the height of 0.05 was not pulled onto the mesh either.
    EXPECT_EQ(unit.Position(), glm::vec3(2.0f, 0.05f, -20.0f));
    // Coming close to the ground does not attach the agent by itself; it takes the explicit warp
    // below.
    EXPECT_FALSE(agent->IsOnNavMesh());

    ASSERT_TRUE(agent->Warp(unit.Position()));
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_LT(Flat(unit.Position(), {2.0f, 0.0f, -20.0f}), 0.05f);
    ASSERT_TRUE(agent->SetDestination({2.0f, 0.0f, 0.0f}));
    frames.RunFor(6.0);
    EXPECT_LT(Flat(unit.Position(), {2.0f, 0.0f, 0.0f}), 0.3f);
}

// Paths run along z = 0 through the crate, so the largest |z| reveals which shape is carved at the
// moment. Changes made through the component or by switching the object show at once, while moving
// or turning the object shows after a frame.
TEST_F(NavScene, ObstacleComponentCarvesWhileOnAndRefitsWhenResizedMovedOrTurned) {
    NavObstacle* obstacle = nullptr;
    Build([&](Engine& e, NavService&) {
        GameObject* crate = e.CreateObject("Crate");
        crate->SetPosition({0.0f, 1.0f, 0.0f});
        obstacle = crate->Add<NavObstacle>(glm::vec3(0.0f), glm::vec3(2.0f, 2.0f, 10.0f));
    });
    GameObject& crate = obstacle->Object();
    const glm::vec3 from(-20.0f, 0.0f, 0.0f), to(20.0f, 0.0f, 0.0f);
    // Plans afresh on each call, so every check sees the mesh as it is at that moment.
    const auto path = [&] { return Nav().World().CalculatePath(from, to); };
    // Two corners are just the start and the end. A path without corners does not count as
    // straight.
    const auto straight = [&] { return path().corners.size() == 2u; };
    ASSERT_TRUE(obstacle->IsCarving());

    // Half the depth of 10 plus 0.4 of clearance gives 5.4. Staying under 15 tells this box apart
    // from the one of depth 30 set next, whose bound is 15 + 0.4.
    EXPECT_GE(MaxAbsZ(path()), 5.4f);
    EXPECT_LT(MaxAbsZ(path()), 15.0f);

    obstacle->SetSize({2.0f, 2.0f, 30.0f});
    EXPECT_GE(MaxAbsZ(path()), 15.4f);

    obstacle->SetEnabled(false);
    EXPECT_TRUE(straight());
    obstacle->SetSize({2.0f, 2.0f, 10.0f});  // remembered while off
    obstacle->SetEnabled(true);
    // The bounds are those of depth 10 again, so the size given while the obstacle was off is the
    // one carved, not the earlier 30.
    EXPECT_GE(MaxAbsZ(path()), 5.4f);
    EXPECT_LT(MaxAbsZ(path()), 15.0f);

    // Local box: the centre moves with the object's own axes.
    obstacle->SetCenter({0.0f, 0.0f, 5.0f});
    // With its centre shifted by 5, the box of depth 10 covers z from 0 to 10. The short way round
    // therefore passes just below z = 0.
    EXPECT_GE(MaxAbsZ(path()), 0.4f);
    EXPECT_LT(MaxAbsZ(path()), 3.0f) << "round the short end, near z = 0";
    obstacle->SetCenter(glm::vec3(0.0f));

    // A quarter turn about the up axis swaps the footprint from 2 by 10 to 10 by 2. The detour
    // shrinks to half of 2 plus the clearance, 1.4.
    crate.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    frames.Step();
    const NavBox turned = obstacle->WorldBox();
    EXPECT_NEAR(turned.size.x, 10.0f, 1e-4f);
    EXPECT_NEAR(turned.size.z, 2.0f, 1e-4f);
    EXPECT_GE(MaxAbsZ(path()), 1.4f);
    EXPECT_LT(MaxAbsZ(path()), 5.0f);

    // The turned crate now covers z from 24 to 26 and leaves the line z = 0 free, but only once a
    // frame has passed the move on to the mesh.
    crate.SetPosition({0.0f, 1.0f, 25.0f});
    EXPECT_FALSE(straight()) << "the carve waits for the next navigation step";
    frames.Step();
    EXPECT_TRUE(straight());
    crate.SetPosition({0.0f, 1.0f, 0.0f});
    frames.Step();
    EXPECT_FALSE(straight());

    // Unlike a move, switching the object off or on changes the carve without a step in between.
    crate.SetActive(false);
    EXPECT_TRUE(straight());
    crate.SetActive(true);
    EXPECT_FALSE(straight());

    // The crate reference must not be used after this. The step that follows lets the destruction
    // take effect, and the obstacle has to leave the mesh with its component.
    engine.Destroy(&crate);
    frames.Step();
    EXPECT_TRUE(straight());
    EXPECT_EQ(Nav().World().Mesh().ObstacleCount(), 0);
}

TEST_F(NavScene, AWalkingAgentReroutesAroundAnObstacleSwitchedOnInItsWay) {
    NavAgent* agent = nullptr;
    NavObstacle* obstacle = nullptr;
    Build([&](Engine& e, NavService&) {
        agent = AddUnit(e, {-20.0f, 0.0f, 0.0f}, 4.0f);
        GameObject* wall = e.CreateObject("Wall");
        wall->SetPosition({0.0f, 1.0f, 0.0f});
        obstacle = wall->Add<NavObstacle>(glm::vec3(0.0f), glm::vec3(2.0f, 2.0f, 16.0f));
        // Switched off before the bake, so the first path is planned as if the wall were not
        // there.
        obstacle->SetEnabled(false);
    });
    GameObject& unit = agent->Object();
    const glm::vec3 target(20.0f, 0.0f, 0.0f);
    ASSERT_TRUE(agent->SetDestination(target));
    frames.RunFor(1.0);
    // Still on the line z = 0, which proves that the later detour comes from the obstacle and not
    // from the first plan.
    EXPECT_LT(std::abs(unit.Position().z), 0.1f);

    // The unit has covered about 4 of the 20 units to the wall, so there is room left to turn
    // aside. No new destination is given: the agent has to replan on its own.
    obstacle->SetEnabled(true);
    float widest = 0.0f;
    ASSERT_TRUE(frames.StepUntil(
        [&] {
            widest = std::max(widest, std::abs(unit.Position().z));
            return Flat(unit.Position(), target) < 0.3f;
        },
        60 * 30));
    EXPECT_GE(widest, 8.0f + 0.4f);
}

// Pooled units are copies of a template: each copy walks its own agent.
TEST_F(NavScene, CopiesOfATemplateUnitEachWalkTheirOwnAgent) {
    // An empty callback gives the bare field, so the agent counts below start from zero.
    Build([](Engine&, NavService&) {});
    GameObject* unit = engine.CreateTemplate("Unit");
    NavAgent* proto = unit->Add<NavAgent>(NavAgentDesc{.speed = 5.0f, .acceleration = 20.0f});
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(Nav().World().Stats().agents, 0) << "a template holds no agent";

    // The identity rotation; glm takes the w component first.
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    NavAgent* a = engine.Instantiate(*proto, {-10.0f, 0.0f, -5.0f}, none);
    NavAgent* b = engine.Instantiate(*proto, {-10.0f, 0.0f, 5.0f}, none);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Nav().World().Stats().agents, 2);
    EXPECT_NE(a->Id(), b->Id());
    // The two copies are sent in different directions, 20 units along x and 15 along z. If they
    // shared one agent, at most one of them could arrive.
    ASSERT_TRUE(a->SetDestination({10.0f, 0.0f, -5.0f}));
    ASSERT_TRUE(b->SetDestination({-10.0f, 0.0f, 20.0f}));
    frames.RunFor(6.0);
    EXPECT_LT(Flat(a->Object().Position(), {10.0f, 0.0f, -5.0f}), 0.3f);
    EXPECT_LT(Flat(b->Object().Position(), {-10.0f, 0.0f, 20.0f}), 0.3f);
}

// Agents and obstacles made before the mesh exists join it when the scene bakes; baking again
// places them anew; components destroyed with their scene take their agents along.
TEST_F(NavScene, BakeAttachesLiveComponentsAndSceneChangesRemoveThem) {
    NavAgent* agent = nullptr;
    NavObstacle* obstacle = nullptr;
    // This builder never bakes, so both components come to life without a mesh and hold neither an
    // agent nor a carve.
    engine.Scenes().Register("Bare", [&](Engine& e) {
        agent = AddUnit(e, {3.0f, 0.0f, 3.0f});
        GameObject* crate = e.CreateObject("Crate");
        crate->SetPosition({10.0f, 1.0f, 0.0f});
        obstacle = crate->Add<NavObstacle>();
    });
    engine.Scenes().Register("Other", [](Engine&) {});
    engine.Scenes().LoadNow("Bare");
    EXPECT_FALSE(agent->Id());
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(obstacle->IsCarving());

    {
        // The capture lives in its own block, so it covers just the bake that has nothing to build
        // from.
        LogCapture logs;
        EXPECT_FALSE(Nav().Bake());
        EXPECT_TRUE(
            logs.Contains(LogLevel::Warning, "Navigation bake skipped: no walkable geometry"));
    }
    Nav().AddWalkableRect({-20.0f, -20.0f}, {20.0f, 20.0f});
    ASSERT_TRUE(Nav().Bake());
    // A successful bake uses up the collected geometry, which is why the rectangle is added again
    // before the second bake.
    EXPECT_TRUE(Nav().PendingGeometry().vertices.empty());
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_LT(Flat(agent->AgentPosition(), {3.0f, 0.0f, 3.0f}), 0.05f);
    EXPECT_TRUE(obstacle->IsCarving());
    EXPECT_EQ(Nav().World().Mesh().ObstacleCount(), 1);

    ASSERT_TRUE(agent->SetDestination({-10.0f, 0.0f, 3.0f}));
    Nav().AddWalkableRect({-20.0f, -20.0f}, {20.0f, 20.0f});
    ASSERT_TRUE(Nav().Bake());
    EXPECT_TRUE(agent->IsOnNavMesh());
    // Baking again places the agent anew and drops its destination. Rules that rebake in mid-game
    // have to send their units again.
    EXPECT_FALSE(agent->Destination().has_value());
    EXPECT_EQ(Nav().World().Stats().agents, 1);

    // Load takes effect during the next step, unlike LoadNow, so the counts are read after a
    // frame.
    engine.Scenes().Load("Other");
    frames.Step();
    EXPECT_EQ(Nav().World().Stats().agents, 0);
    EXPECT_EQ(Nav().World().Mesh().ObstacleCount(), 0);
}

TEST(NavServiceGeometry, TrianglesAreTransformedAndBadListsAreRefused) {
    Engine engine({.jobMode = JobMode::NextFrame});
    NavService& nav = NavService::Of(engine);
    const glm::vec3 quad[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    // The corners are ordered so that both normals point up: for 0, 2, 1 the cross product of (10,
    // 0, 10) and (10, 0, 0) is (0, 100, 0).
    const std::uint32_t twoTriangles[] = {0, 2, 1, 0, 3, 2};

    // One way of breaking the input per entry: a count that three does not divide, an index one
    // past the last of four vertices, and an area one past the highest.
    struct Bad {
        std::vector<std::uint32_t> indices;
        int area;
        const char* warning;
    };
    const Bad bad[] = {
        {{0, 2, 1, 0},
         0,
         "Walkable triangles ignored: 4 indices is not a whole number of triangles"},
        {{0, 2, 4}, 0, "Walkable triangles ignored: index 4 beyond 4 vertices"},
        {{0, 2, 1}, 16, "Walkable triangles ignored: area 16 outside 0..15"},
    };
    for (const Bad& b : bad) {
        LogCapture logs;
        nav.AddWalkableTriangles(quad, b.indices, b.area);
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, b.warning)) << b.warning;
        // A bad list is refused as a whole, so no indices from it are left behind for the next
        // bake.
        EXPECT_TRUE(nav.PendingGeometry().indices.empty());
    }

    nav.AddWalkableRect({-5.0f, -5.0f}, {5.0f, 5.0f});
    glm::mat4 toWorld(1.0f);
    // glm stores matrices by column, so the fourth column holds the translation.
    toWorld[3] = glm::vec4(100.0f, 2.0f, 0.0f, 1.0f);
    nav.AddWalkableTriangles(quad, twoTriangles, 3, toWorld);
    // Areas are kept per triangle in the order of adding: two of area 0 from the rectangle, then
    // two of area 3 from the quad.
    EXPECT_EQ(nav.PendingGeometry().triangleAreas, (std::vector<std::uint8_t>{0, 0, 3, 3}));
    ASSERT_TRUE(nav.Bake());

    // The quad's middle (5, 0, 5) moved by (100, 2, 0).
    const auto hit = nav.Queries().SamplePosition({105.0f, 2.0f, 5.0f}, 0.5f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->position.y, 2.0f, 0.25f);
    EXPECT_EQ(hit->area, 3);
    // The rectangle does reach (5, 0, 5), but that is 2 below the query and outside its radius of
    // 0.5.
    EXPECT_FALSE(nav.Queries().SamplePosition({5.0f, 2.0f, 5.0f}, 0.5f).has_value())
        << "the untransformed place is empty";
    // The same spot as the hit above, but the mask admits only area 0 and the quad there has area
    // 3.
    EXPECT_FALSE(nav.Queries().SamplePosition({105.0f, 2.0f, 5.0f}, 0.5f, kNavWalkableArea));
}

// A rule test swaps the fake in: sampling answers from scripted points, the components' agents
// and obstacles move over to it, and what the fake is told shows on the objects.
TEST_F(NavScene, AFakeSwappedInAnswersScriptedSamplingAndDrivesTheComponents) {
    NavAgent* agent = nullptr;
    NavObstacle* obstacle = nullptr;
    Build([&](Engine& e, NavService&) {
        agent = AddUnit(e, {-5.0f, 0.0f, 0.0f});
        GameObject* crate = e.CreateObject("Crate");
        crate->SetPosition({10.0f, 1.0f, 0.0f});
        obstacle = crate->Add<NavObstacle>();
    });
    ASSERT_EQ(Nav().World().Stats().agents, 1);

    FakeNavQueries& fake = Nav().UseFake();
    EXPECT_FALSE(Nav().UsesWorld());
    EXPECT_EQ(Nav().World().Stats().agents, 0) << "moved over, not duplicated";
    EXPECT_EQ(Nav().World().Mesh().ObstacleCount(), 0);
    ASSERT_EQ(fake.AgentCount(), 1);
    ASSERT_EQ(fake.ObstacleCount(), 1);
    // Read after the swap, so that it names the agent in the fake and not the one the world has
    // given up.
    const NavAgentId id = agent->Id();
    ASSERT_NE(fake.Agent(id), nullptr);
    EXPECT_EQ(fake.Agent(id)->position, agent->Object().Position());
    EXPECT_EQ(fake.Agent(id)->desc.speed, 5.0f);

    struct Sample {
        glm::vec3 at;
        float radius;
        NavAreaMask mask;
        bool found;
        glm::vec3 expected;
    };
    // Traced for z = 2.5: the point at z = 2 is 0.5 away and wins. Masked to walkable ground it
    // drops out for its area 2, leaving the one at z = 4, which is 1.5 away: found with radius 2,
    // missed with radius 1.
    fake.AddWalkablePoint({3.0f, 0.0f, 4.0f});
    fake.AddWalkablePoint({3.0f, 0.0f, 2.0f}, 2);
    const Sample samples[] = {
        {{3.0f, 0.0f, 3.6f}, 1.0f, kNavAllAreas, true, {3.0f, 0.0f, 4.0f}},
        {{3.0f, 0.0f, 2.5f}, 1.0f, kNavAllAreas, true, {3.0f, 0.0f, 2.0f}},
        {{3.0f, 0.0f, 2.5f}, 2.0f, kNavWalkableArea, true, {3.0f, 0.0f, 4.0f}},
        {{3.0f, 0.0f, 2.5f}, 1.0f, kNavWalkableArea, false, {}},
        {{0.0f, 0.0f, 0.0f}, 1.0f, kNavAllAreas, false, {}},
    };
    for (const Sample& s : samples) {
        const auto hit = Nav().Queries().SamplePosition(s.at, s.radius, s.mask);
        ASSERT_EQ(hit.has_value(), s.found) << s.at.z << " r " << s.radius;
        if (s.found) {
            EXPECT_EQ(hit->position, s.expected);
        }
    }

    ASSERT_TRUE(agent->SetDestination({7.0f, 0.0f, 0.0f}));
    // The fake records the order instead of walking, so a rule test can check where units were
    // sent.
    EXPECT_EQ(fake.Agent(id)->destinations, (std::vector<glm::vec3>{{7.0f, 0.0f, 0.0f}}));
    fake.SetRemainingDistance(id, 6.5f);
    EXPECT_EQ(agent->RemainingDistance(), 6.5f);
    fake.SetPathStatusTo(id, NavPathStatus::Partial);
    EXPECT_FALSE(agent->HasCompletePathTo({7.0f, 0.0f, 0.0f}));

    fake.SetPosition(id, {1.0f, 0.0f, 2.0f});
    fake.SetVelocity(id, {-1.0f, 0.0f, 0.0f});
    frames.Step();
    EXPECT_EQ(agent->Object().Position(), glm::vec3(1.0f, 0.0f, 2.0f));
    // One frame is not enough to face the new direction: the object turns gradually, and the 60
    // frames below let it finish.
    EXPECT_LT(glm::dot(agent->Object().Forward(), glm::vec3(-1.0f, 0.0f, 0.0f)), 1.0f);
    frames.Step(60);
    EXPECT_NEAR(glm::dot(agent->Object().Forward(), glm::vec3(-1.0f, 0.0f, 0.0f)), 1.0f, 1e-4f);

    // A rule test places the object itself: the fake agent follows, the object stays put.
    agent->Object().SetPosition({4.0f, 0.0f, -3.0f});
    frames.Step();
    EXPECT_EQ(agent->Object().Position(), glm::vec3(4.0f, 0.0f, -3.0f));
    EXPECT_EQ(fake.Agent(id)->position, glm::vec3(4.0f, 0.0f, -3.0f));

    fake.SetOnNavMesh(id, false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    agent->SetEnabled(false);
    // The fake keeps a disabled agent and clears its flag, so the id stays usable here, whereas
    // the world holds no agent for a disabled component, as checked below.
    EXPECT_FALSE(fake.Agent(id)->enabled);

    obstacle->SetSize({3.0f, 3.0f, 3.0f});
    EXPECT_EQ(fake.Obstacle(obstacle->Id())->desc.size, glm::vec3(3.0f));
    // One call to SetSize must reach the fake as exactly one box change.
    EXPECT_EQ(fake.Obstacle(obstacle->Id())->boxChanges, 1);

    Nav().SetQueries(nullptr);  // and back: the world holds them again
    EXPECT_TRUE(Nav().UsesWorld());
    EXPECT_EQ(Nav().World().Stats().agents, 0) << "a disabled component holds no agent";
    agent->SetEnabled(true);
    EXPECT_EQ(Nav().World().Stats().agents, 1);
    EXPECT_EQ(Nav().World().Mesh().ObstacleCount(), 1);
}

}  // namespace
}  // namespace engine
