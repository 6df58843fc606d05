// Every operator new of this binary is counted (tests/support/CountingNew.cpp). A small street
// battle on the city fixture's real physics and navigation, fought a second time on units the
// pool already holds, must not move it: walking toward a target (the player among them),
// attacking with its animation events and sounds, contacts, dying, breaking into body parts
// and giving them back all run on storage grown by the first battle.

#include <gtest/gtest.h>

#include "city/HealthItem.h"
#include "city/SandboxFighter.h"
#include "shell/Constant.h"
#include "shell/FakeNativeSide.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/RewardNode.h"
#include "tests/city/SandboxFixture.h"
#include "tests/support/AllocationCount.h"

namespace Tarnok {
namespace {

class BattleAllocations : public testing::SandboxFixture {
protected:
    void SetUp() override {
        RewardNode::RegisterTemplate(engine::TemplateRegistry::Of(t.engine));
        NativeSide::Install(t.engine, std::make_unique<FakeNativeSide>());
        Constant::Instance().isTest = false;
        BuildSandbox({.playerAt = {0.0f, 0.0f, -16.0f}});
    }

    /// Three soldiers against three thugs across the middle of the ground; the battle starts.
    void PlaceSquads() {
        for (int i = 0; i < 3; ++i) {
            const float x = static_cast<float>(i - 1) * 4.0f;
            Place("Ally_Soldier", {x, 0.0f, -4.0f});
            Place("Enemy_Thug", {x, 0.0f, 8.0f});
        }
        mgr->FightState();
    }

    int Alive() const { return mgr->Count(SandboxType::Allies) + mgr->Count(SandboxType::Enemy); }
};

TEST_F(BattleAllocations, ASecondBattleOnPooledUnitsAllocatesNothing) {
    // The first battle grows every buffer and fills the pool; the erase gives the units back
    // and the body parts go back within 4 s.
    PlaceSquads();
    t.frames.Step(1200);
    GameMsg::Send(Msg::SANDBOX_CLEARITEM);
    t.frames.Step(300);
    ASSERT_EQ(Alive(), 0);

    PlaceSquads();
    t.frames.Step(5);
    // The fixture's own records of what the notices said are not the game's.
    notices.log.reserve(4096);
    notices.health.reserve(4096);
    notices.fights.reserve(64);
    notices.messages.reserve(64);
    const std::size_t sounds = audio->Events().size();
    const std::size_t before = brickfall_test_support::AllocationCount();
    t.frames.Step(900);
    const std::size_t allocations = brickfall_test_support::AllocationCount() - before;
    EXPECT_LT(Alive(), 6) << "units died in the counted frames";
    EXPECT_GT(audio->Events().size(), sounds) << "and attacked, with their sounds";
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace Tarnok
