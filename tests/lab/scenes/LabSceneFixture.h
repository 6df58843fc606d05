#pragma once
// An engine with the services the lab scene stands on (the repository's packaged folder, memory
// settings, silent audio, a 1920 x 1080 screen) and the lab's world built by BuildLabWorld into
// a scene of its own, its parts kept for the tests. The rule classes are not on it: these
// tests look at what the scene hands them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/UiSystem.h"
#include "lab/scenes/VeskoScene.h"

namespace Vesko::testing {

class LabSceneFixture : public ::testing::Test {
protected:
    explicit LabSceneFixture(glm::vec2 screen = {1920.0f, 1080.0f}) : screen_(screen) {
        const auto& files = engine.SetService(std::make_unique<engine::PackagedFiles>(
            std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"));
        engine.SetService(std::make_unique<engine::Resources>(files));
        engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
        engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>());
        engine::Input::Of(engine).SetScreenSize(screen);
        engine::UiSystem::Of(engine);
        engine.Scenes().Register(
            "LabWorld", [this](engine::Engine& e) { lab = BuildLabWorld(e, DefaultLabContent()); });
    }

    void Build() {
        engine.Scenes().LoadNow("LabWorld");
        frames.Step();
    }

    /// Every object under `root` (itself included), active or not.
    static void Walk(engine::GameObject& root, const std::function<void(engine::GameObject&)>& f) {
        f(root);
        for (engine::GameObject* child : root.Children())
            Walk(*child, f);
    }
    /// The first object named `name` under `root`, active or not; null when none.
    static engine::GameObject* Below(engine::GameObject& root, const std::string& name) {
        engine::GameObject* found = nullptr;
        Walk(root, [&](engine::GameObject& o) {
            if (found == nullptr && o.Name() == name) found = &o;
        });
        return found;
    }

    /// The camera at `pose` (position and turn) with the console camera's lens.
    engine::Camera CameraAt(const engine::GameObject& pose) const {
        engine::Camera cam;
        cam.position = pose.Position();
        cam.rotation = pose.Rotation();
        cam.fieldOfView = lab.playerCamera.camera->fieldOfView;
        cam.nearClip = lab.playerCamera.camera->nearClip;
        return cam;
    }

    glm::vec2 screen_;
    engine::Engine engine{{.jobMode = engine::JobMode::NextFrame}};
    engine::FrameStepper frames{engine};
    LabScene lab;
};

}  // namespace Vesko::testing
