// Runs the built app: offscreen screenshots of its scenes, the plain headless run's report, and
// the answers to a wrong scene name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "RenderFixture.h"

namespace engine {
namespace {

struct AppRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the app with `args`. Under LeakSanitizer, a child that opened a GL context reports the
// driver's own allocations at exit from modules it has already unloaded (no name to suppress);
// leak checks of our drawing code are made in-process by the render tests, which pin the driver.
AppRun RunApp(const std::string& args, const std::string& videoDriver = "offscreen",
              bool opensGl = true, const std::string& asanOptions = "") {
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("brickfall-app-" + std::to_string(getpid()));
    const std::string leaks =
        opensGl
            ? "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" + asanOptions + "\" "
            : "";
    // The app's stored settings go to a folder of the test's own, not the user's.
    const std::filesystem::path data = log.string() + "-data";
    // An empty driver: a machine without any display (nothing named in the environment).
    const std::string display = videoDriver.empty()
                                    ? "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                                    : "SDL_VIDEODRIVER=" + videoDriver;
    const std::string command = leaks + "XDG_DATA_HOME='" + data.string() + "' " + display +
                                " SDL_AUDIODRIVER=dummy '" BRICKFALL_APP "' " + args + " > '" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    AppRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    std::filesystem::remove(log);
    std::filesystem::remove_all(data);
    return run;
}

TEST(AppScreenshot, WritesAPngOfTheLastFrameForEachScene) {
    for (const char* scene : {"DemoCity", "Demo", "City"}) {
        SCOPED_TRACE(scene);
        const std::filesystem::path png = std::filesystem::temp_directory_path() /
                                          (std::string("brickfall-shot-") + scene + ".png");
        std::filesystem::remove(png);
        const AppRun run = RunApp("--headless --frames 20 --width 320 --height 200 --scene " +
                                  std::string(scene) + " --screenshot '" + png.string() + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("wrote"), std::string::npos) << run.output;
        const std::optional<Image> image = Image::Load(png.string());
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 320);
        EXPECT_EQ(image->height, 200);
        test::SaveForReview(*image, std::string("app_") + scene);
        // A lit scene, not a cleared frame: the middle (the scene's centre) differs from the top
        // corner, and the picture has many distinct shades.
        EXPECT_GT(test::Distance(test::Mean(*image, 160, 120, 3), test::Mean(*image, 3, 3)), 20.0f);
        std::set<std::uint32_t> shades;
        for (int y = 0; y < image->height; y += 4)
            for (int x = 0; x < image->width; x += 4) {
                const Rgba8 c = image->At(x, y);
                shades.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
            }
        EXPECT_GT(shades.size(), 20u);
        std::filesystem::remove(png);
    }
}

// The peak resident memory the app reports with --stats, in kilobytes; -1 when it says none.
long PeakKilobytes(const AppRun& run) {
    const std::string key = "peak resident memory: ";
    const std::size_t at = run.output.find(key);
    return at == std::string::npos ? -1 : std::atol(run.output.c_str() + at + key.size());
}

// Drawing the menu (screen quads and text only, no meshes) never made the driver submit its
// commands: they piled up at about 90 KB a frame. A long run may not hold much more than a
// short one.
TEST(AppScreenshot, MenuMemoryStaysFlatOverThousandsOfFrames) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's own records grow with every frame; the release and "
                    "AddressSanitizer builds check this";
#endif
    const std::filesystem::path png = std::filesystem::temp_directory_path() /
                                      ("brickfall-menu-" + std::to_string(getpid()) + ".png");
    const auto peak = [&](int frames) {
        const AppRun run = RunApp(
            "--headless --stats --width 320 --height 180 --scene "
            "ChooseScene --frames " +
                std::to_string(frames) + " --screenshot '" + png.string() + "'",
            "offscreen", true,
            // Under AddressSanitizer freed blocks wait in a quarantine of
            // up to 256 MB, which would read as growth here.
            ":quarantine_size_mb=0");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_GT(PeakKilobytes(run), 0) << run.output;
        return PeakKilobytes(run);
    };
    const long shortRun = peak(200);
    const long longRun = peak(3000);
    EXPECT_LT(longRun - shortRun, 24 * 1024)
        << "peak " << shortRun << " KB after 200 frames, " << longRun << " KB after 3000";
    std::filesystem::remove(png);
}

TEST(AppScreenshot, CommandLineAnswers) {
    struct Case {
        const char* args;
        int exitCode;
        const char* says;
        bool opensGl = false;
        const char* videoDriver = "offscreen";
    };
    const Case cases[] = {
        // Without a scene the app starts at the start-up notice, which leads to the menu.
        {"--headless --frames 30", 0, "Brickfall headless: scene 'ChooseScene', 30 frames"},
        {"--headless --frames 3 --scene Demo", 0, "scene 'Demo', 3 frames"},
        {"--headless --frames 3 --scene Nowhere", 2,
         "unknown scene 'Nowhere' (scenes: DemoCity, Demo, DestructionDemo, health, ChooseScene, "
         "City, Burst, VeskoGame, Loading, Star, Game, Invade, Battle, Run)"},
        // The window path on the offscreen driver, stopped after a few frames.
        {"--frames 3 --width 200 --height 150", 0, "closed after 3 frames of scene 'ChooseScene'",
         true},
        // An invisible window offers no vsync that paces anything: the loop keeps to 60.
        {"--frames 3 --width 200 --height 150", 0, "frames capped at 60 a second", true},
        // No usable display: one line that says so and what to try, and a failure.
        {"--frames 4", 1,
         "no display to open a window on (the window or its OpenGL 3.3 "
         "context could not be opened); try --headless, or --headless --screenshot",
         false, "no-such-driver"},
        {"--frames 4", 1,
         "no display to open a window on (neither DISPLAY nor "
         "WAYLAND_DISPLAY is set); try --headless",
         false, ""},
        // A picture that cannot be written fails, however far the frames got.
        {"--headless --frames 3 --width 64 --height 64 --screenshot /dev/full", 1,
         "could not write the screenshot /dev/full", true},
        // A range check that names its range in a few digits.
        {"--headless --frames 0", 2,
         "--frames takes a whole number of frames from 1 to "
         "100000000, not '0'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const AppRun run = RunApp(c.args, c.videoDriver, c.opensGl);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // Nothing ran in place of what was asked.
        if (c.exitCode != 0) {
            EXPECT_EQ(run.output.find("frames of scene"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace engine
