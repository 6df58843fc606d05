// The Run progress on a bare manager: a course of one save point shows full progress instead of
// dividing by zero, and the fraction of a longer course.
#include <gtest/gtest.h>

#include "classic/DataMgr.h"
#include "classic/run/RunMgr.h"
#include "classic/run/SavePoint.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Classic::testing {
namespace {

TEST(RunProgress, IsTheSavePointOverTheLastIndexAndFullForOnePoint) {
    const struct {
        int points, savePoint;
        float progress;
    } cases[] = {{1, 0, 1.0f}, {2, 0, 0.0f}, {2, 1, 1.0f}, {5, 2, 0.5f}, {9, 3, 0.375f}};
    for (const auto& c : cases) {
        engine::Engine engine;
        RunMgr* mgr = engine.CreateObject("RunMgr")->Add<RunMgr>();
        for (int i = 0; i < c.points; ++i) {
            SavePoint* point = engine.CreateObject("Point")->Add<SavePoint>();
            point->index = i;
            mgr->currentPoints.emplace_back(point);
        }
        DataMgr::SavePoint = c.savePoint;
        EXPECT_FLOAT_EQ(mgr->Progress(), c.progress) << c.points << " points at " << c.savePoint;
    }
    DataMgr::ResetHandOver();
}

}  // namespace
}  // namespace Classic::testing
