/*
 * Paints the voxel parts of the figures and cars cell by cell and returns them as a list of named
 * models, or writes that list to a folder with a README. A small struct of colours and switches,
 * or plain colour arguments, picks the look, the sizes come from FigureShapes, and the painters
 * append their finished parts to one shared vector. Later paint covers earlier paint, so the order
 * of calls within a part decides what shows. x runs across a part, +y is its front and z points
 * up. The list is sorted by file name before it is returned.
 */
#include "FigureParts.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "PartCanvas.h"
#include "game/figure/FigureShapes.h"
#include "voxel/VoxWriter.h"

namespace genmodels {
namespace {

// One palette for every figure: warm skin, muted cloth, a few strong accents.
namespace pal {
constexpr VoxColor kSkin = Rgb(236, 192, 152), kSkinShade = Rgb(206, 152, 116);
constexpr VoxColor kTan = Rgb(196, 142, 100), kTanShade = Rgb(160, 108, 74);
constexpr VoxColor kHairBrown = Rgb(96, 62, 40), kHairGrey = Rgb(150, 146, 140),
                   kHairBlack = Rgb(44, 38, 42);
constexpr VoxColor kEye = Rgb(34, 30, 36), kMouth = Rgb(160, 80, 72), kWhite = Rgb(240, 238, 230);
constexpr VoxColor kOlive = Rgb(98, 112, 64), kOliveDark = Rgb(70, 82, 46),
                   kKhaki = Rgb(172, 152, 102);
constexpr VoxColor kBoot = Rgb(60, 46, 36), kBlack = Rgb(34, 34, 38), kGold = Rgb(222, 182, 72);
constexpr VoxColor kCoat = Rgb(234, 236, 232), kShirtBlue = Rgb(92, 132, 192),
                   kGreyPants = Rgb(82, 86, 98);
constexpr VoxColor kRed = Rgb(204, 64, 52), kRedDark = Rgb(150, 42, 38), kDenim = Rgb(62, 84, 132);
constexpr VoxColor kYellow = Rgb(246, 200, 70), kGreen = Rgb(86, 150, 84),
                   kBlue = Rgb(58, 102, 178);
constexpr VoxColor kBlueDark = Rgb(38, 66, 122);
constexpr VoxColor kPurple = Rgb(118, 72, 150), kPurpleLight = Rgb(176, 126, 196),
                   kPurpleDark = Rgb(78, 46, 104);
constexpr VoxColor kEyeYellow = Rgb(250, 222, 80), kBone = Rgb(236, 226, 200);
constexpr VoxColor kFur = Rgb(156, 104, 62), kFurLight = Rgb(214, 184, 142),
                   kFurDark = Rgb(104, 68, 42);
constexpr VoxColor kGlass = Rgb(144, 184, 214), kChrome = Rgb(184, 188, 196),
                   kTire = Rgb(38, 38, 42);
constexpr VoxColor kLamp = Rgb(252, 240, 190), kTail = Rgb(220, 40, 40);
constexpr VoxColor kOutline = Rgb(52, 44, 48), kCheek = Rgb(236, 150, 140);
}  // namespace pal

// --- Bipeds ---------------------------------------------------------------------------------

struct BipedLook {
    // Prefix of the part names, as in "humanoid_soldier" + "_head". Two looks with the same stem
    // would produce parts with the same names.
    std::string stem;
    // The looks are filled by position, and these fields share one type, so reordering them still
    // compiles but silently swaps colours. The order in a look's braces is skin, skinShade, hair,
    // shirt, shirtTrim, sleeve, pants, shoes, belt.
    VoxColor skin, skinShade, hair, shirt, shirtTrim, sleeve, pants, shoes, belt;
    // Switches are set by name after the braces. Some reach beyond the head: bald also opens the
    // vest on the torso, and coat changes both the torso and the top of the legs.
    bool helmet = false, glasses = false, coat = false, shortSleeves = false, bald = false;
};

// Works from the outside in: skin, hair, helmet, then the face on the front layer and last the
// chin row. Positions derive from the size, so one function serves both the humanoid and the brute
// proportions.
Part Head(const BipedLook& l, Cells size, std::uint32_t seed) {
    Part p(l.stem + "_head", size, seed);
    const int X = p.X() - 1, Y = p.Y() - 1, Z = p.Z() - 1, F = p.Front();
    p.Fill(l.skin);
    // Rounded: the top edges give way.
    for (int x : {0, X})
        for (int y : {0, Y})
            p.Box(x, y, Z, x, y, Z, l.skin), p.Clear(x, y, Z);
    if (!l.bald) {
        // With Z = 7 the hair takes rows 6 and 7 on top, the back from row 2 up and the sides from
        // row 4 up. The sides stop at Y - 2, which leaves the face and the layer behind it free at
        // the temples.
        p.Paint(0, 0, Z - 1, X, Y, Z, l.hair);      // top
        p.Paint(0, 0, Z / 3, X, 1, Z, l.hair);      // back
        p.Paint(0, 0, Z - 3, 0, Y - 2, Z, l.hair);  // sides
        p.Paint(X, 0, Z - 3, X, Y - 2, Z, l.hair);
        p.Paint(1, F, Z - 1, X - 1, F, Z - 1, l.hair);  // fringe
    }
    if (l.helmet) {
        // Painted after the hair so that it hides the crown. The olive is fixed rather than taken
        // from the look, so the switch gives the same colours on any uniform.
        p.Paint(0, 0, Z - 2, X, Y, Z, pal::kOlive);
        p.Paint(0, F, Z - 2, X, F, Z - 2, pal::kOliveDark);  // brim
        p.Paint(0, 0, Z - 3, X, 1, Z - 3, pal::kOliveDark);
    }
    const int eyes = Z / 2;
    // Eyes sit symmetrically about the middle, one cell further apart on heads at least seven
    // cells wide. For X = 7 this gives 3 - 1 - 1 + 1 = 2 and right = 5; for X = 5 it gives 2 and
    // 3, side by side.
    const int left = X / 2 - 1 - (X >= 6 ? 1 : 0) + 1, right = X - left;
    p.Set(left, F, eyes, pal::kEye);
    p.Set(right, F, eyes, pal::kEye);
    if (l.glasses) {
        // The frame is a bar one row above the eyes plus a cell outside each eye, so it needs left
        // to be at least 1 to stay on the face.
        p.Paint(left - 1, F, eyes + 1, right + 1, F, eyes + 1, pal::kBlack);
        p.Set(left - 1, F, eyes, pal::kBlack);
        p.Set(right + 1, F, eyes, pal::kBlack);
    } else if (!l.bald) {
        // Eyebrows take the hair colour; a bald head gets a ridge in the skin shade instead,
        // because its hair colour is not used.
        p.Set(left, F, eyes + 1, l.hair);
        p.Set(right, F, eyes + 1, l.hair);
    } else {
        p.Paint(left - 1, F, eyes + 1, right + 1, F, eyes + 1, l.skinShade);  // brow ridge
    }
    p.Paint(X / 2, F, eyes - 1, (X + 1) / 2, F, eyes - 1, l.skinShade);  // nose
    // The parity term keeps the mouth centred: X = 7 gives cells 3 to 4, and X = 6 gives cells 2
    // to 4.
    p.Paint(X / 2 - 1 + (X % 2 ? 1 : 0), F, 1, X / 2 + 1, F, 1, pal::kMouth);
    p.Paint(0, 0, 0, X, Y, 0, l.skinShade);  // chin shadow
    return p;
}

// Lays down the shirt, belt and neck first, then either the coat front or the yoke and pockets,
// and last the bare chest of a bald look, which covers whatever lies beneath it.
Part Torso(const BipedLook& l, Cells size, std::uint32_t seed) {
    Part p(l.stem + "_torso", size, seed);
    const int X = p.X() - 1, Y = p.Y() - 1, Z = p.Z() - 1, F = p.Front();
    p.Fill(l.shirt);
    // The middle of the front is two cells on an even width and one on an odd width: X = 7 gives 3
    // and 4, X = 8 gives 4 and 4. Widening both ends by the same amount therefore stays centred.
    const int mid0 = X / 2, mid1 = (X + 1) / 2;
    p.Paint(0, 0, 0, X, Y, 0, l.belt);
    p.Set(mid0, F, 0, pal::kGold);
    p.Set(mid1, F, 0, pal::kGold);
    p.Paint(mid0 - 1, F, Z, mid1 + 1, F, Z, l.skin);  // neck opening
    p.Paint(mid0, 1, Z, mid1, Y - 1, Z, l.skin);
    if (l.coat) {
        p.Paint(mid0 - 1, F, 1, mid1 + 1, F, Z - 1, l.shirtTrim);  // shirt under the open coat
        // Must follow the trim, which fills the same columns; it starts at row 2, so row 1 still
        // shows the shirt.
        p.Paint(mid0, F, 2, mid1, F, Z - 1, pal::kRedDark);        // tie
        // Repaints the whole bottom row, which also removes the gold buckle set above.
        p.Paint(0, 0, 0, X, Y, 0, l.shirt);                        // the coat hangs over the belt
        p.Set(X - 1, F, Z - 2, pal::kShirtBlue);                   // pen in the pocket
    } else {
        p.Paint(0, F, Z - 1, X, F, Z - 1, l.shirtTrim);  // yoke
        p.Paint(1, F, 2, 2, F, 3, l.shirtTrim);          // pockets
        p.Paint(X - 2, F, 2, X - 1, F, 3, l.shirtTrim);
    }
    if (l.bald) {  // the brute's open vest
        // Starts at row 1 to keep the belt and buckle, and runs up to Z so that the chest joins
        // the neck opening. It reaches one column further to each side than the neck does.
        p.Paint(mid0 - 2, F, 1, mid1 + 2, F, Z, l.skin);
        p.Paint(mid0 - 1, F, Z - 3, mid1 + 1, F, Z - 2, l.skinShade);
    }
    return p;
}

// Paints the right arm; AddBiped mirrors it for the left. Row 0 is the hand end.
Part Arm(const BipedLook& l, Cells size, std::uint32_t seed) {
    Part p(l.stem + "_arm_r", size, seed);
    const int X = p.X() - 1, Y = p.Y() - 1, Z = p.Z() - 1;
    p.Fill(l.sleeve);
    // First row of the sleeve, with skin below it. With Z = 8, short sleeves give 6, so rows 6 to
    // 8 are cloth; long sleeves give 2, so rows 0 and 1 are the hand and row 2 becomes the cuff.
    const int sleeveEnd = l.shortSleeves ? Z - 2 : 2;
    p.Paint(0, 0, 0, X, Y, sleeveEnd - 1, l.skin);
    if (!l.shortSleeves) p.Paint(0, 0, sleeveEnd, X, Y, sleeveEnd, l.shirtTrim);  // cuff
    p.Paint(0, 0, 0, X, Y, 0, l.skinShade);
    return p;
}

// Paints the right leg, with two rows of shoe at the bottom and trousers above.
Part Leg(const BipedLook& l, Cells size, std::uint32_t seed) {
    Part p(l.stem + "_leg_r", size, seed);
    const int X = p.X() - 1, Y = p.Y() - 1, Z = p.Z() - 1;
    p.Fill(l.pants);
    p.Paint(0, 0, 0, X, Y, 1, l.shoes);
    p.Paint(0, Y, 0, X, Y, 0, l.shoes);
    p.Paint(0, 0, Z, X, Y, Z, l.pants);
    // Uses the shirt colour, the same one Torso puts over the belt row, so the coat runs on across
    // the hip joint.
    if (l.coat) p.Paint(0, 0, Z - 1, X, Y, Z, l.shirt);  // the coat's hem
    return p;
}

// Appends six models for one look. The seed is offset by 10 from one painted part to the next, and
// the left limbs are mirrored from the finished right ones, so a change to Arm or Leg shows on
// both sides.
void AddBiped(std::vector<DemoModel>& out, const BipedLook& l, const game::shapes::Biped& b,
              std::uint32_t seed) {
    out.push_back(Head(l, b.head, seed).ToModel("head"));
    out.push_back(Torso(l, b.torso, seed + 10).ToModel("torso"));
    const Part arm = Arm(l, b.arm, seed + 20);
    out.push_back(arm.ToModel("right arm"));
    out.push_back(arm.Mirrored(l.stem + "_arm_l").ToModel("left arm"));
    const Part leg = Leg(l, b.leg, seed + 30);
    out.push_back(leg.ToModel("right leg"));
    out.push_back(leg.Mirrored(l.stem + "_leg_l").ToModel("left leg"));
}

// Builds the monster's body and then its horns, wings, claw and tail as separate parts. The slot
// named in brackets in a description tells where that part belongs.
void MonsterBody(std::vector<DemoModel>& out) {
    using namespace pal;
    const game::shapes::Biped& b = game::shapes::kMonster;
    Part head("monster_head", b.head, 301);
    {
        const int X = head.X() - 1, Z = head.Z() - 1, F = head.Front();
        head.Fill(kPurple);
        head.ClearBox(0, 0, Z, 0, head.Y() - 1, Z);
        head.ClearBox(X, 0, Z, X, head.Y() - 1, Z);
        for (int x : {1, X - 2}) {  // two big eyes
            head.Box(x, F, 3, x + 1, F, 4, kEyeYellow);
            // The pupil goes in the inner column of each eye: column 2 for the eye at 1 to 2, and
            // column X - 2 for the other one.
            head.Set(x + (x == 1 ? 1 : 0), F, 3, kEye);
        }
        head.Paint(1, F, 1, X - 1, F, 1, kPurpleDark);  // mouth
        // Teeth take every second cell over the dark mouth, so the row alternates bone and purple.
        for (int x = 1; x < X; x += 2)
            head.Set(x, F, 1, kBone);
        head.Paint(0, 0, 0, X, head.Y() - 1, 0, kPurpleDark);
    }
    out.push_back(head.ToModel("monster head"));
    Part torso("monster_torso", b.torso, 311);
    {
        const int X = torso.X() - 1, Z = torso.Z() - 1, F = torso.Front();
        torso.Fill(kPurple);
        torso.Paint(2, F, 1, X - 2, F, Z - 2, kPurpleLight);  // belly
        // The belly colour goes two layers deep, while the folds below are painted on the front
        // layer alone.
        torso.Paint(2, F - 1, 1, X - 2, F - 1, Z - 2, kPurpleLight);
        for (int z = 2; z < Z - 1; z += 2)
            torso.Paint(3, F, z, X - 3, F, z, kPurple);  // belly folds
        torso.Paint(0, 0, 0, X, torso.Y() - 1, 0, kPurpleDark);
    }
    out.push_back(torso.ToModel("monster torso"));
    Part arm("monster_arm_r", b.arm, 321);
    arm.Fill(kPurple);
    arm.Paint(0, 0, 0, arm.X() - 1, arm.Y() - 1, 1, kPurpleDark);
    out.push_back(arm.ToModel("monster right arm"));
    out.push_back(arm.Mirrored("monster_arm_l").ToModel("monster left arm"));
    Part leg("monster_leg_r", b.leg, 331);
    leg.Fill(kPurple);
    leg.Paint(0, 0, 0, leg.X() - 1, leg.Y() - 1, 0, kPurpleDark);
    for (int x = 0; x < leg.X(); x += 2)
        leg.Set(x, leg.Front(), 0, kBone);  // toenails
    out.push_back(leg.ToModel("monster right leg"));
    out.push_back(leg.Mirrored("monster_leg_l").ToModel("monster left leg"));

    using game::shapes::kClaw, game::shapes::kHorns, game::shapes::kTail, game::shapes::kWings;
    Part horns("monster_horns", kHorns, 341);
    for (int side : {0, 1}) {
        // Left column of a two-cell-wide horn; the second horn ends flush with the right edge.
        const int x = side == 0 ? 0 : horns.X() - 2;
        const int in = side == 0 ? 1 : -1;
        horns.Box(x, 0, 0, x + 1, 2, 1, kBone);
        // The shaft rises from the outer column and the tip then hooks inwards. On a width of 8,
        // the left shaft is at column 0 with its tip at 1, and the right shaft is at 7 with its
        // tip at 6.
        horns.Box(x + (in > 0 ? 0 : 1), 1, 2, x + (in > 0 ? 0 : 1), 1, 3, kBone);
        horns.Set(x + in + (in > 0 ? 0 : 1), 1, 3, kBone);
    }
    out.push_back(horns.ToModel("monster horns (head slot)"));
    Part wings("monster_wings", kWings, 351);
    for (int x = 0; x < wings.X(); ++x) {
        // Distance from the centre line, doubled before halving so that both wings match on an
        // even width. For 16 columns, x = 7 and x = 8 both give 0, and x = 0 and x = 15 both give
        // 7.
        const int fromMiddle = std::abs(2 * x - (wings.X() - 1)) / 2;
        const int top = std::min(wings.Z() - 1, 2 + fromMiddle);
        // The lower edge stays at 0 near the body and climbs from the fourth column outwards. At
        // distance 7 the membrane spans rows 4 to 9, provided the part is tall enough; otherwise
        // top is capped at the last row.
        const int bottom = std::max(0, fromMiddle - 3);
        wings.Box(x, 0, bottom, x, 0, top, kPurpleDark);
        if (fromMiddle % 3 == 0) wings.Box(x, 0, bottom, x, 0, top, kBone);  // ribs
        wings.Set(x, 1, top, kBone);
    }
    // Comes after the loop because it covers the bone edge of the two middle columns.
    wings.Box(wings.X() / 2 - 1, 1, 0, wings.X() / 2, 1, 3, kPurple);  // the root on the back
    out.push_back(wings.ToModel("monster wings (back slot)"));
    Part claw("monster_claw", kClaw, 361);
    claw.Box(0, 0, 2, claw.X() - 1, claw.Y() - 1, 3, kPurpleDark);
    // These columns are fixed numbers, unlike the palm above, so changing the width of kClaw means
    // changing them too.
    for (int x : {0, 3})
        claw.Box(x, claw.Front(), 0, x, claw.Front(), 1, kBone);
    claw.Box(1, claw.Front(), 0, 2, claw.Front(), 0, kBone);
    out.push_back(claw.ToModel("monster claw (hand slots)"));
    // kTail is the tail's size here: the using-declaration in this function hides the palette's
    // kTail, which CarBody uses for the tail lights.
    Part tail("monster_tail", kTail, 371);
    for (int y = 0; y < tail.Y(); ++y) {
        // The five rows at the front end are a full 3 by 3 section; the rest is a single cell in
        // the middle. With 12 rows, 0 to 6 are thin and 7 to 11 thick.
        if (y >= tail.Y() - 5)
            tail.Box(0, y, 0, 2, y, 2, kPurple);
        else
            tail.Set(1, y, 1, kPurple);
        if (y % 2 == 0) tail.Set(1, y, 2, kBone);  // spikes along the top
    }
    tail.Set(1, 0, 1, kBone);
    out.push_back(tail.ToModel("monster tail (tail slot)"));
}

// --- Dog ------------------------------------------------------------------------------------

void Dog(std::vector<DemoModel>& out) {
    using namespace pal;
    // The body follows the size in kDog, but the head, paws and tail tip use fixed cells, so
    // resizing those parts needs new numbers here.
    const game::shapes::Quadruped& q = game::shapes::kDog;
    Part body("dog_body", q.body, 401);
    body.Fill(kFur);
    body.Paint(0, 0, 0, body.X() - 1, body.Y() - 1, 1, kFurLight);                       // belly
    body.Paint(2, 0, body.Z() - 1, body.X() - 3, body.Y() - 1, body.Z() - 1, kFurDark);  // back
    body.Paint(0, body.Front(), 1, body.X() - 1, body.Front(), 3, kFurLight);            // chest
    // Removes the two lower long edges so that the belly looks rounded.
    body.ClearBox(0, 0, 0, 0, body.Y() - 1, 0);
    body.ClearBox(body.X() - 1, 0, 0, body.X() - 1, body.Y() - 1, 0);
    out.push_back(body.ToModel("dog body"));
    Part head("dog_head", q.head, 411);
    head.Box(0, 0, 0, 4, 3, 5, kFur);
    head.Box(1, 4, 0, 3, 6, 2, kFurLight);  // snout
    head.Set(2, 6, 2, kEye);                // nose
    head.Paint(1, 6, 0, 3, 6, 0, kFurDark);
    // Row 3 is the first one clear of the snout, which fills rows 0 to 2 in front of the face.
    head.Set(1, 3, 3, kEye);
    head.Set(3, 3, 3, kEye);
    head.Box(0, 0, 4, 0, 1, 5, kFurDark);  // ears
    head.Box(4, 0, 4, 4, 1, 5, kFurDark);
    head.Set(0, 1, 3, kFurDark);
    head.Set(4, 1, 3, kFurDark);
    out.push_back(head.ToModel("dog head"));
    Part leg("dog_leg", q.leg, 421);
    leg.Fill(kFur);
    leg.Paint(0, 0, 0, 1, 1, 0, kFurLight);
    out.push_back(leg.ToModel("dog leg (all four)"));
    Part tail("dog_tail", q.tail, 431);
    tail.Fill(kFur);
    tail.Paint(0, 0, 0, 1, 1, 1, kFurLight);
    out.push_back(tail.ToModel("dog tail"));
}

// --- Paper cut-outs ---------------------------------------------------------------------------

struct PaperLook {
    std::string stem;
    // hat also colours the patch on the chest, so it shows even on a figure without a cap.
    VoxColor shirt, pants, shoes, hair, hat;
    bool cap;
};

// Darkens the cells of a one-cell-thick sheet that touch an empty cell or the sheet's edge.
void Outline(Part& p) {
    // Neighbours are looked up one step past the sheet, so the border rule depends on Filled
    // answering false out there. Diagonal neighbours do not count, which leaves inner corners in
    // their own colour.
    std::vector<std::pair<int, int>> edge;
    for (int z = 0; z < p.Z(); ++z)
        for (int x = 0; x < p.X(); ++x) {
            if (!p.Filled(x, 0, z)) continue;
            if (!p.Filled(x - 1, 0, z) || !p.Filled(x + 1, 0, z) || !p.Filled(x, 0, z - 1) ||
                !p.Filled(x, 0, z + 1))
                edge.emplace_back(x, z);
        }
    for (const auto& [x, z] : edge)
        p.Set(x, 0, z, pal::kOutline);
}

// Paints three flat sheets with fixed coordinates for the sizes in kPaper. Outline runs last on
// each sheet, once its shape and colours are final, since later paint would cover the dark rim.
void PaperFigure(std::vector<DemoModel>& out, const PaperLook& l, std::uint32_t seed) {
    using namespace pal;
    const game::shapes::Paper& s = game::shapes::kPaper;
    Part legs(l.stem + "_legs", s.legs, seed);
    legs.Box(0, 0, 0, 3, 0, 7, l.pants);
    legs.Box(4, 0, 0, 7, 0, 7, l.pants);
    // Cuts the gap between the legs but leaves rows 6 and 7 joined as the hips.
    legs.ClearBox(3, 0, 0, 4, 0, 5);
    legs.Box(0, 0, 0, 3, 0, 1, l.shoes);
    legs.Box(4, 0, 0, 7, 0, 1, l.shoes);
    // The shoe boxes have just refilled the two lowest rows of the gap, so it is cut again. Each
    // leg is then three cells wide, and after Outline the shoe colour remains in the middle cell
    // of row 1.
    legs.ClearBox(3, 0, 0, 4, 0, 1);
    Outline(legs);
    out.push_back(legs.ToModel("paper legs"));
    Part torso(l.stem + "_torso", s.torso, seed + 1);
    torso.Box(3, 0, 0, 10, 0, 8, l.shirt);
    torso.Box(0, 0, 3, 2, 0, 8, l.shirt);  // arms, painted on the sheet
    torso.Box(11, 0, 3, 13, 0, 8, l.shirt);
    torso.Box(0, 0, 1, 2, 0, 2, kSkin);  // hands
    torso.Box(11, 0, 1, 13, 0, 2, kSkin);
    // Takes off the outer shoulder corners before the outline is drawn, so the rim follows the
    // rounded shape.
    torso.ClearBox(0, 0, 8, 0, 0, 8);
    torso.ClearBox(13, 0, 8, 13, 0, 8);
    torso.Box(3, 0, 0, 10, 0, 0, l.pants);  // belt line
    torso.Box(6, 0, 7, 7, 0, 8, kSkin);     // neck
    torso.Box(6, 0, 2, 7, 0, 5, l.hat);     // a badge or a stripe
    Outline(torso);
    out.push_back(torso.ToModel("paper torso with painted arms"));
    Part head(l.stem + "_head", s.head, seed + 2);
    head.Box(1, 0, 0, 8, 0, 7, kSkin);
    head.ClearBox(1, 0, 0, 1, 0, 0);
    head.ClearBox(8, 0, 0, 8, 0, 0);
    head.Box(1, 0, 6, 8, 0, 7, l.hair);
    head.Box(1, 0, 4, 1, 0, 5, l.hair);
    head.Box(8, 0, 4, 8, 0, 5, l.hair);
    if (l.cap) {
        // One cell wider than the head on both sides, and it replaces the lower hair row. With or
        // without a cap, the head ends at row 8.
        head.Box(0, 0, 6, 9, 0, 6, l.hat);  // the peak
        head.Box(2, 0, 7, 7, 0, 8, l.hat);
    } else {
        head.Box(2, 0, 8, 7, 0, 8, l.hair);
    }
    head.Set(3, 0, 4, kEye);
    head.Set(6, 0, 4, kEye);
    head.Set(2, 0, 3, kCheek);
    head.Set(7, 0, 3, kCheek);
    head.Box(4, 0, 2, 5, 0, 2, kMouth);
    Outline(head);
    out.push_back(head.ToModel("paper head"));
}

// --- Cars ---------------------------------------------------------------------------------

void CarBody(std::vector<DemoModel>& out, const std::string& paint, VoxColor c, VoxColor dark,
             std::uint32_t seed) {
    using namespace pal;
    // The cabin sits at fixed rows 6 to 19, while the front end is measured from Y, so a longer
    // body in kCar stretches the bonnet and not the cabin.
    const game::shapes::Car& k = game::shapes::kCar;
    Part body("car_" + paint + "_body", k.body, seed);
    const int X = body.X() - 1, Y = body.Y() - 1;
    body.Box(0, 0, 0, X, Y, 4, c);
    // The sill and trim come before the wheel arches, which then cut through them. An arch is two
    // cells deep, seven long and four high; the one at axle 5 covers y 2 to 8 and leaves row 4
    // above it.
    body.Paint(0, 0, 0, X, Y, 0, dark);  // sill
    body.Paint(0, 0, 1, 0, Y, 1, dark);  // side trim
    body.Paint(X, 0, 1, X, Y, 1, dark);
    // Wheel arches round the axles (5 cells in from each end).
    for (int axle : {5, Y - 5})
        for (int x : {0, 1, X - 1, X})
            body.ClearBox(x, axle - 3, 0, x, axle + 3, 3);
    body.Box(1, 6, 5, X - 1, 19, 10, c);      // cabin
    // Solid black rather than hollow, one cell in from the cabin walls, so the glass painted on
    // those walls has a dark backing.
    body.Box(2, 7, 6, X - 2, 18, 9, kBlack);  // its inside, seen through the glass
    body.Paint(1, 7, 6, 1, 18, 9, kGlass);    // side windows
    body.Paint(X - 1, 7, 6, X - 1, 18, 9, kGlass);
    // Painted over the glass, which splits each side window in two.
    body.Paint(1, 12, 6, 1, 13, 9, c);  // door pillar
    body.Paint(X - 1, 12, 6, X - 1, 13, 9, c);
    // Both end windows start at column 2, which leaves the cabin's corner columns in the body
    // colour as pillars.
    body.Paint(2, 19, 6, X - 2, 19, 9, kGlass);  // windscreen
    body.Paint(2, 6, 6, X - 2, 6, 9, kGlass);    // rear window
    body.Box(2, 20, 5, X - 2, Y - 1, 5, c);      // bonnet bulge
    body.Paint(1, Y, 2, 2, Y, 3, kLamp);         // headlights
    body.Paint(X - 2, Y, 2, X - 1, Y, 3, kLamp);
    body.Paint(4, Y, 1, X - 4, Y, 2, kBlack);  // grille
    body.Paint(1, 0, 2, 2, 0, 3, kTail);       // tail lights
    body.Paint(X - 2, 0, 2, X - 1, 0, 3, kTail);
    out.push_back(body.ToModel(paint + " car body"));
    // One door part serves both sides, and its details are painted in the x = 0 layer.
    Part door("car_" + paint + "_door", k.door, seed + 1);
    door.Fill(c);
    door.Paint(0, 0, 0, 0, door.Y() - 1, 0, dark);
    door.Paint(0, 0, 0, 0, 0, door.Z() - 1, dark);  // the rear seam
    door.Set(0, 2, 3, kChrome);                     // handle
    door.Set(0, 3, 3, kChrome);
    out.push_back(door.ToModel(paint + " car door (both sides)"));
}

// The parts that do not depend on the paint colour, made once for both cars.
void CarShared(std::vector<DemoModel>& out) {
    using namespace pal;
    const game::shapes::Car& k = game::shapes::kCar;
    Part wheel("car_wheel", k.wheel, 501);
    wheel.Fill(kTire);
    for (int y : {0, 5})
        for (int z : {0, 5})
            wheel.ClearBox(0, y, z, 2, y, z);
    // The hub goes through the full width of three cells, so the wheel looks the same from either
    // side and needs no mirrored copy.
    wheel.Box(0, 2, 2, 2, 3, 3, kChrome);  // hub, showing on both faces
    wheel.Box(1, 2, 2, 1, 3, 3, kChrome);
    out.push_back(wheel.ToModel("car wheel (all four)"));
    Part bumper("car_bumper", k.bumper, 511);
    bumper.Fill(kChrome);
    bumper.Paint(0, 0, 0, bumper.X() - 1, bumper.Y() - 1, 0, kGreyPants);
    bumper.ClearBox(0, 0, 2, 0, 1, 2);
    bumper.ClearBox(bumper.X() - 1, 0, 2, bumper.X() - 1, 1, 2);
    out.push_back(bumper.ToModel("car bumper (front and back)"));
}

}  // namespace

// Adding a figure means adding a call here with its own stem or paint name and its own seed; where
// the call stands does not matter, because the list is sorted at the end.
std::vector<DemoModel> MakeFigureParts() {
    using namespace pal;
    std::vector<DemoModel> out;
    BipedLook soldier{"humanoid_soldier", kSkin,  kSkinShade, kHairBrown, kOlive,
                      kOliveDark,         kOlive, kOliveDark, kBoot,      kBoot};
    soldier.helmet = true;
    AddBiped(out, soldier, game::shapes::kHumanoid, 101);
    BipedLook scientist{"humanoid_scientist", kSkin, kSkinShade, kHairGrey, kCoat,
                        kShirtBlue,           kCoat, kGreyPants, kBlack,    kBlack};
    scientist.glasses = true;
    scientist.coat = true;
    AddBiped(out, scientist, game::shapes::kHumanoid, 121);
    BipedLook civilian{"humanoid_civilian",
                       kTan,
                       kTanShade,
                       kHairBlack,
                       kRed,
                       kRedDark,
                       kRed,
                       kDenim,
                       kWhite,
                       kBoot};
    civilian.shortSleeves = true;
    AddBiped(out, civilian, game::shapes::kHumanoid, 141);
    // The sandbox's fighters: a police officer on the player's side, two street gangsters
    // against it (purple hoodies, and red and black with a black helmet).
    BipedLook police{"humanoid_police", kSkin, kSkinShade, kHairBlack, kBlue,
                     kBlueDark,         kBlue, kBlueDark,  kBlack,     kBlack};
    police.helmet = false;
    AddBiped(out, police, game::shapes::kHumanoid, 161);
    BipedLook thug{"humanoid_thug", kTan,    kTanShade, kHairBlack, kPurple,
                   kPurpleDark,     kPurple, kBlack,    kBlack,     kPurpleDark};
    AddBiped(out, thug, game::shapes::kHumanoid, 171);
    BipedLook raider{"humanoid_raider", kSkin,    kSkinShade, kBlack, kBlack, kRed,
                     kRedDark,          kRedDark, kBoot,      kRed};
    // Only the glasses are switched on; the dark head comes from passing kBlack as the hair
    // colour.
    raider.glasses = true;
    AddBiped(out, raider, game::shapes::kHumanoid, 181);
    BipedLook brute{"brute", kTan, kTanShade, kHairBlack, kRedDark,
                    kRed,    kTan, kDenim,    kBoot,      kBlack};
    // Opens the vest and drops the hair. Because the sleeve colour is also kTan, the arms look
    // bare right up to the shoulder.
    brute.bald = true;
    brute.shortSleeves = true;
    AddBiped(out, brute, game::shapes::kBrute, 201);
    MonsterBody(out);
    Dog(out);
    // The colours in the braces are shirt, pants, shoes, hair and hat, followed by the cap switch.
    // The kid has no cap, so its red shows on the chest alone.
    PaperFigure(out, {"paper_kid", kYellow, kGreen, kRedDark, kHairBrown, kRed, false}, 601);
    PaperFigure(out, {"paper_guard", kBlue, kBlueDark, kBlack, kHairBlack, kBlueDark, true}, 621);
    PaperFigure(out, {"paper_clown", kPurpleLight, kRed, kYellow, kRed, kGreen, true}, 641);
    CarBody(out, "red", kRed, kRedDark, 701);
    CarBody(out, "blue", kBlue, kBlueDark, 721);
    CarShared(out);
    // Sorting makes the order of the README independent of the calls above. std::sort may reorder
    // equal elements, so a fixed result relies on the file names being unique.
    std::sort(out.begin(), out.end(),
              [](const DemoModel& a, const DemoModel& b) { return a.fileName < b.fileName; });
    return out;
}

// Rebuilds the parts on each call and takes the README from that same list, so the text matches
// the models written. Failures are reported as WriteModelFolder does: an empty list with error
// set.
std::vector<WrittenFile> WriteFigureFolder(const std::filesystem::path& folder,
                                           std::string& error) {
    const std::vector<DemoModel> models = MakeFigureParts();
    const std::string readme = DemoReadme(models);
    return WriteModelFolder(folder, models, readme, error);
}

}  // namespace genmodels
