/*
 * Checks how a player held by a component follows the state of its game object. Enabling,
 * activating, instantiating and destroying go through the engine, and the results are read from a
 * recording backend installed as the engine's audio. A player is quiet while its component is off,
 * and turning it on starts sound only if play-on-creation is set. The frame loop advances the
 * backend, so tests that depend on time step whole frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioPlayerComponent.h"
#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

using testing::ToneClip;

class AudioPlayerComponentTest : public ::testing::Test {
protected:
    // The engine comes first because the members below are built from it.
    Engine engine{{.jobMode = JobMode::NextFrame}};
    FrameStepper frames{engine};
    // The engine takes ownership and this keeps a reference. The cast holds because the backend
    // installed is the one created in the same expression.
    NullAudioBackend& audio =
        static_cast<NullAudioBackend&>(InstallAudio(engine, std::make_unique<NullAudioBackend>()));
    AudioClip music = ToneClip("music", 1.0f);
    AudioClip click = ToneClip("click", 0.1f);

    // The settings are made after Add. On an object that is already active, the component has
    // turned on before the play-on-creation flag is set, so a caller who wants sound at the first
    // enabling passes an inactive object.
    AudioPlayerComponent* MakePlayer(GameObject* object, bool playOnCreation) {
        auto* player = object->Add<AudioPlayerComponent>();
        player->Player().SetClip(music);
        player->Player().SetLoop(true);
        player->Player().SetPlayOnCreation(playOnCreation);
        return player;
    }
};

TEST_F(AudioPlayerComponentTest, ThePlayerSoundsOnlyWhileItsComponentIsActiveAndEnabled) {
    GameObject* object = engine.CreateObject("Speaker");
    AudioPlayerComponent* speaker = MakePlayer(object, false);
    speaker->Player().Play();
    speaker->Player().PlayOneShot(click);
    EXPECT_TRUE(speaker->Player().IsPlaying());
    EXPECT_EQ(audio.LiveVoices(), 2u);

    // Each way of switching the component off stops everything it started.
    const struct {
        // The switches are plain function pointers, which the lambdas below convert to because
        // they capture nothing.
        const char* what;
        void (*off)(AudioPlayerComponent&);
        void (*on)(AudioPlayerComponent&);
    } ways[] = {
        {"component disabled", [](AudioPlayerComponent& c) { c.SetEnabled(false); },
         [](AudioPlayerComponent& c) { c.SetEnabled(true); }},
        {"object deactivated", [](AudioPlayerComponent& c) { c.Object().SetActive(false); },
         [](AudioPlayerComponent& c) { c.Object().SetActive(true); }},
        {"parent deactivated",
         [](AudioPlayerComponent& c) {
             // The parent is looked up by name since the lambda cannot capture it, so "Rack" must
             // exist before the loop runs. The speaker stays its child afterwards, which is
             // harmless in the last row.
             GameObject* parent = c.OwnerEngine().FindObject("Rack");
             c.Object().SetParent(parent);
             parent->SetActive(false);
         },
         [](AudioPlayerComponent& c) { c.Object().Parent()->SetActive(true); }},
    };
    engine.CreateObject("Rack");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // Turning the component on again does not resume sound, so each round starts the clip anew
        // to give the switch something to stop.
        speaker->Player().Play();
        way.off(*speaker);
        EXPECT_FALSE(speaker->Player().Enabled());
        EXPECT_EQ(audio.LiveVoices(), 0u);
        speaker->Player().Play();  // refused while off
        EXPECT_EQ(audio.LiveVoices(), 0u);
        way.on(*speaker);
        EXPECT_TRUE(speaker->Player().Enabled());
        EXPECT_FALSE(speaker->Player().IsPlaying()) << "no play-on-creation: stays quiet";
    }
}

TEST_F(AudioPlayerComponentTest, PlayOnCreationPlaysAtEachEnablingAndDestructionStopsIt) {
    GameObject* object = engine.CreateObject("Jukebox");
    object->SetActive(false);  // set up before it first turns on, as a scene would
    AudioPlayerComponent* box = MakePlayer(object, true);
    EXPECT_FALSE(box->Player().IsPlaying());
    object->SetActive(true);
    EXPECT_TRUE(box->Player().IsPlaying());
    object->SetActive(false);
    EXPECT_FALSE(box->Player().IsPlaying());
    object->SetActive(true);
    EXPECT_TRUE(box->Player().IsPlaying());
    // Two activations give two plays; setting up the inactive object added none.
    EXPECT_EQ(audio.Count(AudioEventKind::Play, "music"), 2u);

    engine.Destroy(object);
    // The object is destroyed while its looping clip plays, and the step lets the engine carry the
    // removal out before the voices are counted.
    frames.Step();
    EXPECT_EQ(audio.LiveVoices(), 0u);
}

TEST_F(AudioPlayerComponentTest, TemplatesAndInactiveObjectsStayQuietUntilACopyIsActive) {
    GameObject* effect = engine.CreateTemplate("Effect");
    AudioPlayerComponent* source = MakePlayer(effect, true);
    // Even an explicit Play is refused on a template, as it is on the inactive object below.
    source->Player().Play();
    GameObject* hidden = engine.CreateObject("Hidden");
    hidden->SetActive(false);
    MakePlayer(hidden, true)->Player().Play();
    EXPECT_TRUE(audio.Events().empty());

    // The copy takes over the clip and the play-on-creation flag and is active, so it sounds at
    // once. The single start logged below is its own.
    GameObject* copy = engine.Instantiate(*effect);
    auto* copied = copy->Get<AudioPlayerComponent>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->Player().IsPlaying());
    EXPECT_EQ(copied->Player().Clip(), music);
    EXPECT_EQ(audio.Started(), std::vector<std::string>{"music"});
}

TEST_F(AudioPlayerComponentTest, TheFrameLoopRunsTheBackendOnceAFrameOnRealTime) {
    // Installing another backend (before any player uses the first) keeps one update a frame.
    InstallAudio(engine, std::make_unique<NullAudioBackend>());
    // The fixture's reference belongs to the backend just replaced, so the current one is fetched
    // from the engine.
    NullAudioBackend& current = static_cast<NullAudioBackend&>(AudioOf(engine));
    GameObject* object = engine.CreateObject("Speaker");
    auto* player = object->Add<AudioPlayerComponent>();
    player->Player().PlayOneShot(click);  // 0.1 s
    ASSERT_EQ(current.LiveVoices(), 1u);

    frames.SetTimeScale(0.0f);  // the game clock stands still; sounds go on
    // The game clock advances by 0 and the real clock by 0.06 s. Two updates in this frame would
    // add up to 0.12 s and already end the 0.1 s click, which one update does only in the second
    // frame.
    frames.StepClocks(0.0, 0.06);
    EXPECT_EQ(current.LiveVoices(), 1u) << "one update of 0.06 s, not two";
    frames.StepClocks(0.0, 0.06);
    EXPECT_EQ(current.LiveVoices(), 0u);
}

// Does without the fixture, because that installs a backend. The first call to AudioOf supplies a
// silent one, and the second returns the same object.
TEST(AudioOf, AnEngineWithoutAudioGetsASilentBackend) {
    Engine engine({.jobMode = JobMode::NextFrame});
    EXPECT_EQ(engine.Service<AudioBackend>(), nullptr);
    AudioBackend& audio = AudioOf(engine);
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_EQ(&AudioOf(engine), &audio);
    EXPECT_NE(engine.CreateObject("Speaker")->Add<AudioPlayerComponent>(), nullptr);
}

}  // namespace
}  // namespace engine
