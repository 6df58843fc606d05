// Per-frame cost of animating a voxel figure of 15 parts (a humanoid with eight armour plates)
// through the character controller: 2-D locomotion blend plus the four upper-body layers, the
// pose written onto the child transforms. The baseline writes 15 local poses straight onto the
// same transforms; the ratio prints at the end. Target: under 5 µs per figure and frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/BestTimes.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/FigureControllers.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshView.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureModels.h"

namespace {

struct Scene {
    engine::Engine engine;
    game::FigureModels models{std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"};
    game::Figure* figure = nullptr;
    std::vector<engine::GameObject*> parts;

    Scene() {
        const game::FigureDesc desc = game::FigureKit::Humanoid("soldier");
        const auto clips = engine::ClipLibrary::Make(desc.rig, game::FigureKit::Metrics(desc));
        figure = game::Figure::Build(engine, desc, models, engine::MakeCharacterController(*clips));
        // Eight plates on the limbs and the torso make 15 parts with meshes.
        const char* holders[] = {"Head",  "Torso", "Torso", "Arm_L",
                                 "Arm_R", "Leg_L", "Leg_R", "Torso"};
        auto plate = models.Mesh("figures/car_bumper.vox", {0.5f, 0.5f, 0.5f}, 0.02f);
        for (const char* name : {"Body", "Torso", "Head", "Arm_L", "Arm_R", "Leg_L", "Leg_R"})
            parts.push_back(figure->Part(name));
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* p =
                engine.CreateObject("Plate" + std::to_string(i), figure->Part(holders[i]));
            p->Add<engine::MeshView>(plate);
            parts.push_back(p);
        }
        figure->Animator()->RefreshNodes();
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_Figure15PartsAnimate(benchmark::State& state) {
    Scene& s = TheScene();
    engine::AnimatorComponent& animator = *s.figure->Animator();
    animator.Control().SetFloat("Vertical", 0.7f);
    animator.Control().SetFloat("Horizontal", 0.2f);
    animator.Control().SetBool("Aim", true);
    for (auto _ : state) {
        animator.Live().Update(1.0f / 60.0f, animator.Nodes());
        benchmark::ClobberMemory();
    }
    state.counters["nodes"] = animator.Nodes().NodeCount();
}
BENCHMARK(BM_Figure15PartsAnimate);

// What the animator cannot do without: one local pose write per part.
void BM_Write15Transforms(benchmark::State& state) {
    Scene& s = TheScene();
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.01f;
        for (std::size_t i = 0; i < 15; ++i) {
            engine::GameObject* p = s.parts[i % s.parts.size()];
            p->SetLocalPosition({0.0f, t, 0.0f});
            p->SetLocalRotation(glm::angleAxis(t, glm::vec3(1, 0, 0)));
            p->SetLocalScale(glm::vec3(1.0f));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Write15Transforms);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    brickfall_bench::BestTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double r = reporter.Ratio("BM_Figure15PartsAnimate", "BM_Write15Transforms"); r > 0)
        std::printf("ratio BM_Figure15PartsAnimate / BM_Write15Transforms = %.1f\n", r);
    benchmark::Shutdown();
    return 0;
}
