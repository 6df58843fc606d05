// Whole scripted sessions on the built app: the committed example, its report and pictures, the
// same report on a replay, the exit codes of each failure, and SIGTERM mid-run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/render/Image.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct AppRun {
    int exitCode = -1;
    std::string output;
};

// A temporary folder of the test's own: scripts, data folder, pictures, reports.
class ScriptedSession : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("brickfall-session-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    // `prefix` goes before the program (a `timeout`); the child's GL driver allocations are no
    // leaks of ours (see the app screenshot tests).
    AppRun App(const std::string& args, const std::string& prefix = "") {
        const fs::path log = dir_ / "output.txt";
        const std::string command =
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" XDG_DATA_HOME='" +
            (dir_ / "home").string() + "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
            prefix + " '" BRICKFALL_APP "' " + args + " > '" + log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        AppRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        run.output = text.str();
        return run;
    }

    json Report(const fs::path& path) {
        std::ifstream in(path);
        return in ? json::parse(in, nullptr, false) : json();
    }

    fs::path dir_;
};

const std::string kExample = BRICKFALL_SOURCE_DIR "/tools/scripts/destruction-demo.txt";

TEST_F(ScriptedSession, TheExampleCutsTheDemoTakesPicturesAndReplaysTheSame) {
    const auto play = [&](const std::string& name) {
        const AppRun run = App("--headless --width 480 --height 270 --seed 5 --script '" +
                               kExample + "' --data-dir '" + (dir_ / name).string() +
                               "' --screenshot-dir '" + (dir_ / name / "shots").string() +
                               "' --report '" + (dir_ / (name + ".json")).string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return Report(dir_ / (name + ".json"));
    };
    const json report = play("first");
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["scene"], "DestructionDemo");
    EXPECT_GT(report["frames"].get<int>(), 100);
    EXPECT_NEAR(report["gameSeconds"].get<double>(), report["frames"].get<int>() / 60.0, 1e-9);
    EXPECT_EQ(report["state"]["model"], "demo/apartment");
    EXPECT_GT(report["state"]["buildingCells"].get<int>(), 0);
    EXPECT_TRUE(report["state"].contains("debris"));
    EXPECT_TRUE(report["settings"].is_object());
    EXPECT_EQ(report["log"]["errors"], 0);
    EXPECT_LE(report["log"]["last"].size(), 50u);
    EXPECT_EQ(report["result"]["exitCode"], 0);
    for (const char* picture : {"demo-cut.png", "demo-after.png"}) {
        const std::optional<engine::Image> image =
            engine::Image::Load((dir_ / "first" / "shots" / picture).string());
        ASSERT_TRUE(image) << picture;
        EXPECT_EQ(image->width, 480);
        EXPECT_EQ(image->height, 270);
    }
    // A fresh data folder, the same script and seed: the same report.
    EXPECT_EQ(play("second").dump(), report.dump());
}

TEST_F(ScriptedSession, EachFailureStopsTheRunWithItsExitCodeAndSaysWhy) {
    struct Case {
        const char* script;
        const char* extra;  // more arguments
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"wait 0.1\nexpect debris == 99\n", "", 1, "line 2: expected debris == 99, found 0"},
        {"expect lives > 0\n", "", 1,
         "line 1: expected lives > 0, but the scene publishes no "
         "'lives'"},
        {"wait 0.1\npress NoSuchBtn\n", "", 3,
         "line 2: cannot press 'NoSuchBtn': no active object 'NoSuchBtn'"},
        {"release Stick\n", "", 3, "line 1: the joystick 'Stick' is not held"},
        {"wait 1\nfly away\n", "", 2, "line 2: unknown command 'fly'"},
        {"tap 3000 10\n", "", 2, "is outside the 1920 x 1080 canvas"},
        {"shot a.png\n", "", 2, "takes pictures; give --screenshot-dir DIR"},
        {"wait 0.1\n", "--data-dir /proc/no-such-folder", 2,
         "the data folder /proc/no-such-folder cannot be made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const fs::path script = Write("case.txt", c.script);
        const fs::path report = dir_ / "case.json";
        fs::remove(report);
        const AppRun run = App("--headless --scene DestructionDemo --script '" + script.string() +
                               "' --report '" + report.string() + "' " + c.extra);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // A run that started reports how it ended; a bad script or folder starts nothing.
        if (c.exitCode == 2) {
            EXPECT_FALSE(fs::exists(report));
        } else {
            EXPECT_EQ(Report(report)["result"]["exitCode"], c.exitCode);
        }
    }
    // A script runs headless only; a report needs a script.
    EXPECT_EQ(App("--script '" + Write("w.txt", "wait 1\n").string() + "'").exitCode, 2);
    EXPECT_EQ(App("--headless --report '" + (dir_ / "r.json").string() + "'").exitCode, 2);
}

TEST_F(ScriptedSession, ABrokenOrContradictedRecordingPlaysNothing) {
    struct Case {
        const char* what;
        const char* recording;
        const char* extra;  // more arguments
        const char* says;
    };
    const char* header = "recorded seed 4 scene DestructionDemo size 480 270\n";
    const Case cases[] = {
        {"cut short", "frames 30\nkey W down\n", "",
         "the recording has no end marker: it was cut short"},
        {"frames missing", "frames 30\nend 31\n", "",
         "the recording plays 30 frames, but its end marker says 31"},
        {"another seed", "frames 30\nend 30\n", "--seed 5",
         "was recorded with --seed 4; --seed 5 contradicts it, so nothing plays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path recording = Write("rec.txt", std::string(header) + c.recording);
        const fs::path report = dir_ / "rec.json";
        const AppRun run = App("--headless --script '" + recording.string() + "' --report '" +
                               report.string() + "' " + c.extra);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("Brickfall: " + recording.string()), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_FALSE(fs::exists(report));
    }
    // Whole, it plays as its header says, whatever the command line leaves out.
    const fs::path recording = Write("rec.txt", std::string(header) + "frames 30\nend 30\n");
    const AppRun run = App("--headless --script '" + recording.string() + "' --report '" +
                           (dir_ / "rec.json").string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const json report = Report(dir_ / "rec.json");
    EXPECT_EQ(report["scene"], "DestructionDemo");
    EXPECT_EQ(report["frames"], 30);
}

// The City match recorded in a real window (tools/scripts/record-city-match.sh) plays to its
// end marker headless. Only what the match is about is checked, not the whole report, which
// any change to the game's rules would change.
TEST_F(ScriptedSession, TheRecordedCityMatchReplaysToItsEnd) {
    const std::string recording = BRICKFALL_SOURCE_DIR "/tools/scripts/city-recorded-match.txt";
    std::ifstream in(recording);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    ASSERT_EQ(last.rfind("end ", 0), 0u) << last;
    const fs::path report = dir_ / "match.json";
    const AppRun run = App("--headless --script '" + recording + "' --data-dir '" +
                           (dir_ / "data").string() + "' --report '" + report.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json r = Report(report);
    EXPECT_EQ(r["frames"], std::stoi(last.substr(4)));
    EXPECT_EQ(r["scene"], "City");
    EXPECT_EQ(r["log"]["errors"], 0);
    EXPECT_EQ(r["settings"]["CityGuided"], 0);
    const json& state = r["state"];
    EXPECT_EQ(state["city.loaded"], true);
    // Still playing: a replay whose input screen was not the recorded window's size strayed
    // from the match and ended paused.
    EXPECT_EQ(state["gameState"], "Gaming");
    EXPECT_EQ(state["player.dead"], "false");
    EXPECT_EQ(state["player.weapon"], "Ak");         // the rifle, taken last from the box
    EXPECT_GT(state["destroyScore"].get<int>(), 0);  // its shots broke the facades
    // The thugs placed from the box lost the fight the hammer started.
    EXPECT_EQ(state["fighting"], false);
    EXPECT_EQ(state["units.enemies"], 0);
}

TEST_F(ScriptedSession, SigtermFinishesTheFrameWritesWhatWasAskedAndExits143) {
    // A session of ten game days (an idle scene steps fast), stopped after a second.
    std::string days;
    for (int i = 0; i < 10; ++i)
        days += "wait 86400\n";
    const fs::path report = dir_ / "long.json";
    const AppRun session =
        App("--headless --scene DestructionDemo --script '" + Write("long.txt", days).string() +
                "' --report '" + report.string() + "'",
            "timeout --preserve-status -s TERM 1");
    EXPECT_EQ(session.exitCode, 128 + SIGTERM) << session.output;
    EXPECT_GT(Report(report)["frames"].get<int>(), 0);
    EXPECT_EQ(Report(report)["result"]["exitCode"], 128 + SIGTERM);

    // Plain headless frames with a picture asked for: the picture is written.
    const fs::path png = dir_ / "stopped.png";
    const AppRun frames = App(
        "--headless --width 64 --height 64 --frames 100000000 --screenshot '" + png.string() + "'",
        "timeout --preserve-status -s INT 1");
    EXPECT_EQ(frames.exitCode, 128 + SIGINT) << frames.output;
    EXPECT_TRUE(engine::Image::Load(png.string()).has_value());
}

}  // namespace
