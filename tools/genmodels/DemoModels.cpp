#include "DemoModels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <sstream>
#include <utility>

#include "GridKit.h"
#include "voxel/VoxWriter.h"

namespace genmodels {
namespace {

using namespace kit;  // NOLINT: the kit is this file's vocabulary
using Frangor::VoxColor;
using Frangor::VoxModel;

// Six storeys and a half of brick flats: two-cell-thick walls so the windows sit one cell back
// behind stone sills and lintels, concrete floors, a flat roof behind a capped parapet.
DemoModel Apartment() {
    Grid g(24, 20, 48);
    const Material brick = Brick({Rgb(150, 62, 45), Rgb(138, 55, 40), Rgb(163, 74, 52)}, 11);
    const Material base = Mottled({Rgb(92, 88, 84), Rgb(82, 79, 76)}, 12);
    const Material stone = Solid(Rgb(214, 204, 184));
    const Material glass = Mottled({Rgb(92, 136, 168), Rgb(122, 166, 192)}, 13);
    const Material concrete = Solid(Rgb(170, 168, 162));
    const Material roof = Solid(Rgb(70, 72, 76));
    const Material door = Solid(Rgb(92, 58, 34));
    constexpr int kRoof = 44;

    g.Ring(0, 0, 0, 23, 19, kRoof, 2, brick);
    g.Ring(0, 0, 0, 23, 19, 3, 2, base);
    for (int z = 0; z < kRoof; z += 4)
        g.Box(2, 2, z, 21, 17, z, concrete);
    g.Box(2, 2, kRoof, 21, 17, kRoof, roof);
    g.Ring(0, 0, kRoof, 23, 19, kRoof, 2, stone);
    g.Ring(0, 0, kRoof + 1, 23, 19, kRoof + 1, 1, brick);
    g.Ring(0, 0, kRoof + 2, 23, 19, kRoof + 2, 1, stone);
    // Stair housing on the roof, its door facing the street.
    g.Box(3, 12, kRoof + 1, 7, 16, kRoof + 2, concrete);
    g.Box(3, 12, kRoof + 3, 7, 16, kRoof + 3, roof);
    g.Box(5, 12, kRoof + 1, 5, 12, kRoof + 2, door);

    ForEachFaceCell(0, 0, 23, 19, [&](const FaceCell& c) {
        const bool column = c.u >= 3 && c.u <= c.length - 4 && (c.u - 3) % 4 < 2;
        if (!column) return;
        for (int storey = 0; storey * 4 < kRoof; ++storey) {
            const int z0 = storey * 4;
            const bool entrance = storey == 0 && c.face == 0 && (c.u == 11 || c.u == 12);
            if (entrance) {
                for (int z = z0 + 1; z <= z0 + 3; ++z) {
                    g.Clear(c.x, c.y, z);
                    g.Paint(c.x - c.nx, c.y - c.ny, z, door);
                }
                continue;
            }
            for (int z = z0 + 1; z <= z0 + 2; ++z) {
                g.Clear(c.x, c.y, z);
                g.Paint(c.x - c.nx, c.y - c.ny, z, glass);
            }
            if (storey > 0) g.Paint(c.x, c.y, z0, stone);
            g.Paint(c.x, c.y, z0 + 3, stone);
        }
    });
    return {"apartment.vox",
            "brick apartment block, 11 storeys, recessed windows, flat roof with parapet",
            g.ToModel()};
}

// A curtain-wall tower: glass bays between dark mullions and light corner columns, a band at
// every floor, two set-backs near the top and a mast with a warning light.
DemoModel OfficeTower() {
    Grid g(20, 20, 96);
    const Material glass = [](int x, int y, int z) {
        // Whole panes (a bay of one storey) share a tint, as real glazing does.
        static const VoxColor tints[3] = {Rgb(70, 110, 150), Rgb(84, 128, 168), Rgb(112, 158, 192)};
        return tints[Hash((x + 1) / 4, (y + 1) / 4, z / 4, 21) % 3];
    };
    const Material mullion = Solid(Rgb(58, 62, 70));
    const Material column = Solid(Rgb(204, 206, 208));
    const Material spandrel = Solid(Rgb(44, 56, 72));
    const Material slab = Solid(Rgb(150, 150, 150));
    const Material roof = Solid(Rgb(96, 98, 104));
    const Material beacon = Solid(Rgb(220, 40, 36));
    constexpr int kLobby = 8;  // a double-height ground floor

    struct Tier {
        int lo, hi, z0, z1;
    };
    const Tier tiers[] = {{0, 19, 0, 79}, {2, 17, 80, 87}, {4, 15, 88, 91}};
    for (const Tier& t : tiers) {
        ForEachFaceCell(t.lo, t.lo, t.hi, t.hi, [&](const FaceCell& c) {
            for (int z = t.z0; z <= t.z1; ++z) {
                const bool band = z >= kLobby ? (z - kLobby) % 4 == 0 : z == kLobby - 1;
                const Material* m = &glass;
                if (c.u == 0 || c.u == c.length - 1)
                    m = &column;
                else if (band || z == 0)
                    m = &spandrel;
                else if (c.u % 4 == 0)
                    m = &mullion;
                g.Paint(c.x, c.y, z, *m);
            }
        });
        for (int z = std::max(t.z0, kLobby); z < t.z1; z += 4)
            g.Box(t.lo + 1, t.lo + 1, z, t.hi - 1, t.hi - 1, z, slab);
        g.Box(t.lo + 1, t.lo + 1, t.z1, t.hi - 1, t.hi - 1, t.z1, roof);
        g.Ring(t.lo, t.lo, t.z1 + 1, t.hi, t.hi, t.z1 + 1, 1, column);
    }
    g.Box(1, 1, 0, 18, 18, 0, slab);
    // Plant room and mast on the top roof.
    g.Box(7, 7, 92, 12, 12, 92, roof);
    g.Box(9, 9, 93, 10, 10, 94, mullion);
    g.Box(9, 9, 95, 10, 10, 95, beacon);
    return {"office.vox", "glass office tower, curtain wall, two set-backs and a roof mast",
            g.ToModel()};
}

// Two storeys of rendered walls under a tiled pitched roof with gables, a chimney and a door.
DemoModel House() {
    Grid g(16, 14, 18);
    const Material plaster = Mottled({Rgb(234, 222, 192), Rgb(224, 210, 178)}, 31);
    const Material stone = Mottled({Rgb(122, 118, 112), Rgb(108, 104, 98)}, 32);
    const Material tile = [](int x, int, int z) {
        static const VoxColor tiles[2] = {Rgb(152, 62, 44), Rgb(132, 50, 38)};
        return tiles[(Hash(x, 0, z, 33) % 4 == 0) ? 1 : 0];
    };
    const Material ridge = Solid(Rgb(92, 36, 28));
    const Material frame = Solid(Rgb(246, 246, 240));
    const Material glass = Solid(Rgb(118, 168, 200));
    const Material wood = Solid(Rgb(110, 70, 40));

    g.Box(1, 1, 0, 14, 12, 0, stone);
    g.Ring(1, 1, 1, 14, 12, 8, 1, plaster);
    g.Box(2, 2, 5, 13, 11, 5, wood);
    // Roof pitched along x: two cells per course so each course rests on the one below.
    for (int k = 0; k <= 6; ++k) {
        const int z = 9 + k;
        for (int y : {k, k + 1, 13 - k, 12 - k})
            g.Box(0, y, z, 15, y, z, tile);
        if (k < 6) {
            g.Box(1, k + 2, z, 1, 11 - k, z, plaster);
            g.Box(14, k + 2, z, 14, 11 - k, z, plaster);
        }
    }
    g.Box(0, 6, 16, 15, 7, 16, ridge);
    g.Box(11, 3, 9, 12, 4, 16, stone);
    g.Box(11, 3, 17, 12, 4, 17, ridge);

    const auto window = [&](const FaceCell& c, int zLo, int zHi) {
        for (int z = zLo; z <= zHi; ++z)
            g.Paint(c.x, c.y, z, glass);
        g.Paint(c.x, c.y, zLo - 1, frame);
        g.Paint(c.x, c.y, zHi + 1, frame);
    };
    ForEachFaceCell(1, 1, 14, 12, [&](const FaceCell& c) {
        const bool alongX = c.face % 2 == 0;
        if (alongX) {
            const bool door = c.face == 0 && (c.u == 6 || c.u == 7);
            if (door) {
                g.Box(c.x, c.y, 1, c.x, c.y, 3, wood);
                g.Paint(c.x, c.y, 4, frame);
                g.Paint(c.x, c.y - 1, 0, stone);
            } else if (c.u == 2 || c.u == 3 || c.u == 10 || c.u == 11) {
                window(c, 2, 3);
            }
            if (c.u == 2 || c.u == 3 || c.u == 6 || c.u == 7 || c.u == 10 || c.u == 11)
                window(c, 6, 7);
        } else if (c.u == 5 || c.u == 6) {
            window(c, 2, 3);
            window(c, 6, 7);
            window(c, 11, 12);
        }
    });
    return {"house.vox", "small two-storey house, pitched tiled roof, gables and chimney",
            g.ToModel()};
}

// A corner shop: display window and door under a striped awning and a sign board, one storey of
// rooms above, flat roof behind a parapet.
DemoModel Shop() {
    Grid g(20, 16, 14);
    const Material render = Mottled({Rgb(88, 150, 140), Rgb(80, 140, 130)}, 41);
    const Material trim = Solid(Rgb(240, 236, 224));
    const Material base = Solid(Rgb(62, 64, 66));
    const Material glass = Solid(Rgb(150, 196, 214));
    const Material sign = [](int x, int, int z) {
        // Dark marks on the board read as lettering from a distance.
        const bool mark = x >= 4 && x <= 15 && Hash(x, 0, z, 42) % 3 != 0;
        return mark ? Rgb(52, 40, 36) : Rgb(232, 186, 60);
    };
    const Material awning = [](int x, int, int) {
        return (x / 2) % 2 == 0 ? Rgb(196, 52, 48) : Rgb(244, 240, 232);
    };
    const Material wood = Solid(Rgb(100, 64, 40));
    const Material roof = Solid(Rgb(90, 90, 94));

    g.Ring(0, 4, 0, 19, 15, 11, 1, render);
    g.Box(1, 5, 0, 18, 14, 0, base);
    g.Box(1, 5, 7, 18, 14, 7, wood);
    g.Box(1, 5, 12, 18, 14, 12, roof);
    g.Ring(0, 4, 12, 19, 15, 12, 1, render);
    g.Ring(0, 4, 13, 19, 15, 13, 1, trim);
    g.Ring(0, 4, 0, 19, 15, 0, 1, base);

    // Shop front on the street side (y = 4).
    g.Box(1, 4, 1, 18, 4, 3, glass);
    g.Box(1, 4, 1, 1, 4, 3, trim);
    g.Box(18, 4, 1, 18, 4, 3, trim);
    g.Box(9, 4, 1, 10, 4, 3, wood);
    g.Box(1, 4, 4, 18, 4, 4, trim);
    g.Box(1, 4, 5, 18, 4, 6, sign);
    // Awning hung from the wall below the sign, falling away from it, with a scalloped edge.
    g.Box(1, 2, 4, 18, 3, 4, awning);
    g.Box(1, 0, 3, 18, 2, 3, awning);
    for (int x = 1; x <= 18; x += 2)
        g.Paint(x, 0, 2, awning);

    ForEachFaceCell(0, 4, 19, 15, [&](const FaceCell& c) {
        const bool alongX = c.face % 2 == 0;
        const bool upper =
            alongX ? (c.u == 3 || c.u == 4 || c.u == 9 || c.u == 10 || c.u == 15 || c.u == 16)
                   : (c.u == 5 || c.u == 6);
        if (!upper) return;
        g.Box(c.x, c.y, 8, c.x, c.y, 10, glass);
        g.Paint(c.x, c.y, 7, trim);
        g.Paint(c.x, c.y, 11, trim);
        if (!alongX) g.Box(c.x, c.y, 2, c.x, c.y, 3, glass);
    });
    return {"shop.vox", "corner shop, display window, striped awning, sign board, flat roof",
            g.ToModel()};
}

// A stone clock tower: solid plinth, a shaft with quoins and slit windows, a clock on every
// face, an open belfry with a bell and a stepped copper spire.
DemoModel ClockTower() {
    Grid g(16, 16, 64);
    const Material stone =
        Mottled({Rgb(168, 160, 146), Rgb(156, 148, 134), Rgb(178, 170, 156)}, 51);
    const Material light = Solid(Rgb(216, 208, 192));
    const Material dark = Solid(Rgb(92, 88, 84));
    const Material slit = Solid(Rgb(40, 36, 34));
    const Material face = Solid(Rgb(242, 234, 212));
    const Material gold = Solid(Rgb(202, 162, 62));
    const Material hand = Solid(Rgb(30, 30, 34));
    const Material copper = Mottled({Rgb(80, 150, 130), Rgb(68, 134, 116)}, 53);
    const Material wood = Solid(Rgb(100, 64, 40));

    g.Box(0, 0, 0, 15, 15, 3, dark);
    g.Ring(2, 2, 4, 13, 13, 53, 2, stone);
    for (int z = 4; z <= 45; ++z) {
        // Quoins: long and short stones alternating on each corner.
        const bool alongX = (z / 2) % 2 == 0;
        for (int cx : {2, 13})
            for (int cy : {2, 13}) {
                g.Paint(cx, cy, z, light);
                if (alongX)
                    g.Paint(cx == 2 ? 3 : 12, cy, z, light);
                else
                    g.Paint(cx, cy == 2 ? 3 : 12, z, light);
            }
    }
    for (int z : {16, 28, 40})
        g.Box(4, 4, z, 11, 11, z, stone);
    g.Box(4, 4, 47, 11, 11, 47, stone);
    g.Ring(1, 1, 32, 14, 14, 32, 1, light);
    g.Ring(1, 1, 46, 14, 14, 46, 1, light);
    g.Ring(1, 1, 54, 14, 14, 54, 1, light);
    g.Box(2, 2, 54, 13, 13, 54, light);

    // Arched door.
    g.ClearBox(6, 0, 1, 9, 2, 4);
    g.ClearBox(7, 0, 5, 8, 2, 5);
    g.Box(6, 3, 1, 9, 3, 4, wood);
    g.Box(7, 3, 5, 8, 3, 5, wood);

    ForEachFaceCell(2, 2, 13, 13, [&](const FaceCell& c) {
        const int ix = c.x - c.nx;
        const int iy = c.y - c.ny;
        if (c.u == 5 || c.u == 6) {
            for (int z : {9, 10, 11, 21, 22, 23}) {
                g.Clear(c.x, c.y, z);
                g.Paint(ix, iy, z, slit);
            }
        }
        // Clock: a gold rim round a pale dial, hour marks, hands at ten past twelve.
        const double du = c.u + 0.5 - 6.0;
        for (int z = 34; z <= 45; ++z) {
            const double dz = z + 0.5 - 40.0;
            const double r = std::sqrt(du * du + dz * dz);
            if (r > 5.2) continue;
            const Material* m = r > 4.1 ? &gold : &face;
            const bool mark = (r > 3.0 && r <= 4.1) && (std::abs(du) < 1.0 || std::abs(dz) < 1.0);
            const bool minute = (c.u == 5 || c.u == 6) && z >= 40 && z <= 42;
            const bool hourHand = (z == 40 || z == 39) && c.u >= 6 && c.u <= 8;
            if (mark || minute || hourHand) m = &hand;
            g.Paint(c.x, c.y, z, *m);
        }
        // Belfry arches, open through both layers, with rounded heads.
        if (c.u >= 3 && c.u <= 8) {
            const int top = (c.u == 3 || c.u == 8) ? 51 : 52;
            for (int z = 48; z <= top; ++z) {
                g.Clear(c.x, c.y, z);
                g.Clear(ix, iy, z);
            }
        }
    });
    // Bell on a beam across the belfry.
    g.Box(4, 7, 53, 11, 8, 53, wood);
    g.Box(7, 7, 52, 8, 8, 52, gold);
    g.Box(6, 6, 50, 9, 9, 51, gold);
    g.Box(5, 5, 49, 10, 10, 49, gold);
    // Spire in two-cell courses so each rests on the one below.
    for (int k = 0; k <= 5; ++k)
        g.Ring(2 + k, 2 + k, 55 + k, 13 - k, 13 - k, 55 + k, 2, copper);
    g.Box(7, 7, 61, 8, 8, 63, gold);
    return {"clocktower.vox", "stone clock tower, four clock faces, open belfry with bell, spire",
            g.ToModel()};
}

// A stone road bridge: two abutments and three piers with cutwaters, four segmental arches,
// a deck with road, centre line and pavements, railings and lamps.
DemoModel Bridge() {
    Grid g(64, 12, 20);
    const Material stone =
        Mottled({Rgb(150, 140, 124), Rgb(138, 128, 114), Rgb(160, 150, 134)}, 61);
    const Material light = Solid(Rgb(198, 190, 172));
    const Material asphalt = Mottled({Rgb(58, 60, 64), Rgb(52, 54, 58)}, 62);
    const Material line = Solid(Rgb(230, 200, 70));
    const Material pavement = Solid(Rgb(170, 168, 160));
    const Material iron = Solid(Rgb(40, 44, 50));
    const Material lamp = Solid(Rgb(255, 226, 140));

    g.Box(0, 1, 0, 3, 10, 13, stone);
    g.Box(60, 1, 0, 63, 10, 13, stone);
    for (int c : {16, 32, 48}) {
        g.Box(c - 2, 1, 0, c + 1, 10, 13, stone);
        g.Box(c - 1, 0, 0, c, 0, 11, stone);
        g.Box(c - 1, 11, 0, c, 11, 11, stone);
    }
    const std::pair<int, int> spans[] = {{4, 13}, {18, 29}, {34, 45}, {50, 59}};
    for (const auto& [a, b] : spans) {
        const double mid = (a + b + 1) / 2.0;
        const double half = (b - a + 1) / 2.0;
        for (int x = a; x <= b; ++x) {
            const double t = (x + 0.5 - mid) / half;
            const int intrados = 5 + static_cast<int>(std::lround(7.0 * std::sqrt(1.0 - t * t)));
            g.Box(x, 1, intrados, x, 10, intrados + 1, stone);
            g.Box(x, 1, intrados, x, 1, intrados + 1, light);
            g.Box(x, 10, intrados, x, 10, intrados + 1, light);
            g.Box(x, 1, intrados + 2, x, 1, 13, stone);
            g.Box(x, 10, intrados + 2, x, 10, 13, stone);
        }
    }
    g.Box(0, 0, 14, 63, 11, 14, light);
    g.Box(0, 3, 15, 63, 8, 15, asphalt);
    for (int x = 0; x < 64; ++x)
        if ((x / 4) % 2 == 0) g.Box(x, 5, 15, x, 6, 15, line);
    g.Box(0, 1, 15, 63, 2, 15, pavement);
    g.Box(0, 9, 15, 63, 10, 15, pavement);
    g.Box(0, 0, 15, 63, 0, 15, light);
    g.Box(0, 11, 15, 63, 11, 15, light);
    for (int y : {0, 11}) {
        for (int x = 0; x < 64; x += 4)
            g.Box(x, y, 16, x, y, 17, iron);
        g.Box(63, y, 16, 63, y, 17, iron);
        g.Box(0, y, 18, 63, y, 18, iron);
    }
    for (int x : {8, 24, 40, 56})
        for (int y : {1, 10}) {
            g.Box(x, y, 16, x, y, 18, iron);
            g.Paint(x, y, 19, lamp);
        }
    return {"bridge.vox", "stone road bridge, four arches on three piers, railings and lamps",
            g.ToModel()};
}

// A broad-leaved tree: a flared trunk, branches out to overlapping leaf blobs with ragged
// edges, lighter greens on top where the sun falls.
DemoModel Tree() {
    Grid g(24, 24, 32);
    const Material bark = Mottled({Rgb(96, 66, 42), Rgb(82, 56, 36)}, 71);
    const VoxColor greens[4] = {Rgb(44, 92, 42), Rgb(60, 118, 50), Rgb(84, 146, 60),
                                Rgb(118, 172, 72)};
    Rng rng(72);

    for (int z = 0; z <= 16; ++z) {
        const double r = 2.0 + (z < 3 ? (3 - z) * 0.7 : 0.0);
        const double cx = 12.0 + 0.04 * z;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const double dx = x + 0.5 - cx;
                const double dy = y + 0.5 - 12.0;
                if (dx * dx + dy * dy <= r * r) g.Paint(x, y, z, bark);
            }
    }

    struct Blob {
        glm::dvec3 centre;
        double radius;
    };
    std::vector<Blob> blobs = {{{12.5, 12.0, 21.5}, 7.5}};
    for (int i = 0; i < 6; ++i) {
        const double angle = (i * 60.0 + rng.Range(-15.0, 15.0)) * 3.14159265358979 / 180.0;
        const double dist = rng.Range(4.0, 5.5);
        blobs.push_back(
            {{12.0 + dist * std::cos(angle), 12.0 + dist * std::sin(angle), rng.Range(15.0, 21.0)},
             rng.Range(4.2, 5.4)});
    }
    // Branches: a tube round the segment from the trunk's top to each blob's centre.
    const glm::dvec3 fork(12.0, 12.0, 14.0);
    for (const Blob& b : blobs) {
        const glm::dvec3 d = b.centre - fork;
        const double len2 = d.x * d.x + d.y * d.y + d.z * d.z;
        for (int z = 12; z < 32; ++z)
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    const glm::dvec3 p(x + 0.5, y + 0.5, z + 0.5);
                    const glm::dvec3 q = p - fork;
                    const double t =
                        std::clamp((q.x * d.x + q.y * d.y + q.z * d.z) / len2, 0.0, 1.0);
                    const glm::dvec3 e = q - d * t;
                    if (e.x * e.x + e.y * e.y + e.z * e.z <= 1.0) g.Paint(x, y, z, bark);
                }
    }
    const Material leaves = [&greens](int x, int y, int z) {
        const double level = (z - 13.0) / 16.0 + (Unit(x, y, z, 73) - 0.5) * 0.5;
        const int shade = std::clamp(static_cast<int>(level * 4.0), 0, 3);
        return greens[shade];
    };
    for (int z = 10; z < 32; ++z)
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const glm::dvec3 p(x + 0.5, y + 0.5, z + 0.5);
                const double ragged = (Unit(x, y, z, 74) - 0.5) * 1.4;
                for (const Blob& b : blobs) {
                    const glm::dvec3 q = p - b.centre;
                    if (std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z) < b.radius + ragged) {
                        g.Paint(x, y, z, leaves);
                        break;
                    }
                }
            }
    g.DropFloating();
    return {"tree.vox", "broad-leaved tree, flared trunk, branches, canopy in four greens",
            g.ToModel()};
}

// A bronze figure raising a torch, on a stepped stone plinth with a plaque.
DemoModel Statue() {
    Grid g(16, 16, 32);
    const Material stone = Mottled({Rgb(202, 198, 188), Rgb(190, 186, 176)}, 81);
    const Material darkStone = Solid(Rgb(150, 146, 138));
    const Material bronze = Mottled({Rgb(74, 128, 112), Rgb(64, 114, 100)}, 82);
    const Material plaque = Solid(Rgb(124, 98, 50));
    const Material flame = Solid(Rgb(238, 182, 60));

    g.Box(0, 0, 0, 15, 15, 1, darkStone);
    g.Box(1, 1, 2, 14, 14, 3, stone);
    g.Box(3, 3, 4, 12, 12, 11, stone);
    g.Box(2, 2, 12, 13, 13, 12, darkStone);
    g.Box(4, 4, 13, 11, 11, 13, stone);
    g.Box(6, 3, 6, 9, 3, 9, plaque);

    g.Box(5, 6, 14, 6, 8, 14, bronze);  // feet
    g.Box(9, 6, 14, 10, 8, 14, bronze);
    g.Box(5, 7, 15, 6, 8, 19, bronze);  // legs
    g.Box(9, 7, 15, 10, 8, 19, bronze);
    g.Box(5, 6, 20, 10, 9, 25, bronze);   // body
    g.Box(3, 7, 19, 4, 8, 25, bronze);    // arm at the side
    g.Box(11, 7, 24, 12, 8, 30, bronze);  // arm raised
    g.Box(11, 7, 31, 12, 8, 31, flame);
    g.Box(7, 7, 26, 8, 8, 26, bronze);  // neck
    g.Box(6, 6, 27, 9, 9, 30, bronze);  // head, corners rounded off
    for (int z : {27, 30})
        for (int x : {6, 9})
            for (int y : {6, 9})
                g.Clear(x, y, z);
    return {"statue.vox", "bronze figure raising a torch on a stepped stone plinth with plaque",
            g.ToModel()};
}

// The largest model: a residential high-rise on a two-storey podium of shops, concrete frame
// with a balcony band on every floor, banded glazing, a flat roof with parapet and plant room.
DemoModel HighRise() {
    Grid g(64, 64, 96);
    const Material concrete = Mottled({Rgb(196, 192, 184), Rgb(186, 182, 174)}, 91);
    const Material dark = Solid(Rgb(70, 72, 78));
    const Material glass = [](int x, int y, int z) {
        static const VoxColor tints[2] = {Rgb(96, 132, 158), Rgb(124, 160, 184)};
        return tints[Hash(x / 3, y / 3, z / 4, 92) % 2];
    };
    const Material shopGlass = Solid(Rgb(160, 200, 214));
    const Material awning = Solid(Rgb(202, 120, 52));
    const Material slab = Solid(Rgb(150, 150, 150));
    const Material roof = Solid(Rgb(96, 98, 104));
    constexpr int kPodium = 10;  // podium roof level
    constexpr int kRoof = 92;    // tower roof level
    constexpr int lo = 12, hi = 51;

    // Podium: shop windows between piers, a canopy band, a roof terrace round the tower.
    g.Ring(0, 0, 0, 63, 63, kPodium, 1, concrete);
    ForEachFaceCell(0, 0, 63, 63, [&](const FaceCell& c) {
        if (c.u == 0 || c.u == c.length - 1 || c.u % 8 == 0) return;
        g.Box(c.x, c.y, 1, c.x, c.y, 3, shopGlass);
        g.Box(c.x, c.y, 6, c.x, c.y, 8, glass);
    });
    g.Box(0, 0, 4, 63, 0, 4, awning);
    g.Box(0, 63, 4, 63, 63, 4, awning);
    g.Box(0, 0, 4, 0, 63, 4, awning);
    g.Box(63, 0, 4, 63, 63, 4, awning);
    g.Box(1, 1, 0, 62, 62, 0, slab);
    g.Box(1, 1, 5, 62, 62, 5, slab);
    g.Box(1, 1, kPodium, 62, 62, kPodium, roof);
    g.Ring(0, 0, kPodium + 1, 63, 63, kPodium + 1, 1, concrete);

    // Tower: glass set one cell back behind a concrete frame, slab edges as balcony bands.
    g.Ring(lo, lo, kPodium + 1, hi, hi, kRoof, 2, glass);
    ForEachFaceCell(lo, lo, hi, hi, [&](const FaceCell& c) {
        for (int z = kPodium + 1; z <= kRoof; ++z) {
            const bool band = (z - kPodium) % 4 == 0;
            const bool pier = c.u < 2 || c.u > c.length - 3 || c.u % 6 == 1;
            if (band || pier)
                g.Paint(c.x, c.y, z, concrete);
            else
                g.Clear(c.x, c.y, z);
        }
    });
    for (int z = kPodium + 4; z < kRoof; z += 4)
        g.Box(lo + 2, lo + 2, z, hi - 2, hi - 2, z, slab);
    g.Box(lo + 2, lo + 2, kRoof, hi - 2, hi - 2, kRoof, roof);
    g.Ring(lo, lo, kRoof + 1, hi, hi, kRoof + 2, 1, concrete);
    g.Box(26, 26, kRoof + 1, 37, 37, kRoof + 3, dark);
    return {"highrise.vox",
            "residential high-rise on a podium of shops, balcony bands, flat roof and plant room",
            g.ToModel()};
}

}  // namespace

std::vector<DemoModel> MakeDemoModels() {
    std::vector<DemoModel> models;
    models.push_back(Apartment());
    models.push_back(OfficeTower());
    models.push_back(HighRise());
    models.push_back(House());
    models.push_back(Shop());
    models.push_back(ClockTower());
    models.push_back(Bridge());
    models.push_back(Tree());
    models.push_back(Statue());
    return models;
}

std::string DemoReadme(const std::vector<DemoModel>& models) {
    std::ostringstream out;
    out << "Demo models for the destruction scenes.\n"
           "Written by tools/genmodels; do not edit by hand. To regenerate, build and run\n"
           "  build/release/tools/genmodels/genmodels            (writes content/demo/)\n"
           "Sizes are cells along x, y, z; x and y span the ground, z points up.\n\n";
    for (const DemoModel& m : models) {
        std::ostringstream size;
        size << static_cast<int>(m.model.Size.x) << " x " << static_cast<int>(m.model.Size.y)
             << " x " << static_cast<int>(m.model.Size.z);
        std::string name = m.fileName;
        std::string dims = size.str();
        name.resize(std::max<std::size_t>(name.size() + 2, 18), ' ');
        dims.resize(std::max<std::size_t>(dims.size() + 2, 16), ' ');
        out << name << dims << m.description << "\n";
    }
    return out.str();
}

std::vector<WrittenFile> WriteModelFolder(const std::filesystem::path& folder,
                                          const std::vector<DemoModel>& models,
                                          const std::string& readme, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return {};
    }
    std::vector<WrittenFile> written;
    for (const DemoModel& m : models) {
        const std::filesystem::path path = folder / m.fileName;
        const auto bytes = Frangor::VoxWriter::WriteFile(path, std::span(&m.model, 1));
        if (!bytes) {
            error = path.string() + ": " + bytes.error();
            return {};
        }
        written.push_back({path, bytes.value()});
    }
    const std::filesystem::path readmePath = folder / "README.txt";
    std::ofstream file(readmePath, std::ios::binary);
    file << readme;
    file.close();
    if (!file) {
        error = "cannot write " + readmePath.string();
        return {};
    }
    written.push_back({readmePath, readme.size()});
    return written;
}

std::vector<WrittenFile> WriteDemoFolder(const std::filesystem::path& folder, std::string& error) {
    const std::vector<DemoModel> models = MakeDemoModels();
    const std::string readme = DemoReadme(models);
    return WriteModelFolder(folder, models, readme, error);
}

}  // namespace genmodels
