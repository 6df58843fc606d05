/*
 * Builds the lab's surroundings from voxel props: light, rooms, the console with its capsules, the
 * intro hall and the two cameras. The builders create named nodes, hang meshes and tap boxes on
 * them, and return structs of refs for the rules to use. BuildCameras must come after
 * BuildIntroHall and BuildConsole, because it writes the rig into the intro's parts and places its
 * views from the console's. Several positions are repeated as plain numbers between builders, so
 * moving a door, a stand or the lever means changing more than one place.
 */
#include "lab/scenes/LabWorld.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/FigureControllers.h"
#include "engine/core/Engine.h"
#include "engine/render/LightView.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureKit.h"
#include "game/figure/FigureModels.h"
#include "lab/scenes/LabClips.h"
#include "lab/scenes/LabEffects.h"

namespace Vesko::scene {

// Indexed by a capsule's kind, 0 to 7. MakeCapsule tints the liquid from it and WireLab copies it
// for DNAMgr, so the order of the rows has to follow the kind numbers: kind 6 is the yellow row.
const std::array<engine::Color, 8> kKindColors = {{
    {0.52f, 0.86f, 1.00f, 1},  // 浅蓝色
    {0.36f, 0.90f, 0.36f, 1},  // 绿色
    {0.68f, 0.40f, 0.95f, 1},  // 紫色
    {1.00f, 0.26f, 0.22f, 1},  // 红色
    {1.00f, 0.55f, 0.80f, 1},  // 粉色
    {0.22f, 0.42f, 1.00f, 1},  // 蓝色
    {1.00f, 0.90f, 0.22f, 1},  // 黄色
    {1.00f, 0.56f, 0.14f, 1},  // 橙色
}};

namespace {

// Pivot given for the props' meshes: halfway along the first two axes and at the start of the
// third. A prop's position is therefore the middle of its underside, and a prop at y 0 stands on
// the floor.
constexpr glm::vec3 kBottom{0.5f, 0.5f, 0.0f};
// Capsules are smaller than the room's cells so eight fit on a shelf.
constexpr float kCapsuleCell = 0.05f;
// Floors and walls are large and plain.
constexpr float kTileCell = 0.2f;

// Position and yaw are relative to the parent, with yaw in degrees about the vertical axis.
engine::GameObject* Node(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                         glm::vec3 position, float yaw = 0.0f) {
    engine::GameObject* o = e.CreateObject(name, parent);
    o->SetLocalPosition(position);
    o->SetLocalRotation(LabEuler({0, yaw, 0}));
    return o;
}

// A wall of tiles 4 m wide and 4 m tall, `rows` high, from `from` along `along` (unit), its face
// turned by `yaw`.
void Wall(engine::Engine& e, game::FigureModels& models, engine::GameObject* parent,
          glm::vec3 first, glm::vec3 along, int tiles, int rows, float yaw) {
    // `first` is the middle of the first tile, not the corner of the wall. The lab's end wall
    // starts at x -4.1 with three tiles, which stand at -4.1, -0.1 and 3.9 and cover -6.1 to 5.9.
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < tiles; ++i)
            MakeProp(e, models, "Wall", parent, "lab_wall.vox",
                     first + along * (4.0f * static_cast<float>(i)) + glm::vec3(0, 4.0f * r, 0),
                     yaw, kTileCell);
}

// A wall across a doorway at `z`: the frame in the middle, tiles out to `halfWidth` each side,
// a lintel over the frame. The door leaf comes from the caller.
void DoorWall(engine::Engine& e, game::FigureModels& models, engine::GameObject* parent, float z,
              float halfWidth, float yaw, int rows) {
    MakeProp(e, models, "DoorFrame", parent, "lab_doorframe.vox", {0, 0, z}, yaw);
    // Side pieces: whole tiles where they fit, a squeezed tile for the rest.
    for (const float side : {-1.0f, 1.0f}) {
        // Half of the 2.2 m doorway. With a half width of 6.1 a whole tile goes at 3.1, inner
        // becomes 5.1, and the remaining 1.0 is filled by a tile centred at 5.6 and scaled to
        // 0.25. With 3.1 no whole tile fits, and a tile at 2.1 is scaled to 0.5.
        float inner = 1.1f;
        while (halfWidth - inner >= 4.0f) {
            MakeProp(e, models, "Wall", parent, "lab_wall.vox", {side * (inner + 2.0f), 0, z}, yaw,
                     kTileCell);
            inner += 4.0f;
        }
        const float rest = halfWidth - inner;
        // The small margin keeps rounding in the subtraction from producing a sliver of wall.
        if (rest > 0.01f) {
            engine::GameObject* piece =
                MakeProp(e, models, "Wall", parent, "lab_wall.vox",
                         {side * (inner + rest * 0.5f), 0, z}, yaw, kTileCell);
            piece->SetLocalScale({rest / 4.0f, 1, 1});
        }
    }
    engine::GameObject* lintel =
        MakeProp(e, models, "Lintel", parent, "lab_wall.vox", {0, 3.0f, z}, yaw, kTileCell);
    // 2.2 / 4 narrows the 4 m tile to the width of the doorway.
    lintel->SetLocalScale({2.2f / 4.0f, 1, 0.25f});
    // Upper rows run straight across, since the opening is in the bottom row alone. With one row
    // this loop adds nothing.
    for (int r = 1; r < rows; ++r)
        for (float x = -halfWidth + 2.0f; x < halfWidth; x += 4.0f)
            MakeProp(e, models, "Wall", parent, "lab_wall.vox", {x, 4.0f * r, z}, yaw, kTileCell);
}

// Makes one of two forms. A whole capsule shows tinted liquid and has a tap box of its own. With
// `halves` it gets two hidden half capsules, one renderer for each, and neither a tint nor a tap
// box. Both forms carry the capsule clips, and the kind is stored either way.
CapsuleParts MakeCapsule(engine::Engine& e, game::FigureModels& models, const std::string& name,
                         engine::GameObject* parent, glm::vec3 position, int kind, bool halves) {
    CapsuleParts c;
    engine::GameObject* o = Node(e, name, parent, position);
    o->SetTag("Capsule");
    o->SetLayer(kTapLayer);
    c.object = engine::ObjectRef(o);
    c.kind = kind;
    if (!halves) {
        c.clips = engine::Ref(o->Add<engine::ClipPlayerComponent>(CapsuleClips()));
        MakeProp(e, models, "Shell", o, "capsule_shell.vox", {0, 0, 0}, 0, kCapsuleCell);
        engine::GameObject* liquid = MakeProp(e, models, "Liquid", o, "capsule_liquid.vox",
                                              {0, kCapsuleCell, 0}, 0, kCapsuleCell);
        engine::MeshView* view = liquid->Get<engine::MeshView>();
        // The kind is used as an index without a check, so it must lie between 0 and 7.
        view->tint = kKindColors[static_cast<std::size_t>(kind)];
        c.renderers.push_back(engine::Ref(view));
        // The box is 0.3 wide and shelf capsules stand 0.32 apart, which leaves 0.02 between
        // neighbours. A wider box would make a tap ambiguous.
        MakeTapTarget(*o, "Capsule", {0.3f, 0.5f, 0.3f}, {0, 0.23f, 0});
    } else {
        for (int h = 0; h < 2; ++h) {
            engine::GameObject* half =
                Node(e, h == 0 ? "Half_1" : "Half_2", o, {0, 0.25f * static_cast<float>(h), 0});
            MakeProp(e, models, "Shell", half, "halfcapsule_shell.vox", {0, 0, 0}, 0, kCapsuleCell);
            engine::GameObject* liquid =
                MakeProp(e, models, "Liquid", half, "halfcapsule_liquid.vox", {0, kCapsuleCell, 0},
                         0, kCapsuleCell);
            c.renderers.push_back(engine::Ref(liquid->Get<engine::MeshView>()));
            c.halves.push_back(engine::ObjectRef(half));
            // The halves start hidden, so a rack place looks empty until one is switched on.
            half->SetActive(false);
        }
        c.clips = engine::Ref(o->Add<engine::ClipPlayerComponent>(CapsuleClips()));
    }
    return c;
}

}  // namespace

// `file` is a name inside the "lab/" folder and `cell` is the size of one voxel. The object is
// returned so that callers can scale it or reach its MeshView.
engine::GameObject* MakeProp(engine::Engine& e, game::FigureModels& models, const std::string& name,
                             engine::GameObject* parent, const std::string& file,
                             glm::vec3 position, float yaw, float cell) {
    engine::GameObject* o = Node(e, name, parent, position, yaw);
    o->Add<engine::MeshView>()->SetMesh(models.Mesh("lab/" + file, kBottom, cell));
    return o;
}

// Replaces the object's tag and layer as well as adding the box. The parameters are size and then
// centre, while the collider takes the centre first.
void MakeTapTarget(engine::GameObject& object, const std::string& tag, glm::vec3 size,
                   glm::vec3 center) {
    object.SetTag(tag);
    object.SetLayer(kTapLayer);
    engine::BoxCollider* box = object.Add<engine::BoxCollider>();
    box->SetCenterAndSize(center, size);
}

void BuildLight(engine::Engine& e) {
    engine::GameObject* sun = e.CreateObject("Sun");
    // Points down and a little towards negative x and z.
    sun->SetForward({-0.35f, -1.0f, -0.45f});
    engine::Environment& env = sun->Add<engine::LightView>()->environment;
    env.lightColor = {1.0f, 0.97f, 0.92f, 1};
    env.lightIntensity = 0.8f;
    env.ambientSky = {0.50f, 0.60f, 0.68f, 1};
    env.ambientGround = {0.26f, 0.28f, 0.32f, 1};
    env.skyZenith = {0.10f, 0.16f, 0.24f, 1};
    env.skyHorizon = {0.22f, 0.30f, 0.38f, 1};
    env.fogDensity = 0.012f;
    // The rooms run from z -8 to 24, which is 32 m, so shadows reach from one end to the other.
    env.shadowDistance = 40.0f;
}

void BuildRooms(engine::Engine& e, game::FigureModels& models) {
    // Floor tiles are 4 m wide and placed by their middle: x -4, 0 and 4 cover -6 to 6, and z -6
    // to 6 covers -8 to 8. They are set 0.2 below y 0, the level on which the props stand.
    engine::GameObject* room = e.CreateObject("LabRoom");
    // Floors: the lab (12 x 16 m), the hall (8 x 8 m) and the corridor outside.
    for (float x : {-4.0f, 0.0f, 4.0f})
        for (float z : {-6.0f, -2.0f, 2.0f, 6.0f})
            MakeProp(e, models, "Floor", room, "lab_floor.vox", {x, -0.2f, z}, 0.0f, kTileCell);
    for (float x : {-2.0f, 2.0f})
        for (float z : {10.0f, 14.0f, 18.0f, 22.0f})
            MakeProp(e, models, "Floor", room, "lab_floor.vox", {x, -0.2f, z}, 0.0f, kTileCell);
    // The lab's walls, two rows high so the view never sees over them.
    Wall(e, models, room, {-4.1f, 0, -8.0f}, {1, 0, 0}, 3, 2, 0.0f);
    Wall(e, models, room, {-6.1f, 0, -6.0f}, {0, 0, 1}, 4, 2, 90.0f);
    // The side walls stand 0.1 outside the floor's edge at 6.0, and the opposite yaws turn both
    // faces into the room. The half width of 6.1 given to the door wall makes it meet them.
    Wall(e, models, room, {6.1f, 0, -6.0f}, {0, 0, 1}, 4, 2, -90.0f);
    DoorWall(e, models, room, 8.0f, 6.1f, 180.0f, 2);
    // The hall and the corridor in front of it.
    Wall(e, models, room, {-3.1f, 0, 10.0f}, {0, 0, 1}, 4, 1, 90.0f);
    Wall(e, models, room, {3.1f, 0, 10.0f}, {0, 0, 1}, 4, 1, -90.0f);
    // The hall's side walls run on from z 8 to 24, and this doorway at 16 parts the hall from the
    // corridor. The doors in BuildIntroHall use the same z values, 16 and 8.
    DoorWall(e, models, room, 16.0f, 3.1f, 180.0f, 1);
    for (float z : {-7.4f, 7.4f})
        MakeProp(e, models, "Pipe", room, "lab_pipe.vox", {-4.0f, 3.4f, z}, 0.0f);
    MakeProp(e, models, "Pipe", room, "lab_pipe.vox", {-2.9f, 3.4f, 12.0f}, 90.0f);
    // Tanks, crates and lamps for a lived-in look.
    MakeProp(e, models, "Tank", room, "lab_tank.vox", {-5.2f, 0, -7.0f});
    MakeProp(e, models, "Tank", room, "lab_tank.vox", {5.2f, 0, -7.0f});
    MakeProp(e, models, "Tank", room, "lab_tank.vox", {-5.2f, 0, 6.9f});
    MakeProp(e, models, "Tank", room, "lab_tank.vox", {2.4f, 0, 9.0f});
    MakeProp(e, models, "Crate", room, "lab_crate.vox", {-2.2f, 0, 15.0f}, 12.0f);
    MakeProp(e, models, "Crate", room, "lab_crate.vox", {2.3f, 0, 19.0f}, -20.0f);
    // Stacked on the crate before it, hence y 0.8.
    MakeProp(e, models, "Crate", room, "lab_crate.vox", {2.2f, 0.8f, 19.1f}, 5.0f);
    MakeProp(e, models, "Crate", room, "lab_crate.vox", {5.2f, 0, 6.8f}, 30.0f);
    for (float z : {-4.0f, 2.0f, 12.0f})
        MakeProp(e, models, "Lamp", room, "lab_lamp.vox", {0, 4.5f, z});
}

ConsoleParts BuildConsole(engine::Engine& e, game::FigureModels& models) {
    ConsoleParts c;
    engine::GameObject* console = e.CreateObject("Console");

    engine::GameObject* desk = Node(e, "ConsoleDesk", console, {0, 0, 2.7f});
    c.desk = engine::Ref(desk->Add<engine::ClipPlayerComponent>(RiseClips(0.9f, 0.6f)));
    // All that stands on the desk hangs under this node, so moving it carries the monitors, the
    // lever base and the fusion button along.
    engine::GameObject* deskBody = Node(e, "Body", desk, {0, 0, 0});
    MakeProp(e, models, "Desk", deskBody, "console_desk.vox", {0, 0, 0});
    MakeProp(e, models, "Monitor", deskBody, "console_screen.vox", {-1.2f, 0.9f, -0.6f}, 0.0f);
    MakeProp(e, models, "Monitor", deskBody, "console_screen.vox", {1.2f, 0.9f, -0.6f}, 0.0f);

    // The lever that drops the stage bars, on the desk's left end.
    engine::GameObject* lever = Node(e, "MetalBars", deskBody, {-1.8f, 0.9f, 0.35f});
    // BuildStage finds this node by the name "MetalBars" and puts the lever's handle above it with
    // fixed world numbers, so a new name or place here has to be carried over there.
    MakeProp(e, models, "LeverBase", lever, "lever_base.vox", {0, 0, 0});
    MakeTapTarget(*lever, "MetalBars", {0.6f, 1.1f, 0.6f}, {0, 0.5f, 0});

    // The fusion button on the right end.
    engine::GameObject* button = Node(e, "FusionButton", deskBody, {1.8f, 0.9f, 0.35f});
    c.fusionButton = engine::Ref(button->Add<engine::ClipPlayerComponent>(ButtonClips()));
    // The visible cap is a child of its own, while the tap box sits on the button node and stays
    // put when the cap moves.
    engine::GameObject* cap = Node(e, "Cap", button, {0, 0, 0});
    MakeProp(e, models, "Button", cap, "fusion_button.vox", {0, 0, 0});
    MakeTapTarget(*button, "FusionButton", {0.8f, 0.5f, 0.8f}, {0, 0.2f, 0});

    // The table with its two slots rises out of the desk.
    engine::GameObject* table = Node(e, "ConsoleTable", console, {0, 0.9f, 2.75f});
    // The table is a sibling of the desk, not a child, so its clip player moves it independently
    // of the desk.
    c.table = engine::Ref(table->Add<engine::ClipPlayerComponent>(RiseClips(0.2f, 0.5f)));
    engine::GameObject* tableBody = Node(e, "Body", table, {0, 0, 0});
    MakeProp(e, models, "Plate", tableBody, "console_table.vox", {0, 0, 0});
    for (int i = 0; i < kTableCount; ++i) {
        // The slots are whole capsules placed 0.55 to either side of the middle. Kind 0 merely
        // gives them a starting tint, and they are hidden right after they are made.
        c.slots[static_cast<std::size_t>(i)] =
            MakeCapsule(e, models, "TableCapsule_" + std::to_string(i + 1), tableBody,
                        {i == 0 ? -0.55f : 0.55f, 0.2f, 0.05f}, 0, false);
        c.slots[static_cast<std::size_t>(i)].object->SetActive(false);
    }
    c.flicker = engine::ObjectRef(MakeEffect(e, "Flicker", tableBody, LabEffect::Flicker));
    c.flicker->SetLocalPosition({0, 0.5f, 0});

    // The reagent shelf on the right of the view and the rack on the left, each on a cabinet
    // turned towards the console.
    const auto stand = [&](const char* name, glm::vec3 at, float yaw) {
        engine::GameObject* o = Node(e, name, console, at, yaw);
        engine::GameObject* cabinet = MakeProp(e, models, "Cabinet", o, "console_desk.vox", {});
        // The scale is set on the cabinet alone. On the stand node it would also squeeze the
        // board, the capsules and the tap box that hang there.
        cabinet->SetLocalScale({0.62f, 0.6f, 1.0f});
        return o;
    };
    // Left and right are as the player sees them, not by the sign of x: the shelf is "right" at x
    // -3.5 and the rack is "left" at x 3.5.
    engine::GameObject* right = stand("Shelf", {-3.5f, 0, 1.6f}, 38.0f);
    engine::GameObject* shelfBoard =
        MakeProp(e, models, "Board", right, "lab_shelf.vox", {0, 0.9f, -0.1f}, 0.0f, 0.06f);
    for (int i = 0; i < kShelfCount; ++i) {
        // Eight capsules are centred on the board: i = 0 gives -1.12 and i = 7 gives 1.12. The
        // index is also the kind, so the shelf shows one capsule of each colour, and the count
        // must not go beyond the colour table.
        const float x = -1.12f + 0.32f * static_cast<float>(i);
        c.shelf[static_cast<std::size_t>(i)] =
            MakeCapsule(e, models, "ShelfCapsule_" + std::to_string(i + 1), shelfBoard,
                        {x, 0.12f, 0.24f}, i, false);
    }
    engine::GameObject* viewRight = Node(e, "V_Right", right, {0, 1.5f, 0.55f});
    // This box spans z 0.40 to 0.70 from the stand, while the capsules' boxes end at 0.29. It
    // therefore lies in front of them and meets a tap from the front first while it is active.
    MakeTapTarget(*viewRight, "V_Right", {2.9f, 1.4f, 0.3f}, {});
    c.viewRight = engine::ObjectRef(viewRight);

    engine::GameObject* left = stand("Rack", {3.5f, 0, 1.6f}, -38.0f);
    engine::GameObject* rackBoard =
        MakeProp(e, models, "Board", left, "lab_rack.vox", {0, 0.9f, -0.1f}, 0.0f, 0.06f);
    for (int i = 0; i < kRackCount; ++i) {
        // Places are 0.36 apart, so the seventh falls at 1.08, the mirror of the first. They are
        // built as halves without tap boxes, which leaves V_Left as the rack's own tap target
        // here.
        const float x = -1.08f + 0.36f * static_cast<float>(i);
        c.rack[static_cast<std::size_t>(i)] =
            MakeCapsule(e, models, "RackCapsule_" + std::to_string(i + 1), rackBoard,
                        {x, 0.12f, 0.24f}, 0, true);
    }
    engine::GameObject* viewLeft = Node(e, "V_Left", left, {0, 1.5f, 0.55f});
    MakeTapTarget(*viewLeft, "V_Left", {2.9f, 1.4f, 0.3f}, {});
    c.viewLeft = engine::ObjectRef(viewLeft);
    return c;
}

IntroParts BuildIntroHall(engine::Engine& e, game::FigureModels& models) {
    IntroParts intro;
    engine::GameObject* hall = e.CreateObject("IntroHall");
    // Puts the clip player on the door node and the panel under "Leaf", so the door's place in the
    // wall is kept apart from the part that slides. It returns the player, which is what the intro
    // drives.
    const auto door = [&](const char* name, float z, const char* file) {
        engine::GameObject* o = Node(e, name, hall, {0, 0, z}, 180.0f);
        auto* clips = o->Add<engine::ClipPlayerComponent>(DoorClips(2.7f, 1.0f));
        engine::GameObject* leaf = Node(e, "Leaf", o, {0, 0, 0});
        MakeProp(e, models, "Panel", leaf, file, {0, 0, 0});
        return clips;
    };
    intro.beginDoor = engine::Ref(door("BeginDoor", 16.0f, "lab_door_begin.vox"));
    intro.startDoor = engine::Ref(door("StartDoor", 8.0f, "lab_door_start.vox"));

    auto models2 = game::FigureKit::Humanoid("scientist");
    // The clips are made for this figure's own rig and measurements, and must exist before Build,
    // because the controller passed to it is made from them.
    const auto clips = engine::ClipLibrary::Make(models2.rig, game::FigureKit::Metrics(models2));
    game::Figure* scientist = game::Figure::Build(
        e, models2, models, engine::MakeUnitController(*clips, engine::UnitControllerStyle::Bools),
        hall);
    engine::GameObject& body = scientist->Object();
    body.SetName("Scientist");
    body.SetLocalPosition({-1.0f, 0, 10.6f});
    body.SetLocalRotation(LabEuler({0, 15.0f, 0}));
    // The box is 1.9 tall with its centre at 0.95, so it reaches from the feet at y 0 to the top
    // of the head.
    MakeTapTarget(body, "Scientist", {0.9f, 1.9f, 0.7f}, {0, 0.95f, 0});
    intro.scientist = engine::Ref(scientist->Animator());
    body.SetActive(false);

    // Hovers over the scientist at the same x and z, 0.25 above the top of the tap box. Both
    // positions have to be changed together.
    engine::GameObject* arrow = Node(e, "Arrow", hall, {-1.0f, 2.15f, 10.6f});
    // The bobbing clip is started here, before the arrow is hidden, so whoever shows the arrow
    // need not start it.
    arrow->Add<engine::ClipPlayerComponent>(BobClips())->Play(0);
    engine::GameObject* mark = Node(e, "Mark", arrow, {0, 0, 0});
    MakeProp(e, models, "Pointer", mark, "lab_arrow.vox", {0, 0, 0}, 0.0f, 0.06f);
    intro.arrow = engine::ObjectRef(arrow);
    arrow->SetActive(false);
    return intro;
}

// Makes two cameras that both carry the main tag. The console camera is switched off at the end,
// so the intro's is the active one at the start, and whoever changes over must switch one off and
// the other on.
ConsoleCameraParts BuildCameras(engine::Engine& e, IntroParts& intro, const ConsoleParts& console) {
    // The intro rig: its clips move the camera node "Cam".
    engine::GameObject* rig = e.CreateObject("BeginCamera");
    intro.rig = engine::ObjectRef(rig);
    intro.rigClips = engine::Ref(rig->Add<engine::ClipPlayerComponent>(IntroCameraClips()));
    // Sets the camera to the first intro pose, so it looks the right way even before a clip plays.
    const CameraPose start = IntroPose(0, false);
    engine::GameObject* cam = Node(e, "Cam", rig, start.position);
    cam->SetLocalRotation(LabEuler(start.euler));
    cam->SetTag(engine::CameraView::kMainTag);
    engine::CameraView* introView = cam->Add<engine::CameraView>();
    introView->fieldOfView = 55.0f;
    introView->nearClip = 0.1f;
    intro.camera = engine::Ref(introView);

    ConsoleCameraParts c;
    engine::GameObject* player = e.CreateObject("PlayerCamera");
    player->SetTag(engine::CameraView::kMainTag);
    c.object = engine::ObjectRef(player);
    engine::CameraView* view = player->Add<engine::CameraView>();
    // Same field of view and near plane as the intro camera, so the picture does not change its
    // zoom at the switch.
    view->fieldOfView = 55.0f;
    view->nearClip = 0.1f;
    c.camera = engine::Ref(view);
    engine::GameObject* poses = e.CreateObject("CameraPoses");
    const auto pose = [&](const char* name, glm::vec3 at, glm::vec3 euler) {
        engine::GameObject* o = Node(e, name, poses, at);
        o->SetLocalRotation(LabEuler(euler));
        return engine::ObjectRef(o);
    };
    // The last intro pose serves as both the tablet view and the console camera's starting place,
    // which lets one camera take over where the other stops.
    const CameraPose home = IntroPose(3, true);
    c.pos_Tablet = pose("pos_Tablet", home.position, home.euler);
    // In front of the shelf and the rack, looking straight at them; over the stage glass.
    const auto facing = [&](const engine::ObjectRef& target, float distance) {
        // The view trigger's parent is the stand, whose forward direction points out from the
        // shelf or rack. For the shelf at (-3.5, 0, 1.6) with yaw 38, going 2.2 forward and 1.55
        // up gives about (-2.15, 1.55, 3.33).
        const engine::GameObject* o = target->Parent();
        const glm::vec3 front = o->Forward();
        return o->Position() + front * distance + glm::vec3(0, 1.55f, 0);
    };
    // Adding 180 degrees turns the camera back towards the stand. The 38 and -38 repeat the yaws
    // given to the stands in BuildConsole and must change with them.
    const float rightYaw = 38.0f + 180.0f, leftYaw = -38.0f + 180.0f;
    c.pos_Right = pose("pos_Right", facing(console.viewRight, 2.2f), {14.0f, rightYaw, 0});
    c.pos_Left = pose("pos_Left", facing(console.viewLeft, 2.2f), {14.0f, leftYaw, 0});
    c.pos_Middle = pose("pos_Middle", {0.0f, 2.3f, 1.9f}, {9.0f, 180.0f, 0});
    player->SetPosition(home.position);
    player->SetRotation(LabEuler(home.euler));
    player->SetActive(false);
    return c;
}

}  // namespace Vesko::scene
