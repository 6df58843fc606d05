/*
 * Paints the guns, menu pictures and star buff tiles of the classic mode as voxel models and
 * writes them to a folder. A builder function fills a Painter from boxes, tubes and discs, cutting
 * or covering earlier paint with later calls, and Done turns the finished cells to face the
 * picture's viewer. Shapes are therefore laid out with the front at y 0 and, for the guns, the
 * muzzle towards high x. MakeClassicModels collects the results under their file names, adding the
 * tiles from MakeStarBuffModels at the end, and WriteClassicFolder sends that list to the readme
 * and the writer.
 */
#include "tools/genmodels/ClassicModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>

#include "voxel/VoxWriter.h"

namespace genmodels {

namespace {

using Frangor::VoxColor;
using Frangor::VoxModel;

// The fourth channel is fixed at 255; constexpr lets the palette below be built at compile time.
constexpr VoxColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {r, g, b, 255};
}

namespace pal {
constexpr VoxColor kGun = Rgb(96, 100, 114), kGunDark = Rgb(60, 62, 72),
                   kGunLight = Rgb(150, 156, 172);
constexpr VoxColor kWood = Rgb(150, 96, 56), kWoodDark = Rgb(108, 66, 38);
constexpr VoxColor kOlive = Rgb(96, 112, 62), kSand = Rgb(190, 168, 112);
constexpr VoxColor kGold = Rgb(232, 190, 66), kGoldDark = Rgb(184, 138, 40),
                   kGoldLight = Rgb(252, 226, 120);
constexpr VoxColor kWhite = Rgb(232, 236, 240), kCyan = Rgb(80, 226, 246),
                   kBlue = Rgb(58, 110, 200);
constexpr VoxColor kRed = Rgb(206, 62, 50), kRedDark = Rgb(150, 40, 36),
                   kOrange = Rgb(240, 140, 40);
constexpr VoxColor kPurple = Rgb(120, 70, 170), kViolet = Rgb(200, 120, 250),
                   kGreen = Rgb(80, 170, 90);
constexpr VoxColor kSteel = Rgb(150, 156, 168), kGrey = Rgb(120, 124, 132),
                   kGreyDark = Rgb(84, 88, 96);
constexpr VoxColor kNavy = Rgb(40, 58, 120), kCard = Rgb(62, 84, 160),
                   kCardLight = Rgb(96, 124, 210);
}  // namespace pal

// A model being painted: cells by position, later paint wins.
class Painter {
public:
    Painter(int x, int y, int z) : size_(x, y, z) {}
    // Lower bounds are inclusive and upper bounds exclusive, and the range is clipped to the grid.
    // Builders may run past an edge without creating cells outside Size, and a range with x0 >= x1
    // paints nothing.
    void Box(int x0, int y0, int z0, int x1, int y1, int z1, VoxColor c) {
        for (int x = std::max(x0, 0); x < std::min(x1, size_.x); ++x)
            for (int y = std::max(y0, 0); y < std::min(y1, size_.y); ++y)
                for (int z = std::max(z0, 0); z < std::min(z1, size_.z); ++z)
                    cells_[{x, y, z}] = c;
    }
    void Cell(int x, int y, int z, VoxColor c) { Box(x, y, z, x + 1, y + 1, z + 1, c); }
    // Works on the cells painted so far, so it must follow the boxes it hollows out. Positions
    // without a cell are skipped by erase.
    void Clear(int x0, int y0, int z0, int x1, int y1, int z1) {
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                for (int z = z0; z < z1; ++z)
                    cells_.erase({x, y, z});
    }
    // A bar along x of a round-ish section centred at (y, z) with radius r.
    void Tube(int x0, int x1, float cy, float cz, float r, VoxColor c) {
        // Tests cell centres, so whether the axis lies on a centre or on a boundary changes the
        // section. Around (2.5, 10.5) a radius of 1.2 gives a plus of five cells: a side neighbour
        // has 1 <= 1.44, a diagonal one 2. Around (2.5, 10.0) a radius of 1.0 gives just two
        // cells, one above the other.
        for (int y = 0; y < size_.y; ++y)
            for (int z = 0; z < size_.z; ++z) {
                const float dy = static_cast<float>(y) + 0.5f - cy,
                            dz = static_cast<float>(z) + 0.5f - cz;
                if (dy * dy + dz * dz <= r * r) Box(x0, y, z, x1, y + 1, z + 1, c);
            }
    }
    // Flipping x and y together is a rotation, so lettering and ticks still read the right way
    // round; flipping one axis alone would mirror them. On a grid 22 long, x 21 becomes 0. The
    // upper bound is size - 1, which keeps turned cells inside the grid.
    VoxModel Done() const {
        VoxModel m;
        m.Size = glm::vec3(size_);
        // Painted with the viewer at -y and the muzzle at +x; turned half round about z so that
        // the pictures, lit from the front, see that side with the muzzle to the right.
        for (const auto& [p, c] : cells_) {
            const int x = size_.x - 1 - std::get<0>(p), y = size_.y - 1 - std::get<1>(p);
            m.Voxels.push_back({glm::vec3(x, y, std::get<2>(p)), c});
        }
        return m;
    }

private:
    glm::ivec3 size_;
    // A tuple key gives the ordering that glm vectors lack, and a second paint of a position
    // replaces its colour instead of adding a second voxel.
    std::map<std::tuple<int, int, int>, VoxColor> cells_;
};

// A grip slanting back as it goes down.
void Grip(Painter& p, int x, int z0, int z1, int y0, int y1, VoxColor c) {
    for (int z = z0; z < z1; ++z) {
        // Integer division shifts the grip one cell back for every three rows down. With z0 0, z1
        // 8 and x 7, row 7 starts at x 7, row 5 at x 6 and row 0 at x 5, and the width stays four
        // cells.
        const int back = (z1 - z) / 3;
        p.Box(x - back, y0, z, x - back + 4, y1, z + 1, c);
    }
}

// z is the underside of the frame, and the guard hangs three rows below it: a bottom bar, a front
// post and the lighter trigger between them. There is no rear post, because the grip closes that
// side. In Pistol the grip ends at x 9 in row 5, right beside the bar starting at x 10.
void TriggerGuard(Painter& p, int x, int z, int y0, int y1) {
    p.Box(x, y0, z - 3, x + 5, y1, z - 2, pal::kGunDark);
    p.Box(x + 4, y0, z - 3, x + 5, y1, z, pal::kGunDark);
    p.Box(x + 2, y0, z - 2, x + 3, y1, z, pal::kGunLight);
}

// Serves both handguns. Front parts are placed from len, so the big one grows by four cells at the
// muzzle end while grip and trigger guard stay where they are.
VoxModel Pistol(VoxColor body, VoxColor dark, VoxColor grip, bool big) {
    const int len = big ? 26 : 22;
    Painter p(len, 5, 16);
    p.Box(2, 1, 10, len - 1, 4, 15, body);  // slide
    p.Box(2, 1, 14, len - 1, 4, 15, dark);  // its top
    for (int x = 4; x < 10; x += 2)
        p.Box(x, 0, 11, x + 1, 5, 14, dark);           // serrations
    // Two cells long: the first sits in the front of the slide, the second sticks out beyond it.
    p.Box(len - 2, 2, 12, len, 3, 13, pal::kGunDark);  // muzzle
    p.Box(3, 1, 8, len - 3, 4, 10, dark);              // frame
    Grip(p, 7, 0, 8, 1, 4, grip);
    TriggerGuard(p, 10, 8, 1, 4);
    if (big) p.Box(len - 7, 1, 15, len - 5, 4, 16, pal::kGoldDark);  // front sight
    return p.Done();
}

VoxModel Smg() {
    Painter p(34, 5, 16);
    p.Box(6, 1, 8, 26, 4, 13, pal::kGun);
    p.Box(6, 1, 12, 26, 4, 13, pal::kGunLight);
    p.Tube(26, 33, 2.5f, 10.5f, 1.2f, pal::kGunDark);
    p.Box(14, 1, 1, 17, 4, 8, pal::kGunDark);  // magazine
    Grip(p, 9, 2, 8, 1, 4, pal::kGunDark);
    // Two thin bars and an end piece leave rows 7 and 8 open, so the stock reads as bent wire.
    p.Box(0, 2, 9, 6, 3, 10, pal::kGunDark);  // wire stock
    p.Box(0, 2, 6, 1, 3, 10, pal::kGunDark);
    p.Box(0, 2, 6, 6, 3, 7, pal::kGunDark);
    return p.Done();
}

VoxModel Rifle() {
    Painter p(46, 5, 18);
    p.Box(0, 1, 5, 10, 4, 12, pal::kOlive);      // stock
    p.Box(10, 1, 8, 32, 4, 14, pal::kGun);       // receiver
    p.Box(14, 1, 14, 26, 4, 15, pal::kGunDark);  // rail
    p.Box(32, 1, 9, 38, 4, 13, pal::kOlive);     // handguard
    p.Tube(38, 46, 2.5f, 11.0f, 1.1f, pal::kGunDark);
    // Leans the opposite way to Grip: rows 7 and 6 start at x 20, rows 5 to 3 at 21 and rows 2 and
    // 1 at 22, which curves the foot towards the muzzle.
    for (int z = 1; z < 8; ++z)
        p.Box(20 + (8 - z) / 3, 1, z, 24 + (8 - z) / 3, 4, z + 1, pal::kGunDark);  // curved mag
    Grip(p, 14, 1, 8, 1, 4, pal::kGunDark);
    p.Box(36, 1, 14, 37, 4, 16, pal::kGunDark);  // front sight
    return p.Done();
}

// Both versions share stock, receiver and grip. The depth of six puts the middle at y 3.0, on a
// cell boundary, so the single barrel is two cells wide. The twin barrels at 2.0 and 4.0 take y 1
// to 2 and y 3 to 4 and touch without overlapping.
VoxModel Shotgun(bool twin) {
    Painter p(48, 6, 14);
    p.Box(0, 1, 3, 12, 5, 9, pal::kWood);
    p.Box(0, 1, 3, 2, 5, 10, pal::kWoodDark);
    p.Box(12, 1, 6, 20, 5, 11, pal::kGun);
    if (twin) {
        p.Tube(20, 48, 2.0f, 9.5f, 1.3f, pal::kGunDark);
        p.Tube(20, 48, 4.0f, 9.5f, 1.3f, pal::kGunDark);
        p.Box(20, 1, 6, 34, 5, 8, pal::kWood);
    } else {
        p.Tube(20, 48, 3.0f, 9.5f, 1.4f, pal::kGunDark);
        p.Tube(20, 46, 3.0f, 7.0f, 1.0f, pal::kGun);  // magazine tube
        // Painted after the tubes so that it wraps the magazine tube and covers the lowest row of
        // the barrel.
        p.Box(26, 1, 5, 34, 5, 9, pal::kWood);        // pump
    }
    Grip(p, 14, 1, 6, 1, 5, pal::kWoodDark);
    return p.Done();
}

VoxModel MachineGun() {
    Painter p(52, 7, 18);
    p.Box(0, 2, 6, 10, 5, 12, pal::kGunDark);
    p.Box(10, 1, 7, 34, 6, 14, pal::kGun);
    p.Box(10, 1, 13, 34, 6, 14, pal::kGunLight);
    p.Tube(34, 52, 3.5f, 10.5f, 1.5f, pal::kGunDark);
    // Wider than the barrel and painted over it, so the bare barrel shows from x 44 on.
    p.Tube(34, 44, 3.5f, 10.5f, 2.5f, pal::kGreyDark);  // barrel jacket
    p.Box(18, 0, 1, 28, 7, 7, pal::kOlive);             // ammunition box
    p.Box(18, 0, 6, 28, 7, 7, pal::kSand);
    Grip(p, 13, 1, 7, 2, 5, pal::kGunDark);
    // The legs end at z 8, directly under the barrel, whose lowest row is z 9.
    p.Box(44, 3, 0, 45, 4, 9, pal::kGunDark);  // bipod
    p.Box(47, 3, 0, 48, 4, 9, pal::kGunDark);
    return p.Done();
}

VoxModel Sniper() {
    Painter p(58, 5, 18);
    p.Box(0, 1, 4, 14, 4, 11, pal::kSand);
    p.Box(0, 1, 4, 2, 4, 12, pal::kGunDark);
    p.Box(14, 1, 7, 34, 4, 12, pal::kSand);
    p.Tube(34, 58, 2.5f, 10.0f, 1.0f, pal::kGunDark);
    p.Tube(18, 32, 2.5f, 15.0f, 1.8f, pal::kGunDark);  // scope
    // Caps the rear end of the scope with a full 3 x 4 plate, wider at the corners than the tube
    // behind it.
    p.Box(18, 1, 13, 19, 4, 17, pal::kCyan);
    // The two mounts fill row 12, the gap between the top of the receiver at z 11 and the bottom
    // of the scope at z 13.
    p.Box(22, 2, 12, 24, 3, 13, pal::kGunDark);
    p.Box(28, 2, 12, 30, 3, 13, pal::kGunDark);
    Grip(p, 17, 1, 7, 1, 4, pal::kGunDark);
    p.Box(24, 1, 4, 28, 4, 7, pal::kGunDark);  // magazine
    return p.Done();
}

VoxModel Rocket() {
    Painter p(50, 9, 16);
    p.Tube(0, 44, 4.5f, 9.0f, 4.0f, pal::kOlive);
    // The rear ring has the tube's own radius and just recolours it. The front ring's 4.5 reaches
    // cells the tube's 4.0 misses, for example y 0 and y 8, and so forms a lip.
    p.Tube(0, 2, 4.5f, 9.0f, 4.0f, pal::kGunDark);
    p.Tube(42, 44, 4.5f, 9.0f, 4.5f, pal::kGunDark);
    p.Tube(44, 50, 4.5f, 9.0f, 2.6f, pal::kRed);  // the rocket's nose
    p.Tube(48, 50, 4.5f, 9.0f, 1.4f, pal::kOrange);
    p.Box(14, 3, 0, 18, 6, 6, pal::kGunDark);  // grips
    p.Box(26, 3, 1, 29, 6, 6, pal::kGunDark);
    p.Box(20, 3, 13, 26, 6, 15, pal::kGunDark);  // sight
    p.Box(24, 4, 15, 25, 5, 16, pal::kRed);
    return p.Done();
}

VoxModel Laser() {
    Painter p(44, 6, 16);
    p.Box(0, 1, 5, 10, 5, 11, pal::kWhite);
    p.Box(10, 1, 7, 32, 5, 14, pal::kWhite);
    // Runs the full depth of the grid, one cell beyond the body on both sides, so the strip stands
    // out in relief.
    p.Box(10, 0, 10, 32, 6, 11, pal::kCyan);  // glowing strip
    p.Tube(32, 42, 3.0f, 10.5f, 1.6f, pal::kSteel);
    p.Tube(42, 44, 3.0f, 10.5f, 1.0f, pal::kCyan);
    p.Box(16, 1, 14, 24, 5, 15, pal::kBlue);
    Grip(p, 14, 1, 7, 1, 5, pal::kBlue);
    p.Box(22, 1, 3, 26, 5, 7, pal::kCyan);  // cell
    return p.Done();
}

VoxModel Grenade() {
    Painter p(40, 9, 18);
    p.Box(0, 3, 6, 10, 6, 12, pal::kGunDark);
    p.Tube(10, 22, 4.5f, 9.0f, 4.3f, pal::kGun);  // drum
    // Bands at x 11, 14, 17 and 20. The extra 0.2 of radius adds just the cells straight above and
    // below the axis, at distance 4.5, since 20.25 is over the drum's 18.49; elsewhere the band is
    // a change of colour.
    for (int x = 11; x < 22; x += 3)
        p.Tube(x, x + 1, 4.5f, 9.0f, 4.5f, pal::kGunLight);
    p.Tube(22, 40, 4.5f, 11.0f, 2.5f, pal::kGunDark);
    p.Tube(36, 40, 4.5f, 11.0f, 2.8f, pal::kOrange);
    Grip(p, 13, 1, 5, 3, 6, pal::kGunDark);
    p.Box(26, 3, 6, 32, 6, 9, pal::kOlive);  // fore grip
    return p.Done();
}

VoxModel Plasma() {
    Painter p(44, 9, 18);
    p.Box(0, 2, 5, 10, 7, 12, pal::kPurple);
    p.Box(10, 1, 5, 30, 8, 15, pal::kPurple);
    p.Box(12, 0, 8, 28, 9, 12, pal::kViolet);  // coil
    // Bars at x 13, 16, 19, 22 and 25 overlay the coil and pass it by one row above and below,
    // leaving the violet visible in between.
    for (int x = 13; x < 28; x += 3)
        p.Box(x, 0, 7, x + 1, 9, 13, pal::kGunDark);
    p.Tube(30, 42, 4.5f, 10.0f, 3.0f, pal::kGunDark);
    // Overlaps the dark barrel up to x 42, then sticks out two cells as the glowing tip.
    p.Tube(38, 44, 4.5f, 10.0f, 2.0f, pal::kViolet);
    Grip(p, 14, 0, 5, 3, 6, pal::kGunDark);
    return p.Done();
}

VoxModel Gatling() {
    Painter p(50, 11, 18);
    p.Box(0, 2, 5, 14, 9, 14, pal::kGunDark);  // motor housing
    p.Box(2, 1, 7, 12, 10, 12, pal::kRed);
    // Sets six barrels 60 degrees apart (pi / 3) on a circle of radius 2.6 around (5.5, 9.5). The
    // first one is centred at y 8.1, z 9.5. The clamps below use the same centre and must move
    // with it.
    for (int b = 0; b < 6; ++b) {
        const float a = static_cast<float>(b) * 1.0471976f;
        p.Tube(14, 48, 5.5f + 2.6f * std::cos(a), 9.5f + 2.6f * std::sin(a), 1.0f, pal::kGun);
    }
    // Radius 4.2 covers the ring of barrels completely, so these come after the loop to show as
    // solid discs.
    p.Tube(16, 18, 5.5f, 9.5f, 4.2f, pal::kGunDark);  // barrel clamps
    p.Tube(40, 42, 5.5f, 9.5f, 4.2f, pal::kGunDark);
    p.Box(4, 4, 0, 8, 7, 5, pal::kGunDark);  // handle
    p.Box(4, 0, 12, 12, 2, 16, pal::kSand);  // ammo belt feed
    return p.Done();
}

// A flat disc facing -y (the picture's viewer), radius r, `depth` cells thick.
void Disc(Painter& p, int cx, int cz, float r, int y0, int y1, VoxColor c) {
    // The range goes one cell past the truncated radius so that rounding loses no edge cell; the
    // distance test does the trimming and Box drops what leaves the grid. The centre lies on a
    // cell boundary, hence the half: with cx 10, cells 9 and 10 are both 0.5 away.
    for (int x = cx - static_cast<int>(r) - 1; x <= cx + static_cast<int>(r) + 1; ++x)
        for (int z = cz - static_cast<int>(r) - 1; z <= cz + static_cast<int>(r) + 1; ++z) {
            const float dx = static_cast<float>(x - cx) + 0.5f,
                        dz = static_cast<float>(z - cz) + 0.5f;
            if (dx * dx + dz * dz <= r * r) p.Box(x, y0, z, x + 1, y1, z + 1, c);
        }
}

VoxModel Coin() {
    Painter p(20, 4, 20);
    Disc(p, 10, 10, 9.5f, 1, 3, pal::kGold);
    // This disc, the next one and the cross share the layer y 0, so they go from large to small:
    // the gold disc leaves a dark ring of the first, and the cross lies on top.
    Disc(p, 10, 10, 7.0f, 0, 1, pal::kGoldDark);
    Disc(p, 10, 10, 5.5f, 0, 1, pal::kGold);
    p.Box(9, 0, 5, 11, 1, 15, pal::kGoldLight);  // a cross: the revive mark
    p.Box(5, 0, 9, 15, 1, 11, pal::kGoldLight);
    return p.Done();
}

// Both states use the same grid, so the chest keeps its place and scale when one picture replaces
// the other. The lid needs the height of 22 only when it stands open.
VoxModel Chest(bool open) {
    Painter p(24, 16, 22);
    p.Box(1, 2, 0, 23, 14, 10, pal::kWood);
    p.Box(1, 2, 0, 23, 14, 1, pal::kWoodDark);
    for (int x : {1, 11, 21})
        p.Box(x, 1, 0, x + 2, 15, 10, pal::kGoldDark);  // bands
    if (open) {
        // Has to follow the bands, because the middle one is solid through the whole depth and
        // would otherwise cross the hollow. Walls and floor of the box remain around it.
        p.Clear(3, 4, 4, 21, 12, 10);
        p.Box(3, 4, 4, 21, 12, 9, pal::kGold);  // the treasure
        // Lays gold bars two cells wide with a gap of one, from x 4 to the last at 19 and 20,
        // which just fits the hollow ending at x 20.
        for (int x = 4; x < 21; x += 3)
            p.Box(x, 5, 9, x + 2, 11, 10, pal::kGoldLight);
        p.Box(1, 13, 10, 23, 16, 22, pal::kWood);  // lid up at the back
        // Recolours the front layer of the raised lid, the side turned to the viewer, as its
        // darker inside.
        p.Box(1, 13, 10, 23, 14, 22, pal::kWoodDark);
    } else {
        p.Box(1, 2, 10, 23, 14, 15, pal::kWood);
        p.Box(1, 2, 14, 23, 14, 15, pal::kWoodDark);
        for (int x : {1, 11, 21})
            p.Box(x, 1, 10, x + 2, 15, 15, pal::kGoldDark);
        // Bridges the seam between box and lid at z 10 and comes last, as it covers part of the
        // middle band.
        p.Box(10, 0, 7, 14, 2, 12, pal::kGoldLight);  // clasp
    }
    return p.Done();
}

VoxModel Lock() {
    Painter p(14, 4, 18);
    p.Box(1, 0, 0, 13, 4, 10, pal::kGold);
    p.Box(1, 0, 0, 13, 1, 1, pal::kGoldDark);
    // A dark patch on the front layer, not a hole; the gold continues behind it.
    p.Box(6, 0, 3, 8, 1, 7, pal::kGunDark);  // keyhole
    p.Box(3, 1, 10, 5, 3, 16, pal::kSteel);  // shackle
    p.Box(9, 1, 10, 11, 3, 16, pal::kSteel);
    p.Box(3, 1, 15, 11, 3, 17, pal::kSteel);
    return p.Done();
}

// A five-pointed star in the x-z plane.
bool InStar(float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    // Taking x first measures the angle from the z axis, so one tip points straight up.
    float a = std::atan2(x, z);
    const float sector = 6.2831853f / 5.0f;
    // Folds the angle into the range from -36 to 36 degrees around the nearest tip. An angle of 72
    // degrees gives (72 + 36) mod 72 - 36 = 0, again a tip, and 36 degrees gives -36, an inner
    // corner.
    a = std::fmod(std::fabs(a) + sector * 0.5f, sector) - sector * 0.5f;
    // The edge between an outer tip (radius 10 at angle 0) and an inner corner (4 at sector/2).
    const float t = std::fabs(a) / (sector * 0.5f);
    // Blends the limit linearly from 10 at a tip to 4.2 at an inner corner; halfway, at t 0.5, it
    // is 7.1.
    return r <= 10.0f * (1 - t) + 4.2f * t;
}

VoxModel Star(bool lit) {
    Painter p(22, 3, 22);
    for (int x = 0; x < 22; ++x)
        for (int z = 0; z < 22; ++z) {
            const float fx = static_cast<float>(x) - 10.5f, fz = static_cast<float>(z) - 10.0f;
            if (!InStar(fx, fz)) continue;
            // A cell belongs to the rim if it leaves the star when pushed out by a quarter, that
            // is, if it lies outside a star of 0.8 the size. In the upper arm at x 10, z 17 is
            // still face, while z 18 is rim: its distance of about 8.0 grows to 10.0, past the
            // limit of about 9.4.
            const bool rim = !InStar(fx * 1.25f, fz * 1.25f);
            if (lit) {
                p.Box(x, 0, z, x + 1, 3, z + 1, rim ? pal::kGoldDark : pal::kGold);
            } else {
                // The face starts one layer deeper than the rim, so the unearned star looks
                // sunken, while the lit one is flush.
                p.Box(x, rim ? 0 : 1, z, x + 1, 3, z + 1, rim ? pal::kGreyDark : pal::kGrey);
            }
        }
    if (lit) p.Box(9, 0, 12, 11, 1, 15, pal::kGoldLight);
    return p.Done();
}

VoxModel Ship() {
    Painter p(36, 24, 12);
    p.Box(4, 9, 2, 30, 15, 8, pal::kWhite);  // hull
    p.Box(30, 10, 3, 34, 14, 7, pal::kWhite);
    p.Box(34, 11, 4, 36, 13, 6, pal::kRed);
    p.Box(18, 10, 8, 28, 14, 10, pal::kCyan);  // canopy
    // Each step moves one row outwards on both sides. The chord shrinks from x 8 to 17 at the root
    // to x 17 to 21 at the tip, because the rear edge moves twice as fast as the front one. The
    // last rows are y 0 and y 23, so ten steps use up the grid's depth of 24.
    for (int i = 0; i < 10; ++i) {             // swept wings
        p.Box(8 + i, 9 - i, 3, 18 + i / 2, 10 - i, 5, pal::kBlue);
        p.Box(8 + i, 14 + i, 3, 18 + i / 2, 15 + i, 5, pal::kBlue);
    }
    p.Box(0, 10, 3, 4, 14, 7, pal::kGunDark);  // engine
    p.Box(0, 11, 4, 1, 13, 6, pal::kOrange);
    return p.Done();
}

VoxModel Turret() {
    Painter p(34, 14, 22);
    p.Box(2, 1, 0, 18, 13, 4, pal::kGreyDark);  // base
    p.Box(4, 3, 4, 16, 11, 12, pal::kSteel);    // mount
    p.Box(4, 3, 11, 16, 11, 12, pal::kGrey);
    p.Tube(16, 34, 7.0f, 9.0f, 1.8f, pal::kGunDark);  // barrels
    p.Tube(16, 30, 7.0f, 13.0f, 1.5f, pal::kGunDark);
    p.Box(6, 5, 12, 14, 9, 16, pal::kRed);  // sensor
    return p.Done();
}

// A 5 x 7 pixel glyph, rows from the top, '#' set.
void Glyph(Painter& p, int x0, int z0, const char* const rows[7], VoxColor c) {
    // A pixel becomes a 2 x 2 block, so a glyph takes 10 x 14 cells from (x0, z0). Row 0 is the
    // top and z points up, hence 6 - r: with z0 3, row 0 starts at z 15 and row 6 at z 3. The rows
    // must hold at least five characters, as the length is not checked.
    for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col)
            if (rows[r][col] == '#')
                p.Box(x0 + col * 2, 0, z0 + (6 - r) * 2, x0 + col * 2 + 2, 1, z0 + (6 - r) * 2 + 2,
                      c);
}

VoxModel Badge(bool zh) {
    Painter p(30, 3, 20);
    // The board starts at y 1 and leaves the layer y 0 to the glyphs, which thus stand out one
    // cell.
    p.Box(0, 1, 0, 30, 3, 20, zh ? pal::kRed : pal::kBlue);
    p.Box(0, 1, 0, 30, 3, 1, zh ? pal::kRedDark : pal::kNavy);
    if (zh) {
        static const char* const kZhong[7] = {"..#..", "#####", "#.#.#", "#.#.#",
                                              "#####", "..#..", "..#.."};
        Glyph(p, 10, 3, kZhong, pal::kGold);
    } else {
        static const char* const kE[7] = {"#####", "#....", "#....", "####.",
                                          "#....", "#....", "#####"};
        static const char* const kN[7] = {"#...#", "##..#", "#.#.#", "#.#.#",
                                          "#..##", "#...#", "#...#"};
        Glyph(p, 3, 3, kE, pal::kWhite);
        Glyph(p, 16, 3, kN, pal::kWhite);
    }
    return p.Done();
}

// Square, so that the picture stretched over a card fills it.
VoxModel Card(bool claimed) {
    Painter p(34, 3, 34);
    const VoxColor face = claimed ? pal::kGreyDark : pal::kCard;
    // Two boxes, each one cell short in the other direction, leave the four corner columns empty
    // and round the outline. Tile does the same.
    p.Box(1, 1, 0, 33, 3, 34, face);
    p.Box(0, 1, 1, 34, 3, 33, face);
    p.Box(2, 0, 2, 32, 1, 32, claimed ? pal::kGrey : pal::kCardLight);      // inner face
    p.Box(2, 0, 27, 32, 1, 31, claimed ? pal::kGreyDark : pal::kGoldDark);  // day ribbon
    if (claimed) {                                                          // a tick
        // Moves a 3 x 3 stamp diagonally: five steps down to x 12, z 8, then twelve steps up from
        // x 13, z 9 to x 24, z 20. The top of the stroke, z 22, stays below the ribbon at z 27.
        for (int i = 0; i < 5; ++i)
            p.Box(8 + i, 0, 12 - i, 11 + i, 1, 15 - i, pal::kGreen);
        for (int i = 0; i < 12; ++i)
            p.Box(13 + i, 0, 9 + i, 16 + i, 1, 12 + i, pal::kGreen);
    }
    return p.Done();
}

VoxModel Tile(bool locked) {
    Painter p(28, 3, 22);
    const VoxColor face = locked ? pal::kGreyDark : pal::kGold;
    p.Box(1, 1, 0, 27, 3, 22, face);
    p.Box(0, 1, 1, 28, 3, 21, face);
    p.Box(2, 0, 2, 26, 1, 20, locked ? pal::kGrey : pal::kGoldLight);
    p.Box(2, 0, 2, 26, 1, 3, locked ? pal::kGreyDark : pal::kGoldDark);
    if (locked) {
        // The padlock lies in the same layer as the inner face, so it replaces cells there instead
        // of standing out.
        p.Box(10, 0, 6, 18, 1, 13, pal::kGunDark);  // a small padlock
        p.Box(11, 0, 13, 12, 1, 17, pal::kGunDark);
        p.Box(16, 0, 13, 17, 1, 17, pal::kGunDark);
        p.Box(11, 0, 16, 17, 1, 17, pal::kGunDark);
    }
    return p.Done();
}

// --- Star arena: the ten buff pictures, flat glyphs on a rounded tile -----------------------

// A glyph of 12 rows by 12 columns ('#' main colour, '+' second colour, '.' empty), top row
// first, painted one cell proud of a 14 x 14 tile.
VoxModel BuffTile(VoxColor tile, VoxColor rim, VoxColor main, VoxColor second,
                  const std::array<const char*, 12>& rows) {
    Painter p(14, 3, 14);
    p.Box(1, 1, 0, 13, 3, 14, rim);
    p.Box(0, 1, 1, 14, 3, 13, rim);
    // Recolours just the front layer inside the outline, which leaves a frame one cell wide in the
    // rim colour and the back layer untouched.
    p.Box(1, 1, 1, 13, 2, 13, tile);
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 12; ++c) {
            // Needs twelve rows of at least twelve characters. A shorter list in the braces would
            // still compile and leave null row pointers, which this line would then read through.
            // Characters other than '.' and '#' take the second colour.
            const char ch = rows[static_cast<std::size_t>(r)][c];
            if (ch == '.') continue;
            // Row 0 goes to z 12 and row 11 to z 1, columns to x 1 to 12, so the glyph stays
            // within the frame.
            p.Cell(1 + c, 0, 12 - r, ch == '#' ? main : second);
        }
    }
    return p.Done();
}

std::vector<DemoModel> MakeStarBuffModels() {
    using Rows = std::array<const char*, 12>;
    // The question mark, plain heart, bolt and chevrons contain no '+', so the second colour
    // passed with them does not show.
    const Rows question{"....####....", "...######...", "..##....##..", "........##..",
                        ".......##...", "......##....", ".....##.....", ".....##.....",
                        "............", ".....##.....", ".....##.....", "............"};
    const Rows heartPlus{"............", ".###....###.", "#####..#####", "#####++#####",
                         "####++++####", "#####++#####", ".##########.", "..########..",
                         "...######...", "....####....", ".....##.....", "............"};
    // The same outline as heartPlus, without the plus in the middle rows.
    const Rows heart{"............", ".###....###.", "#####..#####", "############",
                     "############", "############", ".##########.", "..########..",
                     "...######...", "....####....", ".....##.....", "............"};
    const Rows arrowUp{".....##.....", "....####....", "...######...", "..########..",
                       ".####++####.", "....#++#....", "....#++#....", "....#++#....",
                       "....#++#....", "....#++#....", "....####....", "............"};
    const Rows bolt{"......####..", ".....####...", "....####....", "...####.....",
                    "..########..", "......####..", ".....####...", "....####....",
                    "...####.....", "..###.......", "..#.........", "............"};
    const Rows flame{".....#......", ".....##.....", "....###.....", "....####....",
                     "...#####.#..", "...###+####.", "..###++####.", "..##+++###..",
                     "..##++++##..", "...#++++#...", "....####....", "............"};
    const Rows chevrons{"............", "#...#.......", "##..##......", ".##..##.....",
                        "..##..##....", "...##..##...", "...##..##...", "..##..##....",
                        ".##..##.....", "##..##......", "#...#.......", "............"};
    const Rows people{"..##....##..", ".####..####.", ".####..####.", "..##....##..",
                      "............", ".####..####.", "######++####", "######++####",
                      "######++####", ".##.##..##.#", ".##.##..##.#", "............"};
    const Rows shield{"############", "############", "#####++#####", "#####++#####",
                      "###++++++###", "###++++++###", ".####++####.", ".####++####.",
                      "..########..", "...######...", "....####....", ".....##....."};
    const Rows burst{".....##.....", ".#...##...#.", "..#..##..#..", "...######...",
                     "...##++##...", "#####++#####", "#####++#####", "...##++##...",
                     "...######...", "..#..##..#..", ".#...##...#.", ".....##....."};
    std::vector<DemoModel> models;
    // The index becomes part of the file name, so renumbering a buff renames its file.
    const auto add = [&](int i, std::string what, VoxModel m) {
        models.push_back(
            {"star_buff_" + std::to_string(i) + ".vox", std::move(what), std::move(m)});
    };
    add(0, "Star buff 0: random weapon",
        BuffTile(pal::kNavy, pal::kGold, pal::kGold, pal::kWhite, question));
    add(1, "Star buff 1: more health",
        BuffTile(pal::kNavy, pal::kRed, pal::kRed, pal::kWhite, heartPlus));
    add(2, "Star buff 2: heal", BuffTile(pal::kNavy, pal::kRed, pal::kRed, pal::kWhite, heart));
    add(3, "Star buff 3: weapon damage",
        BuffTile(pal::kNavy, pal::kOrange, pal::kOrange, pal::kGold, arrowUp));
    add(4, "Star buff 4: fire rate",
        BuffTile(pal::kNavy, pal::kGold, pal::kGold, pal::kWhite, bolt));
    add(5, "Star buff 5: jet-pack fuel",
        BuffTile(pal::kNavy, pal::kCyan, pal::kOrange, pal::kGold, flame));
    add(6, "Star buff 6: move speed",
        BuffTile(pal::kNavy, pal::kCyan, pal::kCyan, pal::kWhite, chevrons));
    // The three ally buffs share the kCard rim, which sets them apart from the others as a group.
    add(7, "Star buff 7: summon allies",
        BuffTile(pal::kNavy, pal::kCard, pal::kCyan, pal::kWhite, people));
    add(8, "Star buff 8: ally health",
        BuffTile(pal::kNavy, pal::kCard, pal::kCyan, pal::kWhite, shield));
    add(9, "Star buff 9: ally damage",
        BuffTile(pal::kNavy, pal::kCard, pal::kViolet, pal::kWhite, burst));
    return models;
}

}  // namespace

// Models that come in two states, such as the chest, stars, cards and buttons, are made by one
// builder with a flag, so a change of shape there affects both files.
std::vector<DemoModel> MakeClassicModels() {
    std::vector<DemoModel> models;
    const auto add = [&](std::string file, std::string what, VoxModel m) {
        models.push_back({std::move(file), std::move(what), std::move(m)});
    };
    add("weapon_0.vox", "gun 0: pistol", Pistol(pal::kGun, pal::kGunDark, pal::kGunDark, false));
    add("weapon_1.vox", "gun 1: submachine gun", Smg());
    add("weapon_2.vox", "gun 2: assault rifle", Rifle());
    add("weapon_3.vox", "gun 3: pump shotgun", Shotgun(false));
    add("weapon_4.vox", "gun 4: golden hand cannon",
        Pistol(pal::kGold, pal::kGoldDark, pal::kWoodDark, true));
    add("weapon_5.vox", "gun 5: light machine gun (magazine, reloads)", MachineGun());
    add("weapon_6.vox", "gun 6: sniper rifle", Sniper());
    add("weapon_7.vox", "gun 7: rocket launcher", Rocket());
    add("weapon_8.vox", "gun 8: laser rifle", Laser());
    add("weapon_9.vox", "gun 9: grenade launcher", Grenade());
    add("weapon_10.vox", "gun 10: double-barrel shotgun", Shotgun(true));
    add("weapon_11.vox", "gun 11: plasma cannon", Plasma());
    add("weapon_12.vox", "gun 12: gatling gun", Gatling());
    add("coin.vox", "revive coin", Coin());
    add("chest_closed.vox", "star chest, closed", Chest(false));
    add("chest_open.vox", "star chest, open", Chest(true));
    add("lock.vox", "padlock of a locked weapon", Lock());
    add("star_empty.vox", "level star, not earned", Star(false));
    add("star_lit.vox", "level star, earned", Star(true));
    add("ship.vox", "starship of the advert dialog", Ship());
    add("turret.vox", "turret of the advert dialog", Turret());
    add("flag_zh.vox", "language badge, Chinese", Badge(true));
    add("flag_en.vox", "language badge, English", Badge(false));
    add("card.vox", "daily reward card", Card(false));
    add("card_claimed.vox", "daily reward card, claimed", Card(true));
    add("button.vox", "level button, open", Tile(false));
    add("button_locked.vox", "level button, locked", Tile(true));
    // The returned list lives until the loop ends, so its models can be moved out instead of
    // copied.
    for (DemoModel& m : MakeStarBuffModels())
        models.push_back(std::move(m));
    return models;
}

std::vector<WrittenFile> WriteClassicFolder(const std::filesystem::path& folder,
                                            std::string& error) {
    // The readme and the writer get the same list, so a model added to MakeClassicModels reaches
    // both. The result and the error text come from WriteModelFolder and are passed on unchanged.
    const std::vector<DemoModel> models = MakeClassicModels();
    const std::string readme = DemoReadme(models);
    return WriteModelFolder(folder, models, readme, error);
}

}  // namespace genmodels
