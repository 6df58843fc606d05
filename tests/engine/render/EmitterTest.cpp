// Looping particle emitters, stepped headless: the spawn rate at several frame rates, stop and
// start, the seed, world and local space, trails along a fast move, the pool (its cap and no
// allocation once warm), colour and size over life, bad settings, every stock preset, and the
// EmitterView component on the game clock. This program counts heap allocations, so it is its
// own executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>
#include <new>
#include <set>

#include "engine/base/Log.h"
#include "engine/core/FrameStepper.h"
#include "engine/render/EmitterPresets.h"
#include "engine/render/EmitterView.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderService.h"

namespace {
// Counts calls to the replaced allocation operators below. The pool test reads it before and after
// a run of steps and compares the two. Relaxed order is enough because only the total matters, and
// it orders no other data.
std::atomic<long> g_allocations{0};

// Shared by the two throwing forms of new. malloc(0) may return null, which would look like
// running out of memory here, so a request for zero bytes asks for one.
void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Replacing the global operators makes container growth inside the emitter count as well as calls
// to new written in this test.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms must report failure as null, so they repeat the counting and the malloc
// instead of calling Allocate, which throws.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
// Every form of new above takes its memory from malloc, so every form of delete must hand it to
// free. The sized forms need no size for that.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine {
namespace {

// Still particles that live long: what is spawned stays where it was put.
EmitterDesc Still(float rate, float lifetime = 100.0f) {
    EmitterDesc d;
    d.rate = rate;
    // Large enough that the tests built on this description are limited by rate and lifetime, not
    // by the pool. The cap test lowers it.
    d.maxParticles = 4096;
    d.speedMin = d.speedMax = 0.0f;
    // Equal ends take the chance out of the lifetime, so the number alive at a given moment can be
    // worked out from the rate.
    d.lifetimeMin = d.lifetimeMax = lifetime;
    return d;
}

void Steps(ParticleEmitter& emitter, float seconds, float fps, const EmitterPose& pose = {}) {
    // Rounded, not cut off: 0.55 s at 60 fps is 33 frames even if the float product lands just
    // under 33.
    const int frames = static_cast<int>(std::lround(seconds * fps));
    for (int i = 0; i < frames; ++i)
        emitter.Step(1.0f / fps, pose);
}

// At 144 fps a rate of 25 gives about 0.17 particles a frame, so the emitter must carry the
// fraction from step to step. Rounding in each frame would spawn none, or far too many. The
// tolerance of one covers the fraction still waiting at the end.
TEST(ParticleEmitter, SpawnsAtItsRateAtAnyFrameRate) {
    for (const float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        ParticleEmitter counted(Still(25.0f));
        counted.Start();
        Steps(counted, 2.0f, fps);
        EXPECT_NEAR(static_cast<double>(counted.Spawned()), 50.0, 1.0);

        // Lifetimes of exactly half a second at 40 per second: 20 alive in the steady state.
        ParticleEmitter steady(Still(40.0f, 0.5f));
        steady.Start();
        // Three seconds are six lifetimes, so births and deaths have long been in balance.
        Steps(steady, 3.0f, fps);
        EXPECT_NEAR(static_cast<double>(steady.LiveCount()), 20.0, 1.0);
        // A particle that reaches its lifetime must be gone by the end of that same step, not one
        // frame later.
        for (const EmitterParticle& p : steady.Particles())
            ASSERT_LT(p.age, 0.5f);
    }
}

TEST(ParticleEmitter, StopLetsTheLiveParticlesFinishAndStartResumes) {
    ParticleEmitter emitter(Still(30.0f, 1.0f));
    // Stepping before Start must not spawn, nor save up time that would come out as a burst later.
    Steps(emitter, 0.5f, 60.0f);
    EXPECT_EQ(emitter.Spawned(), 0u) << "not started yet";
    emitter.Start();
    // One second at 30 per second with a one second life leaves about 30 alive, with ages spread
    // evenly from 0 to 1.
    Steps(emitter, 1.0f, 60.0f);
    emitter.Stop();
    const std::uint64_t spawned = emitter.Spawned();
    const std::size_t live = emitter.LiveCount();
    ASSERT_GT(live, 20u);
    // Half a second after Stop the older half has died and the younger half still lives, hence the
    // checks for fewer than before but more than none.
    Steps(emitter, 0.5f, 60.0f);
    EXPECT_EQ(emitter.Spawned(), spawned);
    EXPECT_GT(emitter.LiveCount(), 0u);
    EXPECT_LT(emitter.LiveCount(), live);
    EXPECT_TRUE(emitter.Alive());
    // That makes 1.05 s since Stop, just past the life of the last particle born. Alive turns
    // false only now, when the emitter is both stopped and empty.
    Steps(emitter, 0.55f, 60.0f);
    EXPECT_EQ(emitter.LiveCount(), 0u);
    EXPECT_FALSE(emitter.Alive());
    emitter.Start();
    Steps(emitter, 0.5f, 60.0f);
    // Spawned runs on across Stop and Start, so the earlier count is subtracted: 0.5 s at 30 per
    // second is 15.
    EXPECT_NEAR(static_cast<double>(emitter.Spawned() - spawned), 15.0, 1.0);
    // Clear removes the particles but does not stop the emitter.
    emitter.Clear();
    EXPECT_EQ(emitter.LiveCount(), 0u);
    EXPECT_TRUE(emitter.Emitting());
}

TEST(ParticleEmitter, TheSameSeedAndStepsGiveTheSameParticles) {
    const auto run = [](std::uint32_t seed) {
        EmitterDesc d = emitters::Flame();
        d.seed = seed;
        ParticleEmitter emitter(d);
        emitter.Start();
        for (int i = 0; i < 120; ++i)
            emitter.Step(1.0f / 60.0f, {{0.05f * i, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0)});
        // Copied out because the emitter ends with the lambda.
        return std::vector<EmitterParticle>(emitter.Particles().begin(), emitter.Particles().end());
    };
    const std::vector<EmitterParticle> a = run(7);
    ASSERT_FALSE(a.empty());
    // The comparison is exact and in storage order, so it catches an extra random draw or a
    // changed order as well as a wrong value.
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
}

TEST(ParticleEmitter, WorldParticlesStayBehindLocalOnesMoveAndTurnWithTheEmitter) {
    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
    const EmitterPose start{{0, 0, 0}, glm::quat(1, 0, 0, 0)};
    const EmitterPose moved{{10, 2, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))};
    for (const EmitterSpace space : {EmitterSpace::World, EmitterSpace::Local}) {
        SCOPED_TRACE(space == EmitterSpace::World ? "world" : "local");
        EmitterDesc d = Still(20.0f);
        d.space = space;
        // A box spreads the births around the emitter. If they were all at its centre, the turn in
        // the moved pose would change nothing and go untested.
        d.shape = EmitterShape::Box;
        d.shapeSize = {1.0f, 0.5f, 1.0f};
        ParticleEmitter emitter(d);
        emitter.Start();
        Steps(emitter, 0.5f, 60.0f, start);
        // Stopped before the move so that no new births join in, and the long lifetime means none
        // die. Particle i is then the same one before and after.
        emitter.Stop();
        std::vector<glm::vec3> before;
        for (const EmitterParticle& p : emitter.Particles())
            before.push_back(emitter.WorldPosition(p, start));
        ASSERT_GE(before.size(), 9u);
        Steps(emitter, 0.5f, 60.0f, moved);
        ASSERT_EQ(emitter.LiveCount(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            const glm::vec3 now = emitter.WorldPosition(emitter.Particles()[i], moved);
            // Local particles take the whole new pose, rotation first and then position. World
            // particles must not notice the move at all.
            const glm::vec3 expected = space == EmitterSpace::World
                                           ? before[i]
                                           : moved.position + moved.rotation * before[i];
            ASSERT_LT(glm::distance(now, expected), 1e-4f) << "particle " << i;
        }
    }
}

TEST(ParticleEmitter, AFastWorldEmitterLeavesAnEvenLineNotClumps) {
    ParticleEmitter emitter(Still(600.0f));  // 10 per frame at 60 fps
    emitter.Start();
    // The first step fixes where the emitter was, so the second has a start point for its path
    // from x = 0 to x = 6.
    emitter.Step(1.0f / 60.0f, {});
    const std::size_t first = emitter.LiveCount();
    emitter.Step(1.0f / 60.0f, {{6.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0)});
    ASSERT_EQ(emitter.LiveCount() - first, 10u);
    // The new particles sit behind the old ones in storage. Ten births over 6 units are 0.6 apart,
    // starting half a slice in: 0.3, 0.9 and so on up to 5.7.
    std::vector<float> xs;
    for (std::size_t i = first; i < emitter.LiveCount(); ++i)
        xs.push_back(emitter.Particles()[i].position.x);
    // Births at the middle of ten equal slices of the move.
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], 0.3f + 0.6f * static_cast<float>(i), 1e-4f);
}

TEST(ParticleEmitter, ThePoolCapsTheParticlesAndStepsAllocateNothingOnceWarm) {
    // A rate of 100 with a one second life asks for about 100 alive, far more than the 16 allowed
    // below.
    EmitterDesc d = Still(100.0f, 1.0f);
    d.maxParticles = 16;
    ParticleEmitter capped(d);
    capped.Start();
    Steps(capped, 1.0f, 60.0f);
    EXPECT_EQ(capped.LiveCount(), 16u);
    EXPECT_EQ(capped.Capacity(), 16u);
    // A birth that finds the pool full is counted as dropped, so the two counts together still
    // follow the rate: about 16 spawned and 84 dropped.
    EXPECT_NEAR(static_cast<double>(capped.Spawned() + capped.Dropped()), 100.0, 1.0);
    EXPECT_GT(capped.Dropped(), 0u);

    for (const emitters::Preset& preset : emitters::All()) {
        SCOPED_TRACE(preset.name);
        ParticleEmitter emitter(preset.make());
        emitter.Start();
        // A copy (as a template copy makes) refills its pool on its first spawn.
        ParticleEmitter copy = emitter;
        // The copy was made after Start and is never started itself, so the emitting state must
        // come along with it. These few frames also let both pools make their allocations before
        // counting begins.
        Steps(copy, 0.1f, 60.0f);
        Steps(emitter, 0.1f, 60.0f);
        const EmitterParticle* storage = emitter.Particles().data();
        // Read last, after the warm-up, so that the loop below holds nothing but pose arithmetic
        // and the two Step calls.
        const long before = g_allocations.load();
        for (int i = 0; i < 600; ++i) {
            // The emitter weaves and turns for ten seconds, so the paths for moving emitters are
            // covered too.
            const EmitterPose pose{{std::sin(i * 0.05f) * 3.0f, 0.0f, i * 0.02f},
                                   glm::angleAxis(i * 0.01f, glm::vec3(0, 1, 0))};
            emitter.Step(1.0f / 60.0f, pose);
            copy.Step(1.0f / 60.0f, pose);
        }
        EXPECT_EQ(g_allocations.load() - before, 0);
        // The same address means the storage was never reallocated, even by an exchange that the
        // counter would miss.
        EXPECT_EQ(emitter.Particles().data(), storage);
        EXPECT_EQ(copy.Capacity(), emitter.Capacity());
        EXPECT_TRUE(std::equal(copy.Particles().begin(), copy.Particles().end(),
                               emitter.Particles().begin(), emitter.Particles().end()))
            << "a copy goes on exactly as its original";
    }
}

TEST(ParticleEmitter, ColourAndSizeFollowTheirKeysOverLife) {
    EmitterDesc d = Still(60.0f, 1.0f);
    // With a lifetime of one second, age in seconds equals the fraction of life, so the key
    // positions can be read as ages.
    d.colors = {{0.0f, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1.0f, {0, 0, 1, 0}}};
    d.sizes = {{0.0f, 1.0f}, {1.0f, 3.0f}};
    ParticleEmitter emitter(d);
    emitter.Start();
    emitter.Step(0.0f, {});  // a still step spawns nothing
    ASSERT_EQ(emitter.LiveCount(), 0u);
    emitter.Step(1.0f / 60.0f, {});
    // Stopped after one birth (60 per second for 1/60 s), so the long steps below only age that
    // particle.
    emitter.Stop();
    ASSERT_EQ(emitter.LiveCount(), 1u);
    const EmitterParticle& p = emitter.Particles()[0];
    EXPECT_FLOAT_EQ(p.age, 0.5f / 60.0f);  // born in the middle of its step

    struct Case {
        float age;
        Color color;
        float size;
    };
    // At age 0.25 the colour is halfway from red to green and the size is 1 + 2 * 0.25 = 1.5. At
    // 0.75 it is halfway from green to clear blue, so alpha is 0.5 too.
    for (const Case c : {Case{0.25f, {0.5f, 0.5f, 0, 1}, 1.5f}, Case{0.5f, {0, 1, 0, 1}, 2.0f},
                         Case{0.75f, {0, 0.5f, 0.5f, 0.5f}, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << "age " << c.age);
        // Steps by the difference to the wanted age, so the cases must be listed with rising ages.
        emitter.Step(c.age - emitter.Particles()[0].age, {});
        // AppendTo adds to what a frame already holds, so each case needs an empty one.
        RenderFrame frame;
        emitter.AppendTo(frame, {});
        ASSERT_EQ(frame.particles.size(), 1u);
        const ParticleItem& item = frame.particles[0];
        EXPECT_NEAR(item.color.r, c.color.r, 1e-4f);
        EXPECT_NEAR(item.color.g, c.color.g, 1e-4f);
        EXPECT_NEAR(item.color.b, c.color.b, 1e-4f);
        EXPECT_NEAR(item.color.a, c.color.a, 1e-4f);
        EXPECT_NEAR(item.size, c.size, 1e-4f);
    }
}

TEST(ParticleEmitter, BadSettingsAndStepsAreLoggedAndHarmless) {
    // Must exist before the emitter is built, as the settings are checked and logged in its
    // constructor.
    LogCapture log;
    EmitterDesc d = Still(-5.0f);
    d.maxParticles = -3;
    d.lifetimeMin = d.lifetimeMax = -1.0f;
    ParticleEmitter emitter(d);
    // Desc returns the corrected settings, not the ones passed in: negative counts become zero,
    // and the lifetime stays above zero.
    EXPECT_EQ(emitter.Desc().rate, 0.0f);
    EXPECT_EQ(emitter.Desc().maxParticles, 0);
    EXPECT_GT(emitter.Desc().lifetimeMin, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

    ParticleEmitter full(Still(60.0f));
    full.Start();
    full.Step(1.0f / 60.0f, {});
    // Time that runs backwards, is not a number or is infinite must leave both the count and the
    // age exactly as the one good step left them.
    for (const float dt : {-1.0f, std::nanf(""), INFINITY})
        full.Step(dt, {});
    EXPECT_EQ(full.Spawned(), 1u);
    EXPECT_EQ(full.Particles()[0].age, 0.5f / 60.0f);

    // With no keys there is nothing to interpolate, so the emitter falls back to opaque white and
    // a size of 0.2.
    EmitterDesc none = Still(60.0f);
    none.colors.clear();
    none.sizes.clear();
    ParticleEmitter bare(none);
    bare.Start();
    bare.Step(1.0f / 60.0f, {});
    EXPECT_EQ(bare.ColorOf(bare.Particles()[0]), (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(bare.SizeOf(bare.Particles()[0]), 0.2f);
}

TEST(EmitterPresets, EveryPresetRunsInsideItsPoolAndIsFoundByName) {
    std::set<std::string_view> names;
    for (const emitters::Preset& preset : emitters::All()) {
        SCOPED_TRACE(preset.name);
        EXPECT_TRUE(names.insert(preset.name).second) << "names are unique";
        ASSERT_TRUE(emitters::ByName(preset.name).has_value());
        ParticleEmitter emitter(preset.make());
        emitter.Start();
        const EmitterPose pose{{0, 1, 0}, glm::quat(1, 0, 0, 0)};
        Steps(emitter, 5.0f, 60.0f, pose);
        // The pool is sized for the steady state: nothing is ever dropped at rest.
        EXPECT_EQ(emitter.Dropped(), 0u);
        EXPECT_GT(emitter.LiveCount(), 5u);
        for (const EmitterParticle& p : emitter.Particles()) {
            const glm::vec3 at = emitter.WorldPosition(p, pose);
            // Loose bounds that catch a preset whose particles fly off or grow without limit. They
            // do not pin down its look.
            ASSERT_LT(glm::distance(at, pose.position), 8.0f);
            const float size = emitter.SizeOf(p);
            ASSERT_TRUE(size > 0.0f && size < 3.0f);
        }
    }
    // Adding or removing a preset means changing this number.
    EXPECT_EQ(names.size(), 8u);
    // Opened after the loop, so it holds only what the failed lookup logs.
    LogCapture log;
    EXPECT_FALSE(emitters::ByName("plasma").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "emitters: no preset called 'plasma'"));
}

// Gives each test a fresh engine with the render service installed and one torch of 30 particles a
// second that live for one second. The raw pointers are borrowed from the engine and are never
// deleted here.
class EmitterViewScene : public ::testing::Test {
protected:
    void SetUp() override {
        render = &RenderService::Install(t.engine);
        torch = t.engine.CreateObject("Torch");
        view = torch->Add<EmitterView>();
        EmitterDesc d = Still(30.0f, 1.0f);
        d.colors = {{0.0f, {1, 0.5f, 0, 1}}};
        view->SetDesc(d);
    }
    TestEngine t;
    RenderService* render = nullptr;
    GameObject* torch = nullptr;
    EmitterView* view = nullptr;
};

TEST_F(EmitterViewScene, PlaysOnStartDrawsThroughTheFrameAndPausesWithTheGameClock) {
    // 0.5 s at 30 per second is about 15, and none has reached its one second life yet, so the
    // live count is also the number spawned. The check on Spawned below relies on that.
    t.frames.RunFor(0.5);
    EXPECT_TRUE(view->IsEmitting());
    const std::size_t live = view->LiveParticles();
    EXPECT_NEAR(static_cast<double>(live), 15.0, 1.0);
    ASSERT_EQ(render->LastFrame().particles.size(), live);
    EXPECT_EQ(render->LastFrame().particles[0].color, (Color{1, 0.5f, 0, 1}));

    t.frames.StepClocks(0.0, 1.0);  // real time alone moves nothing
    EXPECT_EQ(view->LiveParticles(), live);

    // An inactive object neither spawns nor draws, but it keeps its particles for when it is
    // switched on again.
    torch->SetActive(false);
    t.frames.RunFor(0.5);
    EXPECT_EQ(view->Emitter().Spawned(), live);
    EXPECT_TRUE(render->LastFrame().particles.empty());
    torch->SetActive(true);

    view->Stop();
    // The particles did not age while inactive, so the youngest is about 0.6 s old here and still
    // alive. Another 0.5 s takes it past its one second life.
    t.frames.RunFor(0.6);
    EXPECT_TRUE(view->IsAlive());
    t.frames.RunFor(0.5);
    EXPECT_FALSE(view->IsAlive());
    EXPECT_TRUE(render->LastFrame().particles.empty());
}

TEST_F(EmitterViewScene, WaitsForPlayWhenToldAndCanOpenWarm) {
    GameObject* quiet = t.engine.CreateObject("Quiet");
    EmitterView* held = quiet->Add<EmitterView>();
    // Set before the first frame, because that is when the component would start playing by
    // itself.
    held->playOnStart = false;
    held->SetDesc(Still(30.0f));
    GameObject* warm = t.engine.CreateObject("Warm");
    EmitterView* burning = warm->Add<EmitterView>();
    // Simulates one second ahead, so the first frame drawn already shows about 30 particles
    // instead of an effect just starting.
    burning->warmSeconds = 1.0f;
    burning->SetDesc(Still(30.0f));
    t.frames.Step();
    EXPECT_EQ(held->LiveParticles(), 0u);
    EXPECT_NEAR(static_cast<double>(burning->LiveParticles()), 30.0, 1.5);
    held->Play();
    t.frames.RunFor(1.0);
    EXPECT_NEAR(static_cast<double>(held->LiveParticles()), 30.0, 1.5);
    // A new effect while playing keeps playing, with none of the old particles.
    held->SetDesc(emitters::Gas());
    EXPECT_EQ(held->LiveParticles(), 0u);
    EXPECT_TRUE(held->IsEmitting());
}

}  // namespace
}  // namespace engine
