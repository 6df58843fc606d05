/*
 * Builds the destruction demo scene in code and registers the builder under the scene's name. A
 * load first makes sure of a voxel manager, then creates the templates, the four debris settings
 * that point at them, the building, the camera rig with its tools, and last the UI, which is
 * handed references to what was built. While the scene runs, the parts work through components and
 * callbacks: a cut on the building raises events that spawn dust and time out loose cubes, the
 * buttons call the tool and reset components, and a publisher reports the state to scripted
 * sessions.
 */
#include "voxel/demo/DestructionDemo.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/ScenarioState.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/BurstView.h"
#include "engine/render/CameraView.h"
#include "engine/render/LightView.h"
#include "engine/render/MeshView.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"
#include "voxel/DestroyVoxelObj.h"
#include "voxel/DynSettings.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/Mod_DestroyParticleEffect.h"
#include "voxel/Mod_DestructionForce.h"
#include "voxel/VoxCollider.h"
#include "voxel/VoxFileDataProvider.h"
#include "voxel/VoxFileSource.h"
#include "voxel/VoxelManager.h"
#include "voxel/VoxelManagerComponent.h"
#include "voxel/demo/CameraFit.h"
#include "voxel/demo/CameraOrbit.h"
#include "voxel/demo/ClickToDestroy.h"
#include "voxel/demo/ClickToDestroyDemo.h"
#include "voxel/demo/DemoSupport.h"
#include "voxel/demo/Explosive.h"
#include "voxel/demo/SphereHit.h"
#include "voxel/demo/UIControl.h"

namespace Frangor {

namespace {

namespace ui = engine::ui;
using engine::Box;
using engine::Color;
using engine::GameObject;

constexpr float kVoxel = kDestructionDemoVoxelSize;
// The cut-off part is registered under this name, and the building's isolation settings ask for it
// by the same name, so both must use this constant.
constexpr const char* kFragmentTemplate = "DestructionDemo/Fragment";

// Mesh ids of the scene's hand-made boxes (voxel meshes take run-wide ids above 2^32).
enum MeshIds : std::uint64_t { kGroundMesh = 9001, kBallMesh, kBombMesh, kCubeMesh };

std::shared_ptr<const engine::MeshData> BoxMesh(const std::vector<Box>& boxes, std::uint64_t id) {
    return std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(boxes, id));
}

// Model sources the manager reads through, kept as engine services so that they outlive it.
using PackagedSource = VoxFileSourceFor<const engine::PackagedFiles>;
using ResourceSource = VoxFileSourceFor<const engine::Resources>;

// --- templates ------------------------------------------------------------------------------

// A voxel object piece that falls: its mesh node with a convex collider, a body (held still by
// the object until its first collider is baked).
template <class Obj>
Obj* MakeFallingPiece(engine::Engine& e, const std::string& name,
                      std::shared_ptr<MeshSettingsObj> meshSettings, float mass) {
    GameObject* piece = e.CreateTemplate(name);
    GameObject* node = e.CreateObject("Voxel Mesh", piece);
    engine::MeshView* view = node->Add<engine::MeshView>();
    engine::MeshCollider* collider = node->Add<engine::MeshCollider>();
    // A body that moves generally needs a convex shape in physics engines. The building has no
    // body, and its mesh collider is left without this setting.
    collider->SetConvex(true);
    engine::RigidBody* body = piece->Add<engine::RigidBody>();
    body->SetMass(mass);
    body->SetDamping(0.05f, 0.3f);
    Obj* obj = piece->Add<Obj>();
    obj->targetFilter = view;
    obj->targetCollider = engine::Ref<engine::Collider>(collider);
    obj->meshSettings = std::move(meshSettings);
    // The building uses the same two scales, so a cell of a falling piece is as large as a cell of
    // the model it came from.
    obj->objectScale = kVoxel;
    obj->dynamicScale = kVoxel;
    return obj;
}

// Makes a new template on every call, so a caller may change its own: the building raises its
// count from 30 to 40, while the dust of the cut-off parts keeps 30.
GameObject* MakeDustTemplate(engine::Engine& e) {
    GameObject* dust = e.CreateTemplate("Dust");
    engine::BurstView* burst = dust->Add<engine::BurstView>();
    burst->playOnStart = true;
    burst->desc.count = 30;
    burst->desc.speedMin = 1.0f;
    burst->desc.speedMax = 3.0f;
    burst->desc.sizeStart = 0.25f;
    burst->desc.sizeEnd = 0.05f;
    return dust;
}

// A bomb's blast: a short white-hot flash of large particles, then a slow cloud of grey smoke.
GameObject* MakeBlastTemplate(engine::Engine& e) {
    GameObject* blast = e.CreateTemplate("Blast");
    engine::BurstView* flash = blast->Add<engine::BurstView>();
    flash->playOnStart = true;
    flash->desc.count = 60;
    flash->desc.speedMin = 6.0f;
    flash->desc.speedMax = 14.0f;
    flash->desc.lifetimeMin = 0.12f;
    flash->desc.lifetimeMax = 0.3f;
    flash->desc.sizeStart = 1.6f;
    flash->desc.sizeEnd = 0.4f;
    flash->desc.colorStart = {1.0f, 0.97f, 0.8f, 1.0f};
    flash->desc.colorEnd = {1.0f, 0.55f, 0.1f, 0.0f};
    flash->desc.gravity = {0.0f, 0.0f, 0.0f};
    flash->desc.drag = 4.0f;
    // The smoke hangs under the flash, so one instance of the blast brings both bursts. They start
    // together, but the flash is gone after at most 0.3 seconds, while the smoke lasts 1.4 to 2.6
    // seconds and grows from 0.9 to 2.2.
    GameObject* smoke = e.CreateObject("Smoke", blast);
    engine::BurstView* cloud = smoke->Add<engine::BurstView>();
    cloud->playOnStart = true;
    cloud->desc.count = 45;
    cloud->desc.spreadDegrees = 70.0f;
    cloud->desc.speedMin = 0.8f;
    cloud->desc.speedMax = 3.0f;
    cloud->desc.lifetimeMin = 1.4f;
    cloud->desc.lifetimeMax = 2.6f;
    cloud->desc.sizeStart = 0.9f;
    cloud->desc.sizeEnd = 2.2f;
    cloud->desc.colorStart = {0.42f, 0.40f, 0.38f, 0.85f};
    cloud->desc.colorEnd = {0.6f, 0.6f, 0.6f, 0.0f};
    // World y points up, so a positive value makes the smoke rise. The flash has no gravity, and
    // its high drag slows its fast particles instead.
    cloud->desc.gravity = {0.0f, 0.6f, 0.0f};
    cloud->desc.drag = 1.2f;
    cloud->desc.seed = 7;
    return blast;
}

// The templates of one scene build. The pointers are plain: the engine made the objects, and this
// struct does not own them. They are copied into the settings, items and bombs, so the struct
// itself is needed only while building.
struct Templates {
    GameObject* debris = nullptr;
    GameObject* cube = nullptr;
    GameObject* ball = nullptr;
    GameObject* bomb = nullptr;
    GameObject* stickyBomb = nullptr;
    GameObject* blast = nullptr;
};

Templates MakeTemplates(engine::Engine& e, const std::shared_ptr<MeshSettingsObj>& meshSettings) {
    Templates t;
    // Debris pieces: pooled, back in the pool one to three seconds after they were handed out.
    auto debrisSettings = std::make_shared<MeshSettingsObj>(*meshSettings);
    // Set on a copy, because the original settings object is also used by the building and the
    // cut-off parts, which must not take over this action.
    debrisSettings->emptyAction = EmptyAction::Deactive;
    VoxelObjBase* debris = MakeFallingPiece<VoxelObjBase>(e, "Debris", debrisSettings, 0.5f);
    debris->setPivot = false;
    // This component also marks a piece as debris: the publisher counts these components, and the
    // building's callback for spawned fragments leaves pieces that have one alone.
    debris->Object().Add<DestroyVoxelObj>()->destroyTime = 3.0f;
    t.debris = &debris->Object();

    // Single cubes (the cube setting), scaled to one cell and tinted with its colour by the
    // object that spawns them: the mesh itself is white.
    t.cube = e.CreateTemplate("Cube");
    t.cube->Add<engine::MeshView>(
        BoxMesh({{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {1, 1, 1, 1}}}, kCubeMesh));
    // The same size as the mesh, which runs from -0.5 to 0.5, so the collider and the visible cube
    // stay equal when the object is scaled.
    t.cube->Add<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    t.cube->Add<engine::RigidBody>()->SetMass(0.1f);

    // A heavy ball that cuts what it hits, harder the faster it goes.
    t.ball = e.CreateTemplate("Ball");
    t.ball->Add<engine::MeshView>(
        BoxMesh({{{-0.3f, -0.3f, -0.3f}, {0.3f, 0.3f, 0.3f}, {0.25f, 0.25f, 0.3f, 1}}}, kBallMesh));
    // Slightly more than the box's half side of 0.3, so the sphere covers the faces, while the
    // corners, about 0.52 from the centre, stick out. A sphere rolls where a box would come to
    // rest on a side.
    t.ball->Add<engine::SphereCollider>()->SetRadius(0.35f);
    engine::RigidBody* ballBody = t.ball->Add<engine::RigidBody>();
    ballBody->SetMass(20.0f);
    // A fast small body can pass through a thin wall between two physics steps; continuous
    // detection is there to catch such hits.
    ballBody->SetContinuous(true);
    VoxCollider* cutter = t.ball->Add<VoxCollider>();
    cutter->minCollisionRelative = 2.0f;
    cutter->destructionRadius = 0.6f;
    cutter->useRelativeVelocity = true;
    cutter->useObjScale = true;

    // Must come before the bombs: makeBomb copies this pointer into each Explosive and would copy
    // null if the blast were made later.
    t.blast = MakeBlastTemplate(e);
    // Bombs: thrown ones bounce about for two seconds, stuck ones sit on the wall for one.
    const std::vector<Box> bombShape = {
        {{-0.25f, -0.25f, -0.25f}, {0.25f, 0.25f, 0.25f}, {0.85f, 0.12f, 0.1f, 1}},
        {{-0.06f, 0.25f, -0.06f}, {0.06f, 0.45f, 0.06f}, {1.0f, 0.85f, 0.2f, 1}}};
    // Builds both bombs from one shape and one mesh id; they differ in delay and body. Without a
    // body the bomb gets neither collider nor rigid body, so gravity does not pull it off the
    // place where it was put.
    auto makeBomb = [&](const std::string& name, float delay, bool withBody) {
        GameObject* bomb = e.CreateTemplate(name);
        bomb->Add<engine::MeshView>(BoxMesh(bombShape, kBombMesh));
        if (withBody) {
            bomb->Add<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            bomb->Add<engine::RigidBody>()->SetMass(2.0f);
        }
        Explosive* explosive = bomb->Add<Explosive>();
        explosive->explosionDelay = delay;
        explosive->explosionRadius = 4.0f;
        explosive->explosionForce = 12.0f;
        explosive->blastEffect = t.blast;
        return bomb;
    };
    t.bomb = makeBomb("Bomb", 2.0f, true);
    t.stickyBomb = makeBomb("StickyBomb", 1.0f, false);
    return t;
}

// Cut-off parts: destructible themselves, without isolation of their own, debris as the
// building's default setting.
void RegisterFragmentTemplate(engine::Engine& e, std::shared_ptr<MeshSettingsObj> meshSettings,
                              std::shared_ptr<DynSettings> dynSettings) {
    engine::TemplateRegistry& registry = engine::TemplateRegistry::Of(e);
    // The factory holds its own shared pointers to both settings, so they live as long as the
    // registration, even after the scene builder has returned. It creates objects in the engine it
    // is called with, not in the one used for registering.
    registry.Register(kFragmentTemplate, [meshSettings, dynSettings](engine::Engine& en) {
        DynamicVoxelObj* part =
            MakeFallingPiece<DynamicVoxelObj>(en, "Fragment", meshSettings, 5.0f);
        auto iso = std::make_shared<Isolation::IsoSettings>();
        iso->isolationMode = Isolation::IsolationMode::None;
        iso->runIsolationOnStart = false;
        part->isoSettings = iso;
        part->dynamicSettings = dynSettings;
        // Adds a dust template of its own each time the factory runs.
        part->Object().Add<Mod_DestroyParticleEffect>()->particleEffect = MakeDustTemplate(en);
        return &part->Object();
    });
}

// --- the scene's UI ---------------------------------------------------------------------------

constexpr Color kPanel{0.08f, 0.10f, 0.22f, 0.85f};
constexpr Color kButton{0.20f, 0.55f, 0.95f, 1.0f};
constexpr Color kQuiet{0.32f, 0.36f, 0.48f, 1.0f};
constexpr Color kField{0.16f, 0.18f, 0.30f, 1.0f};
constexpr Color kChosen{0.98f, 0.62f, 0.15f, 1.0f};

// Labels on the panel and the bars take no pointer: presses land on the panel under them.
engine::Text* Label(engine::Engine& e, const std::string& name, GameObject* parent,
                    glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize) {
    engine::Text* label = ui::MakeLabel(e, name, parent, position, size, text, fontSize);
    label->raycastTarget = false;
    return label;
}

// Lights up the tool bar's button of the tool in use: cutting, or the item SphereHit holds.
class ToolBarView final : public engine::ComponentOf<ToolBarView> {
public:
    engine::Ref<SphereHit> sphereHit;
    std::vector<engine::Ref<engine::UiImage>> buttons;  ///< cutting first, then the items

    void OnFrame() override {
        const SphereHit* hit = sphereHit.Get();
        // Cutting has no item, so the item index is shifted by one to match the buttons: -1 gives
        // button 0, and item 2 gives button 3. A missing SphereHit also lights the cutting button.
        // As this is worked out each frame, a tool change from elsewhere shows without an event.
        const int chosen = hit != nullptr ? hit->SelectedIndex() + 1 : 0;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (engine::UiImage* image = buttons[i].Get())
                image->color = static_cast<int>(i) == chosen ? kChosen : kButton;
        }
    }
};

// What the scene publishes to scripted sessions: the model shown, the building's cells left and
// the debris pieces in flight.
class DemoStatePublisher final : public engine::ComponentOf<DemoStatePublisher> {
public:
    engine::Ref<DynamicVoxelObj> building;
    engine::Ref<VoxFileDataProvider> provider;

    void OnCreated() override {
        // The callback reaches the component through its this pointer, so the token is kept in a
        // member and lives as long as the component does.
        token_ = engine::ScenarioState::Of(OwnerEngine()).Add([this](engine::ScenarioState& state) {
            state.Set("debris", OwnerEngine().FindAll<DestroyVoxelObj>().size());
            const DynamicVoxelObj* target = building.Get();
            // All three keys are set on each call: a building that is gone reports 0 cells, and a
            // missing provider reports an empty model name.
            state.Set("buildingCells", target ? target->ActiveVoxelCount() : 0);
            const VoxFileDataProvider* source = provider.Get();
            state.Set("model", source ? source->modelPath : std::string());
        });
    }

private:
    engine::ScenarioState::Token token_;
};

struct Controls {
    engine::Ref<SphereHit> sphereHit;
    engine::Ref<ClickToDestroy> clickToDestroy;
    engine::Ref<VoxFileDataProvider> provider;
    // Kept in the order of the modes in BuildDestructionDemo, which the setting names in BuildUi
    // follow.
    std::vector<std::shared_ptr<DynSettings>> dynSettings;
};

// Creates the canvas with the side panel, the tool bar and the hint, and connects them to the
// scene. Two components share the panel, the path field and the model provider: ClickToDestroyDemo
// takes the radius and the typed path, UIControl the two dropdowns and the reset button.
void BuildUi(engine::Engine& e, const Controls& c) {
    GameObject* canvas = ui::MakeCanvas(e, "DemoCanvas");

    // The side panel: model, destruction setting, cut radius, typed model path, reset, back.
    GameObject* panel = ui::MakeRect(e, "DemoPanel", canvas, {0.0f, 1.0f}, {250, -330}, {460, 620});
    panel->Add<engine::Panel>()->color = kPanel;
    Label(e, "DemoTitle", panel, {0, 270}, {420, 70}, "破坏演示", 52);

    Label(e, "ModelLabel", panel, {-150, 195}, {120, 60}, "模型", 34);
    engine::Dropdown* models =
        ui::MakeDropdown(e, "ModelDropdown", panel, {60, 195}, {300, 64}, kField);
    Label(e, "SettingLabel", panel, {-150, 115}, {120, 60}, "碎片", 34);
    engine::Dropdown* settings =
        ui::MakeDropdown(e, "SettingDropdown", panel, {60, 115}, {300, 64}, kField);

    Label(e, "RadiusLabel", panel, {-150, 35}, {120, 60}, "半径", 34);
    engine::Slider* slider =
        ui::MakeSlider(e, "RadiusSlider", panel, {20, 35}, {220, 40}, kField, kChosen);
    slider->SetRange(1.0f, 12.0f);
    // Equal to the radius the scene builder gives ClickToDestroy. ClickToDestroyDemo copies the
    // slider over that one each frame, so to change the starting radius for good, change it here.
    slider->SetValueWithoutNotify(4.0f);
    engine::Text* value = Label(e, "RadiusValue", panel, {175, 35}, {80, 60}, "", 34);

    // The field shows the path of the model on the ground; typing another loads that one.
    engine::TextInput* path =
        ui::MakeTextInput(e, "ModelPath", panel, {-50, -60}, {320, 64}, "demo/house", kField);
    path->SetValue(kDestructionDemoModel);
    engine::Button* load =
        ui::MakeButton(e, "LoadPathBtn", panel, {160, -60}, {100, 64}, "载入", kButton);
    engine::Text* message = Label(e, "PathMessage", panel, {0, -125}, {440, 60}, "", 26);
    message->color = {1.0f, 0.75f, 0.4f, 1.0f};

    engine::Button* reset =
        ui::MakeButton(e, "ResetBtn", panel, {-105, -225}, {190, 80}, "重置", kButton);
    engine::Button* back =
        ui::MakeButton(e, "BackBtn", panel, {105, -225}, {190, 80}, "返回", kQuiet);

    ClickToDestroyDemo* demo = panel->Add<ClickToDestroyDemo>();
    demo->clickToDestroy = c.clickToDestroy;
    demo->slider = slider;
    demo->valueText = value;
    demo->pathInput = path;
    demo->messageText = message;
    demo->targetProvider = c.provider;
    // The listener keeps a Ref and looks it up at the click, so a click after the component is
    // gone plays the sound and does nothing more. The other buttons that call a component do the
    // same.
    load->onClick.AddListener([ref = engine::Ref<ClickToDestroyDemo>(demo)] {
        demo::PlaySound(Tarnok::Sounds::Click);
        if (ClickToDestroyDemo* d = ref.Get()) d->ResetB();
    });

    UIControl* control = panel->Add<UIControl>();
    control->modelDropdown = models;
    control->settingsDropdown = settings;
    control->pathInput = path;
    control->targetProvider = c.provider;
    control->dynSettings = c.dynSettings;
    // One name for each mode, in order: 碎块 for SphereBasedFragments, 整块 for SingleFragment, 方块 for
    // VoxelFragment, 消除 for Remove. If the modes are reordered or extended, this list must change
    // with them.
    control->settingNames = {"碎块", "整块", "方块", "消除"};
    control->folder = "demo";
    // Both panel components have a method called ResetB. This button calls the one of UIControl,
    // while the load button calls the one of ClickToDestroyDemo, which checks the typed path.
    reset->onClick.AddListener([ref = engine::Ref<UIControl>(control)] {
        demo::PlaySound(Tarnok::Sounds::Click);
        if (UIControl* u = ref.Get()) u->ResetB();
    });
    back->onClick.AddListener([&e] {
        demo::PlaySound(Tarnok::Sounds::Click);
        e.Scenes().Load("ChooseScene");
    });

    // The tool bar: cutting, or one of the items.
    GameObject* bar = ui::MakeRect(e, "ToolBar", canvas, {0.5f, 0.0f}, {0, 80}, {1000, 120});
    bar->Add<engine::Panel>()->color = kPanel;
    ToolBarView* toolView = bar->Add<ToolBarView>();
    toolView->sphereHit = c.sphereHit;
    const char* tools[] = {"切割", "扔球", "扔炸弹", "贴炸弹"};
    for (int i = 0; i < 4; ++i) {
        // The centres fall at -360, -120, 120 and 360, even about the middle of the bar. At a
        // width of 220 this leaves gaps of 20, and the outer edges at 470 stay inside the bar's
        // half width of 500.
        engine::Button* tool = ui::MakeButton(e, std::string("ToolBtn") + std::to_string(i), bar,
                                              {-360.0f + 240.0f * static_cast<float>(i), 0},
                                              {220, 90}, tools[i], kButton);
        // The place in this list is what ToolBarView compares with the chosen tool, so the buttons
        // must be added in the order of the tools.
        toolView->buttons.emplace_back(tool->Get<engine::UiImage>());
        // Button i picks item i - 1, so the labels must follow the order of the items in
        // BuildDestructionDemo: button 3, 贴炸弹, picks item 2, the sticky bomb.
        tool->onClick.AddListener([ref = c.sphereHit, i] {
            demo::PlaySound(Tarnok::Sounds::SwitchWeapon);
            if (SphereHit* hit = ref.Get()) hit->SelectItem(i - 1);  // -1: back to cutting
        });
    }
    GameObject* hint = ui::MakeRect(e, "Hint", canvas, {0.5f, 0.0f}, {0, 170}, {1900, 50});
    engine::Text* hintText = hint->Add<engine::Text>();
    hintText->text = "左键切割 · 右键或双指拖动旋转 · 滚轮缩放 · Esc 回到切割";
    hintText->fontSize = 30;
    hintText->align = engine::TextAlign::Center;
    // The hint is 1900 wide and lies over the view; as a pointer target it could take presses
    // meant for the model behind it.
    hintText->raycastTarget = false;
}

// Keeps every model in view: a tall one moves the focus up and the camera back.
void AddCameraFit(GameObject* rig, DynamicVoxelObj* building, CameraOrbit* orbit,
                  engine::CameraView* camera, GameObject* focus) {
    CameraFit* fit = rig->Add<CameraFit>();
    fit->model = engine::Ref<VoxelObjBase>(building);
    fit->orbit = orbit;
    fit->cam = camera;
    fit->focus = focus;
    fit->voxelSize = kVoxel;
}

}  // namespace

VoxelManager& EnsureVoxelManager(engine::Engine& e) {
    // A manager that is already registered is returned as it stands, and the sources below are not
    // touched.
    if (VoxelManager* manager = VoxelManager::Registered()) return *manager;
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) {
        auto own = std::make_unique<engine::PackagedFiles>();
        // Initialised before it becomes a service, so that nobody can get it from the engine
        // before it is ready.
        own->Initialise();
        // The engine takes ownership here, and the pointer is taken from the object it now holds,
        // since own is empty after the move.
        files = &e.SetService(std::move(own));
    }
    VoxFileSource* packaged = e.Service<PackagedSource>();
    if (packaged == nullptr) packaged = &e.SetService(std::make_unique<PackagedSource>(*files));
    VoxFileSource* resources = e.Service<ResourceSource>();
    if (resources == nullptr) {
        // Resources are optional: without that service the pointer stays null and is passed to the
        // manager as null. Packaged files, in contrast, are created above when they are missing.
        if (const engine::Resources* r = e.Service<engine::Resources>())
            resources = &e.SetService(std::make_unique<ResourceSource>(*r));
    }
    GameObject* holder = e.CreateObject("VoxelManager");
    VoxelManagerComponent* component = holder->Add<VoxelManagerComponent>();
    component->manager.packagedFiles = packaged;
    component->manager.resources = resources;
    component->manager.packagedDataFolder = files->Root();
    // The manager is part of the component, so this reference is good only as long as the holder
    // object lives.
    return component->manager;
}

// Cut-off parts are DynamicVoxelObj too, so the type alone does not tell the building. Their
// template has no VoxFileDataProvider, and that is the test here. Gives the first match, or null
// when there is none.
DynamicVoxelObj* DemoBuilding(const engine::Engine& e) {
    for (DynamicVoxelObj* obj : e.FindAll<DynamicVoxelObj>()) {
        if (obj->Get<VoxFileDataProvider>() != nullptr) return obj;
    }
    return nullptr;
}

void BuildDestructionDemo(engine::Engine& e) {
    EnsureVoxelManager(e);
    // Made now, so the players are ready for the first sound of the scene.
    Tarnok::SoundMgr::Instance();

    GameObject* sun = e.CreateObject("Sun");
    sun->SetForward({-0.45f, -1.0f, 0.35f});
    sun->Add<engine::LightView>();

    GameObject* ground = e.CreateObject("Ground");
    // Two boxes in one mesh: a green slab with its top at y = 0, and a grey square whose top lies
    // 0.02 higher, so that the two surfaces do not coincide and flicker.
    ground->Add<engine::MeshView>(BoxMesh({{{-40, -1, -40}, {40, 0, 40}, {0.36f, 0.55f, 0.30f, 1}},
                                           {{-9, 0, -9}, {9, 0.02f, 9}, {0.55f, 0.55f, 0.57f, 1}}},
                                          kGroundMesh));
    // Centre -0.5 and height 1 span y from -1 to 0, the same as the slab. The thin grey square has
    // no collider of its own.
    ground->Add<engine::BoxCollider>()->SetCenterAndSize({0, -0.5f, 0}, {80, 1, 80});

    auto meshSettings = std::make_shared<MeshSettingsObj>();
    Templates templates = MakeTemplates(e, meshSettings);
    // The order is carried into dynSettings, whose first entry is the starting setting of the
    // building and the setting of the cut-off parts.
    const DestructionMode modes[] = {DestructionMode::SphereBasedFragments,
                                     DestructionMode::SingleFragment,
                                     DestructionMode::VoxelFragment, DestructionMode::Remove};
    std::vector<std::shared_ptr<DynSettings>> dynSettings;
    for (DestructionMode mode : modes) {
        auto settings = std::make_shared<DynSettings>();
        settings->destructionMode = mode;
        // Both templates are set whatever the mode, so choosing another setting later needs no
        // further setup.
        settings->fragmentPrefab = templates.debris;
        settings->voxelPrefab = templates.cube;
        dynSettings.push_back(settings);
    }
    // Registered anew for each load: the templates it refers to belong to this scene.
    RegisterFragmentTemplate(e, meshSettings, dynSettings[0]);

    // The building: a z-up model turned to stand on the ground, its base centred on the origin.
    GameObject* fragments = e.CreateObject("Fragments");
    GameObject* building = e.CreateObject("Building");
    // A turn of -90 degrees about x takes the model's up axis (0, 0, 1) to the world's (0, 1, 0).
    building->SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    GameObject* meshNode = e.CreateObject("Voxel Mesh", building);
    engine::MeshView* view = meshNode->Add<engine::MeshView>();
    engine::MeshCollider* collider = meshNode->Add<engine::MeshCollider>();
    auto iso = std::make_shared<Isolation::IsoSettings>();
    iso->isolationMode = Isolation::IsolationMode::Fragment;
    iso->isolationFragmentPrefab = kFragmentTemplate;
    iso->runIsolationOnStart = false;
    iso->minVoxelCount = 2;
    DynamicVoxelObj* obj = building->Add<DynamicVoxelObj>();
    obj->targetFilter = view;
    obj->targetCollider = engine::Ref<engine::Collider>(collider);
    obj->meshSettings = meshSettings;
    obj->objectScale = kVoxel;
    obj->dynamicScale = kVoxel;
    // Fractions of the model in its own axes: the middle in x and y, the bottom in z, which is the
    // height after the turn.
    obj->pivotPlacement = {0.5f, 0.5f, 0.0f};
    obj->isoSettings = iso;
    // Also in the model's own axes: its negative z side is the one that faces the ground after the
    // turn.
    obj->isolationOrigin = Isolation::IsolationOrigin::ZNeg;
    // ClearDebris reads this reference to find the loose pieces, so pieces placed elsewhere would
    // escape its last pass.
    obj->fragmentParent = fragments;
    obj->dynamicSettings = dynSettings[0];
    // Single cubes are not pooled: they go after a few seconds.
    obj->onFragmentSpawned.Add([&e](GameObject* piece) {
        // Pieces of the debris template carry a DestroyVoxelObj, which ends them within 3 seconds
        // and returns them to the pool, so they are skipped. Destroying them here would take them
        // away from the pool.
        if (piece != nullptr && piece->Get<DestroyVoxelObj>() == nullptr) e.Destroy(piece, 4.0);
    });
    // A puff of dust in the building's colours where each cut went in.
    GameObject* dust = MakeDustTemplate(e);
    dust->Get<engine::BurstView>()->desc.count = 40;
    obj->onVoxelsRemoved.Add([&e, dust = engine::ObjectRef(dust),
                              ref = engine::Ref<DynamicVoxelObj>(obj)](std::span<const int> cells) {
        DynamicVoxelObj* target = ref.Get();
        const GameObject* source = dust.Get();
        // The callback holds references that are looked up at each cut, so a call after the
        // building or the dust template has gone, or one without cells, makes no puff.
        if (cells.empty() || target == nullptr || source == nullptr) return;
        GameObject* puff =
            e.Instantiate(*source, target->lastDestructionPoint, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (puff == nullptr) return;
        // The colour is set on the new instance and not on the template, so each puff has the
        // colour of its own cut.
        if (engine::BurstView* burst = puff->Get<engine::BurstView>())
            burst->SetStartColor(target->GetColorFromVoxelData());
        // The dust template has only a burst and nothing that removes it, so without this line the
        // objects would pile up with every cut.
        e.Destroy(puff, 2.0);
    });
    VoxFileDataProvider* provider = building->Add<VoxFileDataProvider>();
    // BuildUi puts the same constant into the path field, so the field and the building agree at
    // the start.
    provider->modelPath = kDestructionDemoModel;
    building->Add<Mod_DestructionForce>()->destructionForce = 4.0f;
    DemoStatePublisher* publisher = building->Add<DemoStatePublisher>();
    publisher->building = engine::Ref<DynamicVoxelObj>(obj);
    publisher->provider = engine::Ref<VoxFileDataProvider>(provider);

    // The camera orbits a point half-way up a building of about 12 m.
    GameObject* focus = e.CreateObject("Focus");
    focus->SetPosition({0.0f, 5.0f, 0.0f});
    GameObject* rig = e.CreateObject("Main Camera");
    rig->SetTag(engine::CameraView::kMainTag);
    engine::CameraView* camera = rig->Add<engine::CameraView>();
    camera->fieldOfView = 55.0f;
    CameraOrbit* orbit = rig->Add<CameraOrbit>();
    orbit->target = focus;
    // A starting value within the limits of 6 and 60 below; CameraFit is given this orbit and the
    // focus and moves both to suit the model.
    orbit->distance = 20.0f;
    orbit->minDistance = 6.0f;
    orbit->maxDistance = 60.0f;
    orbit->minVerticalAngle = -5.0f;
    orbit->SetAngles(35.0f, 22.0f);
    ClickToDestroy* clicks = rig->Add<ClickToDestroy>();
    clicks->cam = camera;
    clicks->destructionRadius = 4.0f;
    clicks->cutSound = Tarnok::Sounds::WeaponHammer;
    SphereHit* hit = rig->Add<SphereHit>();
    hit->cam = camera;
    hit->itemParent = e.CreateObject("Items");
    // The position in this list is the index the tool bar selects: 0 is the ball, 1 the bomb, 2
    // the sticky bomb. A new item also needs a button in BuildUi, where the loop makes exactly
    // four.
    hit->items = {
        {templates.ball, false, true, 30.0f, std::string(Tarnok::Sounds::ItemAttack)},
        {templates.bomb, false, true, 16.0f, std::string(Tarnok::Sounds::ItemAttack)},
        {templates.stickyBomb, true, false, 0.0f, std::string(Tarnok::Sounds::PlaceItem)}};
    AddCameraFit(rig, obj, orbit, camera, focus);

    // Comes last because the controls refer to the tools, the provider and the settings made
    // above. The values are matched to the members of Controls by position.
    BuildUi(e, {hit, clicks, provider, dynSettings});
}

void RegisterDestructionDemo(engine::Engine& engine) {
    // Hands over the function without calling it; the scene's objects are made when the builder
    // runs.
    engine.Scenes().Register(kDestructionDemoScene, BuildDestructionDemo);
}

}  // namespace Frangor
