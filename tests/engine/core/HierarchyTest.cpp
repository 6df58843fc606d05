/*
 * Checks the object tree: component look-ups up and down it, child paths and sibling order,
 * inherited activity, tags and layers, and destruction. Each test gets a fresh copy of the small
 * tree below, in which one branch is inactive, so the effect of activity shows in the results.
 * Components carry a number, and most look-up checks compare that number and not a pointer.
 * Destroyed things vanish from look-ups at once, but children leave the tree only when a frame
 * ends.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"

namespace engine::test {
namespace {

class Health final : public ComponentOf<Health> {
public:
    // The tests number from 1, because 0 is also what Id returns for a missing component.
    int id = 0;
};
class Marker final : public ComponentOf<Marker> {};

// A tree:  root(Health 1) - mid(Health 2) - leaf
//                         \- side(Health 3, inactive) - deep(Health 4)
class Hierarchy : public ::testing::Test {
protected:
    // The branch is switched off last, after its components were added while everything was still
    // active.
    Hierarchy() {
        root->Add<Health>()->id = 1;
        mid->Add<Health>()->id = 2;
        side->Add<Health>()->id = 3;
        deep->Add<Health>()->id = 4;
        side->SetActive(false);
    }
    static int Id(const Health* h) { return h != nullptr ? h->id : 0; }

    // Declared before the objects, since members are initialised in this order and each object is
    // created through the engine.
    Engine engine{{.jobMode = JobMode::Inline}};
    GameObject* root = engine.CreateObject("root");
    GameObject* mid = engine.CreateObject("mid", root);
    GameObject* leaf = engine.CreateObject("leaf", mid);
    GameObject* side = engine.CreateObject("side", root);
    GameObject* deep = engine.CreateObject("deep", side);
};

TEST_F(Hierarchy, ComponentLookUpsSearchInTheDocumentedOrder) {
    EXPECT_EQ(Id(leaf->GetInParents<Health>()), 2) << "nearest parent first";
    EXPECT_EQ(Id(mid->GetInParents<Health>()), 2) << "the object itself first";
    // Deep's own flag is on, but its parent side is off, so both count as inactive and the search
    // goes on to root.
    EXPECT_EQ(Id(deep->GetInParents<Health>()), 1) << "inactive objects are skipped";
    EXPECT_EQ(Id(deep->GetInParents<Health>(true)), 4);
    EXPECT_EQ(Id(leaf->GetOnSelfParentOrGrandparent<Health>()), 2);
    EXPECT_EQ(deep->GetOnSelfParentOrGrandparent<Marker>(), nullptr);

    GameObject* great = engine.CreateObject("great", leaf);
    // The search covers great, leaf and mid, and mid is the grandparent that has a Health.
    EXPECT_EQ(Id(great->GetOnSelfParentOrGrandparent<Health>()), 2);
    GameObject* tip = engine.CreateObject("tip", great);
    // Here the search covers tip, great and leaf. Mid is one level too far, while GetInParents
    // below has no such limit.
    EXPECT_EQ(tip->GetOnSelfParentOrGrandparent<Health>(), nullptr) << "stops at the grandparent";
    EXPECT_EQ(Id(tip->GetInParents<Health>()), 2);

    EXPECT_EQ(Id(root->GetInChildren<Health>()), 1);
    // No frame runs after this call, so the look-ups below must skip the component while its
    // removal is still pending.
    engine.Destroy(root->Get<Health>());
    EXPECT_EQ(Id(root->GetInChildren<Health>()), 2) << "depth first, destroyed ones skipped";
    std::vector<int> all;
    for (Health* h : root->GetAllInChildren<Health>(true))
        all.push_back(h->id);
    EXPECT_EQ(all, (std::vector<int>{2, 3, 4}));
    // Without the flag only mid is left: root's component is destroyed, and side and deep are
    // inactive.
    EXPECT_EQ(root->GetAllInChildren<Health>().size(), 1u);
    EXPECT_EQ(engine.FindAll<Health>().size(), 1u) << "only components of active objects";
}

TEST_F(Hierarchy, ChildrenByPathIndexAndSiblingOrder) {
    EXPECT_EQ(root->FindChild("mid/leaf"), leaf);
    EXPECT_EQ(root->FindChild("side/deep"), deep) << "inactive children are found by path";
    EXPECT_EQ(root->FindChild("mid/nothing"), nullptr);
    EXPECT_EQ(root->FindChild(""), nullptr);
    // Children stand in creation order, so mid is 0 and side is 1.
    EXPECT_EQ(root->Child(1), side);
    EXPECT_EQ(root->Child(2), nullptr);

    GameObject* third = engine.CreateObject("third", root);
    EXPECT_EQ(third->SiblingIndex(), 2u);
    // The order goes from mid, side, third to third, mid, side.
    third->MoveToFirstSibling();
    EXPECT_EQ(root->Child(0), third);
    EXPECT_EQ(mid->SiblingIndex(), 1u);
    third->MoveToLastSibling();
    EXPECT_EQ(root->Child(2), third);
    // From mid, side, third, moving mid to index 1 pushes side to the front.
    mid->SetSiblingIndex(1);
    EXPECT_EQ(root->Children(), (std::vector<GameObject*>{side, mid, third}));
}

TEST_F(Hierarchy, ActivityIsInheritedAndFindingByNameSeesOnlyActiveObjects) {
    // ActiveSelf is the object's own flag; ActiveInHierarchy also needs each ancestor to be
    // active.
    EXPECT_TRUE(side->ActiveSelf() == false && deep->ActiveSelf());
    EXPECT_FALSE(deep->ActiveInHierarchy());
    EXPECT_EQ(engine.FindObject("deep"), nullptr);
    EXPECT_EQ(engine.FindObject("leaf"), leaf);
    side->SetActive(true);
    EXPECT_TRUE(deep->ActiveInHierarchy());
    EXPECT_EQ(engine.FindObject("deep"), deep);

    // Hangs deep under root through leaf and mid, so switching root off reaches it three levels
    // down.
    deep->SetParent(leaf);
    root->SetActive(false);
    EXPECT_FALSE(deep->ActiveInHierarchy());
    // Without a parent only the object's own flag counts, and that was not changed.
    deep->SetParent(nullptr);
    EXPECT_TRUE(deep->ActiveInHierarchy()) << "a new parent means a new activity";
}

TEST_F(Hierarchy, TagsLayersAndRefusedChanges) {
    LogCapture capture;
    EXPECT_TRUE(leaf->CompareTag("Untagged"));
    leaf->SetTag("Player");
    EXPECT_TRUE(leaf->CompareTag("Player"));

    engine.Layers().Define(8, "VehicleObj");
    engine.Layers().Define(4, "Water");
    leaf->SetLayer("VehicleObj");
    EXPECT_EQ(leaf->Layer(), 8);
    EXPECT_EQ(engine.Layers().NameToLayer("Default"), 0);
    EXPECT_EQ(engine.Layers().LayerToName(8), "VehicleObj");
    // Each layer is one bit: layer 0 gives 1 and layer 4 gives 16, together 17.
    EXPECT_EQ(engine.Layers().Mask({"Default", "Water"}), 17u);
    // A number out of range and an unknown name are both refused. Each logs one error and leaves
    // layer 8 in place, hence the count of 2. The refused SetParent comes after that count and
    // would raise it.
    leaf->SetLayer(32);
    leaf->SetLayer("Nope");
    EXPECT_EQ(leaf->Layer(), 8);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);

    root->SetParent(leaf);
    EXPECT_EQ(root->Parent(), nullptr) << "an object cannot go under its own tree";
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "GameObject 'root': cannot become a child of its own tree"));
}

TEST_F(Hierarchy, KeepingAChildAcrossScenesKeepsItsRoot) {
    // The mark is set on the child but must reach root, since the child lives and dies with the
    // tree above it.
    leaf->KeepAcrossScenes();
    EXPECT_TRUE(root->KeptAcrossScenes());
    EXPECT_TRUE(leaf->KeptAcrossScenes());
}

// A destroyed child still hangs under its parent until the end of the frame, so its own
// destroyed hook reads its world placement.
class WherePlaced final : public ComponentOf<WherePlaced> {
public:
    // Points at the test's own variable, which must be set before the destroyed hook runs and must
    // outlive it.
    glm::vec3* seen = nullptr;
    void OnDestroyed() override { *seen = Object().Position(); }
};

TEST_F(Hierarchy, ADestroyedChildStaysAttachedUntilItsDeferredDestruction) {
    root->SetPosition({100.0f, 0.0f, 0.0f});
    GameObject* child = engine.CreateObject("child", root);
    child->SetLocalPosition({1.0f, 0.0f, 0.0f});
    glm::vec3 seen{0.0f};
    child->Add<WherePlaced>()->seen = &seen;
    const std::size_t before = root->ChildCount();
    FrameStepper frames(engine);
    engine.Destroy(child);
    EXPECT_EQ(child->Parent(), root);
    EXPECT_FALSE(child->IsAlive());
    frames.Step();
    // Root's 100 plus the local 1. A child detached too early would read 1.
    EXPECT_FLOAT_EQ(seen.x, 101.0f);
    EXPECT_EQ(root->ChildCount(), before - 1);
    // A destroyed child and then its parent, in one frame: both go, nothing is freed twice.
    GameObject* a = engine.CreateObject("a", root);
    engine.CreateObject("b", a);
    // Child b is destroyed by itself and then again as part of root's tree, which is how the same
    // object gets two requests in one frame.
    engine.Destroy(a->Child(0));
    engine.Destroy(root);
    frames.Step();
    EXPECT_EQ(engine.FindObject("a"), nullptr);
}

}  // namespace
}  // namespace engine::test
