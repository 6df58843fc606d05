// The Burst boss on the real scene: its protected cores, the armour that must fall first, its
// defeat and the next boss, the laser eyes that fire only while the match runs, the player is in
// the zone and the attack is on; and the spawner's bad input.
#include <gtest/gtest.h>

#include <string>

#include "CityWorldFixture.h"
#include "city/ActiveChecked.h"
#include "city/BurstBoss.h"
#include "city/BurstBossMgr.h"
#include "city/HealthItem.h"
#include "city/MessageView.h"
#include "city/NewWeapon.h"
#include "city/Player.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/GameObject.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok::testing {
namespace {

using Frangor::DynamicVoxelObj;

class Burst : public CityWorld {
protected:
    void SetUp() override {
        LoadMatch("Burst");
        boss = Mgr().Alive();
        ASSERT_NE(boss, nullptr);
    }
    BurstBossMgr& Mgr() { return Part<BurstBossMgr>("BurstBossMgr"); }
    int ShownEyes() const {
        int shown = 0;
        for (const auto& ref : boss->weapons)
            if (const NewWeapon* eye = ref.Get(); eye != nullptr && eye->Object().ActiveSelf())
                ++shown;
        return shown;
    }
    // A part falls as a collapse leaves it: its object goes dark.
    static void Fall(const engine::Ref<DynamicVoxelObj>& part) { part->Object().SetActive(false); }
    bool CutCore(int index = 0) {
        DynamicVoxelObj* core = boss->centerBodys[static_cast<std::size_t>(index)].Get();
        return core->AddDestruction_Sphere(core->Object().Position() + glm::vec3(0, 2, 0), 2.0f);
    }
    std::string Message() { return State("message"); }

    BurstBoss* boss = nullptr;
};

TEST_F(Burst, TheBossHasProtectedCoresAtLeastFourOuterPartsTwoHiddenEyesAndAZone) {
    EXPECT_GE(boss->otherBodys.size(), 4u);
    EXPECT_GE(boss->centerBodys.size(), 1u);
    EXPECT_EQ(boss->otherCheckes.size(), boss->otherBodys.size());
    EXPECT_EQ(boss->centerCheckes.size(), boss->centerBodys.size());
    EXPECT_EQ(boss->weapons.size(), 2u);
    EXPECT_EQ(ShownEyes(), 0);
    for (const auto& core : boss->centerBodys)
        EXPECT_TRUE(core->undestruction);
    for (const auto& part : boss->otherBodys) {
        EXPECT_FALSE(part->undestruction);
        EXPECT_TRUE(part->isValidObject);
        EXPECT_GT(part->ActiveVoxelCount(), 0);
    }
    EXPECT_EQ(State("boss.outer"), std::to_string(boss->otherBodys.size()));
}

TEST_F(Burst, ACoreShotIsRefusedUntilEveryOuterPartHasFallenThenTheLastCoreDefeatsTheBoss) {
    EXPECT_FALSE(CutCore());
    EXPECT_EQ(Message(), "请先摧毁其他部位");
    // All but one outer part down: still protected.
    for (std::size_t i = 0; i + 1 < boss->otherBodys.size(); ++i)
        Fall(boss->otherBodys[i]);
    frames.Step();
    EXPECT_TRUE(boss->centerBodys[0]->undestruction);
    Fall(boss->otherBodys.back());
    frames.Step();
    EXPECT_EQ(State("boss.outer"), "0");
    for (const auto& core : boss->centerBodys)
        EXPECT_FALSE(core->undestruction);
    EXPECT_TRUE(CutCore()) << "accepted once the armour is gone";
    frames.Step(10);

    const int before = GameMgr::DestroyScore;
    int destroyed = 0;
    struct Count {
        int* n;
        void On() { ++*n; }
    } count{&destroyed};
    GameMsg::Register(Msg::BURST_BOSSDESTROY, &count, &Count::On);
    for (const auto& core : boss->centerBodys)
        Fall(core);
    frames.Step();
    EXPECT_EQ(destroyed, 1);
    EXPECT_GE(GameMgr::DestroyScore, before + 1000);
    EXPECT_EQ(Mgr().Alive(), nullptr);
    EXPECT_EQ(State("boss.alive"), "false");
    EXPECT_TRUE(engine.FindAll<BurstBoss>().empty()) << "the defeated boss is gone";
    GameMsg::Remove(Msg::BURST_BOSSDESTROY, &count, &Count::On);

    // The next one comes 5 s later, with its message.
    frames.RunFor(4.9);
    EXPECT_EQ(Mgr().Alive(), nullptr);
    frames.RunFor(0.2);
    ASSERT_NE(Mgr().Alive(), nullptr);
    EXPECT_EQ(Mgr().Created(), 2);
    EXPECT_EQ(Message(), "Boss出现啦");
    ASSERT_NE(Mgr().arrivalSound.Get(), nullptr);
    EXPECT_TRUE(Mgr().arrivalSound->Player().IsPlaying()) << "the arrival horn sounds";
    for (const auto& core : Mgr().Alive()->centerBodys)
        EXPECT_TRUE(core->undestruction);
}

TEST_F(Burst, TheEyesShowOnlyWhileTheMatchRunsThePlayerIsInTheZoneAndTheAttackIsOn) {
    struct Case {
        bool attack;
        bool inZone;
        GameState state;
        int eyes;
    };
    const Case cases[] = {
        {true, true, GameState::Gaming, 2},  {false, true, GameState::Gaming, 0},
        {true, false, GameState::Gaming, 0}, {true, true, GameState::Paused, 0},
        {true, true, GameState::overed, 0},  {true, true, GameState::Gaming, 2},
    };
    // The clip's events are the test's to give.
    boss->attackClip->Stop();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("attack ") + (c.attack ? "on" : "off") + ", zone " +
                     (c.inZone ? "in" : "out") + ", " + std::string(ToName(c.state)));
        boss->attackState = c.attack;
        boss->canAttack = c.inZone;
        GameMgr::state = c.state;
        frames.Step(2);
        EXPECT_EQ(ShownEyes(), c.eyes);
        EXPECT_EQ(boss->attacking, c.eyes > 0);
    }
    GameMgr::state = GameState::Gaming;
}

TEST_F(Burst, TheAttackClipTogglesTheAttackInPairsAndTheZoneFollowsThePlayer) {
    const bool start = boss->attackState;
    boss->AttackAnimationEvent();
    EXPECT_NE(boss->attackState, start);
    boss->AttackAnimationEvent();
    EXPECT_EQ(boss->attackState, start);
    // Over two periods of the looping clip (4 s for the titan, 3.2 s for the sentinel) the
    // attack goes on and off in pairs: on for a while, then off again.
    std::vector<double> switchedAt;
    bool last = boss->attackState;
    for (int f = 0; f < 8 * 60; ++f) {
        frames.Step();
        if (boss->attackState != last) switchedAt.push_back(engine.Time().GameTime());
        last = boss->attackState;
    }
    ASSERT_GE(switchedAt.size(), 4u);
    for (std::size_t i = 2; i < switchedAt.size(); ++i)
        EXPECT_GT(switchedAt[i] - switchedAt[i - 2], 3.0) << "one on and one off per period";

    // The player walks into the zone.
    EXPECT_FALSE(boss->canAttack);
    Player* player = Player::Instance();
    ASSERT_NE(player, nullptr);
    engine::GameObject& body = player->Object();
    const glm::vec3 near = boss->Object().Position() + glm::vec3(0, 1, -20);
    body.SetPosition(near);
    frames.Step(5);
    EXPECT_TRUE(boss->canAttack);
    // The head faces the player, at its own height.
    engine::GameObject* head = boss->Object().FindChild("Head");
    ASSERT_NE(head, nullptr);
    glm::vec3 to = Player::Position() - head->Position();
    to.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(to), head->Forward()), 0.99f);
}

TEST_F(Burst, TheSpawnerLogsAnEmptyListAndTakesANegativeIntervalAsZero) {
    BurstBossMgr& mgr = Mgr();
    for (const auto& core : boss->centerBodys)
        Fall(core);
    frames.Step();
    ASSERT_EQ(mgr.Alive(), nullptr);
    mgr.interval = -3.0f;
    log.Clear();
    mgr.Boss_Destroyed();
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "interval below 0"));
    frames.Step(2);
    EXPECT_NE(mgr.Alive(), nullptr) << "created at once";
    // Asked again while one lives: no second boss.
    mgr.Boss_Created();
    EXPECT_EQ(engine.FindAll<BurstBoss>().size(), 1u);

    mgr.boss.clear();
    log.Clear();
    for (const auto& core : mgr.Alive()->centerBodys)
        Fall(core);
    frames.Step(2);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "no boss templates"));
    frames.Step();
    EXPECT_TRUE(engine.FindAll<BurstBoss>().empty());
}

}  // namespace
}  // namespace Tarnok::testing
