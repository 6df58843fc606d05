#include "LabModels.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "PartCanvas.h"
#include "voxel/VoxWriter.h"

namespace genmodels {
namespace {

// The lab's palette: cool steel, dark floor plates, a teal glow and hazard yellow, against
// which the eight DNA colours and the monsters stand out.
namespace pal {
constexpr VoxColor kSteel = Rgb(132, 146, 160), kSteelLight = Rgb(176, 188, 198),
                   kSteelDark = Rgb(78, 88, 102), kIron = Rgb(52, 58, 70);
constexpr VoxColor kPlate = Rgb(64, 74, 86), kPlateSeam = Rgb(44, 50, 60);
constexpr VoxColor kWall = Rgb(92, 108, 122), kWallDark = Rgb(66, 78, 92);
constexpr VoxColor kGlow = Rgb(90, 236, 214), kGlowDim = Rgb(54, 160, 150);
constexpr VoxColor kHazard = Rgb(244, 196, 48), kHazardDark = Rgb(40, 38, 40);
constexpr VoxColor kRed = Rgb(222, 58, 50), kRedDark = Rgb(150, 34, 32);
constexpr VoxColor kGreenLamp = Rgb(98, 232, 110), kScreen = Rgb(34, 84, 96);
constexpr VoxColor kGlass = Rgb(176, 222, 236), kWhite = Rgb(246, 246, 242);
constexpr VoxColor kWood = Rgb(120, 92, 70);
constexpr VoxColor kEye = Rgb(28, 24, 30), kEyeWhite = Rgb(250, 248, 236),
                   kBone = Rgb(238, 228, 204), kTooth = Rgb(250, 250, 240);
}  // namespace pal

Part Flat(std::string name, Cells size, std::uint32_t seed) {
    return Part(std::move(name), size, seed);
}

// --- Room --------------------------------------------------------------------------------------

void Room(std::vector<DemoModel>& out) {
    using namespace pal;
    // Room tiles are 0.2 m a cell: large and plain, with little shade noise.
    Part floor = Flat("lab_floor", {20, 20, 1}, 901);
    floor.SetShadeStep(2);
    floor.Fill(kPlate);
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            if (i % 10 == 0 || j % 10 == 0) floor.Set(i, j, 0, kPlateSeam);
    for (int i : {5, 15})  // rivets
        for (int j : {5, 15})
            floor.Set(i, j, 0, kSteelDark);
    out.push_back(floor.ToModel("floor plate 4 x 4 m at 0.2 m a cell (tiled)"));

    Part wall = Flat("lab_wall", {20, 1, 20}, 911);
    wall.SetShadeStep(2);
    wall.Fill(kWall);
    wall.Paint(0, 0, 0, 19, 0, 2, kWallDark);    // skirting
    wall.Paint(0, 0, 17, 19, 0, 19, kWallDark);  // cornice
    for (int x = 0; x < 20; x += 5)
        wall.Paint(x, 0, 0, x, 0, 19, kSteelDark);  // ribs
    wall.Paint(0, 0, 14, 19, 0, 14, kGlow);         // light strip
    for (int x = 1; x < 20; x += 5) {               // service panels
        wall.Paint(x + 1, 0, 5, x + 2, 0, 10, kSteel);
        wall.Set(x + 1, 0, 9, kSteelLight);
        wall.Set(x + 2, 0, 6, kGlowDim);
    }
    out.push_back(wall.ToModel("wall panel 4 x 4 m at 0.2 m a cell (tiled)"));

    Part pipe = Flat("lab_pipe", {40, 3, 3}, 915);
    pipe.Fill(kSteelDark);
    for (int x = 4; x < 40; x += 12)
        pipe.Box(x, 0, 0, x + 1, 2, 2, kHazard);
    out.push_back(pipe.ToModel("pipe along a wall"));

    for (const bool start : {false, true}) {
        Part door =
            Flat(start ? "lab_door_start" : "lab_door_begin", {16, 2, 26}, start ? 923 : 921);
        door.Fill(start ? kSteelLight : kSteel);
        door.Paint(0, 0, 0, 15, 1, 3, kHazard);
        for (int x = 0; x < 16; x += 2)
            door.Paint(x, 0, 0, x, 1, 3, kHazardDark);                  // stripes
        door.Paint(4, 1, 14, 11, 1, 21, start ? kGreenLamp : kScreen);  // window
        door.Paint(7, 0, 4, 8, 1, 25, kSteelDark);                      // the leaves' seam
        door.Paint(0, 0, 24, 15, 1, 25, kSteelDark);
        out.push_back(door.ToModel(start ? "door to the lab" : "door into the hall"));
    }
    Part frame = Flat("lab_doorframe", {22, 3, 30}, 925);
    frame.Fill(kIron);
    frame.ClearBox(3, 0, 0, 18, 2, 26);
    frame.Paint(8, 2, 28, 13, 2, 28, kGlow);
    out.push_back(frame.ToModel("door frame (the door stands in its opening)"));

    Part arrow = Flat("lab_arrow", {7, 2, 9}, 931);
    arrow.Box(2, 0, 4, 4, 1, 8, kHazard);
    for (int z = 0; z < 4; ++z)
        arrow.Box(3 - z, 0, z, 3 + z, 1, z, kHazard);
    arrow.Paint(3, 1, 0, 3, 1, 8, Rgb(255, 226, 110));
    out.push_back(arrow.ToModel("arrow pointing down at the scientist"));

    Part lamp = Flat("lab_lamp", {6, 6, 2}, 935);
    lamp.Fill(kSteelDark);
    lamp.Paint(1, 1, 0, 4, 4, 0, kWhite);
    out.push_back(lamp.ToModel("ceiling lamp"));

    Part crate = Flat("lab_crate", {8, 8, 8}, 937);
    crate.Fill(kWood);
    for (int i = 0; i < 8; ++i) {
        crate.Paint(i, 0, 0, i, 7, 0, kSteelDark);
        crate.Paint(i, 0, 7, i, 7, 7, kSteelDark);
    }
    crate.Paint(0, 0, 0, 0, 7, 7, kSteelDark);
    crate.Paint(7, 0, 0, 7, 7, 7, kSteelDark);
    out.push_back(crate.ToModel("supply crate"));

    Part tank = Flat("lab_tank", {8, 8, 20}, 939);
    for (int z = 0; z < 20; ++z)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const float dx = x - 3.5f, dy = y - 3.5f;
                if (dx * dx + dy * dy > 16.5f) continue;
                const bool cap = z < 2 || z > 17;
                tank.Set(x, y, z,
                         cap ? kSteelDark : (dx * dx + dy * dy > 9.0f ? kGlass : kGlowDim));
            }
    out.push_back(tank.ToModel("specimen tank"));
}

// --- Console ------------------------------------------------------------------------------------

void Console(std::vector<DemoModel>& out) {
    using namespace pal;
    Part desk = Flat("console_desk", {44, 18, 9}, 941);
    desk.Fill(kSteelDark);
    desk.Paint(0, 17, 0, 43, 17, 8, kSteel);  // front face
    desk.Paint(0, 0, 8, 43, 17, 8, kSteel);   // top
    for (int x = 2; x < 44; x += 8)
        desk.Paint(x, 17, 2, x + 5, 17, 6, kIron);  // panels
    for (int x = 4; x < 44; x += 8)
        desk.Set(x, 17, 4, kGlow);
    desk.Paint(1, 0, 8, 42, 0, 8, kGlow);  // back edge light
    out.push_back(desk.ToModel("console desk"));

    Part table = Flat("console_table", {24, 12, 2}, 943);
    table.Fill(kSteelLight);
    table.Paint(0, 0, 1, 23, 11, 1, kSteel);
    for (int cx : {6, 17}) {  // the two slot sockets
        table.Box(cx - 3, 3, 1, cx + 3, 9, 1, kIron);
        table.Box(cx - 2, 4, 1, cx + 2, 8, 1, kGlowDim);
    }
    out.push_back(table.ToModel("console table with its two capsule slots"));

    Part button = Flat("fusion_button", {8, 8, 4}, 945);
    button.Box(0, 0, 0, 7, 7, 1, kHazardDark);
    for (int x = 0; x < 8; ++x)
        button.Set(x, 0, 1, kHazard), button.Set(x, 7, 1, kHazard);
    button.Box(2, 2, 2, 5, 5, 3, kRed);
    button.ClearBox(2, 2, 3, 2, 2, 3);
    button.ClearBox(5, 5, 3, 5, 5, 3);
    button.ClearBox(2, 5, 3, 2, 5, 3);
    button.ClearBox(5, 2, 3, 5, 2, 3);
    button.Set(3, 4, 3, Rgb(255, 140, 120));
    out.push_back(button.ToModel("fusion button"));

    Part screen = Flat("console_screen", {14, 2, 9}, 947);
    screen.Fill(kIron);
    screen.Paint(1, 1, 1, 12, 1, 7, kScreen);
    for (int x = 2; x < 12; ++x)
        screen.Set(x, 1, 2 + (x * 3) % 5, kGlow);  // a trace
    out.push_back(screen.ToModel("console monitor"));

    // The shelf on the right and the rack on the left: a back board and a plank with a lip.
    for (const bool rack : {false, true}) {
        Part s = Flat(rack ? "lab_rack" : "lab_shelf", {46, 8, 22}, rack ? 951 : 953);
        s.Box(0, 0, 0, 45, 1, 21, kWallDark);  // back board
        s.Box(0, 0, 0, 45, 7, 1, kSteel);      // plank
        s.Box(0, 7, 1, 45, 7, 1, rack ? kGlowDim : kHazard);
        s.Box(0, 0, 0, 1, 7, 21, kSteelDark);  // sides
        s.Box(44, 0, 0, 45, 7, 21, kSteelDark);
        s.Box(0, 0, 20, 45, 7, 21, kSteelDark);  // top
        s.Paint(2, 1, 18, 43, 1, 18, kGlow);
        out.push_back(
            s.ToModel(rack ? "rack of fused pairs (7 places)" : "reagent shelf (8 places)"));
    }

    // The capsule: caps and four rods around a white liquid core the scene tints.
    Part shell = Flat("capsule_shell", {5, 5, 9}, 961);
    shell.Box(0, 0, 0, 4, 4, 0, kSteelDark);
    shell.Box(0, 0, 8, 4, 4, 8, kSteelDark);
    shell.Set(2, 2, 8, kSteelLight);
    for (int x : {0, 4})
        for (int y : {0, 4})
            shell.Box(x, y, 1, x, y, 7, kSteelLight);
    out.push_back(shell.ToModel("capsule shell"));
    Part liquid = Flat("capsule_liquid", {3, 3, 7}, 963);
    liquid.Fill(kWhite);
    liquid.Set(0, 2, 5, Rgb(255, 255, 255));
    out.push_back(liquid.ToModel("capsule liquid (tinted by kind; scaled to drain)"));
    Part halfShell = Flat("halfcapsule_shell", {5, 5, 5}, 965);
    halfShell.Box(0, 0, 0, 4, 4, 0, kSteelDark);
    for (int x : {0, 4})
        for (int y : {0, 4})
            halfShell.Box(x, y, 1, x, y, 4, kSteelLight);
    out.push_back(halfShell.ToModel("half capsule shell (two stack into a rack capsule)"));
    Part halfLiquid = Flat("halfcapsule_liquid", {3, 3, 4}, 967);
    halfLiquid.Fill(kWhite);
    out.push_back(halfLiquid.ToModel("half capsule liquid (tinted by kind)"));
}

// --- Stage -------------------------------------------------------------------------------------

void Stage(std::vector<DemoModel>& out) {
    using namespace pal;
    Part base = Flat("stage_base", {34, 34, 4}, 971);
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 34; ++x) {
            const float d = std::hypot(x - 16.5f, y - 16.5f);
            if (d > 16.8f) continue;
            base.Box(x, y, 0, x, y, 3, d > 15.5f ? kHazard : kSteelDark);
            if (d > 13.2f && d < 14.2f) base.Set(x, y, 3, kGlow);
        }
    out.push_back(base.ToModel("projector stage"));

    Part turn = Flat("stage_turntable", {24, 24, 1}, 973);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const float d = std::hypot(x - 11.5f, y - 11.5f);
            if (d > 11.8f) continue;
            turn.Set(x, y, 0, (x == 11 || x == 12 || y == 11 || y == 12) ? kSteelDark : kSteel);
        }
    out.push_back(turn.ToModel("turntable the monster stands on"));

    Part door = Flat("stage_door", {36, 2, 32}, 975);
    door.Fill(kSteel);
    for (int z = 0; z < 32; z += 4)
        door.Paint(0, 0, z, 35, 1, z, kSteelDark);  // shutter slats
    door.Paint(0, 0, 0, 35, 1, 2, kHazard);
    for (int x = 0; x < 36; x += 3)
        door.Paint(x, 0, 0, x, 1, 2, kHazardDark);
    out.push_back(door.ToModel("stage shutter door (slides up)"));

    Part hatch = Flat("stage_hatch", {12, 26, 1}, 976);
    hatch.Fill(kSteelDark);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 12; ++x)
            if ((x + y) % 6 < 3 && (x < 2 || y < 2 || y > 23)) hatch.Set(x, y, 0, kHazard);
    hatch.Box(10, 2, 0, 11, 23, 0, kGlowDim);
    out.push_back(hatch.ToModel("stage hatch leaf (two slide apart to let a monster up)"));

    Part glass = Flat("stage_glass", {36, 1, 32}, 977);
    glass.Box(0, 0, 0, 35, 0, 1, kIron);
    glass.Box(0, 0, 30, 35, 0, 31, kIron);
    glass.Box(0, 0, 0, 1, 0, 31, kIron);
    glass.Box(34, 0, 0, 35, 0, 31, kIron);
    for (int i = 0; i < 5; ++i) {  // two glints in the lower corner of the pane
        glass.Set(3 + i, 0, 3 + i, kGlass);
        glass.Set(6 + i, 0, 3 + i, kGlass);
    }
    out.push_back(glass.ToModel("stage glass frame with glints"));

    Part bars = Flat("stage_bars", {36, 2, 30}, 979);
    bars.Box(0, 0, 0, 35, 1, 1, kIron);
    bars.Box(0, 0, 28, 35, 1, 29, kIron);
    for (int x = 1; x < 36; x += 4)
        bars.Box(x, 0, 2, x + 1, 1, 27, kSteelLight);
    out.push_back(bars.ToModel("metal bars (drop in front of the stage)"));

    Part lever = Flat("lever_base", {6, 6, 4}, 981);
    lever.Fill(kIron);
    lever.Paint(1, 5, 1, 4, 5, 2, kHazard);
    out.push_back(lever.ToModel("lever base"));
    Part handle = Flat("lever_handle", {2, 2, 10}, 983);
    handle.Box(0, 0, 0, 1, 1, 7, kSteelLight);
    handle.Box(0, 0, 8, 1, 1, 9, kRed);
    out.push_back(handle.ToModel("lever handle (turns about its base)"));

    // The guide's pointing hand (baked into a picture): a glove with the index finger out.
    Part hand = Flat("guide_hand", {9, 3, 14}, 987);
    const VoxColor glove = Rgb(255, 236, 190), cuff = Rgb(90, 220, 200), line = Rgb(150, 120, 80);
    hand.Box(1, 0, 0, 7, 2, 3, cuff);
    hand.Box(1, 0, 4, 8, 2, 8, glove);
    hand.Box(0, 0, 5, 0, 2, 7, glove);   // thumb
    hand.Box(2, 0, 9, 3, 2, 13, glove);  // the index finger
    for (int x = 4; x <= 7; ++x)
        hand.Box(x, 0, 9, x, 2, 9, glove);  // curled fingers
    hand.Paint(1, 2, 8, 8, 2, 8, line);
    hand.Paint(2, 2, 13, 3, 2, 13, Rgb(255, 250, 235));
    out.push_back(hand.ToModel("the guide's pointing hand (baked to Lab/hand.png)"));

    Part emitter = Flat("stage_projector", {10, 10, 3}, 985);
    emitter.Fill(kIron);
    emitter.Box(2, 2, 0, 7, 7, 0, kGlow);
    out.push_back(emitter.ToModel("projector head above the stage"));
}

// --- Monsters ----------------------------------------------------------------------------------

struct Kind {
    std::string stem;
    VoxColor main, dark, light, accent;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"frost", Rgb(150, 214, 240), Rgb(92, 152, 196), Rgb(226, 246, 252), Rgb(250, 250, 255)},
        {"bog", Rgb(96, 176, 76), Rgb(56, 118, 52), Rgb(184, 220, 120), Rgb(232, 200, 80)},
        {"bat", Rgb(128, 78, 168), Rgb(82, 46, 112), Rgb(186, 140, 210), Rgb(250, 222, 80)},
        {"imp", Rgb(210, 58, 48), Rgb(140, 32, 30), Rgb(246, 140, 100), Rgb(250, 224, 110)},
        {"squid", Rgb(238, 130, 176), Rgb(184, 80, 128), Rgb(252, 200, 220), Rgb(120, 220, 200)},
        {"shark", Rgb(58, 102, 190), Rgb(34, 62, 128), Rgb(200, 214, 232), Rgb(250, 250, 250)},
        {"volt", Rgb(246, 206, 58), Rgb(196, 150, 30), Rgb(255, 240, 150), Rgb(80, 70, 200)},
        {"crab", Rgb(240, 130, 44), Rgb(180, 80, 24), Rgb(252, 196, 120), Rgb(250, 250, 240)},
    };
    return kinds;
}

void Eyes(Part& head, const Kind& k, int style) {
    const int F = head.Front();
    if (style == 1) {  // one big eye
        head.Box(2, F, 3, 5, F, 5, pal::kEyeWhite);
        head.Box(3, F, 3, 4, F, 4, pal::kEye);
        return;
    }
    for (int x : {1, head.X() - 3}) {
        head.Box(x, F, 3, x + 1, F, 4, style == 2 ? k.accent : pal::kEyeWhite);
        head.Set(x + (x == 1 ? 1 : 0), F, 3, pal::kEye);
    }
}

void MonsterKind(std::vector<DemoModel>& out, const Kind& k, int index) {
    using game::shapes::kMonster;
    const std::uint32_t seed = 1001 + 40 * static_cast<std::uint32_t>(index);
    const std::string stem = "monster_" + k.stem;

    Part head(stem + "_head", kMonster.head, seed);
    head.Fill(k.main);
    const int HX = head.X() - 1, HY = head.Y() - 1, HZ = head.Z() - 1, F = head.Front();
    head.Paint(0, 0, 0, HX, HY, 0, k.dark);
    switch (index) {
        case 0:  // frost: a furry brow, tusks
            head.Paint(0, 0, HZ, HX, HY, HZ, k.light);
            head.Paint(0, F, 5, HX, F, 5, k.light);
            Eyes(head, k, 0);
            head.Set(2, F, 0, k.accent), head.Set(HX - 2, F, 0, k.accent);
            break;
        case 1:  // bog: a wide flat toad head, a long mouth
            head.ClearBox(0, 0, HZ - 1, HX, HY, HZ);
            head.ClearBox(0, 0, 0, HX, 2, HZ);
            Eyes(head, k, 0);
            head.Paint(0, F, 1, HX, F, 1, k.dark);
            break;
        case 2:  // bat: big ears, fangs
            head.ClearBox(2, 0, HZ, HX - 2, HY, HZ);
            head.ClearBox(0, 0, 0, 0, HY, 1);
            head.ClearBox(HX, 0, 0, HX, HY, 1);
            Eyes(head, k, 2);
            head.Set(3, F, 1, pal::kTooth), head.Set(4, F, 1, pal::kTooth);
            break;
        case 3:  // imp: narrow grinning face
            head.ClearBox(0, 0, 0, 0, HY, HZ);
            head.ClearBox(HX, 0, 0, HX, HY, HZ);
            Eyes(head, k, 2);
            for (int x = 2; x < HX - 1; ++x)
                head.Set(x, F, 1, x % 2 ? pal::kTooth : k.dark);
            break;
        case 4:  // squid: round dome, one eye, a beard of short tentacles
            head.ClearBox(0, 0, HZ, 1, HY, HZ);
            head.ClearBox(HX - 1, 0, HZ, HX, HY, HZ);
            Eyes(head, k, 1);
            for (int x = 1; x < HX; x += 2)
                head.Set(x, F, 0, k.light);
            break;
        case 5:  // shark: a pointed snout with teeth
            head.ClearBox(0, 0, HZ - 1, 1, HY, HZ);
            head.ClearBox(HX - 1, 0, HZ - 1, HX, HY, HZ);
            head.Paint(0, F, 0, HX, F, 2, k.light);
            Eyes(head, k, 0);
            for (int x = 1; x < HX; ++x)
                head.Set(x, F, 1, x % 2 ? pal::kTooth : k.dark);
            break;
        case 6:  // volt: boxy head, visor eyes
            head.Paint(1, F, 3, HX - 1, F, 4, k.accent);
            head.Set(2, F, 3, pal::kEyeWhite), head.Set(HX - 2, F, 3, pal::kEyeWhite);
            head.Paint(2, F, 1, HX - 2, F, 1, k.dark);
            break;
        default:  // crab: stalk eyes on top, a small mouth
            head.ClearBox(0, 0, HZ - 1, HX, HY, HZ);
            head.Box(1, F - 1, HZ - 1, 2, F, HZ, pal::kEyeWhite);
            head.Box(HX - 2, F - 1, HZ - 1, HX - 1, F, HZ, pal::kEyeWhite);
            head.Set(1, F, HZ, pal::kEye), head.Set(HX - 1, F, HZ, pal::kEye);
            head.Paint(3, F, 2, HX - 3, F, 2, k.dark);
            break;
    }
    out.push_back(head.ToModel(k.stem + " head"));

    Part torso(stem + "_torso", kMonster.torso, seed + 10);
    torso.Fill(k.main);
    const int TX = torso.X() - 1, TY = torso.Y() - 1, TZ = torso.Z() - 1, TF = torso.Front();
    torso.Paint(0, 0, 0, TX, TY, 0, k.dark);
    if (index == 1 || index == 4) {  // pot bellies
        torso.Paint(2, TF, 1, TX - 2, TF, TZ - 2, k.light);
    } else if (index == 7 || index == 6) {  // shell plates
        for (int z = 1; z < TZ; z += 3)
            torso.Paint(0, 0, z, TX, TY, z, k.dark);
    } else if (index == 0) {
        torso.Paint(0, 0, TZ, TX, TY, TZ, k.light);  // fur collar
        torso.Paint(3, TF, 2, TX - 3, TF, TZ - 1, k.light);
    } else {
        torso.Paint(3, TF, 1, TX - 3, TF, TZ - 1, k.light);  // chest stripe
    }
    if (index == 3) torso.ClearBox(0, 0, 0, 0, TY, 3), torso.ClearBox(TX, 0, 0, TX, TY, 3);
    out.push_back(torso.ToModel(k.stem + " torso"));

    Part arm(stem + "_arm_r", kMonster.arm, seed + 20);
    arm.Fill(k.main);
    arm.Paint(0, 0, 0, arm.X() - 1, arm.Y() - 1, 1, k.dark);
    if (index == 2) arm.Paint(0, 0, 0, arm.X() - 1, 0, arm.Z() - 1, k.dark);
    if (index == 6) arm.Paint(0, 0, 3, arm.X() - 1, arm.Y() - 1, 3, k.accent);
    if (index == 4)
        arm.ClearBox(0, 0, 4, 0, arm.Y() - 1, 7), arm.ClearBox(3, 0, 4, 3, arm.Y() - 1, 7);
    out.push_back(arm.ToModel(k.stem + " right arm"));
    out.push_back(arm.Mirrored(stem + "_arm_l").ToModel(k.stem + " left arm"));

    Part leg(stem + "_leg_r", kMonster.leg, seed + 30);
    leg.Fill(index == 0 ? k.light : k.main);
    leg.Paint(0, 0, 0, leg.X() - 1, leg.Y() - 1, 0, k.dark);
    for (int x = 0; x < leg.X(); x += 2)
        leg.Set(x, leg.Front(), 0, pal::kBone);
    out.push_back(leg.ToModel(k.stem + " right leg"));
    out.push_back(leg.Mirrored(stem + "_leg_l").ToModel(k.stem + " left leg"));

    // The signature slot part.
    Part extra(stem + "_extra", {1, 1, 1}, seed + 35);
    std::string what;
    switch (index) {
        case 0: {  // ice crest on the head
            extra = Part(stem + "_extra", {8, 4, 6}, seed + 35);
            for (int x = 0; x < 8; ++x) {
                const int h = 1 + (x % 3 == 1 ? 4 : (x % 3 == 0 ? 2 : 3));
                extra.Box(x, 1, 0, x, 2, h, x % 2 ? k.accent : k.light);
            }
            what = "ice crest (head slot)";
            break;
        }
        case 1: {  // spines along the back
            extra = Part(stem + "_extra", {4, 8, 8}, seed + 35);
            for (int y = 0; y < 8; y += 2)
                extra.Box(1, y, 0, 2, y, 7 - y / 2, k.accent);
            extra.Box(1, 0, 0, 2, 7, 0, k.dark);
            what = "back spines (back slot)";
            break;
        }
        case 2: {  // wings
            extra = Part(stem + "_extra", {20, 2, 11}, seed + 35);
            for (int x = 0; x < extra.X(); ++x) {
                const int fromMiddle = std::abs(2 * x - (extra.X() - 1)) / 2;
                const int top = std::min(extra.Z() - 1, 2 + fromMiddle);
                const int bottom = std::max(0, fromMiddle - 3);
                extra.Box(x, 0, bottom, x, 0, top, k.dark);
                if (fromMiddle % 3 == 0) extra.Box(x, 0, bottom, x, 0, top, k.light);
                extra.Set(x, 1, top, pal::kBone);
            }
            extra.Box(extra.X() / 2 - 1, 1, 0, extra.X() / 2, 1, 3, k.main);
            what = "bat wings (back slot)";
            break;
        }
        case 3: {  // curled horns
            extra = Part(stem + "_extra", {10, 3, 6}, seed + 35);
            for (int side : {0, 1}) {
                const int x = side == 0 ? 0 : extra.X() - 2;
                extra.Box(x, 0, 0, x + 1, 2, 2, pal::kBone);
                extra.Box(x + (side == 0 ? 0 : 1), 1, 3, x + (side == 0 ? 0 : 1), 1, 5, pal::kBone);
                extra.Set(x + (side == 0 ? 1 : 0), 1, 5, k.accent);
            }
            what = "curled horns (head slot)";
            break;
        }
        case 4: {  // a bundle of tentacles as a tail
            extra = Part(stem + "_extra", {7, 10, 3}, seed + 35);
            for (int t = 0; t < 3; ++t)
                for (int y = 0; y < 10 - t * 2; ++y)
                    extra.Set(1 + t * 2 + (y % 4 == 3 ? 1 : 0), y + t * 2, 1 + (y % 3 == 0),
                              y % 2 ? k.light : k.main);
            what = "tentacles (tail slot)";
            break;
        }
        case 5: {  // a dorsal fin
            extra = Part(stem + "_extra", {2, 8, 9}, seed + 35);
            for (int z = 0; z < 9; ++z)
                extra.Box(0, 0, z, 1, 7 - z * 7 / 9, z, z > 6 ? k.light : k.main);
            what = "dorsal fin (back slot)";
            break;
        }
        case 6: {  // antennae with bulbs
            extra = Part(stem + "_extra", {8, 2, 7}, seed + 35);
            for (int x : {1, 6}) {
                extra.Box(x, 0, 0, x, 0, 4, pal::kIron);
                extra.Box(x - 1, 0, 5, x + 1, 1, 6, Rgb(120, 230, 255));
            }
            what = "antennae (head slot)";
            break;
        }
        default: {  // one huge claw
            extra = Part(stem + "_extra", {7, 7, 7}, seed + 35);
            extra.Box(0, 0, 3, 6, 6, 6, k.main);
            extra.Box(0, 4, 0, 2, 6, 2, k.light);
            extra.Box(4, 4, 0, 6, 6, 2, k.light);
            extra.Paint(0, 0, 6, 6, 6, 6, k.dark);
            what = "giant claw (right hand slot)";
            break;
        }
    }
    out.push_back(extra.ToModel(k.stem + " " + what));
}

std::string LabReadme(const std::vector<DemoModel>& models) {
    std::ostringstream out;
    out << "The monster lab's models: room, console, stage and the monster part sets.\n"
           "Written by tools/genmodels; do not edit by hand. To regenerate, build and run\n"
           "  build/release/tools/genmodels/genmodels            (writes content/lab/)\n"
           "Sizes are cells along x, y, z; x and y span the ground, z points up; 0.1 m a cell.\n\n";
    for (const DemoModel& m : models) {
        std::ostringstream size;
        size << static_cast<int>(m.model.Size.x) << " x " << static_cast<int>(m.model.Size.y)
             << " x " << static_cast<int>(m.model.Size.z);
        std::string name = m.fileName;
        std::string dims = size.str();
        name.resize(std::max<std::size_t>(name.size() + 2, 28), ' ');
        dims.resize(std::max<std::size_t>(dims.size() + 2, 16), ' ');
        out << name << dims << m.description << "\n";
    }
    return out.str();
}

}  // namespace

const std::vector<std::string>& LabMonsterStems() {
    static const std::vector<std::string> stems = [] {
        std::vector<std::string> s;
        for (const Kind& k : Kinds())
            s.push_back(k.stem);
        return s;
    }();
    return stems;
}

std::vector<DemoModel> MakeLabModels() {
    std::vector<DemoModel> out;
    Room(out);
    Console(out);
    Stage(out);
    for (std::size_t i = 0; i < Kinds().size(); ++i)
        MonsterKind(out, Kinds()[i], static_cast<int>(i));
    std::sort(out.begin(), out.end(),
              [](const DemoModel& a, const DemoModel& b) { return a.fileName < b.fileName; });
    return out;
}

std::vector<WrittenFile> WriteLabFolder(const std::filesystem::path& folder, std::string& error) {
    const std::vector<DemoModel> models = MakeLabModels();
    const std::string readme = LabReadme(models);
    return WriteModelFolder(folder, models, readme, error);
}

}  // namespace genmodels
