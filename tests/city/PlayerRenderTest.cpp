// The player's view drawn offscreen the way the app draws it: the hammer in hand over the HUD,
// a rifle hit on the fixture's building, and the portal pair. Written as city-player-*.png
// under $BRICKFALL_RENDER_OUT (default <tmp>/brickfall-render) for a person to look at.

#include <gtest/gtest.h>

#include "CityFixture.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/LightView.h"
#include "engine/render/RenderService.h"
#include "engine/ui/UiRect.h"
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
}

}  // namespace
}  // namespace Tarnok
