// The Burst bosses' parts: box-built bodies with bevels, seams, rivets and glowing veins.
#include "BossModels.h"

#include <algorithm>
#include <cmath>

#include "GridKit.h"

namespace genmodels {
namespace {

using namespace kit;  // NOLINT: the kit is this file's vocabulary
using Frangor::VoxColor;

// Titan: cool weathered stone, darker joints, molten orange veins and core.
const std::vector<VoxColor> kStone = {Rgb(112, 118, 130), Rgb(104, 110, 122), Rgb(120, 126, 136),
                                      Rgb(98, 104, 116)};
const VoxColor kStoneDark = Rgb(66, 70, 82);
const VoxColor kMolten = Rgb(255, 120, 30);
const VoxColor kMoltenHot = Rgb(255, 196, 70);
// Sentinel: dark alloy panels, brass trim, teal light.
const std::vector<VoxColor> kAlloy = {Rgb(58, 64, 78), Rgb(52, 58, 72), Rgb(64, 70, 84)};
const VoxColor kTrim = Rgb(196, 150, 64);
const VoxColor kTeal = Rgb(40, 230, 210);
const VoxColor kTealDeep = Rgb(20, 150, 150);

// Stone with a vein: cells on a wandering line glow.
Material VeinedStone(std::uint32_t seed) {
    // wobble is shared by three layers at a time, so a vein shifts sideways in steps as it climbs.
    // In the titan's shin x + y runs from 2 to 8: wobble 4 puts the line at x + y = 7, wobble 3 at
    // 8, and 0 to 2 miss it. The Unit test breaks the line up, and the seed gives each part its
    // own pattern.
    return [seed](int x, int y, int z) {
        const int wobble = static_cast<int>(Hash(0, 0, z / 3, seed) % 5u);
        if ((x + y + wobble) % 11 == 0 && Unit(x, y, z, seed) < 0.7) return kMolten;
        return kStone[Hash(x, y, z, seed) % kStone.size()];
    };
}

// Alloy panels with a seam every `panel` cells in height.
Material Panels(int panel, std::uint32_t seed) {
    // The seam depends on the grid's z, not on where a box starts, so it lines up across boxes of
    // one part. Between seams the shade is shared by blocks of 3 x 3 columns: with panel 4, x 0 to
    // 2, y 0 to 2 and z 1 to 3 have one shade. panel must not be 0.
    return [panel, seed](int x, int y, int z) {
        if (z % panel == 0) return Rgb(36, 40, 50);
        return kAlloy[Hash(x / 3, y / 3, z / panel, seed) % kAlloy.size()];
    };
}

// Cuts the vertical edges of a box by one cell: a bevelled block reads better than a crate.
void Bevel(Grid& g, int x0, int y0, int x1, int y1, int z0, int z1) {
    // Both z ends are included. Call it after the box it trims; a later box that covers the
    // corners fills them again.
    for (int z = z0; z <= z1; ++z)
        for (const auto& [x, y] :
             {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}})
            g.Clear(x, y, z);
}

DemoModel TitanLeg() {
    Grid g(6, 6, 16);
    g.Box(0, 0, 0, 5, 5, 3, Solid(kStoneDark));  // foot
    g.Box(0, 0, 0, 5, 0, 1, Solid(Rgb(80, 84, 96)));
    // The shin runs the full height to 15; the knee and the wider thigh block are laid over it
    // afterwards. Only the thigh block is bevelled.
    g.Box(1, 1, 4, 4, 4, 15, VeinedStone(11));   // shin and thigh
    g.Box(0, 0, 7, 5, 5, 9, Solid(kStoneDark));  // knee
    g.Box(2, 0, 8, 3, 0, 8, Solid(kMolten));
    g.Box(0, 0, 12, 5, 5, 15, VeinedStone(12));
    Bevel(g, 0, 0, 5, 5, 12, 15);
    return {"titan_leg.vox", "titan leg: a stone foot, knee and thigh with molten veins",
            g.ToModel()};
}

DemoModel TitanArm() {
    Grid g(5, 5, 16);
    g.Box(0, 0, 12, 4, 4, 15, Solid(kStoneDark));  // shoulder
    g.Box(1, 1, 5, 3, 3, 11, VeinedStone(21));     // upper arm and forearm
    g.Box(0, 0, 0, 4, 4, 4, VeinedStone(22));      // fist
    // Only the fist is cut, and the knuckles keep to x 1 to 3 so they don't fill its corners
    // again.
    Bevel(g, 0, 0, 4, 4, 0, 4);
    g.Box(1, 0, 1, 3, 0, 1, Solid(kStoneDark));  // knuckles
    g.Box(2, 0, 7, 2, 0, 9, Solid(kMolten));
    return {"titan_arm.vox", "titan arm: a shoulder block, a veined arm and a heavy fist",
            g.ToModel()};
}

DemoModel TitanPlate() {
    Grid g(12, 2, 10);
    g.Box(0, 0, 0, 11, 1, 9, Mottled({Rgb(150, 150, 158), Rgb(140, 140, 150)}, 31));
    Bevel(g, 0, 0, 11, 1, 0, 9);
    // The rim stops at x 1 and 10, which keeps the bevelled corners open.
    g.Box(1, 0, 8, 10, 0, 8, Solid(kStoneDark));  // a rim round the plate
    g.Box(1, 0, 1, 10, 0, 1, Solid(kStoneDark));
    for (int x : {2, 9})
        for (int z : {3, 6})
            g.Paint(x, 0, z, Solid(Rgb(210, 200, 170)));  // rivets
    // The slit is cleared through both layers first, then only the back layer is filled, so the
    // glow sits one cell behind the front. The other order would clear the glow too.
    g.ClearBox(5, 0, 4, 6, 1, 5);                         // a slit that glows
    g.Box(5, 1, 4, 6, 1, 5, Solid(kMoltenHot));
    return {"titan_plate.vox", "titan chest plate: riveted armour over the core", g.ToModel()};
}

DemoModel TitanCore() {
    Grid g(12, 8, 12);
    g.Box(0, 0, 0, 11, 7, 11, VeinedStone(41));
    Bevel(g, 0, 0, 11, 7, 0, 11);
    // The hot centre covers only the front layer and is one cell smaller on each side, leaving a
    // molten border round it.
    g.Box(3, 0, 3, 8, 1, 8, Solid(kMolten));  // the furnace under the plate
    g.Box(4, 0, 4, 7, 0, 7, Solid(kMoltenHot));
    // The collar comes after the bevel and so squares the top layer off again.
    g.Box(0, 0, 11, 11, 7, 11, Solid(kStoneDark));  // collar
    g.Box(2, 2, 0, 9, 5, 1, Solid(kStoneDark));     // hips
    return {"titan_core.vox", "titan core: the torso round a molten furnace", g.ToModel()};
}

DemoModel TitanHead() {
    Grid g(8, 7, 12);
    g.Box(1, 1, 0, 6, 5, 6, VeinedStone(51));
    Bevel(g, 1, 1, 6, 5, 0, 6);
    g.Box(0, 0, 3, 7, 1, 4, Solid(kStoneDark));  // brow over the eyes
    // Each socket is one cell cut from the front at y = 1, with the glowing cell behind it at y =
    // 2, directly under the brow.
    g.ClearBox(2, 1, 2, 2, 1, 2);                // eye sockets
    g.ClearBox(5, 1, 2, 5, 1, 2);
    g.Box(2, 2, 2, 2, 2, 2, Solid(kMoltenHot));
    g.Box(5, 2, 2, 5, 2, 2, Solid(kMoltenHot));
    // A crest of three horns.
    g.Box(3, 2, 7, 4, 4, 11, Solid(kStoneDark));
    g.Box(1, 3, 7, 1, 3, 9, Solid(kStoneDark));
    g.Box(6, 3, 7, 6, 3, 9, Solid(kStoneDark));
    g.Box(3, 2, 11, 4, 2, 11, Solid(kMolten));
    return {"titan_head.vox", "titan head: a brow over two glowing sockets and a horned crest",
            g.ToModel()};
}

DemoModel SentinelBase() {
    Grid g(16, 16, 16);
    // Three splayed legs and a hub.
    const Material alloy = Panels(4, 61);
    for (const auto& [fx, fy] : {std::pair{1, 1}, std::pair{12, 1}, std::pair{7, 12}}) {
        for (int z = 0; z < 12; ++z) {
            // t goes from 0 at the foot to 1 at z = 11, where each leg reaches 6.5 and rounds to
            // 7, so all three meet inside the hub. The leg that starts at x = 1 is at 2 by z = 2,
            // the one from 12 at 11.
            const float t = static_cast<float>(z) / 11.0f;
            const int x = static_cast<int>(std::lround(fx + (6.5f - fx) * t));
            const int y = static_cast<int>(std::lround(fy + (6.5f - fy) * t));
            g.Box(x, y, z, x + 2, y + 2, z, alloy);
        }
        // The pad reaches one cell past the leg on each side, which for a foot at 12 means 11 to
        // 15, the last cell of the grid.
        g.Box(fx - 1, fy - 1, 0, fx + 3, fy + 3, 1, Solid(kTrim));
    }
    g.Box(4, 4, 11, 11, 11, 15, alloy);
    Bevel(g, 4, 4, 11, 11, 11, 15);
    // The light band spans the hub's full width, so it also fills the two front corners the bevel
    // cut at this height.
    g.Box(4, 4, 13, 11, 4, 13, Solid(kTeal));
    return {"sentinel_base.vox", "sentinel tripod: three splayed legs under a hub", g.ToModel()};
}

DemoModel SentinelPlate() {
    Grid g(12, 2, 12);
    g.Box(0, 0, 0, 11, 1, 11, Panels(4, 71));
    Bevel(g, 0, 0, 11, 1, 0, 11);
    // The trim rows fill the front corners again at the top and bottom; the back layer keeps its
    // cut.
    g.Box(0, 0, 0, 11, 0, 0, Solid(kTrim));
    g.Box(0, 0, 11, 11, 0, 11, Solid(kTrim));
    g.Box(5, 0, 2, 6, 0, 9, Solid(kTealDeep));  // a light strip down the middle
    g.Box(5, 0, 5, 6, 0, 6, Solid(kTeal));
    return {"sentinel_plate.vox", "sentinel armour plate: alloy with brass trim and a light strip",
            g.ToModel()};
}

DemoModel SentinelCore() {
    Grid g(10, 10, 12);
    // A squat cylinder round a lit reactor.
    for (int z = 0; z < 12; ++z)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const float dx = static_cast<float>(x) - 4.5f;
                const float dy = static_cast<float>(y) - 4.5f;
                // The centre lies between cells, at 4.5. On the front row y = 0, x = 2 gives 6.25
                // + 20.25 = 26.5 and is skipped, while x = 3 gives 22.5 and stays, so that row
                // spans x 3 to 6, just the width of the reactor light below.
                if (dx * dx + dy * dy > 25.0f) continue;
                // Rings fall at z = 0, 4 and 8; the light is laid over the front of the upper two.
                const bool ring = z % 4 == 0;
                g.Paint(x, y, z, Solid(ring ? kTrim : kAlloy[Hash(x, y, z, 81) % kAlloy.size()]));
            }
    g.Box(3, 0, 3, 6, 1, 8, Solid(kTeal));
    g.Box(4, 0, 4, 5, 0, 7, Solid(Rgb(200, 255, 250)));
    return {"sentinel_core.vox", "sentinel core: a ringed drum round a lit reactor", g.ToModel()};
}

DemoModel SentinelHead() {
    Grid g(8, 8, 12);
    g.Box(0, 1, 0, 7, 6, 5, Panels(3, 91));
    Bevel(g, 0, 1, 7, 6, 0, 5);
    g.Box(1, 1, 2, 6, 1, 3, Solid(Rgb(20, 24, 30)));  // visor
    // The eyes stand at y = 0, one cell in front of the visor.
    g.Box(2, 0, 2, 2, 0, 3, Solid(kTeal));
    g.Box(5, 0, 2, 5, 0, 3, Solid(kTeal));
    g.Box(3, 3, 6, 4, 4, 10, Solid(kTrim));  // antenna
    g.Box(3, 3, 11, 4, 4, 11, Solid(kTeal));
    return {"sentinel_head.vox", "sentinel head: a visor with two lit eyes and an antenna",
            g.ToModel()};
}

}  // namespace

std::vector<DemoModel> MakeBossModels() {
    std::vector<DemoModel> models = {TitanLeg(),      TitanArm(),     TitanPlate(),
                                     TitanCore(),     TitanHead(),    SentinelBase(),
                                     SentinelPlate(), SentinelCore(), SentinelHead()};
    // Sorting by file name makes the order of models and readme independent of the list above.
    std::sort(models.begin(), models.end(),
              [](const DemoModel& a, const DemoModel& b) { return a.fileName < b.fileName; });
    return models;
}

std::vector<WrittenFile> WriteBossFolder(const std::filesystem::path& folder, std::string& error) {
    const std::vector<DemoModel> models = MakeBossModels();
    std::string readme = DemoReadme(models);
    // The count stops before the line break, so only the title line is swapped and the break
    // stays.
    readme.replace(0, readme.find('\n'), "Burst boss parts at 0.5 m a cell.");
    const auto at = readme.find("(writes content/demo/)");
    // 22 is the length of the text searched for. When it isn't found the readme is left as it is,
    // since replacing at npos would throw.
    if (at != std::string::npos) readme.replace(at, 22, "(writes content/city/boss/)");
    return WriteModelFolder(folder, models, readme, error);
}

}  // namespace genmodels
