// --record: a window's mouse, finger and key events come out as a session script that reads
// back, points in the 1920 x 1080 canvas, the frames between them counted.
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

TEST(SessionRecorder, WritesThePlayersActionsAsAScriptThatReadsBack) {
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
        SessionRecorder recorder(engine, render, path.string());
        ASSERT_TRUE(recorder.Ok());
        const auto send = [&](SDL_Event event) {
            SDL_PushEvent(&event);
            render.PumpEvents();
        };
        recorder.EndFrame();
        recorder.EndFrame();
        send(Mouse(SDL_MOUSEMOTION, 10, 10));  // no button held: not an action
        send(Mouse(SDL_MOUSEBUTTONDOWN, 480, 270));
        recorder.EndFrame();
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
        finger.tfinger.fingerId = 42;
        finger.tfinger.x = 0.25f;
        finger.tfinger.y = 0.5f;
        send(finger);
        recorder.EndFrame();
        ASSERT_TRUE(recorder.Finish());
    }
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::filesystem::remove(path);
    std::string error;
    ASSERT_TRUE(ParseSessionScript(text.str(), error)) << error << "\n" << text.str();
    EXPECT_NE(text.str().find("frames 2\n"
                              "down 0 960 540\n"
                              "frames 1\n"
                              "move 0 1920 0\n"
                              "up 0\n"
                              "key Space down\n"
                              "down 1 480 540\n"
                              "frames 1\n"),
              std::string::npos)
        << text.str();
}

}  // namespace
}  // namespace app
