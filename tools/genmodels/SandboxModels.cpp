// The sandbox's placeable buildings, painted at 0.25 m a cell: a newspaper kiosk, a wooden
// watchtower and a small hut. They are dropped by the gravity tool and shot apart, so each
// is a compact, solid shape with a readable silhouette.
#include "CityModels.h"
#include "GridKit.h"

namespace genmodels {
namespace {

using namespace kit;  // NOLINT: the kit is this file's vocabulary

// Kiosk: a green booth with a striped awning, a counter window and a sign on top.
DemoModel Kiosk() {
    Grid g(12, 10, 14);
    const Material wall = Mottled({Rgb(62, 140, 96), Rgb(56, 128, 88)}, 901);
    const Material trim = Solid(Rgb(240, 236, 220));
    g.Box(0, 0, 0, 11, 9, 0, Solid(Rgb(120, 118, 112)));
    g.Box(0, 0, 1, 11, 9, 10, wall);
    g.ClearBox(2, 9, 4, 9, 9, 7);  // the counter window
    g.Box(2, 8, 4, 9, 8, 4, Solid(Rgb(150, 98, 56)));
    g.Box(2, 8, 5, 9, 8, 7, Solid(Rgb(250, 214, 90)));  // newspapers on display
    g.Box(0, 0, 11, 11, 9, 11, trim);
    for (int x = 0; x < 12; ++x)
        g.Box(x, 9, 8, x, 9, 9, Solid(x % 2 == 0 ? Rgb(220, 60, 52) : Rgb(244, 240, 230)));
    g.Box(3, 4, 12, 8, 5, 13, Solid(Rgb(236, 96, 60)));  // the sign
    return {"kiosk.vox", "newspaper kiosk, striped awning, counter window, sign", g.ToModel()};
}

// Watchtower: four timber legs, a plank platform with rails and a pointed roof.
DemoModel Watchtower() {
    Grid g(10, 10, 28);
    const Material timber = Mottled({Rgb(132, 88, 52), Rgb(116, 76, 44)}, 911);
    const Material plank = Mottled({Rgb(170, 124, 76), Rgb(156, 112, 66)}, 913);
    for (int x : {0, 8})
        for (int y : {0, 8})
            g.Box(x, y, 0, x + 1, y + 1, 17, timber);
    g.Box(1, 1, 6, 8, 1, 6, timber);  // cross braces
    g.Box(1, 8, 6, 8, 8, 6, timber);
    g.Box(0, 0, 16, 9, 9, 17, plank);
    for (int x = 0; x < 10; x += 3) {
        g.Box(x, 0, 18, x, 0, 20, timber);
        g.Box(x, 9, 18, x, 9, 20, timber);
    }
    g.Box(0, 0, 20, 9, 0, 20, timber);
    g.Box(0, 9, 20, 9, 9, 20, timber);
    g.Box(0, 0, 18, 0, 9, 20, timber);
    g.Box(9, 0, 18, 9, 9, 20, timber);
    const Material roof = Solid(Rgb(170, 52, 44));
    for (int k = 0; k < 5; ++k)
        g.Box(k, k, 21 + k, 9 - k, 9 - k, 21 + k, roof);
    g.Box(4, 4, 26, 5, 5, 27, Solid(Rgb(222, 182, 72)));
    return {"watchtower.vox", "timber watchtower, railed platform, red pointed roof", g.ToModel()};
}

// Hut: a log cabin with a door, two windows and a sloped roof.
DemoModel Hut() {
    Grid g(14, 12, 14);
    const Material logs = Mottled({Rgb(150, 102, 60), Rgb(128, 86, 50), Rgb(140, 96, 56)}, 921);
    g.Box(0, 0, 0, 13, 11, 0, Solid(Rgb(110, 108, 104)));
    g.Box(0, 0, 1, 13, 11, 8, logs);
    g.ClearBox(6, 11, 1, 7, 11, 5);  // door
    g.Box(6, 10, 1, 7, 10, 5, Solid(Rgb(92, 60, 36)));
    for (int x : {2, 10}) {
        g.ClearBox(x, 11, 4, x + 1, 11, 6);  // windows
        g.Box(x, 10, 4, x + 1, 10, 6, Solid(Rgb(252, 226, 150)));
    }
    const Material roof = Mottled({Rgb(70, 78, 90), Rgb(60, 66, 78)}, 923);
    for (int k = 0; k < 6; ++k)
        g.Box(0, k, 9 + k, 13, 11 - k, 9 + k, roof);
    g.Box(10, 3, 12, 11, 4, 13, Solid(Rgb(120, 60, 44)));  // chimney
    return {"hut.vox", "log hut, door and lit windows, slate roof, chimney", g.ToModel()};
}

}  // namespace

std::vector<DemoModel> MakeSandboxBuildings() {
    return {Hut(), Kiosk(), Watchtower()};
}

std::vector<WrittenFile> WriteSandboxFolder(const std::filesystem::path& folder,
                                            std::string& error) {
    const std::vector<DemoModel> models = MakeSandboxBuildings();
    std::string readme = DemoReadme(models);
    readme.replace(0, readme.find('\n'), "Placeable sandbox buildings at 0.25 m a cell.");
    const auto at = readme.find("(writes content/demo/)");
    if (at != std::string::npos) readme.replace(at, 22, "(writes content/city/sandbox/)");
    return WriteModelFolder(folder, models, readme, error);
}

}  // namespace genmodels
