/*
 * Computes the part and socket layouts of the figures from the model sizes in FigureShapes.h.
 * Sizes are in cells and are multiplied by the cell size to give metres. Models have z up and y
 * along their depth, while joints are placed with y up and the front at positive z, so a size's z
 * feeds a joint's y and its y feeds a joint's z. Humanoid, Brute and Monster share one biped
 * layout, and the others write their own, each listing parents before children as Figure::Build
 * requires.
 */
#include "game/figure/FigureKit.h"

#include "engine/base/Log.h"
#include "game/figure/FigureShapes.h"

namespace game {

namespace {

using shapes::Cells;

// Anchors are fractions of the model's box. Top centre lets a limb hang from its joint, bottom
// centre lets a part stand on it.
const glm::vec3 kTopCentre{0.5f, 0.5f, 1.0f};
const glm::vec3 kBottomCentre{0.5f, 0.5f, 0.0f};
const glm::vec3 kCentre{0.5f, 0.5f, 0.5f};

std::string Path(std::string_view stem, std::string_view part) {
    // The stem "monster" and part "horns" give "figures/monster_horns.vox".
    return "figures/" + std::string(stem) + "_" + std::string(part) + ".vox";
}

FigureDesc Biped(std::string name, engine::FigureRig rig, const shapes::Biped& b,
                 std::string_view stem) {
    const float c = b.cell;
    FigureDesc d;
    d.name = std::move(name);
    d.rig = rig;
    d.cell = c;
    // Legs hang from the Body joint by their tops, so a joint at leg height puts the feet on the
    // ground.
    d.hipHeight = static_cast<float>(b.leg.z) * c;
    // Half of both widths makes arm and torso touch: a torso 8 cells wide and an arm of 4 put the
    // joint at 6, and the arm covers 4 to 8.
    const float shoulder = static_cast<float>(b.torso.x + b.arm.x) * 0.5f * c;
    // The first term keeps at least one cell between the legs, the second spreads them under a
    // wide torso. For a leg 4 wide and a torso of 8 it is max(2.5, 2) = 2.5 cells, so each inner
    // face is half a cell from the middle.
    const float hip = std::max(b.leg.x * 0.5f + 0.5f, b.torso.x * 0.25f) * c;
    const float top = static_cast<float>(b.torso.z) * c;
    d.parts = {
        {"Body", "", "", kBottomCentre, {0, d.hipHeight, 0}},
        {"Torso", "Body", Path(stem, "torso"), kBottomCentre, {0, 0, 0}},
        {"Head", "Torso", Path(stem, "head"), kBottomCentre, {0, top, 0}},
        {"Arm_L", "Torso", Path(stem, "arm_l"), kTopCentre, {-shoulder, top, 0}},
        {"Arm_R", "Torso", Path(stem, "arm_r"), kTopCentre, {shoulder, top, 0}},
        {"Leg_L", "Body", Path(stem, "leg_l"), kTopCentre, {-hip, 0, 0}},
        {"Leg_R", "Body", Path(stem, "leg_r"), kTopCentre, {hip, 0, 0}},
    };
    // Half a cell above the arm's lower end, and negative because the arm hangs down: an arm of 10
    // cells gives -9.5.
    const float hand = -(static_cast<float>(b.arm.z) - 0.5f) * c;
    d.sockets = {{"Hand_R", "Arm_R", {0, hand, 0}}, {"Hand_L", "Arm_L", {0, hand, 0}}};
    return d;
}

}  // namespace

FigureDesc FigureKit::Humanoid(std::string_view look) {
    if (look != "soldier" && look != "scientist" && look != "civilian" && look != "police" &&
        look != "thug" && look != "raider") {
        engine::Log::Warning("FigureKit: no humanoid look " + std::string(look));
        // An unknown look still yields a usable figure, and the stem is built only from a listed
        // look.
        look = "soldier";
    }
    const std::string stem = "humanoid_" + std::string(look);
    return Biped(stem, engine::FigureRig::Humanoid, shapes::kHumanoid, stem);
}

FigureDesc FigureKit::Brute() {
    return Biped("brute", engine::FigureRig::Brute, shapes::kBrute, "brute");
}

FigureDesc FigureKit::Monster() {
    const shapes::Biped& b = shapes::kMonster;
    FigureDesc d = Biped("monster", engine::FigureRig::Monster, b, "monster");
    const float c = b.cell;
    d.sockets.push_back({"Slot_Head", "Head", {0, static_cast<float>(b.head.z) * c, 0}});
    // About two thirds up the torso, on its rear face.
    d.sockets.push_back({"Slot_Back", "Torso", {0, b.torso.z * 0.65f * c, -b.torso.y * 0.5f * c}});
    // At the very end of the arm, half a cell below the matching Hand socket, which the monster
    // keeps as well.
    d.sockets.push_back({"Slot_Hand_L", "Arm_L", {0, -static_cast<float>(b.arm.z) * c, 0}});
    d.sockets.push_back({"Slot_Hand_R", "Arm_R", {0, -static_cast<float>(b.arm.z) * c, 0}});
    d.sockets.push_back({"Slot_Tail", "Torso", {0, 1.5f * c, -b.torso.y * 0.5f * c}});
    return d;
}

FigureKit::SlotModel FigureKit::MonsterSlotModel(std::string_view part) {
    if (part == "horns") return {Path("monster", "horns"), kBottomCentre};
    // An anchor y of 1 puts the model's front edge on the slot, so wings, like the tail below,
    // reach backwards from the body.
    if (part == "wings") return {Path("monster", "wings"), {0.5f, 1.0f, 0.3f}};
    if (part == "claw") return {Path("monster", "claw"), kTopCentre};
    if (part == "tail") return {Path("monster", "tail"), {0.5f, 1.0f, 0.5f}};
    engine::Log::Warning("FigureKit: no monster slot part " + std::string(part));
    // The empty model path marks the unknown part.
    return {};
}

FigureDesc FigureKit::Quadruped() {
    const shapes::Quadruped& q = shapes::kDog;
    const float c = q.cell;
    FigureDesc d;
    d.name = "dog";
    d.rig = engine::FigureRig::Quadruped;
    d.cell = c;
    // The dog's Body joint is in the middle of its model, hence the extra half body: legs of 5
    // cells and a body of 4 put it at 7.
    d.hipHeight = (q.leg.z + q.body.z * 0.5f) * c;
    // Leg joints sit one cell in from the flanks and, in the next line, one and a half from the
    // ends.
    const float halfX = (q.body.x * 0.5f - 1.0f) * c;
    const float halfZ = (q.body.y * 0.5f - 1.5f) * c;
    // Measured down from the body's centre to its underside, where the legs hang.
    const float under = -q.body.z * 0.5f * c;
    // The four legs share one model file and differ only in their joints.
    d.parts = {
        {"Body", "", Path("dog", "body"), kCentre, {0, d.hipHeight, 0}},
        {"Head",
         "Body",
         Path("dog", "head"),
         {0.5f, 0.25f, 0.2f},
         {0, q.body.z * 0.25f * c, q.body.y * 0.5f * c}},
        {"Tail",
         "Body",
         Path("dog", "tail"),
         {0.5f, 1.0f, 0.5f},
         {0, q.body.z * 0.5f * c - c, -q.body.y * 0.5f * c}},
        {"Leg_FL", "Body", Path("dog", "leg"), kTopCentre, {-halfX, under, halfZ}},
        {"Leg_FR", "Body", Path("dog", "leg"), kTopCentre, {halfX, under, halfZ}},
        {"Leg_BL", "Body", Path("dog", "leg"), kTopCentre, {-halfX, under, -halfZ}},
        {"Leg_BR", "Body", Path("dog", "leg"), kTopCentre, {halfX, under, -halfZ}},
    };
    return d;
}

FigureDesc FigureKit::Paper(std::string_view look) {
    if (look != "kid" && look != "guard" && look != "clown") {
        engine::Log::Warning("FigureKit: no paper look " + std::string(look));
        look = "kid";
    }
    const shapes::Paper& p = shapes::kPaper;
    const float c = p.cell;
    const std::string stem = "paper_" + std::string(look);
    FigureDesc d;
    d.name = stem;
    d.rig = engine::FigureRig::Paper;
    d.cell = c;
    // The paper figure's Body joint is on the ground. Legs and Torso are both its children, so
    // moving the Legs node does not carry the torso along.
    d.hipHeight = 0.0f;
    d.parts = {
        {"Body", "", "", kBottomCentre, {0, 0, 0}},
        {"Legs", "Body", Path(stem, "legs"), kBottomCentre, {0, 0, 0}},
        {"Torso", "Body", Path(stem, "torso"), kBottomCentre, {0, p.legs.z * c, 0}},
        {"Head", "Torso", Path(stem, "head"), kBottomCentre, {0, p.torso.z * c, 0}},
    };
    return d;
}

FigureDesc FigureKit::Car(std::string_view paint) {
    if (paint != "red" && paint != "blue") {
        engine::Log::Warning("FigureKit: no car paint " + std::string(paint));
        paint = "red";
    }
    const shapes::Car& k = shapes::kCar;
    const float c = k.cell;
    const std::string stem = "car_" + std::string(paint);
    FigureDesc d;
    d.name = stem;
    d.rig = engine::FigureRig::Car;
    d.cell = c;
    // The car body's underside is two cells above the ground.
    d.hipHeight = 2.0f * c;
    // Wheels are anchored at their centres and hang from the raised Body, so its height is taken
    // off: a wheel 6 cells high gives 3 - 2 = 1 cell.
    const float wheelY = k.wheel.z * 0.5f * c - d.hipHeight;
    const float wheelX = k.body.x * 0.5f * c;
    // Five cells in from each end of the body: a length of 40 gives 15.
    const float axle = (k.body.y * 0.5f - 5.0f) * c;
    const float side = (k.body.x * 0.5f + 0.5f) * c;
    // The door's front edge is on the hinge, so its middle ends up one cell ahead of the car's: a
    // door of 10 cells has its hinge at 6 and reaches back to -4.
    const float hinge = (k.door.y * 0.5f + 1.0f) * c;
    const float end = k.body.y * 0.5f * c;
    // Wheels and bumpers use the same models for both paints, while body and doors follow the
    // paint. The closing `true` marks a breakable part.
    d.parts = {
        {"Body", "", Path(stem, "body"), kBottomCentre, {0, d.hipHeight, 0}},
        {"Wheel_FL", "Body", "figures/car_wheel.vox", kCentre, {-wheelX, wheelY, axle}},
        {"Wheel_FR", "Body", "figures/car_wheel.vox", kCentre, {wheelX, wheelY, axle}},
        {"Wheel_BL", "Body", "figures/car_wheel.vox", kCentre, {-wheelX, wheelY, -axle}},
        {"Wheel_BR", "Body", "figures/car_wheel.vox", kCentre, {wheelX, wheelY, -axle}},
        {"Door_L", "Body", Path(stem, "door"), {0.5f, 1.0f, 0.0f}, {-side, 2.0f * c, hinge}, true},
        {"Door_R", "Body", Path(stem, "door"), {0.5f, 1.0f, 0.0f}, {side, 2.0f * c, hinge}, true},
        {"Bumper_F",
         "Body",
         "figures/car_bumper.vox",
         {0.5f, 0.0f, 0.0f},
         {0, 0.5f * c, end},
         true},
        {"Bumper_B",
         "Body",
         "figures/car_bumper.vox",
         {0.5f, 1.0f, 0.0f},
         {0, 0.5f * c, -end},
         true},
    };
    return d;
}

std::vector<FigureDesc> FigureKit::All() {
    // Looks and paints are spelled out here, so a new one must be added to this list as well as to
    // the check in its own function.
    return {Humanoid("soldier"),
            Humanoid("scientist"),
            Humanoid("civilian"),
            Humanoid("police"),
            Humanoid("thug"),
            Humanoid("raider"),
            Brute(),
            Monster(),
            Quadruped(),
            Paper("kid"),
            Paper("guard"),
            Paper("clown"),
            Car("red"),
            Car("blue")};
}

engine::RigMetrics FigureKit::Metrics(const FigureDesc& desc) {
    // The scale is relative to the humanoid's cell: the humanoid gets 1, and a figure with cells
    // twice as large gets 2.
    return {desc.hipHeight, desc.cell / shapes::kHumanoid.cell};
}

}  // namespace game
