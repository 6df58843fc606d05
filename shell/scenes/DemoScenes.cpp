/*
 * Builds two scenes entirely from code, out of box meshes and a few small components that animate
 * them. A builder runs when its registered scene is loaded; it calls the shared helpers and passes
 * one mesh id counter through them by reference, so the ids go on counting from helper to helper.
 * After that the motion comes from per-frame turning and from routines that wait in game time.
 * DescribeRun later finds the results by component type and object name, so the names used by the
 * builders matter to it.
 */
#include "shell/scenes/DemoScenes.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/BarView.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/BurstView.h"
#include "engine/render/CameraView.h"
#include "engine/render/LightView.h"
#include "engine/render/LineView.h"
#include "engine/render/MeshView.h"
#include "engine/render/OrbitCamera.h"
#include "engine/render/TextView.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuild.h"

namespace Tarnok {

namespace {

using engine::Box;
using engine::Color;

// Turns its object about the world up axis.
class Spinner final : public engine::ComponentOf<Spinner> {
public:
    float degreesPerSecond = 90.0f;
    void OnFrame() override {
        // Scaling by the frame's time makes the turn independent of the frame rate: at 90 degrees
        // per second, a frame of 0.02 s turns the object by 1.8 degrees.
        Object().Rotate(glm::vec3(0.0f, 1.0f, 0.0f),
                        degreesPerSecond * OwnerEngine().Time().DeltaTime(), engine::Space::World);
    }
};

// Blinks a light on and off twice a second, from a routine.
class Blinker final : public engine::ComponentOf<Blinker> {
public:
    // The lamp is a separate object, so switching it off leaves the object that carries this
    // routine active.
    engine::ObjectRef light;
    // Counts switches, not full cycles: one off and on again adds 2.
    int blinks = 0;
    void OnStart() override { StartRoutine(Blink()); }

private:
    engine::Routine Blink() {
        for (;;) {
            co_await engine::WaitSeconds{0.25};
            // The reference is resolved again after every wait, because the lamp may have been
            // destroyed meanwhile; the routine then keeps waiting without counting.
            if (engine::GameObject* lamp = light.Get()) {
                lamp->SetActive(!lamp->ActiveSelf());
                ++blinks;
            }
        }
    }
};

// Plays the burst on its object every `period` seconds of game time.
class BurstRepeater final : public engine::ComponentOf<BurstRepeater> {
public:
    double period = 0.8;
    void OnStart() override { StartRoutine(Repeat()); }

private:
    engine::Routine Repeat() {
        for (;;) {
            // Plays before the first wait, so the first burst comes at the start and not one
            // period later. An object without a BurstView is skipped for that round.
            if (engine::BurstView* burst = Get<engine::BurstView>()) burst->Play();
            co_await engine::WaitSeconds{period};
        }
    }
};

// Each caller passes ids++ from its scene's counter, so no two meshes built within one scene get
// the same id.
std::shared_ptr<const engine::MeshData> Mesh(const std::vector<Box>& boxes, std::uint64_t id) {
    return std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(boxes, id));
}

engine::GameObject* AddLight(engine::Engine& e) {
    engine::GameObject* sun = e.CreateObject("Sun");
    sun->SetForward({-0.4f, -1.0f, 0.3f});
    sun->Add<engine::LightView>();
    return sun;
}

// The target must already exist when this is called. The camera looks at a point 2 units above it,
// from the given distance.
engine::OrbitCamera* AddCamera(engine::Engine& e, engine::GameObject* target, float distance) {
    engine::GameObject* rig = e.CreateObject("Main Camera");
    rig->SetTag(engine::CameraView::kMainTag);
    rig->Add<engine::CameraView>()->fieldOfView = 50.0f;
    engine::OrbitCamera* orbit = rig->Add<engine::OrbitCamera>();
    orbit->target = target;
    orbit->distance = distance;
    orbit->pivotOffset = {0.0f, 2.0f, 0.0f};
    orbit->heading = 35.0f;
    orbit->pitch = 38.0f;
    return orbit;
}

// Three spinning crates (copies of the "Cube" template) and a tower whose lamp blinks.
void AddCratesAndLamp(engine::Engine& e, glm::vec3 at, std::uint64_t& ids) {
    const std::vector<Box> crate = {
        {{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, {0.9f, 0.5f, 0.15f, 1}},
        {{-0.3f, 1, -0.3f}, {0.3f, 1.6f, 0.3f}, {0.95f, 0.85f, 0.2f, 1}}};
    // DescribeRun searches for "Cube(Clone)", so renaming this template means changing that lookup
    // too.
    engine::GameObject* cube = e.CreateTemplate("Cube");
    const Spinner* spinner = cube->Add<Spinner>();
    cube->Add<engine::MeshView>(Mesh(crate, ids++));
    cube->Add<engine::BarView>()->offset = {0.0f, 2.1f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 position = at + glm::vec3(2.0f * static_cast<float>(i), 0.0f, 0.0f);
        // Instantiating through the Spinner gives back the copy's own Spinner, from which its
        // other components are reached. The quaternion is the identity, with w first.
        if (Spinner* copy = e.Instantiate(*spinner, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f))) {
            // The three copies differ by index: 45, 90 and 135 degrees per second, with bars
            // filled to 1/3, 2/3 and 1.
            copy->degreesPerSecond = 45.0f * static_cast<float>(i + 1);
            if (engine::BarView* bar = copy->Get<engine::BarView>())
                bar->fill = static_cast<float>(i + 1) / 3.0f;
        }
    }
    engine::GameObject* tower = e.CreateObject("Tower");
    tower->SetPosition(at + glm::vec3(-3.0f, 0.0f, 2.0f));
    tower->Add<engine::MeshView>(
        Mesh({{{-0.4f, 0, -0.4f}, {0.4f, 3.0f, 0.4f}, {0.5f, 0.5f, 0.55f, 1}}}, ids++));
    engine::GameObject* lamp = e.CreateObject("Lamp", tower);
    // Local to the tower, whose box is 3 units high, so the bulb rests on its top.
    lamp->SetLocalPosition({0.0f, 3.0f, 0.0f});
    engine::MeshView* bulb = lamp->Add<engine::MeshView>(
        Mesh({{{-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, {1, 0.95f, 0.5f, 1}}}, ids++));
    // With no shadow of its own, the blinking bulb leaves the shadows in the scene unchanged.
    bulb->shadowCasting = engine::ShadowCasting::Off;
    tower->Add<Blinker>()->light = lamp;
}

// Ground, streets and blocks of buildings with roofs, one mesh per block; deterministic.
void AddCity(engine::Engine& e, std::uint64_t& ids) {
    engine::GameObject* city = e.CreateObject("City Blocks");
    std::vector<Box> ground = {{{-40, -1, -40}, {40, 0, 40}, {0.36f, 0.55f, 0.30f, 1}}};
    const Color palette[] = {{0.85f, 0.78f, 0.65f, 1},
                             {0.70f, 0.42f, 0.35f, 1},
                             {0.55f, 0.62f, 0.72f, 1},
                             {0.90f, 0.88f, 0.82f, 1},
                             {0.78f, 0.60f, 0.38f, 1}};
    // A fixed seed and a fixed order of next() calls give the same city on each load. Adding or
    // removing a call changes all the buildings after it.
    std::uint32_t seed = 7;
    auto next = [&seed] {
        // Unsigned arithmetic wraps modulo 2^32, and the result lies between 0 and 0.999. The
        // first call turns seed 7 into 1025555898; shifted by 8 that is 4006077, whose last three
        // digits give 0.077, so the first building is 3 + 0.077 * 12 = 3.924 high.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % 1000) / 1000.0f;
    };
    for (int gx = -3; gx <= 3; ++gx) {
        for (int gz = -3; gz <= 3; ++gz) {
            const glm::vec3 centre(static_cast<float>(gx) * 10.0f, 0.0f,
                                   static_cast<float>(gz) * 10.0f);
            // The slabs are 9 wide on a grid of 10, and the gaps of 1 unit between them are the
            // streets. This comes before the skip below, so the middle square is paved as well.
            ground.push_back({centre + glm::vec3(-4.5f, 0, -4.5f),
                              centre + glm::vec3(4.5f, 0.2f, 4.5f),
                              {0.55f, 0.55f, 0.57f, 1}});
            if (std::abs(gx) <= 1 && std::abs(gz) <= 1) continue;  // a square in the middle
            const float h = 3.0f + next() * 12.0f;
            // At most just under 4, so even with the roof's overhang of 0.3 a building stays
            // within its slab's half width of 4.5.
            const float w = 2.5f + next() * 1.5f;
            const Color c = palette[static_cast<int>(next() * 5) % 5];
            engine::GameObject* block = e.CreateObject("Block", city);
            block->SetPosition(centre);
            block->Add<engine::MeshView>(Mesh({{{-w, 0.2f, -w}, {w, h, w}, c},
                                               {{-w - 0.3f, h, -w - 0.3f},
                                                {w + 0.3f, h + 0.5f, w + 0.3f},
                                                {0.45f, 0.25f, 0.22f, 1}}},
                                              ids++));
        }
    }
    // Created after the loop because all 49 slabs share this one mesh with the ground box. The 40
    // buildings have taken ids 1 to 40 by then, and this mesh gets 41.
    engine::GameObject* floor = e.CreateObject("Ground", city);
    floor->Add<engine::MeshView>(Mesh(ground, ids++));
}

// A button in the bottom-right corner that leads back to the menu.
void AddBackButton(engine::Engine& e) {
    engine::GameObject* canvas = engine::ui::MakeCanvas(e, "DebugCanvas");
    engine::GameObject* corner =
        engine::ui::MakeRect(e, "Corner", canvas, {1.0f, 0.0f}, {-220, 90}, {360, 120});
    engine::ui::MakeButton(e, "BackBtn", corner, {0, 0}, {360, 110}, "返回菜单",
                           {0.2f, 0.55f, 0.95f, 1})
        ->onClick.AddListener([&e] { e.Scenes().Load("ChooseScene"); });
}

void BuildCity(engine::Engine& e) {
    std::uint64_t ids = 1;
    AddLight(e);
    AddCity(e, ids);
    engine::GameObject* plaza = e.CreateObject("Plaza");
    // The height of 0.2 matches the top of the paving slabs.
    AddCratesAndLamp(e, {-2.0f, 0.2f, -2.0f}, ids);

    engine::GameObject* sparks = e.CreateObject("Sparks");
    sparks->SetPosition({3.0f, 0.3f, -6.0f});
    engine::BurstView* burst = sparks->Add<engine::BurstView>();
    burst->desc.count = 40;
    burst->desc.spreadDegrees = 40.0f;
    burst->desc.speedMin = 4.0f;
    burst->desc.speedMax = 8.0f;
    burst->desc.sizeStart = 0.5f;
    burst->desc.sizeEnd = 0.15f;
    // Has to sit on the same object as the BurstView, which it looks up there.
    sparks->Add<BurstRepeater>();

    engine::GameObject* beam = e.CreateObject("Beam");
    engine::LineView* line = beam->Add<engine::LineView>();
    line->SetPoints({-6, 0.5f, 6}, {6, 6, 6});
    line->color = {1, 0.15f, 0.1f, 1};
    line->width = 0.15f;

    engine::GameObject* sign = e.CreateObject("Sign", plaza);
    sign->SetPosition({0.0f, 5.0f, 0.0f});
    engine::TextView* text = sign->Add<engine::TextView>();
    text->text = "Brickfall <color=#ffd000>Demo</color>";
    text->height = 1.2f;

    engine::OrbitCamera* orbit = AddCamera(e, plaza, 34.0f);
    orbit->recenterHeading = false;
    AddBackButton(e);
}

void BuildCrates(engine::Engine& e) {
    std::uint64_t ids = 1;
    AddLight(e);
    engine::GameObject* floor = e.CreateObject("Floor");
    floor->Add<engine::MeshView>(Mesh({{{-8, -1, -8}, {8, 0, 8}, {0.45f, 0.5f, 0.45f, 1}}}, ids++));
    AddCratesAndLamp(e, {0.0f, 0.0f, 0.0f}, ids);
    engine::GameObject* centre = e.CreateObject("Centre");
    // A bare marker for the camera to orbit, placed between the tower at x = -3 and the last crate
    // at x = 4.
    centre->SetPosition({1.0f, 0.0f, 0.0f});
    AddCamera(e, centre, 9.0f);
    AddBackButton(e);
}

}  // namespace

// Only stores the builders under their names; nothing is built until one of the scenes is loaded.
void RegisterDemoScenes(engine::Engine& engine) {
    engine.Scenes().Register("DemoCity", BuildCity);
    engine.Scenes().Register("Demo", BuildCrates);
}

// resumesBefore is the resume count the caller noted before the run; subtracting it leaves only
// the resumes of this run.
std::string DescribeRun(engine::Engine& engine, int frames, std::uint64_t resumesBefore) {
    char text[512];
    int n = std::snprintf(
        text, sizeof text,
        "Brickfall headless: scene '%s', %d frames (%.2f s game time), %zu objects\n"
        "  routines resumed: %llu",
        engine.Scenes().ActiveName().c_str(), frames, engine.Time().GameTime(),
        engine.ObjectCount(),
        static_cast<unsigned long long>(engine.Routines().ResumeCount() - resumesBefore));
    // The lamp and the crates belong to the debug scenes; other scenes have neither.
    const auto more = [&](const char* format, auto value) {
        // snprintf returns the length the full text would have had, so n can exceed the buffer
        // once something was cut off. The test then stops further appends, which would otherwise
        // start past the end.
        if (n >= 0 && static_cast<std::size_t>(n) < sizeof text)
            n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), format, value);
    };
    if (const Blinker* blinker = engine.FindFirst<Blinker>())
        more(", lamp blinks: %d", blinker->blinks);
    if (const engine::GameObject* cube = engine.FindObject("Cube(Clone)"))
        more(", first cube yaw: %.1f degrees", static_cast<double>(cube->EulerAngles().y));
    // The newline is added outside the buffer, so a shortened report still ends its line.
    return std::string(text) + "\n";
}

}  // namespace Tarnok
