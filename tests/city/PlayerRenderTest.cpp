// The player's view drawn offscreen the way the app draws it: the hammer in hand over the HUD,
// a rifle hit on the fixture's building, and the portal pair. Written as city-player-*.png
// under $BRICKFALL_RENDER_OUT (default <tmp>/brickfall-render) for a person to look at.

#include <gtest/gtest.h>

#include "CityFixture.h"
#include "city/Block_TNT.h"
#include "city/NewSandboxMgr.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/LightView.h"
#include "engine/render/RenderService.h"
#include "engine/ui/UiRect.h"
#include "shell/PoolMgr.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/OffscreenScreen.h"

namespace Tarnok {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

class PlayerRender : public testing::CityFixture {
protected:
    void Scenery() {
        engine::GameObject* sun = t.engine.CreateObject("Sun");
        sun->SetForward({-0.45f, -1.0f, 0.35f});
        sun->Add<engine::LightView>();
        engine::GameObject* ground = t.engine.CreateObject("GroundView");
        const std::vector<engine::Box> boxes = {
            {{-60, -1, -60}, {60, 0, 60}, {0.36f, 0.5f, 0.32f, 1}},
            {{-4, 0, -60}, {4, 0.02f, 60}, {0.3f, 0.3f, 0.33f, 1}}};
        ground->Add<engine::MeshView>(
            std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(boxes, 0xC17E)));
    }
    engine::Image Shot(const char* file) {
        engine::Image image = screen->render->ReadLastFrame();
        EXPECT_FALSE(image.Empty());
        EXPECT_TRUE(image.SavePng((brickfall_test_support::RenderOutputFolder() / file).string()));
        return image;
    }
    std::unique_ptr<brickfall_test_support::OffscreenScreen> screen;
};

TEST_F(PlayerRender, HammerAndHudThenARifleHitThenThePortalPair) {
    screen = std::make_unique<brickfall_test_support::OffscreenScreen>(t.engine, kWidth, kHeight);
    ASSERT_NE(screen->render, nullptr) << screen->problem;
    Build({.building = true});
    Scenery();
    t.frames.Step(30);

    const engine::Image hud = Shot("city-player-hud.png");
    // The fire button's colour shows where the HUD put it.
    const engine::UiBounds fire =
        t.engine.FindObject("AttackEvent")->Get<engine::UiRect>()->ScreenRect();
    const engine::Rgba8 c =
        hud.At(static_cast<int>(fire.Centre().x),
               kHeight - 1 - static_cast<int>(fire.Centre().y + fire.Size().y * 0.3f));
    EXPECT_GT(c.r, c.b + 20) << "the red fire button";

    player->SetWeapon(Weapons::Ak);
    NewWeapon* rifle = player->currWeapon.Get();
    for (int i = 0; i < 6; ++i) {
        rifle->timer = 0.0f;
        rifle->Attack();
        t.frames.Step(4);
    }
    t.frames.Step(2);
    Shot("city-player-rifle-hit.png");
    EXPECT_LT(building->ActiveVoxelCount(), 1000);

    // The portal pair to the left, the TNT prop in hand with its marker on the road.
    NewSandboxMgr* mgr = NewSandboxMgr::Instance();
    mgr->PlacePortal({-6.0f, 0.0f, 7.0f}, 0);
    mgr->PlacePortal({-3.0f, 0.0f, 14.0f}, 1);
    player->SetWeapon(Weapons::TNT);
    controller->SetViewAngle(-12.0f, 14.0f);
    t.frames.Step(40);
    Shot("city-player-portals.png");

    // A TNT blast against the building's corner.
    controller->SetViewAngle(0.0f, 0.0f);
    for (engine::GameObject* o : t.engine.Objects()) {
        if (o->IsTemplate() && o->Parent() == nullptr && o->Name() == "Block_TNT") {
            engine::GameObject* block = PoolMgr::Instance().Get(*o, {1.5f, 0.3f, 9.0f});
            block->Get<Block_TNT>()->Init();
        }
    }
    t.frames.Step(20);
    const int before = building->ActiveVoxelCount();
    player->Ignite();
    t.frames.Step(12);
    EXPECT_LT(building->ActiveVoxelCount(), before) << "the blast cut the corner";
    Shot("city-player-tnt-blast.png");
}

}  // namespace
}  // namespace Tarnok
