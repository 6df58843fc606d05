#include "VehicleModels.h"

#include "GridKit.h"

namespace genmodels {

namespace {

using kit::Grid;
using kit::Rgb;
using kit::Solid;

const kit::Material kGlass = Solid(Rgb(70, 110, 140));
const kit::Material kGlassLight = Solid(Rgb(120, 165, 190));
const kit::Material kTrim = Solid(Rgb(38, 38, 44));
const kit::Material kChrome = Solid(Rgb(190, 192, 200));
const kit::Material kHeadlight = Solid(Rgb(255, 240, 180));
const kit::Material kTaillight = Solid(Rgb(220, 30, 30));
const kit::Material kPlate = Solid(Rgb(235, 235, 225));
const kit::Material kTyre = Solid(Rgb(26, 26, 30));
const kit::Material kHub = Solid(Rgb(175, 178, 186));

/// The measures of one body, in cells.
struct Body {
    const char* name;
    int width, length, sill, beltline, roof;  ///< z of the sill, belt line and roof top
    int cabinFront, cabinBack;                ///< y range of the cabin
    int hoodDrop;                             ///< the bonnet sits this much under the belt
    bool bed;                                 ///< an open load bed behind the cabin
    kit::VoxColor paint, stripe;
};

constexpr int kWheelCut = 5;  // wheel arches are this many cells high and twice as long

// Doors span the cabin's length on both sides, one cell thick, sill to belt line.
void DoorBox(const Body& b, bool left, int& x0, int& x1, int& y0, int& y1) {
    x0 = x1 = left ? 0 : b.width - 1;
    y0 = b.cabinBack + 1;
    y1 = b.cabinFront - 1;
}

Grid Shell(const Body& b, bool withParts) {
    Grid g(b.width, b.length, b.roof + 1);
    const kit::Material paint = Solid(b.paint);
    const kit::Material stripe = Solid(b.stripe);
    // Lower body from bumper to bumper, with the belt-line stripe.
    g.Box(0, 1, b.sill, b.width - 1, b.length - 2, b.beltline, paint);
    g.Box(0, 1, b.beltline - 1, b.width - 1, b.length - 2, b.beltline - 1, stripe);
    // Bonnet slopes down in front of the cabin; the boot (or bed) behind it.
    g.ClearBox(0, b.cabinFront + 4, b.beltline - b.hoodDrop + 1, b.width - 1, b.length - 1,
               b.beltline);
    if (b.bed) g.ClearBox(1, 2, b.sill + 2, b.width - 2, b.cabinBack - 1, b.beltline);
    // Cabin: pillars and roof in paint, glass between them.
    g.Box(1, b.cabinBack, b.beltline + 1, b.width - 2, b.cabinFront, b.roof, kGlass);
    g.Box(1, b.cabinBack, b.roof, b.width - 2, b.cabinFront, b.roof, paint);
    for (int y : {b.cabinBack, b.cabinFront, (b.cabinBack + b.cabinFront) / 2})
        for (int x : {1, b.width - 2})
            g.Box(x, y, b.beltline + 1, x, y, b.roof, paint);
    g.Box(2, b.cabinFront, b.beltline + 2, b.width - 3, b.cabinFront, b.roof - 1, kGlassLight);
    // Lights and plates.
    const int lightZ = b.beltline - b.hoodDrop - 1;
    for (int x : {1, b.width - 3}) {
        g.Box(x, b.length - 2, lightZ, x + 1, b.length - 2, lightZ + 1, kHeadlight);
        g.Box(x, 1, b.beltline - 2, x + 1, 1, b.beltline - 1, kTaillight);
    }
    g.Box(b.width / 2 - 2, 1, b.sill + 1, b.width / 2 + 1, 1, b.sill + 2, kPlate);
    // Wheel arches, open so the wheels show.
    for (int y : {4, b.length - 4 - 2 * kWheelCut})
        for (int x : {0, b.width - 1})
            g.ClearBox(x, y, b.sill, x, y + 2 * kWheelCut - 1, b.sill + kWheelCut - 1);
    g.Box(2, 2, b.sill, b.width - 3, b.length - 3, b.sill, kTrim);  // underside
    if (withParts) return g;
    // The loose parts leave their places in the shell.
    int x0, x1, y0, y1;
    for (bool left : {true, false}) {
        DoorBox(b, left, x0, x1, y0, y1);
        g.ClearBox(x0, y0, b.sill + 1, x1, y1, b.beltline);
    }
    g.ClearBox(0, 0, b.sill, b.width - 1, 1, b.sill + 3);
    g.ClearBox(0, b.length - 2, b.sill, b.width - 1, b.length - 1, b.sill + 3);
    return g;
}

Grid Door(const Body& b, bool left) {
    Grid g(b.width, b.length, b.roof + 1);
    int x0, x1, y0, y1;
    DoorBox(b, left, x0, x1, y0, y1);
    g.Box(x0, y0, b.sill + 1, x1, y1, b.beltline, Solid(b.paint));
    g.Box(x0, y0, b.beltline - 1, x1, y1, b.beltline - 1, Solid(b.stripe));
    g.Box(x0, y1 - 3, b.beltline - 3, x1, y1 - 2, b.beltline - 3, kChrome);  // handle
    return g;
}

Grid Bumper(const Body& b, bool front) {
    Grid g(b.width, b.length, b.roof + 1);
    const int y0 = front ? b.length - 2 : 0;
    g.Box(0, y0, b.sill, b.width - 1, y0 + 1, b.sill + 3, kTrim);
    g.Box(1, front ? b.length - 1 : 0, b.sill + 2, b.width - 2, front ? b.length - 1 : 0,
          b.sill + 2, kChrome);
    return g;
}

Grid Wheel() {
    // Axle along x; a disc of radius 4 cells, a hub of 2.
    Grid g(3, 9, 9);
    for (int y = 0; y < 9; ++y)
        for (int z = 0; z < 9; ++z) {
            const int dy = y - 4, dz = z - 4;
            const int r2 = dy * dy + dz * dz;
            if (r2 > 17) continue;
            g.Box(0, y, z, 2, y, z, r2 <= 4 ? kHub : kTyre);
        }
    g.Box(1, 4, 4, 1, 4, 4, kTrim);
    return g;
}

const Body kBodies[] = {
    {"sedan", 19, 43, 2, 9, 15, 27, 13, 2, false, Rgb(214, 56, 40), Rgb(245, 235, 220)},
    {"pickup", 20, 50, 3, 11, 18, 32, 21, 1, true, Rgb(52, 115, 190), Rgb(230, 230, 235)},
    {"coupe", 18, 40, 2, 8, 13, 24, 12, 2, false, Rgb(250, 198, 38), Rgb(30, 30, 36)},
};

}  // namespace

std::vector<DemoModel> MakeVehicleModels() {
    std::vector<DemoModel> models;
    for (const Body& b : kBodies) {
        const std::string n = b.name;
        models.push_back({"car_" + n + ".vox", n + ": body shell with cabin, glass, lights",
                          Shell(b, false).ToModel()});
        models.push_back({"car_" + n + "_door_l.vox", n + ": left door", Door(b, true).ToModel()});
        models.push_back(
            {"car_" + n + "_door_r.vox", n + ": right door", Door(b, false).ToModel()});
        models.push_back(
            {"car_" + n + "_bumper_f.vox", n + ": front bumper", Bumper(b, true).ToModel()});
        models.push_back(
            {"car_" + n + "_bumper_r.vox", n + ": rear bumper", Bumper(b, false).ToModel()});
    }
    models.push_back(
        {"car_wheel.vox", "wheel: tyre disc with a steel hub, axle along x", Wheel().ToModel()});
    return models;
}

std::vector<WrittenFile> WriteVehicleFolder(const std::filesystem::path& folder,
                                            std::string& error) {
    const std::vector<DemoModel> models = MakeVehicleModels();
    return WriteModelFolder(folder, models, DemoReadme(models), error);
}

}  // namespace genmodels
