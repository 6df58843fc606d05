// The start-up notice (which scene the app passes through, by channel) and the display rule the
// loading screen applies when the menu first comes up.
#include <optional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/base/Platform.h"
#include "shell/Constant.h"
#include "shell/Health.h"
#include "shell/NewLoadScene.h"

namespace Tarnok::testing {
namespace {

using Requests = std::vector<std::string>;

class StartUp : public MenuFixture {};

struct StartCase {
    const char* first;
    Requests requests;
};

class StartHook : public MenuFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartHook, EveryStartPassesThroughTheNoticeExactlyOnce) {
    Health::InstallStartHook(engine);
    engine.Scenes().LoadNow(GetParam().first);
    frames.Step(5);
    EXPECT_EQ(engine.Scenes().Requests(), GetParam().requests);
    EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
}

INSTANTIATE_TEST_SUITE_P(FirstScene, StartHook,
                         ::testing::Values(StartCase{"health", {"health", "ChooseScene"}},
                                           StartCase{"VeskoGame",
                                                     {"VeskoGame", "health", "ChooseScene"}}),
                         [](const auto& p) { return std::string(p.param.first); });

TEST_F(StartUp, TheChannelDecidesTheNoticeAndTheLanguage) {
    struct Case {
        const char* channel;  // null: the bridge's test mode
        bool notice;
        const char* lang;
    };
    const Case cases[] = {
        {nullptr, false, "zh"}, {"overseas", false, "en"}, {"hwedu", false, "zh"},
        {"none", false, "zh"},  {"xiaomi", true, "zh"},
    };
    Constant& bridge = Constant::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel != nullptr ? c.channel : "test mode");
        bridge.isTest = c.channel == nullptr;
        if (c.channel != nullptr) bridge.sChannel = c.channel;
        settings->DeleteAll();

        engine.Scenes().LoadNow("health");
        frames.Step();  // the notice starts; a switch at once happens at the end of this frame
        EXPECT_EQ(settings->GetString("lang"), c.lang);
        if (!c.notice) {
            EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
            continue;
        }
        EXPECT_NE(Find("health"), nullptr) << "the notice is shown";
        frames.RunFor(Health::kNoticeSeconds - 0.1);
        EXPECT_EQ(engine.Scenes().ActiveName(), "health");
        frames.RunFor(0.2);
        EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
    }
}

// A language the player chose survives a restart: the notice writes one only when none is stored.
TEST_F(StartUp, AStoredLanguageIsKept) {
    Constant& bridge = Constant::Instance();
    bridge.isTest = false;
    bridge.sChannel = "overseas";
    settings->SetString("lang", "zh");
    engine.Scenes().LoadNow("health");
    frames.Step();
    EXPECT_EQ(settings->GetString("lang"), "zh");
}

TEST_F(StartUp, TallScreensAreSetTo720LinesAndSmallOnesAreLeftAlone) {
    struct Case {
        engine::PlatformKind kind;
        int width, height;
        engine::ResolutionRequest wanted;  // all zero: nothing asked for
        int frameRate;                     // starts at 30
    };
    const Case cases[] = {
        {engine::PlatformKind::Desktop, 1280, 720, {}, 30},
        {engine::PlatformKind::Phone, 960, 540, {}, 30},
        {engine::PlatformKind::Phone, 1080, 2400, {324, 720, true}, 60},
        {engine::PlatformKind::Phone, 1080, 2340, {333, 720, true}, 60},  // 332.3 rounds up
        {engine::PlatformKind::Desktop, 2400, 1080, {1600, 720, true}, -1},
        {engine::PlatformKind::Phone, 2400, 1080, {1600, 720, true}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        engine::Platform platform;
        platform.kind = c.kind;
        platform.screenWidth = c.width;
        platform.screenHeight = c.height;
        platform.targetFrameRate = 30;
        engine.SetService(std::make_unique<engine::Platform>(platform));
        engine.Scenes().LoadNow("ChooseScene");  // the loading screen is made with the menu
        const engine::Platform* platformNow = engine.Service<engine::Platform>();
        ASSERT_NE(platformNow, nullptr);
        const engine::Platform& seen = *platformNow;
        const bool asked = c.wanted.height != 0;
        EXPECT_EQ(seen.pendingResolution.has_value(), asked);
        EXPECT_EQ(seen.pendingResolution.value_or(engine::ResolutionRequest{}), c.wanted);
        EXPECT_EQ(seen.targetFrameRate, c.frameRate);
        EXPECT_EQ(seen.screenHeight, asked ? 720 : c.height);
        // The next case needs a loading screen made anew.
        if (NewLoadScene* loading = NewLoadScene::Instance()) engine.Destroy(&loading->Object());
        frames.Step();
    }
}

}  // namespace
}  // namespace Tarnok::testing
