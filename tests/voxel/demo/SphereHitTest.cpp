// Item mode: a press places a copy of the chosen item on the ray hit (facing the normal, under
// the hit object) or throws one from the thrower along the ray (a velocity change, spun at
// random or facing the ray); Escape, an index out of range and UI presses are handled.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "DemoScene.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "voxel/demo/SphereHit.h"

namespace Frangor {
namespace {

using engine::PointerPhase;
using testing::DemoScene;
using testing::DemoVoxels;

constexpr glm::vec2 kCentre{400.0f, 300.0f};  // the camera looks along +z through it

// Sets up three ways of using one template: item 0 is placed on a ray hit, item 1 is thrown facing
// the ray and item 2 is thrown with a random spin. Tests pick a behaviour by that index, so the
// order of the pushes in the constructor matters.
struct ItemScene : DemoScene {
    ItemScene() : building(AddVoxels("Building", {0.0f, 0.0f, 0.0f})) {
        item = t.engine.CreateTemplate("Item");
        itemBody = item->Add<engine::RigidBody>();
        // Gravity would add a downward part to a thrown copy's velocity, and the test compares
        // that velocity with (0, 0, 12) to within 0.001.
        itemBody->SetUseGravity(false);
        thrower = t.engine.CreateObject("Thrower");
        // Set apart from the camera at (0, 0, -10), about 2.4 units away, so a copy that left from
        // the camera would fail the thrower distance check.
        thrower->SetPosition({1.0f, 2.0f, -9.0f});
        hit = thrower->Add<SphereHit>();
        hit->cam = camera;
        hit->items.push_back({.item = item, .placeToHit = true});
        hit->items.push_back({.item = item, .throwSpeed = 12.0f});
        hit->items.push_back({.item = item, .randomTorque = true, .throwSpeed = 12.0f});
        EXPECT_TRUE(Settle());
        // Swapped in only after the scene has settled; from here a ray gets its answer from the
        // queue and is recorded in RayCalls().
        queries = &ScriptQueries();
    }
    // Press and release fall in separate frames, so the pointer is held across one step and a
    // second ray from a held frame would show up in the count.
    void Click(glm::vec2 at = kCentre) {
        Pointer(PointerPhase::Down, at);
        t.frames.Step();
        Pointer(PointerPhase::Up, at);
        t.frames.Step();
    }
    // Finds copies by the name a clone of the template "Item" gets, so renaming the template
    // breaks it. Each call walks the engine's objects afresh and leaves out destroyed ones.
    std::vector<engine::GameObject*> Copies() const {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* o : t.engine.Objects()) {
            if (o->IsAlive() && !o->IsTemplate() && o->Name() == "Item(Clone)") out.push_back(o);
        }
        return out;
    }

    DemoVoxels& building;
    engine::GameObject* item = nullptr;
    engine::RigidBody* itemBody = nullptr;
    engine::GameObject* thrower = nullptr;
    SphereHit* hit = nullptr;
    engine::ScriptedPhysicsQueries* queries = nullptr;
};

TEST(SphereHit, PlacesACopyOnTheHitFacingTheNormalUnderTheHitObject) {
    ItemScene s;
    s.hit->SelectItem(0);
    // A slanted normal, about (-0.71, 0, -0.71), tells facing the normal apart from an unturned
    // copy: +z against it gives a dot product of -0.71.
    const glm::vec3 normal = glm::normalize(glm::vec3(-1.0f, 0.0f, -1.0f));
    // Queued before the click, because the ray is asked during the steps inside Click().
    s.queries->QueueRayHit(s.HitOn(s.building, {-2.0f, 1.0f, -2.0f}, normal));
    s.Click();
    ASSERT_EQ(s.Copies().size(), 1u);
    const engine::GameObject* copy = s.Copies()[0];
    // The parent is the node that carries the collider, not the root of the voxel object.
    EXPECT_EQ(copy->Parent(), &s.building.collider->Object());
    EXPECT_NEAR(glm::length(copy->Position() - glm::vec3(-2.0f, 1.0f, -2.0f)), 0.0f, 1e-4f);
    // A dot product above 0.9999 allows less than one degree between the two directions.
    EXPECT_GT(glm::dot(copy->Forward(), normal), 0.9999f);
    ASSERT_EQ(s.queries->RayCalls().size(), 1u) << "one ray per press, not per held frame";
    EXPECT_GT(s.queries->RayCalls()[0].direction.z, 0.999f);

    // An empty answer stands for a ray that misses; the count stays at the one copy placed
    // earlier.
    s.queries->QueueRayHit(std::nullopt);
    s.Click();
    EXPECT_EQ(s.Copies().size(), 1u) << "no hit, nothing placed";
    EXPECT_TRUE(s.hit->InItemMode()) << "item mode lasts until left";
}

TEST(SphereHit, ThrowsACopyFromItsNodeAlongTheRay) {
    struct Case {
        const char* name;
        int item;
        bool underParent;
    };
    const Case cases[] = {{"facing the ray", 1, false}, {"spinning", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemScene s;
        engine::GameObject* parent = s.t.engine.CreateObject("Thrown items");
        if (c.underParent) s.hit->itemParent = parent;
        // A unit vector from two draws: height 0 then angle 0 gives +x.
        s.t.engine.SetService(std::make_unique<engine::Random>(3)).Script({0.0, 0.0});
        s.hit->SelectItem(c.item);
        // Pressed without Click() so that the copy is measured after a single step, before it has
        // flown further.
        s.Pointer(PointerPhase::Down, kCentre);
        s.t.frames.Step();
        EXPECT_TRUE(s.queries->RayCalls().empty()) << "a throw asks no ray";
        ASSERT_EQ(s.Copies().size(), 1u);
        engine::GameObject* copy = s.Copies()[0];
        EXPECT_EQ(copy->Parent(), c.underParent ? parent : nullptr);
        const engine::RigidBody* body = copy->Get<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(glm::length(body->Velocity() - glm::vec3(0.0f, 0.0f, 12.0f)), 0.0f, 1e-3f);
        // At 12 units a second, one frame of a sixtieth of a second moves the copy 0.2 units,
        // which is the most it may have travelled.
        EXPECT_LT(glm::length(copy->Position() - s.thrower->Position()), 12.0f / 60.0f + 1e-3f)
            << "leaves from the thrower";
        if (c.item == 2) {
            // The scripted draws make the random unit vector +x, so the expected spin is 5 about
            // the x axis alone.
            EXPECT_NEAR(glm::length(body->AngularVelocity() - glm::vec3(5.0f, 0.0f, 0.0f)), 0.0f,
                        1e-3f);
        } else {
            EXPECT_GT(glm::dot(copy->Forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 0.9999f);
            EXPECT_NEAR(glm::length(body->AngularVelocity()), 0.0f, 1e-4f);
        }
    }
}

TEST(SphereHit, ItemModeIsLeftByEscapeOrABadIndexAndIgnoresOtherPresses) {
    ItemScene s;
    // Covers only the bottom-left corner: (100, 100) lands on the panel while the centre at (400,
    // 300) stays clear of it.
    s.Panel({0.0f, 0.0f}, {200.0f, 200.0f});
    s.Click();
    EXPECT_TRUE(s.Copies().empty()) << "not in item mode";

    s.hit->SelectItem(1);
    EXPECT_TRUE(SphereHit::AnyInItemMode(s.t.engine));
    EXPECT_EQ(s.hit->SelectedIndex(), 1);
    s.Click({100.0f, 100.0f});
    EXPECT_TRUE(s.Copies().empty()) << "a press on the UI throws nothing";

    s.input.PushKey(engine::Key::Escape, true);
    s.t.frames.Step();
    EXPECT_FALSE(s.hit->InItemMode());
    EXPECT_FALSE(SphereHit::AnyInItemMode(s.t.engine));
    s.Click();
    EXPECT_TRUE(s.Copies().empty());

    // With three items the valid indices are 0 to 2, so these are the nearest values on either
    // side. Item 1 is selected first each time, so that the -1 read back must come from the bad
    // index and not from an earlier state.
    for (int bad : {-1, 3}) {
        s.hit->SelectItem(1);
        s.hit->SelectItem(bad);
        EXPECT_EQ(s.hit->SelectedIndex(), -1) << bad;
    }
}

}  // namespace
}  // namespace Frangor
