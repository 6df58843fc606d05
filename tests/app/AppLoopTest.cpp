// The window loop's step while recording, and a recording's header taking over the command
// line: what it fills in, what contradicts it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AppLoop.h"

namespace app {
namespace {

// While recording, the elapsed time is ignored and the step is always 1/60 s. Otherwise the
// elapsed time is the step, kept within 0.0001 to 0.1 s: 0.5 gives 0.1, and 0.0 gives 1e-4 rather
// than a zero step.
TEST(WindowFrameDelta, ARecordingStepsWhatAReplayStepsWhateverTheWallClockSays) {
    struct Case {
        bool recording;
        double elapsed;
        double step;
    };
    const Case cases[] = {
        {true, 0.001, 1.0 / 60.0},  // a fast display
        {true, 1.0 / 60.0, 1.0 / 60.0},
        {true, 0.25, 1.0 / 60.0},  // software drawing at 4 frames a second
        {true, 5.0, 1.0 / 60.0},   // a stall
        {false, 0.001, 0.001},     // playing: the wall clock
        {false, 0.02, 0.02},
        {false, 0.5, 0.1},  // a stall counts a tenth of a second at most
        {false, 0.0, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recording << " " << c.elapsed);
        // Exact equality on doubles is intended: a recorded step has to be the very value 1.0 /
        // 60.0, not merely close to it.
        EXPECT_EQ(WindowFrameDelta(c.recording, c.elapsed), c.step);
    }
}

// Each test gets a freshly written recording at path_, removed again afterwards. The process id in
// the name keeps test processes running side by side off each other's file.
class AdoptRecordedStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = std::filesystem::temp_directory_path() /
                ("brickfall-adopt-" + std::to_string(getpid()) + ".txt");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test reads it.
        std::ofstream(path_) << "recorded seed 12 scene City size 960 540 setting CityGuided=0\n"
                                "frames 3\nend 3\n";
    }
    void TearDown() override { std::filesystem::remove(path_); }

    // Only the mode and the script are set, so seed, scene, size and settings keep their defaults
    // and a test can see what the header fills in.
    AppOptions Options() const {
        AppOptions options;
        options.headless = true;
        options.script = path_.string();
        return options;
    }

    std::filesystem::path path_;
};

TEST_F(AdoptRecordedStartTest, TheHeaderStartsTheReplayAsTheRecordingStarted) {
    AppOptions options = Options();
    ASSERT_EQ(AdoptRecordedStart(options), 0);
    EXPECT_EQ(options.seed, 12u);
    EXPECT_EQ(options.scene, "City");
    EXPECT_EQ(options.width, 960);
    EXPECT_EQ(options.height, 540);
    EXPECT_EQ(options.settings, std::vector<std::string>{"CityGuided=0"});
    // What agrees with the header may be given too.
    AppOptions agreeing = Options();
    agreeing.seed = 12;
    // The scene text alone does not count as chosen on the command line; sceneGiven marks it so,
    // and only then is it compared with the header.
    agreeing.scene = "City";
    agreeing.sceneGiven = true;
    agreeing.settings = {"CityGuided=0"};
    EXPECT_EQ(AdoptRecordedStart(agreeing), 0);
}

TEST_F(AdoptRecordedStartTest, AContradictingOptionRefusesTheReplayNamingTheFile) {
    struct Case {
        const char* what;
        void (*set)(AppOptions&);
        const char* says;
    };
    // Each case changes one thing. The size case sets only the width, so the message shows the
    // default height 720 beside 1280; the setting case keeps the key and changes its value.
    const Case cases[] = {
        {"seed", [](AppOptions& o) { o.seed = 13; },
         "was recorded with --seed 12; --seed 13 contradicts it, so nothing plays"},
        {"scene",
         [](AppOptions& o) {
             o.scene = "Burst";
             o.sceneGiven = true;
         },
         "was recorded with --scene City; --scene Burst contradicts it"},
        {"size",
         [](AppOptions& o) {
             o.width = 1280;
             o.sizeGiven = true;
         },
         "was recorded with a 960 x 540 window; --width 1280 --height 720 contradicts it"},
        {"another setting", [](AppOptions& o) { o.settings = {"CityGuided=1"}; },
         "--setting CityGuided=1 contradicts it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppOptions options = Options();
        c.set(options);
        testing::internal::CaptureStderr();
        EXPECT_EQ(AdoptRecordedStart(options), 2);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(path_.string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // One newline means the whole refusal is a single line, with no second message after it.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST_F(AdoptRecordedStartTest, APlainScriptLeavesTheCommandLineAsItIs) {
    // Reopening the file truncates it, which drops the header SetUp wrote and leaves a script that
    // is no recording.
    std::ofstream(path_) << "frames 3\n";
    AppOptions options = Options();
    options.scene = "Burst";
    ASSERT_EQ(AdoptRecordedStart(options), 0);
    EXPECT_FALSE(options.seed);
    EXPECT_EQ(options.scene, "Burst");
    EXPECT_EQ(options.width, 1280);
}

}  // namespace
}  // namespace app
