// The city's street props, painted at 0.25 m a cell, and the folder writer for the city models.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/vec3.hpp>
#include <span>
#include <sstream>

#include "CityModels.h"
#include "GridKit.h"
#include "voxel/VoxWriter.h"

namespace genmodels {
namespace {

using namespace kit;  // NOLINT: the kit is this file's vocabulary
using Frangor::VoxColor;

const VoxColor kIron = Rgb(46, 54, 52);
const VoxColor kLamp = Rgb(255, 232, 150);

// Street lamp: a dark green post on a wider foot, an arm reaching over the road and a lantern.
DemoModel StreetLamp() {
    Grid g(4, 10, 26);
    const Material iron = Solid(kIron);
    g.Box(0, 0, 0, 3, 3, 1, iron);
    g.Box(1, 1, 2, 2, 2, 23, iron);
    g.Box(1, 2, 22, 2, 8, 23, iron);
    g.Box(0, 6, 20, 3, 9, 21, Solid(kLamp));
    g.Box(0, 6, 22, 3, 9, 22, iron);
    return {"prop_streetlamp.vox", "street lamp, post with an arm over the road and a lantern",
            g.ToModel()};
}

// Traffic light: a post with a black head of red, amber and green lamps facing the road.
DemoModel TrafficLight() {
    Grid g(4, 4, 20);
    g.Box(0, 0, 0, 3, 3, 0, Solid(Rgb(60, 62, 66)));
    g.Box(1, 1, 1, 2, 2, 12, Solid(Rgb(70, 72, 76)));
    g.Box(0, 1, 12, 3, 3, 19, Solid(Rgb(28, 28, 30)));
    g.Box(1, 0, 17, 2, 0, 18, Solid(Rgb(220, 40, 36)));
    g.Box(1, 0, 15, 2, 0, 16, Solid(Rgb(236, 170, 30)));
    g.Box(1, 0, 13, 2, 0, 14, Solid(Rgb(50, 200, 90)));
    return {"prop_trafficlight.vox", "traffic light, post and a head of three lamps", g.ToModel()};
}

// Bench: wooden slats on two iron frames.
DemoModel Bench() {
    Grid g(8, 4, 5);
    const Material iron = Solid(kIron);
    const Material wood = [](int x, int, int) {
        return x % 2 == 0 ? Rgb(150, 98, 56) : Rgb(136, 88, 50);
    };
    for (int x : {0, 7}) {
        g.Box(x, 0, 0, x, 0, 1, iron);
        g.Box(x, 3, 0, x, 3, 4, iron);
        g.Box(x, 0, 2, x, 3, 2, iron);
    }
    g.Box(0, 0, 2, 7, 2, 2, wood);
    g.Box(0, 3, 3, 7, 3, 4, wood);
    return {"prop_bench.vox", "park bench, wooden slats on iron frames", g.ToModel()};
}

// Bus shelter: a steel frame with glass sides, an advert panel at one end and a flat roof.
DemoModel BusShelter() {
    Grid g(16, 6, 11);
    const Material steel = Solid(Rgb(120, 126, 134));
    const Material glass = Solid(Rgb(160, 204, 222));
    const Material advert = [](int, int y, int z) {
        return z > 6 ? Rgb(236, 96, 60) : (y % 2 == 0 ? Rgb(250, 210, 70) : Rgb(60, 140, 200));
    };
    g.Box(0, 0, 0, 15, 5, 0, Solid(Rgb(150, 150, 146)));
    for (int x : {0, 15})
        for (int y : {0, 5})
            g.Box(x, y, 1, x, y, 9, steel);
    g.Box(1, 5, 2, 14, 5, 8, glass);
    g.Box(0, 1, 2, 0, 4, 8, advert);
    g.Box(15, 1, 2, 15, 4, 8, glass);
    g.Box(0, 0, 10, 15, 5, 10, steel);
    g.Box(2, 3, 1, 13, 4, 2, Solid(Rgb(150, 98, 56)));
    return {"prop_busshelter.vox", "bus shelter, glass sides, advert panel, seat, flat roof",
            g.ToModel()};
}

// Fire hydrant: a red barrel with a dome and two side outlets.
DemoModel Hydrant() {
    Grid g(4, 4, 5);
    const Material red = Mottled({Rgb(200, 40, 36), Rgb(186, 34, 30)}, 121);
    g.Box(1, 1, 0, 2, 2, 3, red);
    g.Box(0, 1, 2, 3, 2, 2, Solid(Rgb(220, 200, 60)));
    g.Box(1, 1, 4, 2, 2, 4, Solid(Rgb(220, 200, 60)));
    return {"prop_hydrant.vox", "fire hydrant, red barrel, yellow cap and outlets", g.ToModel()};
}

// Fence panel: iron railings between posts with a top rail.
DemoModel Fence() {
    Grid g(16, 1, 5);
    const Material iron = Solid(Rgb(36, 40, 44));
    for (int x = 0; x < 16; x += 2)
        g.Box(x, 0, 0, x, 0, 3, iron);
    g.Box(0, 0, 0, 0, 0, 4, iron);
    g.Box(15, 0, 0, 15, 0, 4, iron);
    g.Box(0, 0, 3, 15, 0, 3, iron);
    g.Box(0, 0, 1, 15, 0, 1, iron);
    return {"prop_fence.vox", "iron railing panel between two posts", g.ToModel()};
}

// Billboard: a big colourful board on two legs.
DemoModel Billboard() {
    Grid g(24, 3, 22);
    const Material legs = Solid(Rgb(70, 72, 78));
    const Material board = [](int x, int, int z) {
        if (x == 0 || x == 23 || z == 8 || z == 21) return Rgb(240, 240, 236);
        const double dx = x - 7.0, dz = z - 15.0;
        if (dx * dx + dz * dz < 14.0) return Rgb(250, 204, 50);
        if (z < 12) return Rgb(40, 110, 190);
        return x > 12 && z > 16 && z < 19 ? Rgb(250, 250, 250) : Rgb(222, 70, 60);
    };
    for (int x : {5, 18})
        g.Box(x, 1, 0, x + 1, 2, 8, legs);
    g.Box(0, 1, 8, 23, 1, 21, board);
    g.Box(0, 2, 9, 23, 2, 20, legs);
    return {"prop_billboard.vox", "billboard, a bright advert on two legs", g.ToModel()};
}

// Litter bin: a dark green bin with a lid.
DemoModel Bin() {
    Grid g(3, 3, 4);
    g.Box(0, 0, 0, 2, 2, 2, Solid(Rgb(44, 92, 62)));
    g.Box(0, 0, 3, 2, 2, 3, Solid(Rgb(60, 64, 62)));
    g.Clear(1, 1, 3);
    return {"prop_bin.vox", "litter bin, dark green with a lid", g.ToModel()};
}

// Conifer: a trunk and a cone of stacked ragged rings.
DemoModel Conifer() {
    Grid g(14, 14, 34);
    const Material bark = Solid(Rgb(96, 66, 42));
    const Material needles = Mottled({Rgb(40, 96, 58), Rgb(34, 84, 50), Rgb(52, 110, 66)}, 131);
    g.Box(6, 6, 0, 7, 7, 8, bark);
    for (int z = 4; z < 33; ++z) {
        const double r = 6.5 * (1.0 - (z - 4) / 30.0) + ((z % 4) == 0 ? 0.8 : 0.0);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) {
                const double dx = x + 0.5 - 7.0, dy = y + 0.5 - 7.0;
                if (std::sqrt(dx * dx + dy * dy) + (Unit(x, y, z, 132) - 0.5) * 0.8 < r)
                    g.Paint(x, y, z, needles);
            }
    }
    g.DropFloating();
    return {"prop_conifer.vox", "conifer, trunk and a ragged cone of needles", g.ToModel()};
}

// Round tree: a slim trunk under one lumpy ball of leaves.
DemoModel RoundTree() {
    Grid g(16, 16, 24);
    const Material bark = Solid(Rgb(110, 76, 48));
    const Material leaves = Mottled({Rgb(96, 150, 62), Rgb(84, 136, 54), Rgb(112, 166, 72)}, 141);
    g.Box(7, 7, 0, 8, 8, 12, bark);
    for (int z = 8; z < 24; ++z)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const double dx = x + 0.5 - 8.0, dy = y + 0.5 - 8.0, dz = z + 0.5 - 16.0;
                if (std::sqrt(dx * dx + dy * dy + dz * dz) + (Unit(x, y, z, 142) - 0.5) * 1.5 < 7.2)
                    g.Paint(x, y, z, leaves);
            }
    g.DropFloating();
    return {"prop_roundtree.vox", "small street tree, slim trunk under a ball of leaves",
            g.ToModel()};
}

// Hedge: a clipped box of leaves.
DemoModel Hedge() {
    Grid g(16, 4, 5);
    g.Box(0, 0, 0, 15, 3, 4, Mottled({Rgb(58, 118, 56), Rgb(50, 106, 50), Rgb(68, 130, 62)}, 151));
    return {"prop_hedge.vox", "clipped hedge", g.ToModel()};
}

}  // namespace

std::vector<DemoModel> MakeCityProps() {
    std::vector<DemoModel> out = {StreetLamp(), TrafficLight(), Bench(),     BusShelter(),
                                  Hydrant(),    Fence(),        Billboard(), Bin(),
                                  Conifer(),    RoundTree(),    Hedge()};
    for (const DemoModel& m : MakeDemoModels())
        if (m.fileName == "tree.vox") out.push_back({"prop_tree.vox", m.description, m.model});
    std::sort(out.begin(), out.end(),
              [](const DemoModel& a, const DemoModel& b) { return a.fileName < b.fileName; });
    return out;
}

std::vector<WrittenFile> WriteCityFolder(const std::filesystem::path& folder, std::string& error) {
    std::vector<DemoModel> models = MakeCityBuildings();
    for (DemoModel& prop : MakeCityProps())
        models.push_back(std::move(prop));
    std::string readme = DemoReadme(models);
    readme.replace(0, readme.find('\n'),
                   "City models: buildings at 0.5 m a cell, props (prop_*) at 0.25 m a cell.");
    const auto at = readme.find("(writes content/demo/)");
    if (at != std::string::npos) readme.replace(at, 22, "(writes content/city/world/)");
    return WriteModelFolder(folder, models, readme, error);
}

}  // namespace genmodels
