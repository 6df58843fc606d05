/*
 * Runs one try of a course and answers the character's questions about it. OnStart resets the
 * shared DataMgr counters, picks the map and its point list, then refreshes the bar and revives
 * the player. From then on save points call Reached, which stores their index in
 * DataMgr::SavePoint; Progress and Limit_Y derive their results from that index and currentPoints.
 * The canvas and the guide are looked up at each use and may be absent.
 */
#include "classic/run/RunMgr.h"

#include <algorithm>

#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/run/RunCanvas.h"
#include "classic/run/RunGuides.h"
#include "classic/run/SavePoint.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Classic {

void RunMgr::OnCreated() {
    RegisterLink();
    instance = engine::Ref<RunMgr>(this);
}

void RunMgr::OnDestroyed() {
    if (instance.Get() == this) instance = {};
}

void RunMgr::OnStart() {
    DataMgr::paused = false;
    DataMgr::ReviveCount = kFreeRevives;
    DataMgr::SavePoint = 0;
    won = false;
    if (DataMgr::RunMapIndex < 0 || DataMgr::RunMapIndex >= kMaps) {
        engine::Log::Warning("RunMgr: RunMapIndex " + std::to_string(DataMgr::RunMapIndex) +
                             " is out of range");
        // mapIndex selects from a three-entry array below, so it must lie in 0..2: 5 becomes 2 and
        // -1 becomes 0.
        DataMgr::RunMapIndex = std::clamp(DataMgr::RunMapIndex, 0, kMaps - 1);
    }
    mapIndex = DataMgr::RunMapIndex;
    const std::vector<engine::Ref<SavePoint>>* lists[kMaps] = {&points_0, &points_1, &points_2};
    currentPoints = *lists[mapIndex];
    for (std::size_t i = 0; i < maps.size(); ++i) {
        if (engine::GameObject* map = maps[i].Get())
            map->SetActive(static_cast<int>(i) == mapIndex);
    }
    if (RunCanvas* canvas = RunCanvas::Instance()) canvas->UpdateProgress();
    if (engine::GameObject* body = player.Get()) {
        if (Character* self = body->Get<Character>()) self->Revive(false);
    }
}

float RunMgr::Progress() const {
    const int count = static_cast<int>(currentPoints.size());
    // This also keeps the division by count - 1 away from zero. With five points, SavePoint 2
    // gives 2 / 4 = 0.5.
    if (count < 2) return 1.0f;
    return std::clamp(static_cast<float>(DataMgr::SavePoint) / static_cast<float>(count - 1), 0.0f,
                      1.0f);
}

void RunMgr::Reached(SavePoint& point) {
    RunCanvas* canvas = RunCanvas::Instance();
    if (point.ended) {
        won = true;
        if (canvas != nullptr) canvas->ShowLevelWin();
        return;
    }
    DataMgr::SavePoint = point.index;
    if (canvas != nullptr) canvas->UpdateProgress();
    if (point.guide && !RunGuides::GuideDone()) {
        if (RunGuides* guides = RunGuides::Instance())
            guides->SetGuideMask(RunGuides::Target::Shoot, 2);
    }
}

float RunMgr::Limit_Y() const {
    glm::vec3 at(0.0f);
    // With no valid point the limit is a fixed -1000; a point at height 12 gives 12 - 50 = -38.
    if (!CurrentPoint(DataMgr::SavePoint, at)) return -1000.0f;
    return at.y - kFallDepth;
}

bool RunMgr::CurrentPoint(int index, glm::vec3& position) const {
    if (index < 0 || index >= static_cast<int>(currentPoints.size())) return false;
    const SavePoint* point = currentPoints[static_cast<std::size_t>(index)].Get();
    if (point == nullptr) return false;
    position = point->Object().Position();
    return true;
}

void RunMgr::ShowLevelFail() {
    if (RunCanvas* canvas = RunCanvas::Instance()) canvas->ShowLevelFail();
}

bool RunMgr::GuideShowing() const {
    return RunGuides::guiding;
}

void RunMgr::GuideShootClicked() {
    if (RunGuides* guides = RunGuides::Instance()) guides->GuideClick("Shoot_Btn");
}

}  // namespace Classic
