// Brickfall: the game collection's entry point. Wires the backends and runs the engine loop.
// Until the window and renderer exist, it runs the loop headless over a small demo scene and
// reports what it did.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "shell/ShellServices.h"

namespace {

// Turns its object about the world up axis.
class Spinner final : public engine::ComponentOf<Spinner> {
public:
    float degreesPerSecond = 90.0f;
    void OnFrame() override {
        Object().Rotate(glm::vec3(0.0f, 1.0f, 0.0f),
                        degreesPerSecond * OwnerEngine().Time().DeltaTime(), engine::Space::World);
    }
};

// Blinks a light on and off twice a second, from a routine.
class Blinker final : public engine::ComponentOf<Blinker> {
public:
    engine::ObjectRef light;
    int blinks = 0;
    void OnStart() override { StartRoutine(Blink()); }

private:
    engine::Routine Blink() {
        for (;;) {
            co_await engine::WaitSeconds{0.25};
            if (engine::GameObject* lamp = light.Get()) {
                lamp->SetActive(!lamp->ActiveSelf());
                ++blinks;
            }
        }
    }
};

void BuildDemo(engine::Engine& e) {
    engine::GameObject* cube = e.CreateTemplate("Cube");
    const Spinner* spinner = cube->Add<Spinner>();
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 position(2.0f * static_cast<float>(i), 0.0f, 0.0f);
        if (Spinner* copy = e.Instantiate(*spinner, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))) {
            copy->degreesPerSecond = 45.0f * static_cast<float>(i + 1);
        }
    }
    engine::GameObject* tower = e.CreateObject("Tower");
    engine::GameObject* lamp = e.CreateObject("Lamp", tower);
    tower->Add<Blinker>()->light = lamp;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Brickfall"};
    bool headless = false;
    int frames = 60;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Frames to run headless")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    if (!headless) engine::Log::Info("Brickfall: no window yet, running the engine loop headless");

    // One worker per hardware thread besides the main one (the pool refuses more).
    const int workers = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()) - 1);
    engine::Engine engine({.jobMode = engine::JobMode::Workers, .workers = workers});
    Tarnok::InstallShellServices(engine, {});
    engine.Scenes().Register("Demo", BuildDemo);
    engine.Scenes().LoadNow("Demo");
    Tarnok::StartBackgroundMusic(engine);
    engine::FrameStepper stepper(engine);
    const std::uint64_t resumesBefore = engine.Routines().ResumeCount();
    stepper.Step(frames);

    const Blinker* blinker = engine.FindFirst<Blinker>();
    const engine::GameObject* firstCube = engine.FindObject("Cube(Clone)");
    std::printf("Brickfall headless: scene '%s', %d frames (%.2f s game time), %zu objects\n",
                engine.Scenes().ActiveName().c_str(), frames, engine.Time().GameTime(),
                engine.ObjectCount());
    std::printf("  routines resumed: %llu, lamp blinks: %d, first cube yaw: %.1f degrees\n",
                static_cast<unsigned long long>(engine.Routines().ResumeCount() - resumesBefore),
                blinker != nullptr ? blinker->blinks : 0,
                firstCube != nullptr ? firstCube->EulerAngles().y : 0.0f);
    return 0;
}
