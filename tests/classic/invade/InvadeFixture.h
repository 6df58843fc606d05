#pragma once
// The Invade scene on the classic test engine (in-memory store, recording audio, fake native
// side, 1920 x 1080 screen): load a level, tap the field at a world point through the real
// touch surface and camera ray, press buttons by name, run game seconds, read the report.
// The guide is off unless a test turns it on.

#include <glm/vec3.hpp>
#include <string>

#include "classic/DataMgr.h"
#include "classic/invade/InvadeCanvas.h"
#include "classic/invade/InvadeGuide.h"
#include "classic/invade/InvadeItem.h"
#include "classic/invade/InvadeMgr.h"
#include "engine/render/CameraView.h"
#include "engine/ui/UiSystem.h"
#include "tests/classic/ClassicFixture.h"

namespace Classic::testing {

class InvadeFixture : public ClassicFixture {
protected:
    InvadeFixture() { InvadeMgr::ResetStatics(); }
    ~InvadeFixture() override { InvadeMgr::ResetStatics(); }

    /// Loads level `index` (0-based, as the hub hands it over) and runs its first frame.
    InvadeMgr& Level(int index, bool guide = false) {
        DataMgr::InvadeLevelIndex = index;
        DataMgr::SetInvadeGuide(guide);
        engine.Scenes().LoadNow("Invade");
        frames.Step();
        InvadeMgr* mgr = InvadeMgr::Instance();
        if (mgr == nullptr) {
            ADD_FAILURE() << "no Invade manager";
            std::abort();
        }
        return *mgr;
    }
    /// The screen point (bottom-left origin) where the main camera sees `world`.
    glm::vec2 ScreenOf(glm::vec3 world) {
        const glm::vec2 size = engine::UiSystem::Of(engine).ScreenSize();
        const engine::CameraView* camera = engine::CameraView::Main(engine);
        const glm::vec3 p = camera->WorldToScreen(world, size);
        return {p.x, size.y - p.y};
    }
    /// A tap of the field at a world point on the ground (y 18.5), then one frame.
    void TapField(float x, float z) {
        ui.Tap(ScreenOf({x, 18.5f, z}));
        frames.Step();
    }
    /// Chooses the player's unit button `index` and places one at (x, z).
    void PlaceAt(int index, float x, float z) {
        const bool monsters = InvadeMgr::Instance()->sandbox_Type == INVADE_TYPE::ENEMY;
        Press((monsters ? "Monster" : "Human") + std::to_string(index));
        TapField(x, z);
    }
    void RunSeconds(double seconds) { frames.Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Runs until the result panel opens or `limit` game seconds pass.
    bool RunToResult(double limit = 120.0) {
        for (double t = 0; t < limit; t += 0.5) {
            if (InvadeMgr::state == INVADE_STATE::OVER) return true;
            RunSeconds(0.5);
        }
        return InvadeMgr::state == INVADE_STATE::OVER;
    }
    /// The stored value of a key as written (reads through DataMgr are clamped).
    int Raw(const char* key) { return settings->GetInt(key, -12345); }
};

}  // namespace Classic::testing
