// The lab scene as its rule classes and scripts see it: every control of the button table by its
// name, the popups and pages, the guide's rectangles, the capsules and monsters with what the
// rules read from them, and the console's tap targets hit at the screen points where they show.
#include <algorithm>
#include <set>

#include "LabSceneFixture.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "lab/scenes/LabClips.h"

namespace Vesko::testing {
namespace {

class LabScene : public LabSceneFixture {};

// The names the lab's button handler switches on, and the two the scene adds: the back button
// and the control that leaves for the menu scene.
constexpr const char* kButtons[] = {
    "Begin",       "Home",          "Setting",      "SettingHide",   "Music",
    "Sound",       "Tablet",        "TabletHide",   "MonsterList",   "MonsterListHide",
    "Monster1",    "Monster2",      "Monster3",     "Monster4",      "Monster5",
    "MonsterHide", "MonsterSuit",   "Adjust",       "AdjustHide",    "ClearMonster",
    "StoryNext",   "Retry",         "TipsReward",   "RefreshReward", "CombinReward",
    "TipsHide",    "RewardConfirm", "RewardCancel", "ReviveReward",  "TabletPos",
    "LabExit"};

TEST_F(LabScene, BuildsEveryControlOfTheButtonTableAndEveryPanel) {
    engine::LogCapture log;
    Build();
    ASSERT_TRUE(engine.Scenes().LastBuildError().empty()) << engine.Scenes().LastBuildError();
    for (const engine::LogRecord& r : log.Records())
        EXPECT_NE(r.level, engine::LogLevel::Warning) << r.text;  // a model that did not load

    engine::GameObject& canvas = *lab.screens.canvas.Get();
    for (const char* name : kButtons) {
        engine::GameObject* o = Below(canvas, name);
        ASSERT_NE(o, nullptr) << name;
        const bool pressable =
            o->Get<engine::Button>() != nullptr || o->Get<engine::Toggle>() != nullptr;
        EXPECT_TRUE(pressable) << name;
    }
    for (const engine::ObjectRef& popup : lab.screens.popups) {
        ASSERT_NE(popup.Get(), nullptr);
        EXPECT_FALSE(popup->ActiveSelf()) << popup->Name() << " shown before the rules ask";
    }
    for (const engine::ObjectRef& page : lab.screens.tablet.views)
        EXPECT_NE(page.Get(), nullptr);
    for (const auto& slider :
         {lab.screens.adjust.slider_1, lab.screens.adjust.slider_2, lab.screens.adjust.slider_3}) {
        ASSERT_NE(slider.Get(), nullptr);
        EXPECT_EQ(slider->Min(), 0.0f);
        EXPECT_EQ(slider->Max(), 100.0f);
    }
    // Two buttons share a name only where one of them is hidden with its page: "Retry" on the
    // success and the failure panel.
    std::multiset<std::string> names;
    Walk(canvas, [&](engine::GameObject& o) {
        if (o.Get<engine::Button>() != nullptr || o.Get<engine::Toggle>() != nullptr)
            names.insert(o.Name());
    });
    for (const char* name : kButtons)
        EXPECT_EQ(names.count(name), std::string(name) == "Retry" ? 2u : 1u) << name;

    for (std::size_t i = 0; i < lab.screens.guide.rects.size(); ++i)
        EXPECT_NE(lab.screens.guide.rects[i].Get(), nullptr) << scene::kGuideRectNames[i];
    EXPECT_NE(lab.screens.guide.mask.Get(), nullptr);
    EXPECT_NE(lab.screens.transitionMask.Get(), nullptr);
}

TEST_F(LabScene, CapsulesAndMonstersAreWhatTheRulesRead) {
    Build();
    std::set<int> shelfKinds;
    const auto tappable = [](const scene::CapsuleParts& c) {
        return c.object->CompareTag("Capsule") && c.object->Layer() == scene::kTapLayer &&
               c.object->Get<engine::BoxCollider>() != nullptr &&
               c.clips->Player().ClipCount() == 3;
    };
    for (const scene::CapsuleParts& c : lab.console.shelf) {
        shelfKinds.insert(c.kind);
        EXPECT_TRUE(tappable(c));
        ASSERT_EQ(c.renderers.size(), 1u);
        EXPECT_EQ(c.renderers[0]->tint, scene::kKindColors[static_cast<std::size_t>(c.kind)]);
    }
    EXPECT_EQ(shelfKinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (const scene::CapsuleParts& c : lab.console.slots) {
        EXPECT_TRUE(tappable(c));
        EXPECT_FALSE(c.object->ActiveSelf()) << "a slot is free until a capsule is placed";
    }
    for (const scene::CapsuleParts& c : lab.console.rack) {
        EXPECT_EQ(c.halves.size(), 2u);
        EXPECT_EQ(c.renderers.size(), 2u);
        for (const engine::ObjectRef& half : c.halves)
            EXPECT_FALSE(half->ActiveSelf());
    }

    ASSERT_EQ(lab.stage.baseMonsters.size(), 5u);
    for (std::size_t i = 0; i < lab.stage.baseMonsters.size(); ++i) {
        const scene::MonsterParts& m = lab.stage.baseMonsters[i];
        EXPECT_EQ(m.id, static_cast<int>(i) + 1);
        ASSERT_NE(m.animator.Get(), nullptr) << m.name;
        EXPECT_FALSE(m.object->ActiveSelf());
        EXPECT_TRUE(m.object->IsChildOf(*lab.stage.suitItem.Get()));
    }
    std::set<std::pair<int, int>> pairs;
    for (const scene::MonsterParts& m : lab.stage.fusedMonsters) {
        EXPECT_NE(m.kind1, m.kind2);
        pairs.insert({std::min(m.kind1, m.kind2), std::max(m.kind1, m.kind2)});
        ASSERT_NE(m.animator.Get(), nullptr) << m.name;
    }
    EXPECT_EQ(pairs.size(), 28u);
    EXPECT_EQ(lab.stage.fusedMonsters.size(), 28u);

    // The stage effects, the intro's clips and the parts the tests move.
    for (const engine::ObjectRef& effect :
         {lab.stage.gasToxic, lab.stage.gasHurt, lab.console.flicker})
        EXPECT_FALSE(effect->ActiveSelf()) << effect->Name();
    EXPECT_TRUE(lab.stage.aura->IsChildOf(*lab.console.flicker.Get())) << "shown with the flicker";
    EXPECT_EQ(lab.intro.rigClips->Player().ClipCount(), 4);
    for (const auto& door : {lab.intro.beginDoor, lab.intro.startDoor, lab.stage.door,
                             lab.stage.bars, lab.stage.barsPivot, lab.stage.glass})
        EXPECT_EQ(door->Player().ClipCount(), 2);
    EXPECT_TRUE(lab.stage.point.Get() != nullptr && lab.stage.suit.Get() != nullptr);
}

// The intro clips raise the events the intro camera waits for, each at the end of its clip.
TEST_F(LabScene, IntroClipsRaiseTheirEventsAtTheirEnds) {
    Build();
    const struct {
        int clip;
        const char* event;
    } cases[] = {{1, "BeginCamera_Waiting"}, {2, "BeginCamera_Story"}, {3, "BeginCamera_End"}};
    for (const auto& c : cases) {
        const auto clip = lab.intro.rigClips->Player().Clip(c.clip);
        ASSERT_TRUE(clip != nullptr);
        const std::vector<engine::AnimEvent> events = clip->Events();
        ASSERT_EQ(events.size(), 1u) << c.event;
        EXPECT_EQ(events.front().function, c.event);
        EXPECT_FLOAT_EQ(events.front().time, clip->Length());
    }
    const auto menu = lab.intro.rigClips->Player().Clip(0);
    ASSERT_TRUE(menu != nullptr);
    EXPECT_TRUE(menu->Events().empty());
}

struct TapCase {
    const char* pose;    // the console camera's pose the tap is made from
    const char* target;  // the object tapped
    const char* tag;
};

// A tap at the point where a target shows is a ray that hits that target first.
TEST_F(LabScene, ConsoleTapTargetsAreHitAtTheirScreenPoints) {
    Build();
    const TapCase cases[] = {
        {"pos_Tablet", "FusionButton", "FusionButton"},
        {"pos_Tablet", "MetalBars", "MetalBars"},
        {"pos_Tablet", "V_Right", "V_Right"},
        {"pos_Tablet", "V_Left", "V_Left"},
        {"pos_Tablet", "Glass", "Glass"},
        {"pos_Right", "ShelfCapsule_1", "Capsule"},
        {"pos_Right", "ShelfCapsule_4", "Capsule"},
        {"pos_Right", "ShelfCapsule_8", "Capsule"},
    };
    engine::PhysicsQueries& rays = engine::PhysicsService::Of(engine).Queries();
    for (const TapCase& c : cases) {
        SCOPED_TRACE(std::string(c.pose) + " -> " + c.target);
        engine::GameObject* pose = engine.FindObject(c.pose);
        engine::GameObject* target = engine.FindObject(c.target);
        ASSERT_TRUE(pose != nullptr && target != nullptr);
        // Off the shelf the console turns its view trigger off, as the rules do on arrival.
        lab.console.viewRight->Get<engine::BoxCollider>()->SetEnabled(std::string(c.pose) ==
                                                                      "pos_Tablet");
        frames.Step();
        const engine::Camera cam = CameraAt(*pose);
        const engine::BoxCollider* box = target->Get<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const glm::vec3 centre = target->Position() + target->Rotation() * box->Center();
        const glm::vec3 onScreen = cam.WorldToScreen(centre, screen_);
        ASSERT_GT(onScreen.z, 0.0f) << "behind the camera";
        ASSERT_TRUE(onScreen.x > 0 && onScreen.y > 0 && onScreen.x < screen_.x &&
                    onScreen.y < screen_.y)
            << "off the screen at " << onScreen.x << ", " << onScreen.y;
        const engine::Ray ray = cam.ScreenPointToRay(glm::vec2(onScreen), screen_);
        const auto hit = rays.RayCast(ray.origin, ray.direction, 100.0f,
                                      engine::LayerTable::Bit(scene::kTapLayer));
        ASSERT_TRUE(hit.has_value());
        const engine::GameObject* struck = engine::PhysicsService::Of(engine).ObjectOf(hit->hit);
        ASSERT_NE(struck, nullptr);
        EXPECT_EQ(struck->Tag(), c.tag) << "hit " << struck->Name();
    }
}

TEST_F(LabScene, TheScientistIsTappedFromTheHall) {
    Build();
    lab.intro.scientist->Object().SetActive(true);
    frames.Step();
    const scene::CameraPose hall = scene::IntroPose(1, true);
    engine::Camera cam;
    cam.position = hall.position;
    cam.rotation = scene::LabEuler(hall.euler);
    cam.fieldOfView = lab.intro.camera->fieldOfView;
    const glm::vec3 chest = lab.intro.scientist->Object().Position() + glm::vec3(0, 1.1f, 0);
    const glm::vec3 onScreen = cam.WorldToScreen(chest, screen_);
    ASSERT_TRUE(onScreen.z > 0 && onScreen.x > 0 && onScreen.x < screen_.x);
    const engine::Ray ray = cam.ScreenPointToRay(glm::vec2(onScreen), screen_);
    const auto hit = engine::PhysicsService::Of(engine).Queries().RayCast(
        ray.origin, ray.direction, 100.0f, engine::LayerTable::Bit(scene::kTapLayer));
    ASSERT_TRUE(hit.has_value());
    const engine::GameObject* struck = engine::PhysicsService::Of(engine).ObjectOf(hit->hit);
    ASSERT_NE(struck, nullptr);
    EXPECT_EQ(struck->Tag(), "Scientist");
}

}  // namespace
}  // namespace Vesko::testing
