/*
 * Checks the order and number of hook calls over the life of objects and components, from creation
 * through frames to shutdown. Probes write their hooks into a shared log, and a test takes the log
 * after each action and compares it with the exact expected list. Created and enabled run at once
 * when something becomes active, and start waits for the next frame. Destroyed things read as
 * missing immediately, while their last hooks and their removal come at the end of a frame.
 * Contacts and engine services are covered at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

class Lifecycle : public ::testing::Test {
protected:
    HookLog log;  // outlives the engine, whose shutdown still writes to it
    Engine engine{{.jobMode = JobMode::NextFrame}};
    // Declared after the engine it drives, so it is also destroyed before it.
    FrameStepper frames{engine};

    // Returns the log and empties it, so each check sees only the hooks since the last one.
    HookLog Take() { return std::exchange(log, {}); }
};

// One scene of two objects; a third is made during frame 2 and the second is destroyed during
// frame 3. At 1/60 s per frame and a 0.02 s physics step, frame 1 has no physics step and
// frames 2 and 3 have one each.
TEST_F(Lifecycle, HooksRunInContractOrderForObjectsMadeBeforeAndDuringAFrame) {
    engine.Scenes().Register("Test", [this](Engine& e) {
        Probe* a = AddProbe(e, log, "a");
        AddProbe(e, log, "b");
        a->onFrame = [this](Probe& self) {
            // The frame number picks the action, so the one closure makes c in frame 2 and
            // destroys b in frame 3.
            const auto frame = self.OwnerEngine().Time().FrameCount();
            if (frame == 2) AddProbe(self.OwnerEngine(), log, "c");
            if (frame == 3) self.OwnerEngine().Destroy(self.OwnerEngine().FindObject("b"));
        };
    });
    engine.Scenes().LoadNow("Test");
    // Loading already runs created and enabled; start is left for the first frame.
    EXPECT_EQ(Take(), (HookLog{"a.created", "a.enabled", "b.created", "b.enabled"}));

    frames.Step();
    EXPECT_EQ(Take(), (HookLog{"a.start", "b.start", "a.frame", "b.frame", "a.after", "b.after"}));

    frames.Step();
    // c is created in the middle of the frame hooks. It gets created and enabled at once, but
    // neither frame nor after in this frame.
    EXPECT_EQ(Take(), (HookLog{"a.physics", "b.physics", "a.frame", "c.created", "c.enabled",
                               "b.frame", "a.after", "b.after"}));

    frames.Step();
    // c starts before the physics step. b still gets that step, but a destroys it before its turn
    // in the frame hooks, so it has no frame or after and is taken down last.
    EXPECT_EQ(Take(), (HookLog{"c.start", "a.physics", "b.physics", "c.physics", "a.frame",
                               "c.frame", "a.after", "c.after", "b.disabled", "b.destroyed"}));

    engine.Shutdown();
    // At shutdown the end hooks of all objects come first, and then each object is disabled and
    // destroyed in turn.
    EXPECT_EQ(Take(), (HookLog{"a.end", "c.end", "a.disabled", "a.destroyed", "c.disabled",
                               "c.destroyed"}));
}

TEST_F(Lifecycle, EnabledAndDisabledFollowEveryChangeOfActiveAndEnabled) {
    GameObject* parent = engine.CreateObject("parent");
    parent->SetActive(false);
    Probe* probe = AddProbe(engine, log, "p", parent);
    EXPECT_TRUE(Take().empty()) << "created waits for the first activation";

    // Switching the parent on reaches the probe on the child object and makes up for the created
    // hook that was held back.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (HookLog{"p.created", "p.enabled"}));

    probe->SetEnabled(false);
    EXPECT_EQ(Take(), (HookLog{"p.disabled"}));
    parent->SetActive(false);  // already not active-and-enabled: nothing to say
    // The component is enabled again while its parent is off. The hook follows the combined state,
    // so it comes only when the parent is switched on.
    probe->SetEnabled(true);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (HookLog{"p.enabled"}));

    probe->Object().SetActive(false);
    probe->Object().SetActive(true);
    EXPECT_EQ(Take(), (HookLog{"p.disabled", "p.enabled"}));

    frames.Step();
    // Start comes once in spite of the earlier switching. There is no physics hook, because 1/60 s
    // is shorter than the 0.02 s step.
    EXPECT_EQ(Take(), (HookLog{"p.start", "p.frame", "p.after"}));
    EXPECT_TRUE(probe->IsActiveAndEnabled());
}

TEST_F(Lifecycle, AComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    Probe* probe = nullptr;
    engine.Scenes().Register("Test", [&](Engine& e) {
        probe = AddProbe(e, log, "p");
        // This happens before loading has called enabled, so the log shows neither enabled nor
        // disabled, only created.
        probe->SetEnabled(false);
    });
    engine.Scenes().LoadNow("Test");
    frames.Step(2);
    EXPECT_EQ(Take(), (HookLog{"p.created"}));
    probe->SetEnabled(true);
    frames.Step();
    // Start was held back for two frames and now comes ahead of the physics step, as for a new
    // component. Three frames make 0.05 s, so the second step falls in this one.
    EXPECT_EQ(Take(), (HookLog{"p.enabled", "p.start", "p.physics", "p.frame", "p.after"}));
}

// Singletons that survive scene changes destroy later copies of themselves in their created hook.
class Singleton final : public ComponentOf<Singleton> {
public:
    // Static, so it is shared by all engines in the process. The test clears it at both ends to
    // keep runs apart.
    static inline Ref<Singleton> instance;
    HookLog* log = nullptr;
    void OnCreated() override {
        log->push_back(Object().Name() + ".created");
        if (instance) {
            OwnerEngine().Destroy(&Object());
            // Returning here keeps the first instance; falling through would replace it with the
            // copy being destroyed.
            return;
        }
        instance = this;
    }
    void OnEnabled() override { log->push_back(Object().Name() + ".enabled"); }
    void OnStart() override { log->push_back(Object().Name() + ".start"); }
    void OnFrame() override { log->push_back(Object().Name() + ".frame"); }
    void OnDisabled() override { log->push_back(Object().Name() + ".disabled"); }
    void OnDestroyed() override { log->push_back(Object().Name() + ".destroyed"); }
};

TEST_F(Lifecycle, ACopyDestroyedInItsCreatedHookRunsNothingMore) {
    Singleton::instance = nullptr;
    GameObject* blueprint = engine.CreateTemplate("Mgr");
    // The pointer is set on the template and copied into each clone, which is how the clones write
    // to this log. The template itself writes nothing.
    blueprint->Add<Singleton>()->log = &log;
    blueprint->Add<Probe>(&log);  // a second component on the same object

    GameObject* first = engine.Instantiate(*blueprint);
    const ObjectRef second = engine.Instantiate(*blueprint);
    // The first clone gives created and enabled for each of its two components. The second stops
    // after the created hook of its first component, so its Probe gets no hook.
    EXPECT_EQ(Take(), (HookLog{"Mgr(Clone).created", "Mgr(Clone).enabled", "Mgr(Clone).created",
                               "Mgr(Clone).enabled", "Mgr(Clone).created"}));
    EXPECT_FALSE(second) << "reads as missing at once";
    frames.Step(3);
    // The copy was not enabled, so it must not report disabled or destroyed either, even after its
    // removal.
    for (const std::string& line : Take()) {
        EXPECT_EQ(line.find("destroyed"), std::string::npos) << line;
        EXPECT_EQ(line.find("disabled"), std::string::npos) << line;
    }
    EXPECT_EQ(Singleton::instance.Get(), first->Get<Singleton>());
    // Neither the template nor the removed copy is counted.
    EXPECT_EQ(engine.ObjectCount(), 1u);
    Singleton::instance = nullptr;
}

TEST_F(Lifecycle, ADestroyedObjectReadsMissingAtOnceAndIsFreedAtTheEndOfTheFrame) {
    Probe* probe = AddProbe(engine, log, "victim");
    GameObject* child = engine.CreateObject("child", &probe->Object());
    const ObjectRef object = probe->Object().Handle();
    const ObjectRef childRef = child->Handle();
    const Ref<Probe> component = probe;
    frames.Step();
    Take();

    probe->onFrame = [&](Probe& self) {
        // The probe destroys its own object from inside its hook. The object stays in memory until
        // the end of the frame, so self can still be used below.
        self.OwnerEngine().Destroy(&self.Object());
        EXPECT_FALSE(object);
        EXPECT_FALSE(childRef) << "children go with their parent";
        EXPECT_EQ(component, nullptr);
        EXPECT_FALSE(self.IsActiveAndEnabled());
        EXPECT_EQ(self.OwnerEngine().FindObject("victim"), nullptr);
    };
    frames.Step();
    // After is missing because the probe was already dead when that phase came; disabled and
    // destroyed follow at the end of the frame.
    EXPECT_EQ(Take(),
              (HookLog{"victim.physics", "victim.frame", "victim.disabled", "victim.destroyed"}));

    // The freed slot is reused; the old handles must not see the newcomer.
    GameObject* newcomer = engine.CreateObject("newcomer");
    EXPECT_FALSE(object);
    EXPECT_NE(object.Get(), newcomer);
    frames.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    Probe* probe = AddProbe(engine, log, "p");
    Probe* other = probe->Object().Add<Probe>(&log);
    const Ref<Probe> gone = probe;
    const Ref<Probe> kept = other;
    Take();
    engine.Destroy(probe);
    EXPECT_FALSE(gone);
    EXPECT_EQ(kept.Get(), other);
    // The destroyed probe was added first, so Get has to step over it.
    EXPECT_EQ(other->Object().Get<Probe>(), other);
    frames.Step();
    // Both probes log under the same name. Start, frame and after come from the one that stays;
    // disabled and destroyed come from the other, which did not get to start.
    EXPECT_EQ(Take(), (HookLog{"p.start", "p.frame", "p.after", "p.disabled", "p.destroyed"}));
    EXPECT_EQ(kept.Get(), other);
}

TEST_F(Lifecycle, DestroyAfterADelayUsesGameTime) {
    GameObject* object = engine.CreateObject("later");
    const ObjectRef ref = object->Handle();
    engine.Destroy(object, 0.5);
    // At 1/60 s per frame, 29 frames make about 0.483 s and the 30th reaches the 0.5 s delay.
    frames.Step(29);
    EXPECT_TRUE(ref);
    frames.Step();
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ContactsReachActiveEnabledComponentsOfTheTarget) {
    struct Hits final : ComponentOf<Hits> {
        int enters = 0;
        glm::vec3 lastPoint{0.0f};
        void OnContactEnter(const Contact& contact) override {
            ++enters;
            // front() needs at least one contact point, so a contact sent to this component must
            // not have an empty list.
            lastPoint = contact.points.front().point;
        }
    };
    GameObject* target = engine.CreateObject("target");
    Hits* hits = target->Add<Hits>();
    Hits* off = target->Add<Hits>();
    off->SetEnabled(false);
    Contact contact;
    contact.other = engine.CreateObject("bullet");
    contact.points.push_back({{1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f}});
    engine.SendContact(target, ContactKind::ContactEnter, contact);
    // A trigger goes to a different hook, so the enter count stays at 1.
    engine.SendContact(target, ContactKind::TriggerEnter, contact);
    EXPECT_EQ(hits->enters, 1);
    EXPECT_EQ(off->enters, 0);
    EXPECT_EQ(hits->lastPoint, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(EngineServices, ServicesAreTypedSlotsAndCurrentNamesTheLiveEngine) {
    // A type local to the test is enough, because a service is looked up by its type alone.
    struct Settings {
        int volume = 100;
    };
    EXPECT_EQ(Engine::Current(), nullptr);
    {
        Engine engine{{.jobMode = JobMode::Inline}};
        EXPECT_EQ(Engine::Current(), &engine);
        EXPECT_EQ(engine.Service<Settings>(), nullptr);
        // The engine takes over the object and returns a reference to it, so the change to 40 is
        // made on the stored one.
        engine.SetService(std::make_unique<Settings>()).volume = 40;
        const Settings* settings = engine.Service<Settings>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->volume, 40);
        engine.SetService(std::make_unique<Settings>());
        // Fetched again because the earlier pointer belonged to the service that was just
        // replaced.
        settings = engine.Service<Settings>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->volume, 100) << "a second set replaces the first";
    }
    // The engine was destroyed at the end of the block and has to withdraw itself as the current
    // one.
    EXPECT_EQ(Engine::Current(), nullptr);
}

}  // namespace
}  // namespace engine::test
