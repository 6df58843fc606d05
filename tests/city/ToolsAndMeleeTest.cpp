// The gravity tool's aim, grab, drag and drop, the hammer's delayed blow and the battle it
// starts, and the boss's laser eye, on the fixture's real physics.

#include <glm/geometric.hpp>

#include "CityFixture.h"
#include "city/FollowTailItem.h"
#include "city/HealthItem.h"
#include "city/NewGuideMgr.h"
#include "city/NewSandboxItem.h"
#include "city/NewSandboxMgr.h"
#include "city/WeaponGravity.h"
#include "city/WeaponLaseEye.h"
#include "engine/render/LineView.h"

namespace Tarnok {
namespace {

using testing::CityFixture;

// Collects the tool's notices in order. Each is copied, so a later change to the sender's object
// cannot alter what was recorded, and a notice without data is ignored.
struct MoveStates {
    std::vector<GravityMoveState> seen;
    void On(GravityMoveState* s) {
        if (s != nullptr) seen.push_back(*s);
    }
};

class ToolsAndMelee : public CityFixture {
protected:
    /// A placed unit 8 ahead: a box on the fighters' layer with a sandbox item.
    NewSandboxItem* Unit(glm::vec3 at, SandboxType type = SandboxType::Allies) {
        engine::GameObject* o = t.engine.CreateObject("Unit");
        o->SetLayer(10);
        o->SetPosition(at);
        o->Add<engine::BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
        NewSandboxItem* item = o->Add<NewSandboxItem>();
        item->type = type;
        item->Init(false);
        return item;
    }
};

TEST_F(ToolsAndMelee, GravityToolAimsGrabsDragsAndDropsAndHoldsItsNoticesDuringTheGuide) {
    Build();
    MoveStates states;
    // Registered before the weapon is switched, because switching already sends the first notice.
    GameMsg::Register(Msg::UPDATE_GRAVITYMOVE, &states, &MoveStates::On);
    NewSandboxItem* unit = Unit({0.0f, 1.6f, 8.0f});
    player->SwitchWeapon(WeaponType::Gravity);
    auto* gravity = static_cast<WeaponGravity*>(player->currWeapon.Get());
    ASSERT_EQ(states.seen.size(), 1u);
    EXPECT_TRUE(states.seen[0].active);
    EXPECT_EQ(states.seen[0].color, (engine::Color{1, 1, 1, 1}));
    t.frames.Step(2);
    // The second notice reports the change of colour when the aim finds the unit. Later frames
    // with the same aim add nothing, so the count stays at 2.
    ASSERT_EQ(states.seen.size(), 2u) << "aimed at the unit";
    EXPECT_EQ(states.seen[1].color, gravity->hitColor);
    t.frames.Step(5);
    EXPECT_EQ(states.seen.size(), 2u) << "the aim sticks: no repeat";

    engine::UiTestDriver ui(t.engine);
    ASSERT_TRUE(ui.Click("TakeObj")) << ui.LastProblem();
    EXPECT_TRUE(gravity->moving);
    EXPECT_TRUE(unit->held);
    EXPECT_NEAR(gravity->dragDistance,
                glm::distance(player->Object().Position(), unit->CenterPoint()), 1e-4f);
    // Turning the view 90 degrees drags the unit round with it, at the grab distance.
    controller->SetViewAngle(90.0f, 0.0f);
    // The unit is checked after 60 frames, which give the drag time to bring it round.
    t.frames.Step(60);
    const glm::vec3 p = unit->Object().Position();
    // At view angle 0 the tool points along +z, at 90 along +x. The unit should therefore sit at x
    // near the drag distance and z near 0.
    EXPECT_NEAR(p.x, gravity->dragDistance, 0.3f);
    EXPECT_NEAR(p.z, 0.0f, 0.3f);
    EXPECT_TRUE(gravity->line->visible);
    ASSERT_TRUE(ui.Click("PutObj"));
    EXPECT_FALSE(unit->held);
    EXPECT_FALSE(gravity->moving);
    EXPECT_FALSE(gravity->line->visible);

    // While the tutorial runs the aim notices are held back; Hide's notice always goes.
    NewGuideMgr::Guided = true;
    // Emptied after the release so that only notices sent during the tutorial are counted. Moving
    // the unit away changes the aim from hit to miss, which would otherwise bring a notice.
    states.seen.clear();
    controller->SetViewAngle(0.0f, 0.0f);
    unit->Object().SetPosition({30.0f, 1.0f, 0.0f});
    t.frames.Step(60);
    EXPECT_TRUE(states.seen.empty());
    player->SetWeapon(Weapons::Hammer);
    ASSERT_EQ(states.seen.size(), 1u);
    EXPECT_FALSE(states.seen[0].active);
    // Guided is shared by the whole program, so it must be put back before another test runs.
    NewGuideMgr::Guided = false;
    // The listener is a local variable; left registered, it would be called after its life has
    // ended.
    GameMsg::Remove(Msg::UPDATE_GRAVITYMOVE, &states, &MoveStates::On);
}

TEST_F(ToolsAndMelee, HammerBlowLandsAfterATenthOfASecondAndStartsTheBattle) {
    Build();
    HealthItem* target = nullptr;
    {
        NewSandboxItem* paper = Unit({0.4f, 1.3f, 1.6f}, SandboxType::Paper);
        target = paper->Object().Add<HealthItem>();
        target->Init(100.0f, {}, {});
        NewSandboxMgr::Instance()->AddItem(*paper);
    }
    t.frames.Step();
    NewWeapon* hammer = player->currWeapon.Get();
    ASSERT_EQ(hammer->id, Weapons::Hammer);
    // Zeroed before each Attack so that no waiting time from an earlier blow holds it back.
    hammer->timer = 0.0f;
    // Drops the notices sent during the build, so that the list afterwards holds only what the
    // attack sends.
    notices.Clear();
    hammer->Attack();
    EXPECT_EQ(notices.fights, (std::vector<bool>{true}));
    EXPECT_FLOAT_EQ(target->value, 100.0f) << "the blow lands 0.1 s later";
    t.frames.Step(6);
    const glm::quat swing = hammer->Object().FindChild("Model")->LocalRotation();
    EXPECT_GT(glm::degrees(glm::angle(swing)), 40.0f) << "the swing plays on the model";
    t.frames.RunRealFor(0.5);
    EXPECT_LT(glm::degrees(glm::angle(hammer->Object().FindChild("Model")->LocalRotation())), 1.0f);
    // One Attack costs the target 50 of its 100, so 50 also shows that the blow landed once and
    // not on several frames.
    EXPECT_FLOAT_EQ(target->value, 50.0f);
    hammer->timer = 0.0f;
    hammer->Attack();
    EXPECT_EQ(notices.fights.size(), 1u) << "a running battle is not started again";
}

TEST_F(ToolsAndMelee, LaserEyeFiresByItselfAtTheTrailingPointAndCutsWhatItHits) {
    Build({.building = true});
    t.frames.Step(30);
    engine::GameObject* boss = t.engine.CreateObject("Boss");
    WeaponLaseEye* laser = BuildLaseEye(t.engine, *boss, {0.0f, 3.0f, 30.0f});
    ASSERT_NE(laser, nullptr);
    engine::GameObject* eye = &laser->Object();
    EXPECT_FLOAT_EQ(laser->atkTimer, 0.5f);
    EXPECT_FLOAT_EQ(laser->atkDamage, 5.0f);
    // The eye follows the player's tail item, a trailing point, and not the player directly.
    ASSERT_EQ(laser->railItem.Get(), player->tailItem.Get());
    laser->Show();
    // The building stands between the eye and the player: the beam stops on its back wall.
    t.frames.Step();
    ASSERT_TRUE(laser->hit.has_value());
    // The eye is at z = 30 and the player near the origin, so a hit at about 15 shows the beam
    // ending on the building between them. The player's full health below confirms that nothing
    // passed through.
    EXPECT_NEAR(laser->hit->point.z, 15.0f, 0.3f);
    EXPECT_TRUE(building->destructionActive);
    EXPECT_FLOAT_EQ(player->healthItem->value, 100.0f);

    // In the open it hits the player, every atkTimer.
    eye->SetPosition({20.0f, 3.0f, 0.0f});
    // At 5 damage every 0.5 s, 1.05 s hold two or three hits, depending on when the first falls,
    // which gives the range from 10 to 15.
    t.frames.RunFor(1.05);
    EXPECT_GE(100.0f - player->healthItem->value, 10.0f);
    EXPECT_LE(100.0f - player->healthItem->value, 15.0f);
}

}  // namespace
}  // namespace Tarnok
