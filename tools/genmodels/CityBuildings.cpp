// The city's buildings: eight kinds painted here in three seeded variants each, and the demo
// buildings recoloured into the city's palettes. Every model stands on its bottom layer with no
// loose cell (DropFloating), so the first isolation check never sheds debris.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "CityModels.h"
#include "CityPalette.h"
#include "GridKit.h"

namespace genmodels {
namespace {

using namespace kit;  // NOLINT: the kit is this file's vocabulary
using city::Palette;
using Frangor::VoxColor;
using Frangor::VoxModel;

// --- palettes -------------------------------------------------------------------------------

VoxColor Shade(VoxColor c, double f) {
    const auto s = [f](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(v * f, 0.0, 255.0));
    };
    return {s(c.r), s(c.g), s(c.b), 255};
}

std::vector<VoxColor> Shades(VoxColor c) {
    return {c, Shade(c, 0.93), Shade(c, 1.05)};
}

}  // namespace

namespace city {

const std::vector<Palette>& Palettes() {
    static const std::vector<Palette> set = {
        // warm brick
        {Shades(Rgb(158, 70, 50)), Rgb(226, 214, 192), Rgb(88, 84, 80), Rgb(68, 70, 76),
         Rgb(86, 128, 160), Rgb(122, 164, 190), Rgb(46, 120, 116), Rgb(74, 50, 36)},
        // sandstone
        {Shades(Rgb(206, 178, 128)), Rgb(240, 230, 206), Rgb(120, 106, 86), Rgb(92, 70, 60),
         Rgb(80, 120, 150), Rgb(118, 158, 186), Rgb(178, 62, 48), Rgb(96, 60, 36)},
        // cream render
        {Shades(Rgb(232, 222, 196)), Rgb(250, 248, 240), Rgb(110, 108, 104), Rgb(150, 70, 50),
         Rgb(90, 136, 166), Rgb(132, 176, 200), Rgb(54, 98, 150), Rgb(60, 86, 120)},
        // sage render
        {Shades(Rgb(150, 172, 140)), Rgb(236, 234, 222), Rgb(84, 90, 82), Rgb(72, 74, 80),
         Rgb(84, 126, 152), Rgb(126, 166, 188), Rgb(214, 160, 52), Rgb(64, 52, 40)},
        // slate
        {Shades(Rgb(118, 126, 140)), Rgb(214, 216, 220), Rgb(66, 68, 74), Rgb(52, 54, 60),
         Rgb(98, 142, 172), Rgb(140, 182, 206), Rgb(226, 120, 44), Rgb(40, 44, 52)},
        // terracotta
        {Shades(Rgb(196, 112, 74)), Rgb(238, 224, 200), Rgb(100, 84, 72), Rgb(84, 64, 56),
         Rgb(88, 130, 158), Rgb(128, 170, 194), Rgb(60, 130, 96), Rgb(90, 56, 34)},
    };
    return set;
}

const Palette& Pick(std::uint32_t seed) {
    const auto& set = Palettes();
    return set[Hash(7, 3, 1, seed) % set.size()];
}

kit::Material Glass(const Palette& p, int pane, int storey, std::uint32_t seed) {
    const VoxColor a = p.glass;
    const VoxColor b = p.glassLight;
    return [a, b, pane, storey, seed](int x, int y, int z) {
        return Hash((x + y) / pane, 0, z / storey, seed) % 3 == 0 ? b : a;
    };
}

}  // namespace city

namespace {

using city::Glass;

struct Variant {
    char letter;
    std::uint32_t seed;
    int index;  ///< 0 low, 1 middle, 2 tall
};
constexpr Variant kVariants[] = {{'a', 101, 0}, {'b', 202, 1}, {'c', 303, 2}};

// Each kind walks the palette set from its own start, so its three variants never share one.
const Palette& PaletteFor(const Variant& v, int kind) {
    const auto& set = city::Palettes();
    return set[static_cast<std::size_t>(kind + v.index * 2) % set.size()];
}

// A window of `w` cells and `h` storey cells at face cell c: glass set one cell back, a trim sill.
void Window(Grid& g, const FaceCell& c, int z0, int h, const Material& glass,
            const Material& trim) {
    for (int z = z0; z < z0 + h; ++z) {
        g.Clear(c.x, c.y, z);
        g.Paint(c.x - c.nx, c.y - c.ny, z, glass);
    }
    g.Paint(c.x, c.y, z0 - 1, trim);
}

// Warehouse: corrugated walls in vertical ribs, three roller shutters behind a loading dock
// with hazard stripes, a clerestory strip and a shallow pitched roof.
DemoModel Warehouse(const Variant& v) {
    const Palette& p = PaletteFor(v, 0);
    const int h = 12 + v.index * 3;  // 12, 15, 18
    Grid g(36, 30, h + 6);
    const VoxColor rib = p.wall[0];
    const Material metal = [rib](int x, int y, int) {
        return ((x + y) % 2 == 0) ? rib : Shade(rib, 0.86);
    };
    const Material concrete = Mottled({Rgb(160, 158, 152), Rgb(150, 148, 142)}, v.seed + 1);
    const Material roof = Solid(p.roof);
    const Material shutter = [](int, int, int z) {
        return z % 2 == 0 ? Rgb(182, 186, 190) : Rgb(160, 164, 170);
    };
    const Material hazard = [](int x, int, int) {
        return (x / 2) % 2 == 0 ? Rgb(232, 188, 40) : Rgb(36, 36, 38);
    };
    const Material glass = Glass(p, 3, 100, v.seed);
    const Material accent = Solid(p.accent);

    g.Box(0, 0, 0, 35, 3, 1, concrete);  // loading dock
    g.Box(0, 0, 1, 35, 0, 1, hazard);
    g.Ring(0, 4, 0, 35, 29, h, 1, metal);
    g.Ring(0, 4, 0, 35, 29, 1, 1, concrete);
    g.Box(1, 5, 0, 34, 28, 0, concrete);
    for (int door : {4, 15, 26})
        g.Box(door, 4, 2, door + 5, 4, 9, shutter);
    for (int door : {4, 15, 26})
        g.Box(door - 1, 4, 10, door + 6, 4, 10, accent);
    // Clerestory strip under the eaves on the long faces.
    ForEachFaceCell(0, 4, 35, 29, [&](const FaceCell& c) {
        if (c.u == 0 || c.u == c.length - 1 || c.u % 6 == 0) return;
        for (int z = h - 3; z <= h - 2; ++z) {
            g.Clear(c.x, c.y, z);
            g.Paint(c.x - c.nx, c.y - c.ny, z, glass);
        }
    });
    // Roof pitched along x: the ridge runs over the middle of the depth.
    for (int k = 0; k <= 5; ++k) {
        const int z = h + k;
        g.Box(0, 4 + 2 * k, z, 35, 5 + 2 * k, z, roof);
        g.Box(0, 28 - 2 * k, z, 35, 29 - 2 * k, z, roof);
        if (k > 0) {
            g.Box(0, 6 + 2 * (k - 1), z, 0, 27 - 2 * (k - 1), z, metal);
            g.Box(35, 6 + 2 * (k - 1), z, 35, 27 - 2 * (k - 1), z, metal);
        }
    }
    g.Box(0, 14, h + 6, 35, 19, h + 6, roof);
    g.DropFloating();
    return {"warehouse_" + std::string(1, v.letter) + ".vox",
            "warehouse, ribbed walls, roller shutters on a loading dock, pitched roof",
            g.ToModel()};
}

// Petrol station: a canopy on four pillars over two pump islands, a kiosk with a glass front
// behind it and a tall price sign by the road.
DemoModel PetrolStation(const Variant& v) {
    const Palette& p = PaletteFor(v, 1);
    const int canopy = 10 + v.index;  // 10..12
    Grid g(36, 32, canopy + 10);
    const Material white = Solid(Rgb(240, 240, 236));
    const Material accent = Solid(p.accent);
    const Material dark = Solid(Rgb(52, 54, 58));
    const Material concrete = Mottled({Rgb(170, 168, 162), Rgb(160, 158, 152)}, v.seed + 2);
    const Material glass = Glass(p, 4, 100, v.seed);
    const Material wall = Mottled(p.wall, v.seed + 3);
    const Material pump = [&p](int, int, int z) { return z >= 4 ? Rgb(240, 240, 236) : p.accent; };

    g.Box(0, 0, 0, 35, 31, 0, concrete);
    // Kiosk.
    g.Ring(6, 20, 1, 29, 31, 8, 1, wall);
    g.Box(7, 21, 8, 28, 30, 8, dark);
    g.Box(7, 20, 2, 28, 20, 6, glass);
    g.Box(16, 20, 1, 19, 20, 6, Solid(p.door));
    g.Box(6, 20, 7, 29, 20, 8, accent);
    // Canopy with its fascia.
    for (int px : {6, 28})
        for (int py : {5, 13})
            g.Box(px, py, 1, px + 1, py + 1, canopy - 1, white);
    g.Box(2, 2, canopy, 33, 17, canopy + 1, white);
    g.Ring(2, 2, canopy, 33, 17, canopy + 1, 1, accent);
    g.Ring(2, 2, canopy + 2, 33, 17, canopy + 2, 1, white);
    // Pump islands.
    for (int px : {12, 21}) {
        g.Box(px, 8, 1, px + 3, 11, 1, concrete);
        g.Box(px + 1, 9, 2, px + 2, 10, 5, pump);
    }
    // Price sign on a pole at the corner.
    g.Box(33, 26, 1, 34, 27, canopy + 3, dark);
    g.Box(31, 25, canopy + 4, 35, 28, canopy + 9, white);
    g.Box(31, 25, canopy + 8, 35, 28, canopy + 9, accent);
    for (int z : {canopy + 5, canopy + 6})
        g.Box(32, 25, z, 34, 25, z, dark);
    g.DropFloating();
    return {"petrolstation_" + std::string(1, v.letter) + ".vox",
            "petrol station, canopy on four pillars over pump islands, kiosk and price sign",
            g.ToModel()};
}

// Church: a stone nave with tall stained windows under a steep roof, a west tower with a rose
// window, an arched door and a spire.
DemoModel Church(const Variant& v) {
    const Palette& p = PaletteFor(v, 2);
    const int tower = 30 + v.index * 5;  // 30, 35, 40
    Grid g(28, 36, tower + 14);
    const Material stone =
        Mottled({Rgb(176, 168, 152), Rgb(164, 156, 140), Rgb(186, 178, 162)}, v.seed + 4);
    const Material light = Solid(Rgb(220, 212, 196));
    const Material roof = Solid(p.roof);
    const Material stained = [](int x, int y, int z) {
        static const VoxColor glass[4] = {Rgb(60, 80, 160), Rgb(170, 50, 50), Rgb(220, 180, 60),
                                          Rgb(60, 130, 90)};
        return glass[Hash(x, y, z, 95) % 4];
    };
    const Material wood = Solid(p.door);
    const Material copper = Mottled({Rgb(80, 150, 130), Rgb(68, 134, 116)}, 96);

    // Nave: x 4..23, y 10..35, walls to z 14, roof pitched across x.
    g.Ring(4, 10, 0, 23, 35, 14, 2, stone);
    g.Box(6, 12, 0, 21, 33, 0, stone);
    for (int k = 0; k <= 9; ++k) {
        const int z = 15 + k;
        g.Box(3 + k, 10, z, 4 + k, 35, z, roof);
        g.Box(23 - k, 10, z, 24 - k, 35, z, roof);
        if (k < 9) {
            g.Box(5 + k, 10, z, 22 - k, 11, z, stone);
            g.Box(5 + k, 34, z, 22 - k, 35, z, stone);
        }
    }
    ForEachFaceCell(4, 10, 23, 35, [&](const FaceCell& c) {
        if (c.face % 2 == 0) return;  // windows on the long sides
        if (c.u < 4 || c.u > c.length - 4 || c.u % 5 != 2) return;
        for (int z = 4; z <= 11; ++z) {
            g.Paint(c.x, c.y, z, stained);
            g.Paint(c.x - c.nx, c.y - c.ny, z, stained);
        }
        g.Paint(c.x, c.y, 3, light);
        g.Paint(c.x, c.y, 12, light);
    });
    // Tower: x 8..19, y 0..11.
    g.Ring(8, 0, 0, 19, 11, tower, 2, stone);
    g.Box(10, 2, 0, 17, 9, 0, stone);
    for (int z = 0; z <= tower; z += 10)
        g.Box(10, 2, z, 17, 9, z, stone);
    for (int z : {12, tower - 8, tower})
        g.Ring(7, 0, z, 20, 11, z, 1, light);
    g.Box(7, 0, tower, 20, 11, tower, light);
    // Arched door and the rose window over it.
    g.ClearBox(12, 0, 1, 15, 1, 6);
    g.ClearBox(13, 0, 7, 14, 1, 7);
    g.Box(12, 2, 1, 15, 2, 6, wood);
    g.Box(13, 2, 7, 14, 2, 7, wood);
    for (int z = 14; z <= 22; ++z)
        for (int x = 9; x <= 18; ++x) {
            const double dx = x + 0.5 - 14.0, dz = z + 0.5 - 18.0;
            const double r = std::sqrt(dx * dx + dz * dz);
            if (r <= 4.2) g.Paint(x, 0, z, r > 3.2 ? light : stained);
        }
    // Belfry openings and the spire.
    ForEachFaceCell(8, 0, 19, 11, [&](const FaceCell& c) {
        if (c.u >= 4 && c.u <= 7)
            for (int z = tower - 6; z <= tower - 2; ++z) {
                g.Clear(c.x, c.y, z);
                g.Clear(c.x - c.nx, c.y - c.ny, z);
            }
    });
    for (int k = 0; k < 6; ++k)
        g.Ring(8 + k, 0 + k, tower + 1 + 2 * k, 19 - k, 11 - k, tower + 2 + 2 * k, 1, copper);
    g.Box(13, 5, tower + 12, 14, 6, tower + 13, Solid(Rgb(210, 170, 70)));
    g.DropFloating();
    return {"church_" + std::string(1, v.letter) + ".vox",
            "stone church, nave with stained windows, west tower with rose window and spire",
            g.ToModel()};
}

// School: long brick block of two or three storeys with window bands over coloured panels, a
// central entrance under a canopy, a clock and a flat roof behind a parapet.
DemoModel School(const Variant& v) {
    const Palette& p = PaletteFor(v, 3);
    const int storeys = 2 + (v.index + 1) / 2;
    constexpr int kStorey = 5;
    const int roofZ = storeys * kStorey;
    Grid g(36, 24, roofZ + 6);
    const Material brick = Brick(p.wall, v.seed + 5);
    const Material trim = Solid(p.trim);
    const Material panel = Solid(p.accent);
    const Material glass = Glass(p, 3, kStorey, v.seed);
    const Material roof = Solid(p.roof);
    const Material base = Solid(p.base);

    g.Ring(0, 0, 0, 35, 23, roofZ, 2, brick);
    g.Ring(0, 0, 0, 35, 23, 1, 2, base);
    for (int s = 0; s < storeys; ++s)
        g.Box(2, 2, s * kStorey, 33, 21, s * kStorey, roof);
    g.Box(2, 2, roofZ, 33, 21, roofZ, roof);
    g.Ring(0, 0, roofZ + 1, 35, 23, roofZ + 1, 1, trim);
    ForEachFaceCell(0, 0, 35, 23, [&](const FaceCell& c) {
        if (c.u < 2 || c.u > c.length - 3 || c.u % 4 == 1) return;
        for (int s = 0; s < storeys; ++s) {
            const int z0 = s * kStorey;
            const bool entrance = s == 0 && c.face == 0 && c.u >= 15 && c.u <= 20;
            if (entrance) continue;
            g.Paint(c.x, c.y, z0 + 1, panel);
            Window(g, c, z0 + 2, 2, glass, trim);
            g.Paint(c.x, c.y, z0 + 4, trim);
        }
    });
    // Entrance: doors, canopy on two posts, the clock over it.
    g.ClearBox(15, 0, 1, 20, 1, 3);
    g.Box(15, 1, 1, 20, 1, 3, glass);
    g.Box(16, 1, 1, 19, 1, 3, Solid(p.door));
    g.Box(13, 0, 4, 22, 1, 4, panel);
    g.Box(14, 0, 5, 21, 0, kStorey + 4, brick);
    for (int z = kStorey + 1; z <= kStorey + 4; ++z)
        for (int x = 16; x <= 19; ++x)
            g.Paint(x, 0, z, Solid(Rgb(244, 240, 226)));
    g.Paint(17, 0, kStorey + 3, Solid(Rgb(30, 30, 34)));
    g.Paint(17, 0, kStorey + 2, Solid(Rgb(30, 30, 34)));
    g.Paint(18, 0, kStorey + 2, Solid(Rgb(30, 30, 34)));
    // Roof plant.
    g.Box(4, 14, roofZ + 1, 9, 19, roofZ + 3, Solid(Rgb(150, 152, 156)));
    g.DropFloating();
    return {"school_" + std::string(1, v.letter) + ".vox",
            "brick school, window bands over coloured panels, entrance with canopy and clock",
            g.ToModel()};
}

// Hospital: a tall white block with blue glazing bands, a red cross on the front, an entrance
// canopy and a helipad on the roof.
DemoModel Hospital(const Variant& v) {
    const Palette& p = PaletteFor(v, 4);
    const int storeys = 5 + v.index * 2;  // 5, 7, 9
    constexpr int kStorey = 4;
    const int roofZ = storeys * kStorey + 2;
    Grid g(34, 30, roofZ + 3);
    const Material white = Mottled({Rgb(238, 238, 234), Rgb(228, 228, 224)}, v.seed + 6);
    const Material glass = Glass(p, 4, kStorey, v.seed);
    const Material red = Solid(Rgb(204, 40, 44));
    const Material roof = Solid(Rgb(110, 112, 116));
    const Material band = Solid(p.accent);

    g.Ring(0, 4, 0, 33, 29, roofZ, 1, white);
    for (int z = 0; z <= roofZ; z += kStorey)
        g.Box(1, 5, z, 32, 28, z, roof);
    ForEachFaceCell(0, 4, 33, 29, [&](const FaceCell& c) {
        if (c.u < 1 || c.u > c.length - 2) return;
        for (int s = 1; s * kStorey + 2 < roofZ - 1; ++s) {
            const int z0 = s * kStorey + 1;
            for (int z = z0; z <= z0 + 1; ++z)
                g.Paint(c.x, c.y, z, glass);
        }
        g.Paint(c.x, c.y, 3, band);
    });
    // Entrance: glass doors under a canopy on posts.
    g.Box(12, 4, 1, 21, 4, 2, glass);
    g.Box(10, 0, 3, 23, 3, 3, white);
    for (int x : {10, 23})
        g.Box(x, 0, 0, x, 0, 2, white);
    // The cross on a white panel near the top of the front.
    const int cz = roofZ - 6;
    g.Box(13, 3, cz - 3, 20, 3, cz + 4, white);
    g.Box(16, 3, cz - 2, 17, 3, cz + 3, red);
    g.Box(14, 3, cz, 19, 3, cz + 1, red);
    // Helipad: a dark disc with a white H.
    g.Ring(0, 4, roofZ + 1, 33, 29, roofZ + 1, 1, white);
    for (int y = 8; y <= 25; ++y)
        for (int x = 8; x <= 25; ++x) {
            const double dx = x + 0.5 - 17.0, dy = y + 0.5 - 17.0;
            if (dx * dx + dy * dy <= 72.0) g.Paint(x, y, roofZ + 1, Solid(Rgb(60, 64, 70)));
        }
    g.Box(13, 13, roofZ + 1, 14, 21, roofZ + 1, white);
    g.Box(20, 13, roofZ + 1, 21, 21, roofZ + 1, white);
    g.Box(15, 16, roofZ + 1, 19, 17, roofZ + 1, white);
    g.DropFloating();
    return {"hospital_" + std::string(1, v.letter) + ".vox",
            "hospital, white block with glazing bands, red cross, entrance canopy, helipad",
            g.ToModel()};
}

// Multi-storey car park: open decks on columns with painted bays, a parapet band in the
// accent colour on every deck and a stair tower at one corner.
DemoModel CarPark(const Variant& v) {
    const Palette& p = PaletteFor(v, 5);
    const int decks = 3 + v.index;  // 3..5
    constexpr int kDeck = 5;
    const int top = decks * kDeck;
    Grid g(36, 36, top + 6);
    const Material concrete = Mottled({Rgb(174, 172, 166), Rgb(164, 162, 156)}, v.seed + 7);
    const Material deck = [](int x, int y, int) {
        const bool line = (x % 6 == 0 && y > 3 && y < 32 && (y < 12 || y > 23));
        return line ? Rgb(236, 236, 230) : Rgb(92, 94, 98);
    };
    const Material accent = Solid(p.accent);
    const Material stair = Mottled(p.wall, v.seed + 8);
    const Material glass = Glass(p, 2, kDeck, v.seed);

    g.Box(0, 0, 0, 35, 35, 0, deck);
    for (int k = 1; k <= decks; ++k) {
        const int z = k * kDeck;
        g.Box(0, 0, z, 35, 35, z, deck);
        g.Ring(0, 0, z + 1, 35, 35, z + 1, 1, concrete);
        g.Ring(0, 0, z + 2, 35, 35, z + 2, 1, accent);
    }
    for (int x = 0; x <= 32; x += 8)
        for (int y = 0; y <= 32; y += 8)
            for (int k = 0; k < decks; ++k)
                g.Box(x + 1, y + 1, k * kDeck + 1, x + 2, y + 2, (k + 1) * kDeck - 1, concrete);
    // Stair tower at the front left corner, one deck higher.
    g.Ring(0, 0, 0, 6, 6, top + 4, 1, stair);
    g.Box(1, 1, top + 4, 5, 5, top + 4, Solid(p.roof));
    for (int k = 0; k <= decks; ++k)
        g.Box(2, 0, k * kDeck + 2, 4, 0, k * kDeck + 3, glass);
    // Lamps on the top deck.
    for (int x : {12, 28})
        for (int y : {12, 28}) {
            g.Box(x, y, top + 1, x, y, top + 4, Solid(Rgb(60, 62, 66)));
            g.Paint(x, y, top + 5, Solid(Rgb(255, 226, 140)));
        }
    g.DropFloating();
    return {"carpark_" + std::string(1, v.letter) + ".vox",
            "multi-storey car park, open decks on columns, painted bays, stair tower", g.ToModel()};
}

// Police station: stone block with a chequered band over the ground floor, a blue lamp over
// the door, a sign board and an antenna mast on the flat roof.
DemoModel PoliceStation(const Variant& v) {
    const Palette& p = PaletteFor(v, 0);
    const int storeys = 3 + v.index / 2 + v.index % 2;
    constexpr int kStorey = 4;
    const int roofZ = storeys * kStorey + 1;
    Grid g(34, 26, roofZ + 10);
    const Material stone =
        Mottled({Rgb(120, 130, 146), Rgb(112, 122, 138), Rgb(128, 138, 154)}, v.seed + 9);
    const Material trim = Solid(p.trim);
    const Material chequer = [](int x, int y, int z) {
        return ((x + y + z) % 2 == 0) ? Rgb(28, 52, 130) : Rgb(240, 240, 240);
    };
    const Material glass = Glass(p, 3, kStorey, v.seed);
    const Material roof = Solid(Rgb(58, 60, 66));
    const Material blue = Solid(Rgb(60, 120, 230));

    g.Ring(0, 0, 0, 33, 25, roofZ, 2, stone);
    for (int z = 0; z <= roofZ; z += kStorey)
        g.Box(2, 2, z, 31, 23, z, roof);
    g.Box(2, 2, roofZ, 31, 23, roofZ, roof);
    g.Ring(0, 0, roofZ + 1, 33, 25, roofZ + 1, 1, trim);
    ForEachFaceCell(0, 0, 33, 25, [&](const FaceCell& c) {
        g.Paint(c.x, c.y, kStorey, chequer);
        if (c.u < 2 || c.u > c.length - 3 || c.u % 4 == 0) return;
        for (int s = 0; s < storeys; ++s) {
            const bool door = s == 0 && c.face == 0 && c.u >= 14 && c.u <= 19;
            if (door) continue;
            Window(g, c, s * kStorey + 2, 2, glass, trim);
        }
    });
    g.ClearBox(14, 0, 1, 19, 1, 3);
    g.Box(14, 1, 1, 19, 1, 3, Solid(p.door));
    g.Box(16, 0, kStorey + 1, 17, 0, kStorey + 1, blue);
    // Sign board above the door.
    g.Box(11, 0, kStorey * 2 + 1, 22, 0, kStorey * 2 + 1, Solid(Rgb(240, 240, 240)));
    for (int x = 12; x <= 21; ++x)
        if (Hash(x, 0, 0, 97) % 3 != 0) g.Paint(x, 0, kStorey * 2 + 1, Solid(Rgb(28, 52, 130)));
    // Mast.
    g.Box(27, 19, roofZ + 1, 27, 19, roofZ + 8, Solid(Rgb(70, 72, 78)));
    g.Paint(27, 19, roofZ + 9, Solid(Rgb(220, 40, 36)));
    g.DropFloating();
    return {"policestation_" + std::string(1, v.letter) + ".vox",
            "police station, stone block, chequered band, blue lamp, sign board, roof mast",
            g.ToModel()};
}

// Café: a small rendered house with a big shop window under a striped awning, tables on the
// pavement, flower boxes under the upper windows and a pitched roof.
DemoModel Cafe(const Variant& v) {
    const Palette& p = PaletteFor(v, 1);
    const int storeys = 2 + v.index / 2;
    constexpr int kStorey = 5;
    const int eaves = storeys * kStorey;
    Grid g(22, 22, eaves + 8);
    const Material render = Mottled(p.wall, v.seed + 10);
    const Material trim = Solid(p.trim);
    const Material glass = Glass(p, 4, kStorey, v.seed);
    const VoxColor acc = p.accent;
    const Material awning = [acc](int x, int, int) {
        return (x / 2) % 2 == 0 ? acc : Rgb(244, 240, 232);
    };
    const Material roof = Solid(p.roof);
    const Material wood = Solid(p.door);
    const Material flowers = [](int x, int, int) {
        return x % 2 == 0 ? Rgb(210, 60, 70) : Rgb(70, 140, 60);
    };

    g.Ring(1, 6, 0, 20, 21, eaves, 1, render);
    for (int s = 0; s <= storeys; ++s)
        g.Box(2, 7, s * kStorey, 19, 20, s * kStorey, wood);
    // Shop front.
    g.Box(2, 6, 1, 19, 6, 3, glass);
    g.Box(9, 6, 1, 11, 6, 3, wood);
    g.Box(1, 6, 4, 20, 6, 4, trim);
    g.Box(1, 4, 4, 20, 5, 4, awning);
    g.Box(1, 3, 3, 20, 3, 3, awning);
    // Tables with two stools each on the pavement.
    for (int x : {3, 15}) {
        g.Box(x + 1, 1, 0, x + 1, 1, 1, Solid(Rgb(50, 50, 54)));
        g.Box(x, 0, 2, x + 2, 2, 2, Solid(Rgb(236, 232, 220)));
        g.Paint(x - 1, 1, 0, wood);
        g.Paint(x + 3, 1, 0, wood);
    }
    ForEachFaceCell(1, 6, 20, 21, [&](const FaceCell& c) {
        const bool win = c.face % 2 == 0 ? (c.u % 6 == 2 || c.u % 6 == 3) : (c.u % 5 == 2);
        if (!win) return;
        for (int s = 1; s < storeys; ++s) {
            Window(g, c, s * kStorey + 1, 3, glass, trim);
            if (c.face == 0) g.Paint(c.x + c.nx, c.y + c.ny, s * kStorey, flowers);
        }
        if (c.face != 0) Window(g, c, 1, 3, glass, trim);
    });
    // Roof pitched along x.
    for (int k = 0; k <= 7; ++k) {
        const int z = eaves + 1 + k;
        g.Box(0, 5 + k, z, 21, 5 + k, z, roof);
        g.Box(0, 22 - k, z, 21, 22 - k, z, roof);
        if (k < 7) {
            g.Box(1, 6 + k, z, 1, 21 - k, z, render);
            g.Box(20, 6 + k, z, 20, 21 - k, z, render);
        }
    }
    g.Box(0, 12, eaves + 8, 21, 15, eaves + 8, roof);
    g.Box(15, 16, eaves + 4, 16, 17, eaves + 9, Solid(Rgb(120, 90, 70)));
    g.DropFloating();
    return {"cafe_" + std::string(1, v.letter) + ".vox",
            "café, shop window under a striped awning, tables outside, flower boxes, pitched roof",
            g.ToModel()};
}

// --- the demo buildings in city colours -----------------------------------------------------

// The `count` most used colours of a model, most used first: its façade.
std::vector<VoxColor> MainColours(const VoxModel& model, std::size_t count) {
    std::map<std::uint32_t, int> uses;
    for (const auto& voxel : model.Voxels) {
        const VoxColor c = voxel.Color;
        ++uses[(std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b];
    }
    std::vector<std::pair<int, std::uint32_t>> sorted;
    for (const auto& [key, n] : uses)
        sorted.push_back({-n, key});
    std::sort(sorted.begin(), sorted.end());
    std::vector<VoxColor> out;
    for (std::size_t i = 0; i < sorted.size() && i < count; ++i) {
        const std::uint32_t k = sorted[i].second;
        out.push_back(Rgb(static_cast<std::uint8_t>(k >> 16), static_cast<std::uint8_t>(k >> 8),
                          static_cast<std::uint8_t>(k)));
    }
    return out;
}

// Takes the z layers [from, from + count) out of the model and lowers everything above them:
// whole storeys go, the roof stays.
VoxModel DropLayers(const VoxModel& model, int from, int count) {
    VoxModel out;
    out.Size = model.Size;
    out.Size.z -= static_cast<float>(count);
    for (const auto& voxel : model.Voxels) {
        const int z = static_cast<int>(voxel.Position.z);
        if (z >= from && z < from + count) continue;
        auto copy = voxel;
        if (z >= from + count) copy.Position.z -= static_cast<float>(count);
        out.Voxels.push_back(copy);
    }
    return out;
}

// The façade colours (the model's `shades` most used ones that are not glass-blue or grey) take
// the palette's wall shades, darkest to darkest.
VoxModel Recolour(const VoxModel& model, const Palette& p, std::size_t shades, bool skipTiles) {
    const auto lum = [](VoxColor c) { return c.r * 3 + c.g * 6 + c.b; };
    std::vector<VoxColor> main;
    for (const VoxColor c : MainColours(model, 8)) {
        // Roof tiles keep their red where the walls are not brick.
        if (skipTiles && c.r > c.g + 50) continue;
        const bool grey = std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12;
        const bool blue = c.b > c.r + 20;
        if (!grey && !blue) main.push_back(c);
        if (main.size() == shades) break;
    }
    std::vector<VoxColor> wall = p.wall;
    std::sort(main.begin(), main.end(), [&](VoxColor a, VoxColor b) { return lum(a) < lum(b); });
    std::sort(wall.begin(), wall.end(), [&](VoxColor a, VoxColor b) { return lum(a) < lum(b); });
    VoxModel out = model;
    for (auto& voxel : out.Voxels)
        for (std::size_t i = 0; i < main.size(); ++i)
            if (voxel.Color.r == main[i].r && voxel.Color.g == main[i].g &&
                voxel.Color.b == main[i].b)
                voxel.Color = wall[std::min(i * wall.size() / std::max<std::size_t>(main.size(), 1),
                                            wall.size() - 1)];
    return out;
}

struct DemoVariantRule {
    const char* file;    ///< the demo model
    const char* kind;    ///< the city name
    int storeyFrom;      ///< first layer of a removable band (0: height stays)
    int storeyHeight;    ///< layers per storey
    std::size_t shades;  ///< façade colours that take the palette
    bool skipTiles;      ///< leave red roof tiles alone
};
constexpr DemoVariantRule kDemoRules[] = {
    {"apartment.vox", "apartment", 8, 4, 3, false},
    {"office.vox", "office", 12, 4, 0, false},
    {"highrise.vox", "highrise", 14, 4, 0, false},
    {"house.vox", "house", 0, 0, 2, true},
    {"shop.vox", "shop", 0, 0, 2, false},
    {"clocktower.vox", "clocktower", 16, 12, 3, false},
    {"bridge.vox", "bridge", 0, 0, 3, false},
};

}  // namespace

std::vector<DemoModel> MakeCityBuildings() {
    std::vector<DemoModel> out;
    for (const Variant& v : kVariants) {
        out.push_back(Warehouse(v));
        out.push_back(PetrolStation(v));
        out.push_back(Church(v));
        out.push_back(School(v));
        out.push_back(Hospital(v));
        out.push_back(CarPark(v));
        out.push_back(PoliceStation(v));
        out.push_back(Cafe(v));
    }
    const std::vector<DemoModel> demo = MakeDemoModels();
    for (const DemoVariantRule& rule : kDemoRules) {
        const auto it = std::find_if(demo.begin(), demo.end(),
                                     [&](const DemoModel& m) { return m.fileName == rule.file; });
        if (it == demo.end()) continue;
        for (int i = 0; i < 2; ++i) {
            const Variant& v = kVariants[i];
            VoxModel model = it->model;
            std::string what = it->description;
            if (rule.shades > 0) {
                model = Recolour(model, PaletteFor(v, static_cast<int>(&rule - kDemoRules)),
                                 rule.shades, rule.skipTiles);
                what += ", city colours";
            }
            // The second variant is a few storeys lower where the model has storeys.
            if (i == 1 && rule.storeyFrom > 0) {
                const int storeys = rule.storeyHeight >= 12 ? 1 : 2 + static_cast<int>(v.seed % 2);
                model = DropLayers(model, rule.storeyFrom, storeys * rule.storeyHeight);
                what += ", " + std::to_string(storeys) + (storeys == 1 ? " storey" : " storeys") +
                        " lower";
            }
            out.push_back({std::string(rule.kind) + "_" + std::string(1, v.letter) + ".vox", what,
                           std::move(model)});
        }
    }
    std::sort(out.begin(), out.end(),
              [](const DemoModel& a, const DemoModel& b) { return a.fileName < b.fileName; });
    return out;
}

}  // namespace genmodels
