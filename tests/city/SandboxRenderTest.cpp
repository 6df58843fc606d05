// Placed units drawn offscreen the way the app draws them: a soldier and a thug squaring up on
// the fixture's ground, then the thug breaking apart into its flying body pieces. Written as
// city-units-*.png under $BRICKFALL_RENDER_OUT (default <tmp>/brickfall-render).

#include <gtest/gtest.h>

#include "SandboxFixture.h"
#include "city/HealthItem.h"
#include "engine/base/Random.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/LightView.h"
#include "engine/render/RenderService.h"
#include "tests/support/OffscreenScreen.h"
#include "tests/support/RenderOutput.h"

namespace Tarnok {
namespace {

class SandboxRender : public testing::SandboxFixture {
protected:
    engine::Image Shot(const char* file) {
        engine::Image image = screen->render->ReadLastFrame();
        EXPECT_FALSE(image.Empty());
        EXPECT_TRUE(image.SavePng((brickfall_test_support::RenderOutputFolder() / file).string()));
        return image;
    }
    std::unique_ptr<brickfall_test_support::OffscreenScreen> screen;
};

TEST_F(SandboxRender, TwoFightersSquareUpAndOneBreaksApartIntoItsPieces) {
    screen = std::make_unique<brickfall_test_support::OffscreenScreen>(t.engine, 960, 540);
    ASSERT_NE(screen->render, nullptr) << screen->problem;
    t.engine.SetService(std::make_unique<engine::Random>(3));
    BuildSandbox();
    // Looking along +x: the pieces' forward kick (world +z) crosses the picture.
    controller->SetViewAngle(90.0f, 0.0f);
    engine::GameObject* sun = t.engine.CreateObject("Sun");
    sun->SetForward({-0.45f, -1.0f, 0.35f});
    sun->Add<engine::LightView>();
    const std::vector<engine::Box> ground = {
        {{-60, -1, -60}, {60, 0, 60}, {0.45f, 0.46f, 0.5f, 1}}};
    t.engine.CreateObject("GroundView")
        ->Add<engine::MeshView>(
            std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(ground, 0x5A4D)));
    auto* ally = Place("Ally_Soldier", {7.0f, 0.0f, 2.4f});
    auto* enemy = Place("Enemy_Thug", {7.0f, 0.0f, 0.6f});
    ASSERT_NE(ally, nullptr);
    ASSERT_NE(enemy, nullptr);
    ally->Object().FaceTowardsLevel(enemy->Object().Position());
    enemy->Object().FaceTowardsLevel(ally->Object().Position());
    player->SwitchWeapon(WeaponType::Gravity);
    t.frames.Step(20);
    Shot("city-units-standoff.png");
    const std::size_t queued = PoolMgr::Instance().Queued("BodyPiece");
    enemy->healthItem->Hurt(1000.0f);
    t.frames.Step(16);
    Shot("city-units-break.png");
    EXPECT_FALSE(enemy->inited);
    EXPECT_EQ(PoolMgr::Instance().Queued("BodyPiece"), queued) << "the pieces are still flying";
}

}  // namespace
}  // namespace Tarnok
