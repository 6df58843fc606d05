// Pooled debris going back to the pool on its own: after a random delay of 1 to `destroyTime`
// seconds of game time, drawn anew each time the copy is handed out, and not at all once the
// component is disabled.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "shell/PoolMgr.h"
#include "voxel/DestroyVoxelObj.h"

namespace Frangor {
namespace {

struct PoolScene {
    PoolScene() {
        random = &t.engine.SetService(std::make_unique<engine::Random>(3));
        debris = t.engine.CreateTemplate("Debris");
        debris->Add<DestroyVoxelObj>();
    }
    engine::GameObject* Take() { return Tarnok::PoolMgr::Instance().Get(*debris); }
    /// A copy parked in the pool, so the next Take activates it exactly once (a new copy is
    /// also active for a moment while it is made).
    engine::GameObject* Parked() {
        engine::GameObject* copy = Take();
        Tarnok::PoolMgr::Instance().Push(*copy);
        return copy;
    }
    /// Game time at which `obj` went inactive, stepping at most `seconds`; negative if it did not.
    double ParkedAt(engine::GameObject* obj, double seconds) {
        const double until = t.engine.Time().GameTime() + seconds;
        while (t.engine.Time().GameTime() < until) {
            t.frames.Step();
            if (!obj->ActiveSelf()) return t.engine.Time().GameTime();
        }
        return -1.0;
    }

    engine::TestEngine t;
    engine::Random* random = nullptr;
    engine::GameObject* debris = nullptr;
};

constexpr double kFrame = 1.0 / 60.0;

TEST(DestroyVoxelObj, BackToThePoolAfterTheScriptedDelayAndScheduledAnewWhenTakenAgain) {
    PoolScene s;
    engine::GameObject* piece = s.Parked();
    s.random->Script({1.5});
    ASSERT_EQ(s.Take(), piece);
    const double start = s.t.engine.Time().GameTime();
    const double parked = s.ParkedAt(piece, 3.0);
    ASSERT_GT(parked, 0.0);
    EXPECT_NEAR(parked - start, 1.5, kFrame + 1e-9);
    EXPECT_EQ(Tarnok::PoolMgr::Instance().Queued("Debris"), 1u);

    s.random->Script({1.0});
    ASSERT_EQ(s.Take(), piece);  // the same copy, out of the pool
    const double again = s.t.engine.Time().GameTime();
    const double parkedAgain = s.ParkedAt(piece, 3.0);
    ASSERT_GT(parkedAgain, 0.0);
    EXPECT_NEAR(parkedAgain - again, 1.0, kFrame + 1e-9);
}

TEST(DestroyVoxelObj, DrawnDelaysLieBetweenOneSecondAndTheDestroyTime) {
    PoolScene s;
    std::vector<engine::GameObject*> pieces;
    for (int i = 0; i < 20; ++i)
        pieces.push_back(s.Take());
    std::vector<double> parked(pieces.size(), -1.0);
    const double start = s.t.engine.Time().GameTime();
    while (s.t.engine.Time().GameTime() - start < 2.5) {
        s.t.frames.Step();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (parked[i] < 0.0 && !pieces[i]->ActiveSelf())
                parked[i] = s.t.engine.Time().GameTime() - start;
        }
    }
    double earliest = 10.0, latest = 0.0;
    for (const double p : parked) {
        ASSERT_GE(p, 1.0);
        ASSERT_LE(p, 2.0 + kFrame + 1e-9);
        earliest = std::min(earliest, p);
        latest = std::max(latest, p);
    }
    EXPECT_GT(latest - earliest, 0.2);  // drawn, not one fixed delay
}

TEST(DestroyVoxelObj, DisabledCopyStaysOut) {
    PoolScene s;
    engine::GameObject* piece = s.Parked();
    s.random->Script({1.0});
    ASSERT_EQ(s.Take(), piece);
    s.t.frames.Step(10);
    piece->Get<DestroyVoxelObj>()->SetEnabled(false);
    EXPECT_LT(s.ParkedAt(piece, 3.0), 0.0);
    EXPECT_EQ(Tarnok::PoolMgr::Instance().Queued("Debris"), 0u);
}

TEST(DestroyVoxelObj, CopyParkedEarlyIsNotPushedTwice) {
    PoolScene s;
    engine::GameObject* piece = s.Parked();
    s.random->Script({1.0, 2.0});
    ASSERT_EQ(s.Take(), piece);
    s.t.frames.Step(10);
    Tarnok::PoolMgr::Instance().Push(*piece);  // back early, by someone else
    ASSERT_EQ(s.Take(), piece);                // out again: new delay 2 s
    const double start = s.t.engine.Time().GameTime();
    const double parked = s.ParkedAt(piece, 3.0);
    EXPECT_NEAR(parked - start, 2.0, kFrame + 1e-9);
    EXPECT_EQ(Tarnok::PoolMgr::Instance().Queued("Debris"), 1u);
}

}  // namespace
}  // namespace Frangor
