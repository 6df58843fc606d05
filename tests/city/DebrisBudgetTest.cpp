// The city's bound on falling debris: past the budget the oldest piece still out goes back to
// the pool, pieces that went back by themselves are forgotten, and a piece handed out again
// counts from its new spawn.

#include <gtest/gtest.h>

#include <vector>

#include "city/DebrisBudget.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "shell/PoolMgr.h"
#include "voxel/DestroyVoxelObj.h"

namespace Tarnok {
namespace {

class DebrisBudgetTest : public ::testing::Test {
protected:
    engine::TestEngine t;
    engine::GameObject* piece = nullptr;
    DebrisBudget* budget = nullptr;

    void SetUp() override {
        piece = t.engine.CreateTemplate("Debris");
        budget = t.engine.CreateObject("City")->Add<DebrisBudget>();
        budget->budget = 3;
    }
    engine::GameObject* Spawn() {
        engine::GameObject* copy = PoolMgr::Instance().Get(*piece);
        budget->Track(*copy);
        return copy;
    }
    static std::vector<bool> Out(const std::vector<engine::GameObject*>& pieces) {
        std::vector<bool> out;
        for (const engine::GameObject* p : pieces)
            out.push_back(p->ActiveSelf());
        return out;
    }
};

TEST_F(DebrisBudgetTest, PastTheBudgetTheOldestPiecesGoBackToThePool) {
    std::vector<engine::GameObject*> pieces;
    for (int i = 0; i < 5; ++i)
        pieces.push_back(Spawn());
    // The fourth spawn parked the first; the fifth took it from the pool again and parked the
    // second, the oldest still out.
    EXPECT_EQ(pieces[4], pieces[0]);
    EXPECT_EQ(Out({pieces[1], pieces[2], pieces[3], pieces[4]}),
              (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(budget->Falling(), 3u);
    EXPECT_EQ(budget->Retired(), 2u);
    EXPECT_EQ(PoolMgr::Instance().Queued("Debris"), 1u);
}

TEST_F(DebrisBudgetTest, PiecesBackByThemselvesAreForgottenAndReusedOnesCountAsNew) {
    engine::GameObject* a = Spawn();
    engine::GameObject* b = Spawn();
    engine::GameObject* c = Spawn();
    // a's lifetime ran out: the next spawn fits without sending anyone back.
    PoolMgr::Instance().Push(*a);
    engine::GameObject* again = Spawn();
    ASSERT_EQ(again, a) << "the pool hands out the parked piece";
    EXPECT_EQ(budget->Retired(), 0u);
    // The reused piece is now the newest: b, the oldest out, is the one to go.
    engine::GameObject* d = Spawn();
    EXPECT_EQ(Out({a, b, c, d}), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(budget->Retired(), 1u);
    EXPECT_EQ(budget->Falling(), 3u);
}

TEST_F(DebrisBudgetTest, ARetiredPieceIsNotGivenBackASecondTimeByItsLifetime) {
    piece->Add<Frangor::DestroyVoxelObj>()->destroyTime = 1.0f;
    budget->budget = 1;
    engine::GameObject* first = Spawn();
    Spawn();
    ASSERT_FALSE(first->ActiveSelf());
    // Past every lifetime: the second piece went back once by itself, the first stays parked
    // once (a pending lifetime timer would park it again, and the pool would hand it out twice).
    t.frames.RunFor(2.0);
    EXPECT_EQ(PoolMgr::Instance().Queued("Debris"), 2u);
    EXPECT_EQ(budget->Falling(), 0u);
}

}  // namespace
}  // namespace Tarnok
