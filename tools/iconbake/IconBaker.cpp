/*
 * Turns voxel figures and models into pictures with one headless engine session that all bakes
 * share. A bake builds its subject in that engine, steps frames until the pose is reached,
 * measures the bounds, draws the scene over black and over white, and works colour and alpha out
 * of the two results. The subject is then removed again, because whatever stays in the scene would
 * be in the next picture too. The city sheet blends single bakes into a grid, while the figures'
 * contact sheet is one render of a whole line-up. The icon lists only describe requests and need
 * no session.
 */
#include "tools/iconbake/IconBaker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/MeshView.h"
#include "engine/render/ObjectBounds.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureModels.h"

namespace iconbake {

// The whole baking session: one engine with its render service, reused for every picture.
struct IconBaker::Session {
    engine::Engine engine;
    // Not owned here: Create sets it once, from the service it installs in the engine above.
    engine::RenderService* render = nullptr;
    game::FigureModels models = game::FigureModels::FromPackagedFiles();
};

namespace {

using Session = IconBaker::Session;

// Matches the exact name and returns a copy, so the result does not depend on the kit's list
// staying alive.
std::optional<game::FigureDesc> FindFigure(const std::string& name) {
    for (game::FigureDesc& d : game::FigureKit::All()) {
        if (d.name == name) return d;
    }
    return std::nullopt;
}

// A controller that holds one clip, so a figure can be posed at a clip time by stepping frames.
std::shared_ptr<const engine::AnimatorController> PoseController(const game::FigureDesc& desc,
                                                                 const std::string& clip) {
    auto c = std::make_shared<engine::AnimatorController>("Pose");
    const auto clips = engine::ClipLibrary::Make(desc.rig, game::FigureKit::Metrics(desc));
    c->AddLayer("Base");
    // State 0 belongs to the "Base" layer, which therefore has to be added first. An empty clip
    // name gives the state no clip, which leaves the figure in its rest pose.
    c->AddState(0, "Pose", clip.empty() ? nullptr : clips->Clip(clip));
    return c;
}

// Tries the request's own builder first, then the figure, then the model, and returns null when
// the chosen one cannot be made. The object lives in the session's engine, and the caller must
// destroy it.
engine::GameObject* BuildSubject(Session& s, const IconRequest& r) {
    if (r.build) return r.build(s.engine, s.models);
    if (!r.figure.empty()) {
        const auto desc = FindFigure(r.figure);
        if (!desc) {
            engine::Log::Warning("iconbake: no figure " + r.figure);
            return nullptr;
        }
        game::Figure* figure =
            game::Figure::Build(s.engine, *desc, s.models, PoseController(*desc, r.clip));
        // A monster's extra parts sit in named slots, filled here one by one; both hands take the
        // same claw model.
        if (desc->rig == engine::FigureRig::Monster) {
            figure->FillSlot("Slot_Head", game::FigureKit::MonsterSlotModel("horns"), s.models);
            figure->FillSlot("Slot_Back", game::FigureKit::MonsterSlotModel("wings"), s.models);
            figure->FillSlot("Slot_Hand_L", game::FigureKit::MonsterSlotModel("claw"), s.models);
            figure->FillSlot("Slot_Hand_R", game::FigureKit::MonsterSlotModel("claw"), s.models);
            figure->FillSlot("Slot_Tail", game::FigureKit::MonsterSlotModel("tail"), s.models);
        }
        return &figure->Object();
    }
    auto mesh = s.models.Mesh(r.model, {0.5f, 0.5f, 0.5f}, 0.08f);
    // Checked before the object is created, so an unknown model leaves nothing behind in the
    // engine.
    if (!mesh) return nullptr;
    engine::GameObject* object = s.engine.CreateObject("Model");
    object->Add<engine::MeshView>(std::move(mesh));
    return object;
}

// Counts a step as 1/60 s: a clip time of 0.2 s takes 12 steps after the starting one. Bake runs
// this for plain models too, with a time of 0 unless the request says otherwise.
void Pose(engine::Engine& engine, float seconds) {
    engine::FrameStepper frames(engine);
    frames.Step();  // starts the animator at the clip's first frame
    const int steps = static_cast<int>(std::lround(seconds * 60.0f));
    frames.Step(steps);
}

// The frame after Destroy lets the engine carry out the removal before another subject is built or
// drawn.
void Dispose(Session& s, engine::GameObject* object) {
    s.engine.Destroy(object);
    engine::FrameStepper(s.engine).Step();
}

// Two calls differ in the background colour alone, and the alpha recovery relies on that. Fog is
// off because it would tint the subject itself, and the sky is off so that the plain background
// shows.
engine::Environment IconLight(engine::Color background) {
    engine::Environment env;
    env.drawSky = false;
    env.skyHorizon = background;
    env.fogDensity = 0.0f;
    env.lightDirection = glm::normalize(glm::vec3(-0.5f, -1.0f, -0.6f));
    env.lightIntensity = 0.9f;
    env.ambientSky = {0.62f, 0.64f, 0.72f, 1};
    env.ambientGround = {0.36f, 0.32f, 0.30f, 1};
    return env;
}

}  // namespace

// Defined here, where Session is a complete type; the header only declares it, and the unique_ptr
// could not delete it there.
IconBaker::~IconBaker() = default;

std::unique_ptr<IconBaker> IconBaker::Create() {
    // The constructor is private, so make_unique cannot be used.
    std::unique_ptr<IconBaker> baker(new IconBaker());
    engine::WindowDesc desc;
    // The window's size does not limit the pictures, which are drawn into render targets of their
    // own.
    desc.width = 64;
    desc.height = 64;
    desc.headless = true;
    auto window = engine::Window::Create(desc);
    if (!window) return nullptr;
    auto renderer = engine::Renderer::Create();
    if (!renderer) return nullptr;
    // Reached only when window and renderer both exist, so a baker handed to a caller has a
    // session and Bake can use it unchecked.
    baker->session_ = std::make_unique<Session>();
    baker->session_->render = &engine::RenderService::Install(
        baker->session_->engine, std::move(window), std::move(renderer));
    return baker;
}

std::optional<engine::Image> IconBaker::Bake(const IconRequest& r) {
    Session& s = *session_;
    engine::GameObject* subject = BuildSubject(s, r);
    if (subject == nullptr) return std::nullopt;
    Pose(s.engine, r.clipTime);
    // Measured after posing, so the camera frames the pose and not the rest shape.
    const auto bounds = engine::WorldBoundsOf(*subject);
    if (!bounds) {
        Dispose(s, subject);
        return std::nullopt;
    }

    engine::RenderFrame frame;
    // The scene is captured once and drawn twice; between the draws only the environment changes.
    s.render->BuildFrame(frame);
    const float fov = 30.0f;
    const float radius = 0.5f * glm::length(bounds->size);
    // Fits the sphere around the bounding box into the view cone, with 2% to spare. A box of 1 x 2
    // x 2 has a diagonal of 3 and a radius of 1.5, so the camera stands 1.5 / sin 15° * 1.02,
    // about 5.91, away. Any yaw or pitch fits at that distance.
    const float distance = radius / std::sin(glm::radians(fov * 0.5f)) * 1.02f;
    // The camera stands in front of the face (+Z), turned by yaw and raised by pitch.
    const glm::quat turn = glm::angleAxis(glm::radians(180.0f + r.yaw), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(r.pitch), glm::vec3(1, 0, 0));
    // With yaw and pitch 0 this is -Z, so the camera stands on the +Z side. Pitch is applied
    // before yaw and tips the view downwards, which raises the camera.
    const glm::vec3 forward = turn * glm::vec3(0, 0, 1);
    frame.camera.LookAt(bounds->center - forward * distance, bounds->center);
    frame.camera.fieldOfView = fov;

    engine::Renderer& renderer = *s.render->GetRenderer();
    const engine::RenderTargetHandle target = renderer.CreateRenderTarget(r.size, r.size);
    frame.environment = IconLight({0, 0, 0, 1});
    renderer.Render(frame, target);
    const engine::Image black = renderer.ReadPixels(target);
    frame.environment = IconLight({1, 1, 1, 1});
    renderer.Render(frame, target);
    const engine::Image white = renderer.ReadPixels(target);
    renderer.ReleaseRenderTarget(target);
    Dispose(s, subject);

    // Over black a pixel is a·c, over white a·c + (1 − a): the difference gives the alpha.
    engine::Image icon = engine::Image::Filled(r.size, r.size, {0, 0, 0, 0});
    for (int y = 0; y < r.size; ++y) {
        for (int x = 0; x < r.size; ++x) {
            const engine::Rgba8 b = black.At(x, y), w = white.At(x, y);
            // Averages the three channels. A half-covered red pixel reads (128, 0, 0) over black
            // and (255, 127, 127) over white: the difference is 127, the alpha 128, and the red is
            // scaled back to 255.
            const int diff = ((w.r - b.r) + (w.g - b.g) + (w.b - b.b)) / 3;
            const int a = std::clamp(255 - diff, 0, 255);
            // The icon starts out transparent, so nothing needs writing here, and the division by
            // the alpha below never sees zero.
            if (a == 0) continue;
            const auto un = [a](std::uint8_t v) {
                // The cap catches rounding: a value of 101 with alpha 100 gives 257, which would
                // wrap to 1 in a byte.
                return static_cast<std::uint8_t>(std::min(255, v * 255 / a));
            };
            icon.Set(x, y, {un(b.r), un(b.g), un(b.b), static_cast<std::uint8_t>(a)});
        }
    }
    return icon;
}

// Takes the .vox files directly in the folder, not those in subfolders. The folder must exist and
// columns must be at least 1.
engine::Image IconBaker::CitySheet(const std::string& folder, int columns, int cell) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".vox") names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps each model's place the same from run to run.
    std::sort(names.begin(), names.end());
    // Rounds up: 17 models in 8 columns need 3 rows.
    const int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    engine::Image sheet = engine::Image::Filled(columns * cell, rows * cell, {214, 222, 210, 255});
    // Models are named by their path under content/.
    const std::string full = std::filesystem::path(folder).lexically_normal().generic_string();
    const auto content = full.rfind("/content/");
    // The 9 is the length of "/content/", so a path ending in /content/city/world becomes
    // city/world. The last match counts, and a path without one is used whole.
    const std::string sub = content == std::string::npos ? full : full.substr(content + 9);
    for (std::size_t i = 0; i < names.size(); ++i) {
        IconRequest r;
        r.model = sub + "/" + names[i];
        r.size = cell;
        r.yaw = 215.0f;  // the street front of a city model faces away from the icon camera's 0
        r.pitch = 22.0f;
        const auto icon = Bake(r);
        // A model that fails leaves its cell empty; the others keep their places, since these come
        // from the index.
        if (!icon) continue;
        // With 8 columns and cells of 200, model 10 starts at x = 2 * 200 and y = 1 * 200.
        const int ox = static_cast<int>(i) % columns * cell;
        const int oy = static_cast<int>(i) / columns * cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                const engine::Rgba8 c = icon->At(x, y);
                const engine::Rgba8 under = sheet.At(ox + x, oy + y);
                const auto mix = [&](std::uint8_t a, std::uint8_t b) {
                    // Weights the icon by its alpha and the sheet by the rest: black at alpha 128
                    // over 214 gives 106.
                    return static_cast<std::uint8_t>((a * c.a + b * (255 - c.a)) / 255);
                };
                sheet.Set(ox + x, oy + y,
                          {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), 255});
            }
    }
    return sheet;
}

engine::Image IconBaker::ContactSheet(int width, int height) {
    Session& s = *session_;
    struct Posed {
        const char* figure;
        const char* clip;
        float time;
    };
    const Posed lineup[] = {
        {"humanoid_soldier", "Aim", 0.2f},   {"humanoid_scientist", "Point", 0.4f},
        {"humanoid_civilian", "Walk", 0.2f}, {"brute", "Walk", 0.3f},
        {"monster", "Idle", 0.5f},           {"dog", "Run", 0.1f},
        {"paper_kid", "Walk", 0.15f},        {"paper_guard", "Idle", 0.3f},
        {"car_red", "Drive", 0.1f},          {"car_blue", "Death", 1.0f},
    };
    std::vector<engine::GameObject*> placed;
    float x = 0.0f;
    for (const Posed& p : lineup) {
        IconRequest r;
        r.figure = p.figure;
        r.clip = p.clip;
        engine::GameObject* subject = BuildSubject(s, r);
        if (subject == nullptr) continue;
        const bool wide = std::string(p.figure).starts_with("car");
        const bool dog = std::string(p.figure) == "dog";
        // Half a slot is added before placing and half after, so each subject stands in the middle
        // of its own. Two people stand 1.64 apart, a person and a car 1.92. At the end x is the
        // length of the whole row, which the ground and the camera use.
        x += wide ? 1.1f : 0.82f;
        subject->SetPosition(
            {-x, 0, 0});  // the camera's right is -X: the lineup reads left to right
        // Cars and the dog show their side, the others face the camera, a little turned.
        subject->SetRotation(
            glm::angleAxis(glm::radians(wide || dog ? -65.0f : -15.0f), glm::vec3(0, 1, 0)));
        x += wide ? 1.1f : 0.82f;
        placed.push_back(subject);
    }
    // Every figure holds its own clip time: step each to its time with the others paused.
    float longest = 0.0f;
    for (const Posed& p : lineup)
        longest = std::max(longest, p.time);
    engine::FrameStepper frames(s.engine);
    // Starts the animators at their first frame, as in Pose, before any speed is set.
    frames.Step();
    for (int f = 0; f < static_cast<int>(std::lround(longest * 60.0f)); ++f) {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            auto* animator = placed[i]->Get<engine::AnimatorComponent>();
            // Speed 0 freezes a pose while the others run on: a time of 0.5 s plays for f = 0 to
            // 29 and then holds.
            if (animator) animator->Live().SetSpeed(f < lineup[i].time * 60.0f ? 1.0f : 0.0f);
        }
        frames.Step();
    }

    // The top lies at y = 0, the height the figures are placed at, and the box reaches 30 beyond
    // both ends of the row.
    const engine::Box ground{
        {-x - 30.0f, -0.2f, -40.0f}, {30.0f, 0.0f, 30.0f}, {0.56f, 0.62f, 0.5f, 1}};
    engine::GameObject* floor = s.engine.CreateObject("Ground");
    floor->Add<engine::MeshView>(std::make_shared<const engine::MeshData>(
        engine::MakeBoxMesh(std::span(&ground, 1), engine::NewMeshId())));

    engine::RenderFrame frame;
    s.render->BuildFrame(frame);
    // Changes only some settings; the rest of the environment stays as BuildFrame filled it.
    frame.environment.fogDensity = 0.0f;
    frame.environment.lightDirection = glm::normalize(glm::vec3(-0.6f, -1.0f, -0.7f));
    frame.environment.shadowDistance = 30.0f;
    frame.camera.fieldOfView = 24.0f;
    // The row runs from 0 to -x, so its middle is at half of that.
    const glm::vec3 centre(-x * 0.5f, 0.85f, 0.0f);
    frame.camera.LookAt(centre + glm::vec3(0.0f, 2.2f, 13.5f), centre);

    engine::Renderer& renderer = *s.render->GetRenderer();
    const engine::RenderTargetHandle target = renderer.CreateRenderTarget(width, height);
    renderer.Render(frame, target);
    engine::Image sheet = renderer.ReadPixels(target);
    renderer.ReleaseRenderTarget(target);
    for (engine::GameObject* object : placed)
        s.engine.Destroy(object);
    // The one frame stepped in here follows the Destroy calls for the whole line-up as well.
    Dispose(s, floor);
    return sheet;
}

// Paths are relative to content/; the caller puts the folder in front.
std::vector<IconEntry> IconBaker::CommittedIcons() {
    std::vector<IconEntry> icons;
    // Size and pitch are not set, so these icons keep the request's defaults of 128 pixels and 20
    // degrees.
    const auto figure = [&](const char* name, const char* clip, float time, float yaw) {
        IconRequest r;
        r.figure = name;
        r.clip = clip;
        r.clipTime = time;
        r.yaw = yaw;
        icons.push_back({std::string("Icons/figure_") + name + ".png", r});
    };
    figure("humanoid_soldier", "Aim", 0.2f, 30.0f);
    figure("humanoid_scientist", "Idle", 0.0f, 30.0f);
    figure("brute", "Idle", 0.0f, 30.0f);
    figure("monster", "Idle", 0.0f, 25.0f);
    figure("dog", "Idle", 0.0f, 60.0f);
    figure("car_red", "Idle", 0.0f, 50.0f);
    // The city's held items, seen from the side (their barrels point along +y of the file).
    for (const char* item : {"hammer", "rifle", "rocket_launcher", "hand_blaster", "gravity_gun",
                             "portal_gun", "tnt", "bomb", "explosive"}) {
        IconRequest r;
        r.model = std::string("city/items/") + item + ".vox";
        r.yaw = 100.0f;
        r.pitch = 15.0f;
        icons.push_back({std::string("Icons/city/") + item + ".png", r});
    }
    return icons;
}

std::vector<IconEntry> IconBaker::ClassicIcons() {
    std::vector<IconEntry> icons;
    // Seen from the side the models face (+y in the model), a little from above for the props.
    const auto model = [&](const std::string& name, int size, float yaw, float pitch) {
        IconRequest r;
        r.model = "classic/" + name + ".vox";
        r.size = size;
        r.yaw = yaw;
        r.pitch = pitch;
        // One name serves both ends: "coin" reads classic/coin.vox and goes to
        // UI/classic/coin.png. The iconbake tool looks for "weapon_" in this path to decide which
        // icons also get a silhouette.
        icons.push_back({"UI/classic/" + name + ".png", r});
    };
    for (int i = 0; i < 13; ++i)
        model("weapon_" + std::to_string(i), 256, 0.0f, 8.0f);
    model("coin", 128, 0.0f, 0.0f);
    model("chest_closed", 192, 20.0f, 22.0f);
    model("chest_open", 192, 20.0f, 22.0f);
    model("lock", 128, 0.0f, 0.0f);
    model("star_empty", 128, 0.0f, 0.0f);
    model("star_lit", 128, 0.0f, 0.0f);
    model("ship", 192, 20.0f, 35.0f);
    model("turret", 192, 25.0f, 15.0f);
    model("flag_zh", 128, 0.0f, 0.0f);
    model("flag_en", 128, 0.0f, 0.0f);
    model("card", 192, 0.0f, 0.0f);
    model("card_claimed", 192, 0.0f, 0.0f);
    model("button", 192, 0.0f, 0.0f);
    model("button_locked", 192, 0.0f, 0.0f);
    for (int i = 0; i < 10; ++i)
        model("star_buff_" + std::to_string(i), 192, 0.0f, 0.0f);
    return icons;
}

// Gives every pixel the same dark colour and keeps its alpha, so the shape and its soft edges
// match the icon's and transparent pixels stay transparent.
engine::Image IconBaker::Silhouette(const engine::Image& icon) {
    engine::Image shadow = icon;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const engine::Rgba8 c = icon.At(x, y);
            shadow.Set(x, y, {26, 28, 38, c.a});
        }
    }
    return shadow;
}

}  // namespace iconbake
