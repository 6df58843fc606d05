/*
 * Checks what Instantiate makes of a template or a live object: a separate tree whose handles to
 * objects inside the source point at their copies, while handles to outside objects stay as they
 * were. Each test builds a source, copies it and compares the two. Links holds the handles and
 * Part a value that identifies a component, while counters of the created hook show when a copy
 * comes to life. Templates stay out of the scene, so lookups by name or type do not return them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"

namespace engine::test {
namespace {

class Part final : public ComponentOf<Part> {
public:
    // Set to a distinct number on a source, so a copied Part can be told from a fresh one, which
    // holds 0.
    int value = 0;
};

// Handles of every shape a component might hold them in.
class Links final : public ComponentOf<Links> {
public:
    ObjectRef inside;
    ObjectRef outside;
    Ref<Part> insidePart;
    Ref<Part> outsidePart;
    std::vector<ObjectRef> list;
    // A std::function does not expose what its callable captured, so this covers a handle that
    // cannot be found by going through the component's fields.
    std::function<GameObject*()> captured;
    // Copied along with the component, so a copy begins with its source's count and not with zero.
    int created = 0;
    void OnCreated() override { ++created; }
};

class Templates : public ::testing::Test {
protected:
    Engine engine{{.jobMode = JobMode::Inline}};
    FrameStepper frames{engine};
};

TEST_F(Templates, ACopyRemapsHandlesInsideTheTemplateAndKeepsThoseOutside) {
    GameObject* world = engine.CreateObject("World");
    Part* worldPart = world->Add<Part>();

    GameObject* root = engine.CreateTemplate("Enemy");
    // Creating an object under a template's root makes it part of the template, so it is copied
    // too.
    GameObject* gun = engine.CreateObject("Gun", root);
    Part* gunPart = gun->Add<Part>();
    gunPart->value = 7;
    Links* links = root->Add<Links>();
    links->inside = gun;
    links->outside = world;
    links->insidePart = gunPart;
    links->outsidePart = worldPart;
    links->list = {gun->Handle(), root->Handle(), world->Handle()};
    const ObjectRef gunRef = gun->Handle();
    // Captures a handle, not a raw pointer: a pointer would be copied unchanged and still lead to
    // the template's gun.
    links->captured = [gunRef] { return gunRef.Get(); };

    GameObject* copy = engine.Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Enemy(Clone)");
    GameObject* copyGun = copy->FindChild("Gun");
    ASSERT_NE(copyGun, nullptr);
    EXPECT_NE(copyGun, gun);
    Links* copied = copy->Get<Links>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->inside.Get(), copyGun);
    EXPECT_EQ(copied->insidePart.Get(), copyGun->Get<Part>());
    EXPECT_EQ(copied->insidePart->value, 7);
    EXPECT_EQ(copied->outside.Get(), world);
    EXPECT_EQ(copied->outsidePart.Get(), worldPart);
    EXPECT_EQ(copied->list, (std::vector<ObjectRef>{copyGun, copy, world}));
    EXPECT_EQ(copied->captured(), copyGun);
    // The template's count of 0 was copied and the copy's own created hook added one.
    EXPECT_EQ(copied->created, 1);

    // The template itself is untouched, out of the scene and runs no hooks.
    EXPECT_EQ(links->inside.Get(), gun);
    EXPECT_EQ(links->created, 0);
    EXPECT_EQ(engine.FindObject("Enemy"), nullptr);
    EXPECT_EQ(engine.FindObject("Enemy(Clone)"), copy);
    EXPECT_EQ(engine.FindAll<Links>(), (std::vector<Links*>{copied}));
}

TEST_F(Templates, ACopyIsPlacedAndParentedAtCreation) {
    GameObject* spawner = engine.CreateObject("Spawner");
    spawner->SetPosition({10.0f, 0.0f, 0.0f});
    GameObject* blueprint = engine.CreateTemplate("Boss");
    blueprint->SetLocalPosition({1.0f, 2.0f, 3.0f});
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));

    // Position and rotation given here are in world space. With the spawner at x = 10, the copy
    // ends up at local x = -5, and the template's own local position is not used.
    GameObject* placed = engine.Instantiate(*blueprint, {5.0f, 0.0f, 5.0f}, turn, spawner);
    EXPECT_EQ(placed->Parent(), spawner);
    EXPECT_NEAR(glm::distance(placed->Position(), glm::vec3(5.0f, 0.0f, 5.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(placed->Rotation(), turn), 1.0f, 1e-5f);

    // Without a given placement the template's local position counts relative to the parent, which
    // puts this copy at (11, 2, 3) in the world.
    GameObject* underParent = engine.Instantiate(*blueprint, spawner);
    EXPECT_EQ(underParent->LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f)) << "local placement kept";
    EXPECT_EQ(spawner->ChildCount(), 2u);
}

TEST_F(Templates, AnInactiveTemplateGivesInactiveCopiesCreatedAtFirstActivation) {
    GameObject* blueprint = engine.CreateTemplate("Pooled");
    blueprint->SetActive(false);
    Links* links = blueprint->Add<Links>();
    GameObject* copy = engine.Instantiate(*blueprint);
    EXPECT_FALSE(copy->ActiveSelf());
    // Components of an inactive copy exist and can be fetched before their created hook has run.
    Links* copied = copy->Get<Links>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->created, 0);
    copy->SetActive(true);
    EXPECT_EQ(copied->created, 1);
    EXPECT_EQ(links->created, 0);
}

TEST_F(Templates, CopyingALiveTreeCopiesItsStateAndRemapsInsideIt) {
    GameObject* live = engine.CreateObject("Car");
    GameObject* wheel = engine.CreateObject("Wheel", live);
    wheel->SetLocalPosition({1.0f, 0.0f, 0.0f});
    wheel->SetTag("Wheel");
    wheel->SetLayer(5);
    Links* links = live->Add<Links>();
    links->inside = wheel;
    // Runs a frame so that the source is a tree already in use when it is copied.
    frames.Step();

    GameObject* copy = engine.Instantiate(*live);
    GameObject* copyWheel = copy->Child(0);
    ASSERT_NE(copyWheel, nullptr);
    EXPECT_EQ(copyWheel->Name(), "Wheel") << "only the copied root gets the suffix";
    EXPECT_EQ(copyWheel->Tag(), "Wheel");
    EXPECT_EQ(copyWheel->Layer(), 5);
    EXPECT_EQ(copyWheel->LocalPosition(), glm::vec3(1.0f, 0.0f, 0.0f));
    Links* copied = copy->Get<Links>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->inside.Get(), copyWheel);
    EXPECT_EQ(copied->created, 2) << "the live count (1) is copied, then the copy is created";

    Part* part = wheel->Add<Part>();
    // Given a component, Instantiate copies the object it sits on and returns the matching
    // component of the copy, hence the name "Wheel(Clone)".
    Part* copiedPart = engine.Instantiate(*part);
    ASSERT_NE(copiedPart, nullptr);
    EXPECT_EQ(copiedPart->Object().Name(), "Wheel(Clone)");
    EXPECT_NE(copiedPart, part);
}

TEST_F(Templates, ADestroyedComponentLeavesAGapSoComponentHandlesStillLineUp) {
    GameObject* blueprint = engine.CreateTemplate("T");
    Part* first = blueprint->Add<Part>();
    Part* second = blueprint->Add<Part>();
    second->value = 2;
    Links* links = blueprint->Add<Links>();
    links->insidePart = second;
    // Removes the component in front of the one the handle points at. If the copy closed that gap
    // while the source kept it, counting by position would lead to the wrong component.
    engine.Destroy(first);
    GameObject* copy = engine.Instantiate(*blueprint);
    Links* copied = copy->Get<Links>();
    ASSERT_NE(copied, nullptr);
    const Part* part = copied->insidePart.Get();
    ASSERT_NE(part, nullptr);
    // The 2 proves that the handle found the copy of the second Part; a newly made one would hold
    // 0.
    EXPECT_EQ(part->value, 2);
}

// Counts its created hooks and frames; a copy starts from zero.
class Counter final : public ComponentOf<Counter> {
public:
    // Declaring a copy constructor suppresses the implicit default one, which adding the component
    // without arguments needs.
    Counter() = default;
    // Copies the base and leaves both counters at their initial 0. The live source's counters may
    // already be above zero, and carrying them over would spoil the checks for hooks that must not
    // have run.
    Counter(const Counter& other) : ComponentOf<Counter>(other) {}
    int created = 0;
    int frames = 0;
    void OnCreated() override { ++created; }
    void OnFrame() override { ++frames; }
};

TEST_F(Templates, ACopyKeepsItsInactivePartsInactiveUntilTheyAreActivated) {
    // Sources of both kinds: a template and a live object, each with an inactive child whose
    // own child (active itself) must stay out of the scene too.
    GameObject* live = engine.CreateObject("Live");
    GameObject* templ = engine.CreateTemplate("Templ");
    for (GameObject* source : {live, templ}) {
        GameObject* hidden = engine.CreateObject("Hidden", source);
        hidden->Add<Counter>();
        engine.CreateObject("Grand", hidden)->Add<Counter>();
        engine.CreateObject("Shown", source)->Add<Counter>();
        // Deactivated after its children were added, so on the live source their created hooks
        // have already run by now.
        hidden->SetActive(false);
    }
    for (GameObject* source : {live, templ}) {
        SCOPED_TRACE(source->Name());
        GameObject* copy = engine.Instantiate(*source);
        GameObject* hidden = copy->FindChild("Hidden");
        GameObject* grand = copy->FindChild("Hidden/Grand");
        GameObject* shown = copy->FindChild("Shown");
        ASSERT_TRUE(hidden != nullptr && grand != nullptr && shown != nullptr);
        EXPECT_FALSE(hidden->ActiveSelf());
        EXPECT_FALSE(hidden->ActiveInHierarchy());
        EXPECT_FALSE(grand->ActiveInHierarchy());
        EXPECT_TRUE(shown->ActiveInHierarchy());
        frames.Step(2);
        // Neither counter can go below zero, so a sum of 0 shows that no created or frame hook ran
        // on the copy.
        EXPECT_EQ(hidden->Get<Counter>()->created + hidden->Get<Counter>()->frames, 0);
        EXPECT_EQ(grand->Get<Counter>()->created + grand->Get<Counter>()->frames, 0);
        EXPECT_EQ(shown->Get<Counter>()->created, 1);
        // Switched on, off and on again to show that the created hook runs at the first activation
        // and is not repeated.
        hidden->SetActive(true);
        hidden->SetActive(false);
        hidden->SetActive(true);
        EXPECT_EQ(hidden->Get<Counter>()->created, 1);
        // Grand's own active flag was not touched; activating its parent is what brought it into
        // the scene.
        EXPECT_EQ(grand->Get<Counter>()->created, 1);
        // The copy's hidden branch is active at this point, so its Grand would be found by the
        // last check if the copy stayed. No frame follows the final pass, so destroyed objects
        // must drop out of lookups at once.
        engine.Destroy(copy);
    }
    // Only the sources' hidden parts and the copies' (now destroyed) are named so.
    EXPECT_EQ(engine.FindObject("Grand"), nullptr);
}

// Handles two levels down (a component on a grandchild pointing at a great-grandchild and at the
// root) are remapped as well as direct children.
TEST_F(Templates, HandlesDeepInTheTreeAreRemappedToTheCopy) {
    GameObject* root = engine.CreateTemplate("Deep");
    GameObject* a = engine.CreateObject("A", root);
    GameObject* b = engine.CreateObject("B", a);
    GameObject* c = engine.CreateObject("C", b);
    Links* links = b->Add<Links>();
    links->inside = c;
    // These handles point up the tree while inside points down. Remapping therefore cannot rely on
    // a target having been copied before the component that refers to it.
    links->list = {root->Handle(), a->Handle()};
    GameObject* copy = engine.Instantiate(*root);
    GameObject* copyB = copy->FindChild("A/B");
    ASSERT_NE(copyB, nullptr);
    const Links* copied = copyB->Get<Links>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->inside.Get(), copy->FindChild("A/B/C"));
    EXPECT_EQ(copied->list[0].Get(), copy);
    EXPECT_EQ(copied->list[1].Get(), copy->FindChild("A"));
}

}  // namespace
}  // namespace engine::test
