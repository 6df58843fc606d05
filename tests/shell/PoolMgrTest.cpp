/*
 * Checks a pool that hands out copies of a template and takes them back through first-in-first-out
 * queues keyed by name. `Get` reuses the front of the matching queue or, when it is empty, makes a
 * copy under a container object; `Push` deactivates an object and queues it under its current
 * name. The template carries a component that records its placement at each activation, which lets
 * the tests see whether an object was moved before it was switched on. Later tests change scenes
 * or destroy parents while objects are parked, to check that stale entries are not handed out.
 */
#include <gtest/gtest.h>

#include <deque>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "shell/PoolMgr.h"

namespace Tarnok {
namespace {

// Records where its object stood each time it was activated.
class Placement final : public engine::ComponentOf<Placement> {
public:
    // Both lists grow by one on each activation, so equal indexes describe the same moment.
    std::vector<glm::vec3> enabledAt;
    std::vector<glm::quat> enabledFacing;
    int disabled = 0;
    void OnEnabled() override {
        enabledAt.push_back(Object().Position());
        enabledFacing.push_back(Object().Rotation());
    }
    void OnDisabled() override { ++disabled; }
};

class PoolMgrTest : public testing::ShellFixture {
protected:
    PoolMgrTest() {
        bullet = engine.CreateTemplate("Bullet");
        bullet->Add<Placement>();
        // No test asks for this position, so a copy left where the template stands is easy to tell
        // from one that was placed.
        bullet->SetPosition({9.0f, 9.0f, 9.0f});
    }
    // The base fixture is fully built before this initializer runs, so the engine already exists
    // when the pool is first asked for.
    PoolMgr& pool = PoolMgr::Instance();
    engine::GameObject* bullet = nullptr;
    const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
};

TEST_F(PoolMgrTest, AnEmptyQueueGivesANewCopyFiledUnderItsContainerPlacedBeforeActivation) {
    engine::GameObject* copy = pool.Get(*bullet, {1.0f, 2.0f, 3.0f}, yaw90);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Bullet(Clone)");
    EXPECT_TRUE(copy->ActiveInHierarchy());
    ASSERT_NE(copy->Parent(), nullptr);
    EXPECT_EQ(copy->Parent()->Name(), "BulletPool");
    ASSERT_NE(copy->Parent()->Parent(), nullptr);
    EXPECT_EQ(copy->Parent()->Parent(), engine.FindObject("ObjectPool"));
    EXPECT_EQ(pool.Root(), engine.FindObject("ObjectPool"));
    EXPECT_EQ(pool.Queued("Bullet"), 0u) << "handed-out objects are not tracked";

    const Placement* placement = copy->Get<Placement>();
    ASSERT_NE(placement, nullptr);
    ASSERT_EQ(placement->enabledAt.size(), 2u) << "made, parked, then handed out";
    // The earlier entry dates from the making of the copy, so only the last one tells where it
    // stood when handed out.
    const glm::vec3 seen = placement->enabledAt.back();
    EXPECT_FLOAT_EQ(seen.x, 1.0f);
    EXPECT_FLOAT_EQ(seen.y, 2.0f);
    EXPECT_FLOAT_EQ(seen.z, 3.0f);
    // The dot product of two unit quaternions is 1 when they are equal. An unrotated copy would
    // give cos 45°, about 0.71, and fail.
    EXPECT_NEAR(glm::dot(placement->enabledFacing.back(), yaw90), 1.0f, 1e-5f);
}

TEST_F(PoolMgrTest, APushedCopyComesBackActiveAtTheNewPositionWhereverItWasParked) {
    engine::GameObject* copy = pool.Get(*bullet, {1.0f, 0.0f, 0.0f});
    engine::GameObject* holder = engine.CreateObject("Holder");
    // Moving the copy out of its container shows that neither `Push` nor the later `Get` puts it
    // back there.
    copy->SetParent(holder);
    pool.Push(*copy);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->Parent(), holder) << "Push keeps the object's place in the tree";
    EXPECT_EQ(pool.Queued("Bullet"), 1u);

    engine::GameObject* again = pool.Get(*bullet, {5.0f, 0.0f, 0.0f});
    EXPECT_EQ(again, copy);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(again->Position().x, 5.0f);
    EXPECT_EQ(again->Parent(), holder);
    const Placement* placement = again->Get<Placement>();
    ASSERT_NE(placement, nullptr);
    ASSERT_FALSE(placement->enabledAt.empty());
    EXPECT_FLOAT_EQ(placement->enabledAt.back().x, 5.0f);
    EXPECT_EQ(pool.Queued("Bullet"), 0u);

    // The plain form leaves the placement as it was.
    pool.Push(*again);
    // The object was parked at x = 5 and the template stands at x = 9, so 5 shows that nothing was
    // reset.
    EXPECT_FLOAT_EQ(pool.Get(*bullet)->Position().x, 5.0f);
}

TEST_F(PoolMgrTest, ObjectsComeBackInTheOrderTheyWereGivenBack) {
    engine::GameObject* a = pool.Get(*bullet);
    engine::GameObject* b = pool.Get(*bullet);
    engine::GameObject* c = pool.Get(*bullet);
    ASSERT_NE(a, b);
    pool.Push(*a);
    pool.Push(*b);
    EXPECT_EQ(pool.Get(*bullet), a);
    // The queue holds only b at this point, so c lines up behind it. The next two calls return b
    // and c, and the one after finds the queue empty and makes d.
    pool.Push(*c);
    EXPECT_EQ(pool.Get(*bullet), b);
    EXPECT_EQ(pool.Get(*bullet), c);
    engine::GameObject* d = pool.Get(*bullet);
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
    EXPECT_EQ(d->Parent(), a->Parent()) << "one container per key";
}

TEST_F(PoolMgrTest, OrderHoldsWhileAQueueEmptiesRefillsAndGrowsInAnyMix) {
    // Rounds of gives and takes in a mix that leaves the queue empty, short and long, checked
    // against a plain first-in-first-out list.
    const struct {
        int give, take;
    } rounds[] = {{3, 1}, {1, 2}, {4, 1}, {2, 5}, {6, 2}, {1, 1}, {5, 3}, {2, 6}, {7, 4}, {3, 3}};
    // `out` holds the objects in use and `parked` mirrors what the pool should have queued, front
    // first.
    std::vector<engine::GameObject*> out;
    std::deque<engine::GameObject*> parked;
    for (int i = 0; i < 8; ++i)
        out.push_back(pool.Get(*bullet));
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& r : rounds) {
            // A round gives back no more than is out. In the first pass the round {5, 3} starts
            // with three out and five parked, so three are given: parked rises to 8, then falls to
            // 5.
            for (int i = 0; i < r.give && !out.empty(); ++i) {
                pool.Push(*out.front());
                parked.push_back(out.front());
                out.erase(out.begin());
            }
            for (int i = 0; i < r.take; ++i) {
                engine::GameObject* got = pool.Get(*bullet);
                if (!parked.empty()) {
                    // Stops at the first mismatch, since from then on the model and the pool would
                    // differ and later comparisons would mean nothing.
                    ASSERT_EQ(got, parked.front()) << "pass " << pass;
                    parked.pop_front();
                }
                out.push_back(got);
            }
            ASSERT_EQ(pool.Queued("Bullet"), parked.size());
        }
    }
}

TEST_F(PoolMgrTest, KeysAreNamesWithEveryCloneMarkRemoved) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {{"Bullet", "Bullet"},
                 {"Bullet(Clone)", "Bullet"},
                 {"Bullet(Clone)(Clone)", "Bullet"},
                 {"(Clone)Bul(Clone)let", "Bullet"},
                 {"Bullet (Clone)", "Bullet "},
                 {"Bullet(clone)", "Bullet(clone)"}};
    // The mark is removed wherever it stands, but only in this exact spelling, and nothing is
    // trimmed: "Bullet (Clone)" keeps its trailing space and so has a different key from "Bullet".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PoolMgr::KeyOf(c.name), c.key);
    }

    // A copy renamed after it was handed out goes back to the queue of its new name.
    engine::GameObject* copy = pool.Get(*bullet);
    copy->SetName("Rocket(Clone)");
    // The key is worked out from the name at the time of the push; the pool does not remember
    // which template the object came from.
    pool.Push(*copy);
    EXPECT_EQ(pool.Queued("Bullet"), 0u);
    EXPECT_EQ(pool.Queued("Rocket"), 1u);

    // A live copy used as the template: its own copies are keyed without the marks.
    engine::GameObject* live = pool.Get(*bullet);
    engine::GameObject* ofLive = pool.Get(*live);
    ASSERT_NE(ofLive, nullptr);
    EXPECT_EQ(ofLive->Name(), "Bullet(Clone)(Clone)");
    EXPECT_TRUE(ofLive->ActiveInHierarchy());
    // The container is named after the template's full name, marks included, while the queue uses
    // the stripped key. That is why `ofLive` can be fetched below through the original template.
    EXPECT_EQ(ofLive->Parent()->Name(), "Bullet(Clone)Pool");
    pool.Push(*ofLive);
    EXPECT_EQ(pool.Get(*bullet), ofLive);
}

TEST_F(PoolMgrTest, CopiesAreFiledUnderAnActiveContainerOfTheirNameWhereverItIs) {
    engine::GameObject* elsewhere = engine.CreateObject("BulletPool");
    EXPECT_EQ(pool.Get(*bullet)->Parent(), elsewhere);

    elsewhere->SetActive(false);  // an inactive one is not found: a new one goes under the root
    // Nothing was pushed, so this call has to make a second copy and look for a container again.
    engine::GameObject* copy = pool.Get(*bullet);
    ASSERT_NE(copy->Parent(), elsewhere);
    EXPECT_EQ(copy->Parent()->Parent(), pool.Root());
}

TEST_F(PoolMgrTest, ANewSceneRebuildsThePoolAndForgetsTheOldQueues) {
    engine::GameObject* keeper = engine.CreateObject("Keeper");
    keeper->KeepAcrossScenes();
    engine::GameObject* survivor = pool.Get(*bullet);
    // Without this move the copy would sit under the pool's root and go away with the old scene,
    // leaving no live object to test the forgotten queue with.
    survivor->SetParent(keeper);
    pool.Push(*survivor);  // parked on an object that survives the change
    const engine::ObjectRef oldRoot = pool.Root();

    ChangeScene("B");
    EXPECT_FALSE(oldRoot);
    // The root is not rebuilt by the scene change itself; the next `Get` does that.
    EXPECT_EQ(pool.Root(), nullptr);

    engine::GameObject* fresh = pool.Get(*bullet);
    EXPECT_NE(fresh, survivor) << "copies are made afresh in the new scene";
    EXPECT_EQ(fresh->Parent()->Parent(), engine.FindObject("ObjectPool"));
    EXPECT_FALSE(survivor->ActiveSelf()) << "the forgotten object stays parked";

    // A Push in a new scene before any Get goes to the old map, which that Get then drops.
    ChangeScene("A");
    pool.Push(*survivor);
    EXPECT_EQ(pool.Queued("Bullet"), 1u);
    // The object is alive and was counted as queued just above, yet a new copy comes back, because
    // the queues are dropped before they are searched.
    EXPECT_NE(pool.Get(*bullet), survivor);
    EXPECT_FALSE(survivor->ActiveSelf());
    EXPECT_EQ(pool.Queued("Bullet"), 0u);
}

TEST_F(PoolMgrTest, AParkedObjectDestroyedMeanwhileIsSkipped) {
    engine::GameObject* a = pool.Get(*bullet);
    engine::GameObject* b = pool.Get(*bullet);
    engine::GameObject* crate = engine.CreateObject("Crate");
    // Under the crate, `a` dies with it while its entry stays in the queue. It is pushed first so
    // that the dead entry is at the front when `Get` runs.
    a->SetParent(crate);
    pool.Push(*a);
    pool.Push(*b);
    engine.Destroy(crate);  // takes the parked bullet with it
    frames.Step();
    EXPECT_EQ(pool.Get(*bullet), b);
    // With the dead entry skipped and `b` handed out, the queue is empty, so this must be a new
    // copy.
    engine::GameObject* made = pool.Get(*bullet);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->ActiveInHierarchy());
}

}  // namespace
}  // namespace Tarnok
