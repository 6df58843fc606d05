// --record: a window's mouse, finger and key events come out as a recording that reads back,
// points in the 1920 x 1080 canvas, the frames between them counted, between the header of how
// the run started and the end marker with every frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SessionRecorder.h"
#include "SessionScript.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/Window.h"
#include "tests/support/GlDriverPin.h"

namespace app {
namespace {

// Builds a left-button or motion event in window pixels. SDL_Event is a union, so the coordinates
// must go into the member that matches the type; any type other than motion is filled in as a
// button event.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

TEST(SessionRecorder, WritesThePlayersActionsAsARecordingThatReadsBack) {
    engine::Engine engine;
    engine::WindowDesc desc;
    desc.width = 960;
    desc.height = 540;
    desc.headless = true;
    std::unique_ptr<engine::Window> window = engine::Window::Create(desc);
    ASSERT_TRUE(window);
    engine::RenderService& render = engine::RenderService::Install(engine, std::move(window), {});
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("brickfall-record-" + std::to_string(getpid()));
    {
        // The recorder lives only in this inner block, so it is finished and destroyed before the
        // file is read back below.
        RecordedStart start;
        start.seed = 9;
        start.scene = "City";
        start.width = 960;
        start.height = 540;
        start.settings = {"CityGuided=0"};
        SessionRecorder recorder(render, path.string(), start);
        ASSERT_TRUE(recorder.Ok());
        // Events go through SDL's real queue and reach the recorder when the render service pumps
        // them. Pumping after each push keeps them in the order written here.
        const auto send = [&](SDL_Event event) {
            SDL_PushEvent(&event);
            render.PumpEvents();
        };
        // Two frames without input are not written one by one; they come out as a single 'frames
        // 2' ahead of the next action.
        recorder.EndFrame();
        recorder.EndFrame();
        // The canvas is twice the 960 x 540 window in each direction, so pixel 10, 10 is recorded
        // as 20 20.
        send(Mouse(SDL_MOUSEMOTION, 10, 10));  // the input follows the mouse with no button too
        send(Mouse(SDL_MOUSEBUTTONDOWN, 480, 270));
        recorder.EndFrame();
        // The window's right edge maps to the canvas's right edge: 960 becomes 1920, which a
        // script still accepts as a point.
        send(Mouse(SDL_MOUSEMOTION, 960, 0));
        send(Mouse(SDL_MOUSEBUTTONUP, 960, 0));
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_SPACE;
        send(key);
        key.key.repeat = 1;  // held-key repeats are not actions
        send(key);
        SDL_Event finger{};
        finger.type = SDL_FINGERDOWN;
        // SDL gives finger positions as fractions of the window, so 0.25 and 0.5 become 480 and
        // 540 on the canvas. The id 42 is written as pointer 0, because scripts only take ids 0 to
        // 9.
        finger.tfinger.fingerId = 42;
        finger.tfinger.x = 0.25f;
        finger.tfinger.y = 0.5f;
        send(finger);
        recorder.EndFrame();
        // Finish writes the end marker; without it the parser would refuse the recording as cut
        // short.
        ASSERT_TRUE(recorder.Finish());
    }
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    std::string error;
    const std::optional<SessionScript> script = ParseSessionScript(text.str(), error);
    ASSERT_TRUE(script) << error << "\n" << text.str();
    ASSERT_TRUE(script->recorded);
    EXPECT_EQ(script->recorded->seed, 9u);
    EXPECT_EQ(script->recorded->scene, "City");
    EXPECT_EQ(script->recorded->settings, std::vector<std::string>{"CityGuided=0"});
    // Four EndFrame calls, written as 2 + 1 + 1, which is also the number in the end marker.
    EXPECT_EQ(script->Frames(), 4);
    EXPECT_EQ(text.str().substr(0, text.str().find('\n')),
              "recorded seed 9 scene City size 960 540 setting CityGuided=0");
    EXPECT_NE(text.str().find("frames 2\n"
                              "move mouse 20 20\n"
                              "down mouse 960 540\n"
                              "frames 1\n"
                              "move mouse 1920 0\n"
                              "up mouse\n"
                              "key Space down\n"
                              "down 0 480 540\n"
                              "frames 1\n"
                              "end 4\n"),
              std::string::npos)
        << text.str();
}

}  // namespace
}  // namespace app
