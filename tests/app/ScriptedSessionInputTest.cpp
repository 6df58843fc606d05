// What a script's keys and pointers give the input, in the process and without SDL's video (as
// a headless replay runs): keys by their names, the mouse as the mouse, a recorded window pixel
// back as that pixel, and a button-up where the pointer was last put.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AppLoop.h"
#include "RunStats.h"
#include "ScriptedSession.h"
#include "engine/base/Platform.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace app {
namespace {

class ScriptedSessionInput : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove(path_); }

    int Play(const std::string& text) {
        std::ofstream(path_) << text;
        auto platform = std::make_unique<engine::Platform>();
        platform->screenWidth = 1280;
        platform->screenHeight = 720;
        engine_.SetService(std::move(platform));
        AppOptions options;
        options.headless = true;
        options.script = path_.string();
        RunStats stats;
        return RunScriptedSession(engine_, options, stats);
    }

    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("brickfall-input-" + std::to_string(getpid()) + ".txt");
    engine::Engine engine_{{.jobMode = engine::JobMode::NextFrame}};
};

TEST_F(ScriptedSessionInput, KeysArePressedByTheirNames) {
    ASSERT_EQ(Play("key W down\nkey Space down\nkey Return down\nkey Return up\nframes 1\n"), 0);
    const engine::Input& input = engine::Input::Of(engine_);
    EXPECT_TRUE(input.KeyHeld(engine::Key::W));
    EXPECT_TRUE(input.KeyHeld(engine::Key::Space));
    EXPECT_FALSE(input.KeyHeld(engine::Key::Return));
    EXPECT_EQ(input.Axis("Vertical"), 1.0f);
}

TEST_F(ScriptedSessionInput, TheMouseComesBackAsTheWindowPixelsItWasRecordedFrom) {
    // Pixel 823, 401 of a 1280 x 720 window is 1234.5, 601.5 of the canvas; the input counts
    // from the bottom.
    ASSERT_EQ(Play("move mouse 1234.5 601.5\nframes 1\n"), 0);
    const engine::PointerState* mouse = engine::Input::Of(engine_).Pointer(engine::kMousePointerId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_FALSE(mouse->held);
    EXPECT_FALSE(mouse->isTouch);
    EXPECT_EQ(mouse->position, glm::vec2(823.0f, 319.0f));
}

TEST_F(ScriptedSessionInput, AButtonUpComesWhereThePointerWasLastPutThatFrame) {
    ASSERT_EQ(Play("down mouse 300 300\nframes 1\nmove mouse 600 900\nup mouse\nframes 1\n"), 0);
    const engine::PointerState* mouse = engine::Input::Of(engine_).Pointer(engine::kMousePointerId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_FALSE(mouse->held);
    EXPECT_TRUE(mouse->releasedThisFrame);
    EXPECT_EQ(mouse->position, glm::vec2(400.0f, 120.0f));
}

}  // namespace
}  // namespace app
