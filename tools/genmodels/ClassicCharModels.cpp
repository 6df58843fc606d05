/*
 * Paints the character's hand-held items, projectiles and armour shell as small voxel models and
 * hands them to the shared folder writer. A builder function sets up a Painter with a fixed grid,
 * lays boxes over one another and turns the cells into a VoxModel with Done. MakeClassicCharModels
 * pairs the models with file names and descriptions, and WriteClassicCharFolder passes that list
 * on to DemoReadme and WriteModelFolder. Since boxes overlap on purpose, the order of the paint
 * calls decides the colour a shared cell ends up with.
 */
#include "tools/genmodels/ClassicCharModels.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace genmodels {

namespace {

using Frangor::VoxColor;
using Frangor::VoxModel;

constexpr VoxColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {r, g, b, 255};
}

constexpr VoxColor kDark = Rgb(58, 60, 70), kSteel = Rgb(140, 146, 160), kCyan = Rgb(70, 220, 246),
                   kBlue = Rgb(50, 100, 200), kWhite = Rgb(228, 232, 238),
                   kGlass = Rgb(190, 230, 240), kOrange = Rgb(240, 140, 40),
                   kRed = Rgb(206, 62, 50), kYellow = Rgb(250, 214, 70), kGreen = Rgb(80, 170, 90),
                   kOlive = Rgb(92, 108, 60), kPurple = Rgb(150, 70, 210);

// Cells by position, later paint wins; no turning (the parts are read as painted).
class Painter {
public:
    Painter(int x, int y, int z) : size_(x, y, z) {}
    // Upper bounds are exclusive and the box is clipped to the grid, so Box(1, 4, 3, 6, 20, 8)
    // fills x 1 to 5, y 4 to 19 and z 3 to 7. An empty or reversed range paints nothing.
    void Box(int x0, int y0, int z0, int x1, int y1, int z1, VoxColor c) {
        for (int x = std::max(x0, 0); x < std::min(x1, size_.x); ++x)
            for (int y = std::max(y0, 0); y < std::min(y1, size_.y); ++y)
                for (int z = std::max(z0, 0); z < std::min(z1, size_.z); ++z)
                    cells_[{x, y, z}] = c;
    }
    // Needs no clipping, as erasing a position without a cell does nothing. Call it after the
    // boxes it cuts into, or later paint fills the hole again.
    void Clear(int x0, int y0, int z0, int x1, int y1, int z1) {
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                for (int z = z0; z < z1; ++z)
                    cells_.erase({x, y, z});
    }
    VoxModel Done() const {
        VoxModel m;
        m.Size = glm::vec3(size_);
        for (const auto& [p, c] : cells_)
            m.Voxels.push_back({glm::vec3(std::get<0>(p), std::get<1>(p), std::get<2>(p)), c});
        return m;
    }

private:
    glm::ivec3 size_;
    // Keyed by a tuple because glm vectors have no ordering; the sorted map also gives Done a
    // fixed voxel order.
    std::map<std::tuple<int, int, int>, VoxColor> cells_;
};

VoxModel GravityGun() {
    Painter p(7, 26, 10);
    p.Box(1, 4, 3, 6, 20, 8, kSteel);  // body
    p.Box(0, 8, 4, 7, 16, 7, kBlue);   // coil housing
    // The rings land on y 9, 11, 13 and 15, and the blue housing stays visible in the gaps.
    for (int y = 9; y < 16; y += 2)
        p.Box(0, y, 3, 7, y + 1, 8, kCyan);  // glowing rings
    p.Box(2, 20, 4, 5, 26, 7, kDark);        // emitter
    p.Box(2, 25, 5, 5, 26, 6, kCyan);
    p.Box(2, 6, 0, 5, 9, 3, kDark);  // grip
    return p.Done();
}

VoxModel Syringe() {
    Painter p(6, 26, 8);
    p.Box(1, 4, 2, 5, 18, 6, kGlass);   // barrel
    p.Box(1, 2, 1, 5, 4, 7, kWhite);    // finger flange
    p.Box(2, 0, 3, 4, 2, 5, kWhite);    // plunger
    p.Box(2, 18, 3, 4, 22, 5, kSteel);  // hub
    p.Box(2, 22, 3, 3, 26, 4, kSteel);  // needle
    p.Box(1, 7, 0, 5, 10, 2, kDark);    // grip
    return p.Done();
}

VoxModel SyringeScreen() {
    Painter p(4, 10, 2);
    p.Box(0, 0, 0, 4, 10, 2, kWhite);  // tinted by the chosen potion
    return p.Done();
}

VoxModel WaterGun() {
    Painter p(8, 24, 12);
    p.Box(1, 3, 4, 7, 18, 9, kBlue);
    p.Box(2, 5, 9, 6, 13, 12, kCyan);    // tank
    p.Box(3, 18, 5, 5, 24, 7, kYellow);  // nozzle
    p.Box(2, 6, 0, 6, 9, 4, kOrange);    // grip
    return p.Done();
}

VoxModel Flamethrower() {
    Painter p(8, 30, 12);
    p.Box(2, 4, 4, 6, 24, 8, kDark);
    p.Box(1, 6, 8, 7, 14, 12, kRed);    // fuel tank
    p.Box(2, 24, 3, 6, 30, 9, kSteel);  // flared nozzle
    // Hollows the last three cells of the nozzle into a 2 x 2 mouth, with walls one cell thick at
    // the sides and two above and below.
    p.Clear(3, 27, 5, 5, 30, 7);
    p.Box(3, 7, 0, 5, 10, 4, kOlive);  // grip
    return p.Done();
}

// Lies along y with the tip colour on the last layer: length 4 gives three body layers and one tip
// layer.
VoxModel Round(int length, int width, VoxColor body, VoxColor tip) {
    Painter p(width, length, width);
    p.Box(0, 0, 0, width, length, width, body);
    p.Box(0, length - 1, 0, width, length, width, tip);
    return p.Done();
}

VoxModel Rocket() {
    Painter p(5, 14, 5);
    p.Box(1, 2, 1, 4, 12, 4, kOlive);
    p.Box(1, 12, 1, 4, 14, 4, kRed);  // warhead
    // Two flat plates, one at z 2 and one at x 2, cross on the axis and recolour the tail of the
    // body where they pass through it.
    p.Box(0, 1, 2, 5, 4, 3, kDark);   // fins
    p.Box(2, 1, 0, 3, 4, 5, kDark);
    p.Box(2, 0, 2, 3, 1, 3, kOrange);  // exhaust
    return p.Done();
}

VoxModel FireBall() {
    Painter p(5, 5, 5);
    // Three 3 x 3 x 5 bars crossed along the axes leave the grid's edges and corners empty, which
    // rounds the ball.
    p.Box(1, 1, 0, 4, 4, 5, kOrange);
    p.Box(0, 1, 1, 5, 4, 4, kOrange);
    p.Box(1, 0, 1, 4, 5, 4, kOrange);
    p.Box(1, 1, 1, 4, 4, 4, kYellow);
    return p.Done();
}

VoxModel Armor() {
    // A shell a cell proud of the humanoid's torso (5 x 3 x 6 cells), open below.
    Painter p(9, 7, 9);
    p.Box(0, 0, 1, 9, 7, 9, kPurple);
    // Starting the cut at z 0, under the shell, opens the underside; stopping before z 8 keeps the
    // top layer, where the shoulders are painted.
    p.Clear(1, 1, 0, 8, 6, 8);
    p.Box(2, 0, 4, 7, 1, 8, kCyan);  // chest plate light
    p.Box(0, 2, 8, 9, 5, 9, kDark);  // shoulders
    return p.Done();
}

}  // namespace

std::vector<DemoModel> MakeClassicCharModels() {
    std::vector<DemoModel> models;
    const auto add = [&](std::string file, std::string what, VoxModel m) {
        models.push_back({std::move(file), std::move(what), std::move(m)});
    };
    add("gravity_gun.vox", "gravity gun (places and drags units)", GravityGun());
    add("syringe.vox", "syringe", Syringe());
    add("syringe_screen.vox", "syringe display (tinted by the potion)", SyringeScreen());
    add("water_gun.vox", "water gun", WaterGun());
    add("flamethrower.vox", "flamethrower", Flamethrower());
    add("bullet.vox", "player bullet", Round(4, 1, kYellow, kWhite));
    add("enemy_bullet.vox", "enemy bullet", Round(4, 1, kRed, kOrange));
    add("ship_bullet.vox", "ship bullet", Round(6, 2, kCyan, kWhite));
    add("rocket.vox", "rocket", Rocket());
    add("fire_ball.vox", "flamethrower fire projectile", FireBall());
    add("armor.vox", "armour shell over the torso", Armor());
    return models;
}

std::vector<WrittenFile> WriteClassicCharFolder(const std::filesystem::path& folder,
                                                std::string& error) {
    const std::vector<DemoModel> models = MakeClassicCharModels();
    return WriteModelFolder(folder, models, DemoReadme(models), error);
}

}  // namespace genmodels
