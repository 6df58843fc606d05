// The City scene on the real physics, navigation and voxel jobs: every building destructible
// and scored with its obstacle, the navigation mesh empty inside the buildings, a cut's debris
// counted by the destroy score and counted up on the HUD, the player panel following the hand,
// and the way in from the menu through the loading screen and back.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "CityWorldFixture.h"
#include "city/DynamicObstacle.h"
#include "city/GameModeMgr.h"
#include "city/NewSandboxMgr.h"
#include "city/NewWeapon.h"
#include "city/Player.h"
#include "city/SandboxSelect.h"
#include "city/WeaponGravity.h"
#include "city/scenes/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/MeshView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/ModeView.h"
#include "shell/NewLoadScene.h"
#include "voxel/DestroyVoxelObj.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok::testing {
namespace {

using Frangor::DynamicVoxelObj;

class CityScene : public CityWorld {
protected:
    std::string Text(const char* name) {
        engine::GameObject* object = engine.FindObject(name);
        const engine::Text* text = object != nullptr ? object->Get<engine::Text>() : nullptr;
        return text != nullptr ? text->text : "<none>";
    }
    CityLayout Layout() { return MakeCityLayout(LoadCityTables(*files)); }
};

TEST_F(CityScene, EveryBuildingIsADestructibleScoredVoxelObjectWithItsFittedObstacle) {
    LoadCity();
    const CityLayout layout = Layout();
    std::vector<DynamicVoxelObj*> buildings;
    for (DynamicVoxelObj* obj : engine.FindAll<DynamicVoxelObj>())
        if (obj->Object().Parent() != nullptr && obj->Object().Parent()->Tag() == "Building")
            buildings.push_back(obj);
    ASSERT_EQ(buildings.size(), layout.buildings.size());
    EXPECT_EQ(State("buildings.total"), std::to_string(layout.buildings.size()));
    for (DynamicVoxelObj* obj : buildings) {
        const engine::GameObject& root = *obj->Object().Parent();
        SCOPED_TRACE(root.Name());
        EXPECT_TRUE(obj->destroyScore);
        EXPECT_FALSE(obj->undestruction);
        EXPECT_TRUE(obj->isValidObject);
        EXPECT_GT(obj->ActiveVoxelCount(), 0);
        EXPECT_EQ(root.Layer(), 12);
        const auto* obstacle = root.Get<DynamicObstacle>();
        ASSERT_NE(obstacle, nullptr);
        EXPECT_EQ(obj->dynamicObstacle.Get(), obstacle);
        const engine::NavObstacle* box = obstacle->obstacle.Get();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(obstacle->filter.Get(), nullptr);
        // Refitted to the first mesh: it stands on the ground and is as tall as the model.
        EXPECT_NEAR(box->Center().y - 0.5f * box->Size().y, 0.0f, 0.3f);
        EXPECT_GT(box->Size().y, 4.0f);
        // Solid from the street: a ray at head height from 4 m in front meets the façade.
        const glm::vec3 from = root.Position() + root.Forward() * (0.5f * box->Size().z + 4.0f) +
                               glm::vec3(0, 1.5f, 0);
        const auto hit = engine::PhysicsService::Of(engine).Queries().RayCast(
            from, -root.Forward(), 24.0f, engine::LayerMask{1} << 12);
        EXPECT_TRUE(hit.has_value()) << "no collider in front";
    }
    engine::GameObject* ground = engine.FindObject("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Tag(), "ground");
    EXPECT_EQ(ground->Layer(), 9);
    EXPECT_NE(ground->Get<engine::BoxCollider>(), nullptr);
}

TEST_F(CityScene, TheNavigationMeshIsEmptyInsideEveryBuildingAndCoversTheStreets) {
    LoadCity();
    const CityLayout layout = Layout();
    engine::NavQueries& nav = engine::NavService::Of(engine).Queries();
    for (const PlacedModel& m : layout.buildings)
        EXPECT_FALSE(nav.SamplePosition(m.position, 1.0f).has_value()) << m.name;
    // The crossings and the middle of each street between them are walkable.
    for (const glm::vec2& x : layout.crossings) {
        EXPECT_TRUE(nav.SamplePosition({x.x, 0.0f, x.y}, 1.0f).has_value());
        EXPECT_TRUE(nav.SamplePosition({x.x, 0.0f, x.y + 25.0f}, 1.0f).has_value() ||
                    x.y + 25.0f > 0.5f * layout.extent);
    }
}

TEST_F(CityScene, ACutsDebrisIsCountedByTheDestroyScoreAndTheHudCountsUpToIt) {
    LoadCity();
    EXPECT_EQ(State("destroyScore"), "0");
    EXPECT_EQ(Text("destroyScore"), "0");
    // The first lot building: a cut into its street front at head height.
    DynamicVoxelObj* target = nullptr;
    for (DynamicVoxelObj* obj : engine.FindAll<DynamicVoxelObj>())
        if (obj->destroyScore) {
            target = obj;
            break;
        }
    ASSERT_NE(target, nullptr);
    const engine::GameObject& root = *target->Object().Parent();
    const engine::NavObstacle* box = root.Get<engine::NavObstacle>();
    ASSERT_NE(box, nullptr);
    const glm::vec3 front =
        root.Position() + root.Forward() * (0.5f * box->Size().z) + glm::vec3(0, 3.0f, 0);
    const int before = target->ActiveVoxelCount();
    ASSERT_TRUE(target->AddDestruction_Sphere(front, 6.0f));  // cells: 3 m
    ASSERT_TRUE(frames.StepUntil([] { return GameMgr::DestroyScore > 0; }, 120));
    const int score = GameMgr::DestroyScore;
    std::size_t debris = 0;
    for (Frangor::DestroyVoxelObj* piece : engine.FindAll<Frangor::DestroyVoxelObj>())
        debris += piece->Object().ActiveInHierarchy() ? 1 : 0;
    EXPECT_EQ(static_cast<std::size_t>(score), debris) << "one point per debris piece";
    EXPECT_EQ(State("destroyScore"), std::to_string(score));

    // The HUD starts from the old total and reaches the new one after clamp(n × 0.02, .02, .5) s
    // of real time, passing through values between.
    std::vector<int> shown;
    const double seconds = GameMgr::ScoreSeconds(score);
    for (int f = 0; f < static_cast<int>(seconds * 60.0) + 3; ++f) {
        frames.Step();
        shown.push_back(std::stoi(Text("destroyScore")));
    }
    EXPECT_EQ(shown.back(), score);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    if (score >= 3) {
        EXPECT_LT(shown.front(), score);
        EXPECT_GT(shown[shown.size() / 2], 0);
    }
    frames.Step(20);
    EXPECT_LT(target->ActiveVoxelCount(), before);
}

TEST_F(CityScene, TheFirstEraseIsFreeAndThenTheEraseButtonShowsItsAdvertBadge) {
    LoadCity();
    EXPECT_EQ(GameMgr::EraseCount, 1);
    EXPECT_EQ(engine.FindObject("eraseVideo"), nullptr) << "no badge while an erase is free";
    ASSERT_TRUE(ui.Click("eraseBtn")) << ui.LastProblem();
    EXPECT_EQ(GameMgr::EraseCount, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "清除沙盒对象"));
    frames.RunRealFor(0.3);
    EXPECT_EQ(State("message"), "已清除所有对象");
    EXPECT_NE(engine.FindObject("eraseVideo"), nullptr);
    // Every further erase goes through an advert and leaves the count at 0.
    ASSERT_TRUE(ui.Click("eraseBtn")) << ui.LastProblem();
    EXPECT_EQ(GameMgr::EraseCount, 0);
}

// The player panel follows the hand: the weapon and prop switches show the picture of the item
// they hold, the rounds show only for a shooter, and the grab controls come and go with the
// gravity tool, whose aim at a unit tints the crosshair.
TEST_F(CityScene, ThePanelShowsTheHeldItemsAndTheGravityToolBringsTheGrabControls) {
    LoadCity();
    const Player& player = *Player::Instance();
    const auto picture = [&](const char* name) { return Part<engine::UiImage>(name).picture; };
    const auto held = [&] { return player.currWeapon.Get(); };
    ASSERT_NE(held(), nullptr);
    EXPECT_EQ(picture("weaponImg"), held()->icon) << "the default weapon at the start";
    EXPECT_FALSE(player.props.empty());
    EXPECT_EQ(picture("propImg"), player.props.front()->icon) << "the prop the button would take";
    EXPECT_EQ(engine.FindObject("moveBtn"), nullptr) << "no grab controls without the tool";

    struct Step {
        const char* press;
        const char* image;  // the picture that follows the hand; null: neither changes
        bool grab;          // the grab controls shown
    };
    const Step steps[] = {
        {"NextWeapon", "weaponImg", false}, {"NextWeapon", "weaponImg", false},
        {"NextProp", "propImg", false},     {"SwitchWeapon_Gravity", nullptr, true},
        {"NextProp", "propImg", false},     {"SwitchWeapon_Gravity", nullptr, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.press);
        const std::string weaponBefore = picture("weaponImg");
        const std::string propBefore = picture("propImg");
        ASSERT_TRUE(ui.Click(step.press)) << ui.LastProblem();
        frames.Step();
        const NewWeapon& hand = *held();
        if (step.image == nullptr) {
            EXPECT_EQ(picture("weaponImg"), weaponBefore);
            EXPECT_EQ(picture("propImg"), propBefore);
        } else {
            EXPECT_EQ(picture(step.image), hand.icon);
            EXPECT_EQ(picture(step.image == std::string("weaponImg") ? "propImg" : "weaponImg"),
                      step.image == std::string("weaponImg") ? propBefore : weaponBefore);
        }
        if (hand.type == WeaponType::Weapon) {
            EXPECT_EQ(Text("weaponAmmo"),
                      hand.atk == WeaponAtk::Shoot ? std::to_string(hand.ammo) : " ");
        }
        EXPECT_EQ(engine.FindObject("moveBtn") != nullptr, step.grab);
        EXPECT_EQ(engine.FindObject("TakeObj") != nullptr, step.grab);
        EXPECT_EQ(engine.FindObject("PutObj") != nullptr, step.grab);
    }
    const engine::UiImage& crosshair = Part<engine::UiImage>("Crosshair");
    EXPECT_EQ(crosshair.color, (engine::Color{1, 1, 1, 1})) << "nothing aimed";

    // A unit placed where the tool aims: the crosshair takes the tool's hit colour.
    NewSandboxMgr* mgr = NewSandboxMgr::Instance();
    for (auto& ref : mgr->selectItems)
        if (ref->name == "Building_Hut") mgr->selectedItem = ref;
    mgr->PlaceItem(Player::Position() + Player::Forward() * 10.0f);
    const auto* gravity = static_cast<const WeaponGravity*>(player.gravityItem.Get());
    ASSERT_TRUE(frames.StepUntil([&] { return gravity->sandboxObj.Get() != nullptr; }, 120));
    EXPECT_EQ(crosshair.color, gravity->hitColor);
}

// A panel replaced without the match's reset (a scene loaded straight over it) leaves none of
// its listeners behind: the next match's notices reach only the new panel.
TEST_F(CityScene, ACityLoadedStraightOverAnotherLeavesNoListenerOfTheOldPanel) {
    LoadCity();
    LoadCity();
    EXPECT_EQ(Text("healthValue"), "100");
    EXPECT_EQ(Part<engine::UiImage>("weaponImg").picture, Player::Instance()->currWeapon->icon);
    GameMsg::Send(Msg::GAME_MESSAGE, std::string("请先选择放置对象"));
    frames.RunRealFor(0.3);
    EXPECT_EQ(State("message"), "请先选择放置对象");
}

TEST_F(CityScene, FromTheMenuThroughTheLoadingScreenIntoTheCityAndBackToTheMenu) {
    engine.Scenes().LoadNow("ChooseScene");
    frames.Step();
    const NewLoadScene* loading = NewLoadScene::Instance();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(ui.Click("MainStartBtn")) << ui.LastProblem();
    Part<ModeView>("ModeView").ModeSelected(1);
    ASSERT_TRUE(ui.Click("ModeStartBtn")) << ui.LastProblem();
    ASSERT_TRUE(frames.StepUntil([this] { return engine.Scenes().ActiveName() == "City"; }, 1200));
    EXPECT_EQ(engine.Scenes().LastBuildError(), "");
    frames.Step();
    // Under the mask the match has begun; GAME_LOADED follows the loading screen's hold.
    EXPECT_EQ(State("mode"), "City");
    EXPECT_EQ(State("gameState"), "Gaming");
    EXPECT_EQ(State("views"), "PlayerView,HUDView,MessageView");
    const GameModeMgr& match = Part<GameModeMgr>("GameModeMgr");
    EXPECT_FALSE(match.Loaded());
    ASSERT_TRUE(frames.StepUntil([&match] { return match.Loaded(); }, 60 * 10));
    EXPECT_EQ(State("city.loaded"), "true") << "the staged load ends under the mask";

    // Settings, then home: the menu again, the loading screen still the first one.
    ASSERT_TRUE(ui.Click("settingBtn")) << ui.LastProblem();
    EXPECT_EQ(State("gameState"), "Paused");
    ASSERT_TRUE(ui.Click("SettingHomeBtn")) << ui.LastProblem();
    frames.Step(2);
    EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
    EXPECT_EQ(NewLoadScene::Instance(), loading);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u)
        << ::testing::PrintToString(log.Texts(engine::LogLevel::Error));
}

}  // namespace
}  // namespace Tarnok::testing
