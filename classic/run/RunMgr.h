#pragma once
// RunMgr: the Run course. Before the first frame it resets the try (ReviveCount 3, SavePoint 0),
// activates the map of RunMapIndex (out of range: clamped and written back), refreshes the
// progress and revives the player at the start. Save points report to it (Reached). It is the
// scene's RunLink: the character reads the fall limit, the point to revive at, the fail screen
// and the guide through it. RunCanvas, SavePoint and RunGuides reach it through Instance().
//
// Contracts:
//  - Limit_Y is the height of the save point reached minus kFallDepth.
//  - Progress is SavePoint / (points - 1); a course of fewer than two points shows it full.
//  - A save point sets SavePoint to its index as it is (an earlier point skipped and entered
//    later lowers it again).

#include <glm/vec3.hpp>
#include <vector>

#include "classic/RunLink.h"
#include "engine/core/Handle.h"

namespace Classic {

class SavePoint;

class RunMgr final : public engine::ComponentOf<RunMgr, RunLink> {
public:
    static constexpr int kMaps = 3;
    static constexpr int kFreeRevives = 3;
    static constexpr float kFallDepth = 50.0f;

    static RunMgr* Instance() { return instance.Get(); }

    std::vector<engine::ObjectRef> maps;
    std::vector<engine::Ref<SavePoint>> points_0;
    std::vector<engine::Ref<SavePoint>> points_1;
    std::vector<engine::Ref<SavePoint>> points_2;
    std::vector<engine::Ref<SavePoint>> currentPoints;
    engine::ObjectRef player;
    int mapIndex = 0;
    bool won = false;

    /// 0..1 as the progress bar shows it.
    float Progress() const;
    void Reached(SavePoint& point);

    // --- RunLink -----------------------------------------------------------------------------
    float Limit_Y() const override;
    bool CurrentPoint(int index, glm::vec3& position) const override;
    void ShowLevelFail() override;
    bool GuideShowing() const override;
    void GuideShootClicked() override;

    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    static inline engine::Ref<RunMgr> instance;
};

}  // namespace Classic
