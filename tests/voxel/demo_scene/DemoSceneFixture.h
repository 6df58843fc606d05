#pragma once
// The destruction demo scene in a test engine: the repository's packaged files, settings in
// memory, silent audio, a seeded random source, a 1280 x 720 screen, jobs held to the next frame.
// Helpers find the building, wait for its pipeline to go quiet and press the mouse on screen
// points or on world points seen through the scene's camera.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/input/Input.h"
#include "engine/render/CameraView.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/UiSystem.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/demo/DestructionDemo.h"

namespace Frangor::testing {

class DemoSceneFixture : public ::testing::Test {
public:
    static constexpr glm::vec2 kScreen{1280.0f, 720.0f};

protected:
    explicit DemoSceneFixture(engine::JobMode mode = engine::JobMode::NextFrame)
        : engine({.jobMode = mode, .workers = mode == engine::JobMode::Workers ? 3 : 0}),
          frames(engine) {
        const auto& files = engine.SetService(std::make_unique<engine::PackagedFiles>(
            std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"));
        engine.SetService(std::make_unique<engine::Resources>(files));
        engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
        engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>());
        engine.SetService(std::make_unique<engine::Random>(11));
        engine::Input::Of(engine).SetScreenSize(kScreen);
        engine::UiSystem::Of(engine);
        RegisterDestructionDemo(engine);
        engine.Scenes().Register("ChooseScene", [](engine::Engine&) {});
    }

    /// Loads the scene and waits until the building shows its first mesh and collider.
    void Open() {
        engine.Scenes().LoadNow(kDestructionDemoScene);
        frames.Step();
        ASSERT_TRUE(Settle(200)) << "the building never settled";
        ASSERT_NE(Building(), nullptr);
        ASSERT_NE(Building()->cMesh, nullptr);
    }

    DynamicVoxelObj* Building() const { return DemoBuilding(engine); }
    int Cells() const {
        const DynamicVoxelObj* b = Building();
        return b != nullptr ? b->ActiveVoxelCount() : 0;
    }

    /// No flag of the building's pipeline is up.
    bool Quiet() const {
        const DynamicVoxelObj* b = Building();
        return b != nullptr && !b->destructionActive && !b->fragmenterActive &&
               !b->isolatorActive && !b->isolationProcessorActive && !b->isolatorRequested &&
               !b->meshRegenerationActive && !b->meshRegenerationRequested &&
               !b->colliderBakeActive && !b->colliderBakeRequested;
    }
    bool Settle(int maxFrames = 120) {
        return frames.StepUntil([this] { return Quiet(); }, maxFrames);
    }

    /// Bottom-left screen point of a world point, through the scene's camera.
    glm::vec2 ScreenOf(glm::vec3 world) const {
        const engine::CameraView* camera = engine::CameraView::Main(engine);
        EXPECT_NE(camera, nullptr);
        if (camera == nullptr) return {};
        const glm::vec3 topLeft = camera->WorldToScreen(world, kScreen);
        return {topLeft.x, kScreen.y - topLeft.y};
    }

    /// A mouse press at `point` held for `heldFrames` frames, then released.
    void Press(glm::vec2 point, int heldFrames = 1) {
        engine::Input& input = engine::Input::Of(engine);
        input.PushPointer(engine::PointerPhase::Down, engine::kMousePointerId, point);
        frames.Step(heldFrames);
        input.PushPointer(engine::PointerPhase::Up, engine::kMousePointerId, point);
        frames.Step();
    }

    std::uint64_t Waits() { return engine.Jobs().Stats().waitsOnUnfinished; }

    engine::LogCapture log;
    engine::Engine engine;
    engine::FrameStepper frames;
};

}  // namespace Frangor::testing
