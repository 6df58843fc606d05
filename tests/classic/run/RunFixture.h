#pragma once
// The Run scene on the classic test engine (in-memory store, recording audio, fake native side,
// 1920 x 1080 screen, seeded random source): load a course with or without the guide done, put
// the player somewhere and let the physics see it, read the report.

#include <cstdlib>
#include <string>

#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/run/RunCanvas.h"
#include "classic/run/RunGuides.h"
#include "classic/run/RunMgr.h"
#include "classic/run/SavePoint.h"
#include "engine/core/GameObject.h"
#include "tests/classic/ClassicFixture.h"

namespace Classic::testing {

class RunFixture : public ClassicFixture {
protected:
    RunFixture() { Character::ResetStatics(); }
    ~RunFixture() override { Character::ResetStatics(); }

    /// Loads course `map`; `guideDone` stores "RunGuide" = 1 first.
    RunMgr& Course(int map, bool guideDone = true) {
        DataMgr::RunMapIndex = map;
        settings->SetInt("RunGuide", guideDone ? 1 : 0);
        engine.Scenes().LoadNow("Run");
        frames.Step();
        return Mgr();
    }
    RunMgr& Mgr() {
        RunMgr* mgr = RunMgr::Instance();
        if (mgr == nullptr) {
            ADD_FAILURE() << "no Run manager";
            std::abort();
        }
        return *mgr;
    }
    Character& Player() { return *Character::Instance(); }
    void RunSeconds(double seconds) { frames.Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    glm::vec3 PointAt(int index) {
        glm::vec3 at(0.0f);
        EXPECT_TRUE(Mgr().CurrentPoint(index, at)) << index;
        return at;
    }
    /// The player stands in save point `index` for a few frames.
    void Reach(int index) {
        Player().Teleport(PointAt(index));
        frames.Step(3);
    }
    /// The player drops below the fall limit.
    void Fall() {
        Player().Teleport({0.0f, Mgr().Limit_Y() - 1.0f, 0.0f});
        frames.Step(2);
    }
};

}  // namespace Classic::testing
