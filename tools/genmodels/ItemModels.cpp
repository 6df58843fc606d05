/*
 * Builds a fixed set of small voxel models in memory and hands them, with a README text, to
 * WriteModelFolder. Each model function makes its own Grid, paints coloured shapes into it and
 * ends with ToModel, which keeps just the filled cells. Painting order matters throughout: a later
 * shape recolours the cells it shares with an earlier one, so details come after the bodies they
 * sit on. The model functions share nothing but the colour constants, and no randomness enters, so
 * the voxels come out the same on each run.
 */
#include "ItemModels.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <span>

#include "voxel/VoxWriter.h"

namespace genmodels {
namespace {

using Frangor::VoxColor;
using Frangor::VoxModel;

constexpr VoxColor kSteel{150, 156, 166, 255};
constexpr VoxColor kDarkSteel{62, 66, 74, 255};
constexpr VoxColor kGunmetal{44, 47, 54, 255};
constexpr VoxColor kWood{122, 78, 44, 255};
constexpr VoxColor kDarkWood{92, 58, 33, 255};
constexpr VoxColor kOlive{88, 104, 58, 255};
constexpr VoxColor kDarkOlive{62, 74, 40, 255};
// Shared by the rifle's magazine, the gravity gun's body, the portal gun's back light and the
// orange portal's rim, so a change here shows in all four.
constexpr VoxColor kOrange{236, 132, 34, 255};
constexpr VoxColor kCyan{80, 220, 255, 255};
constexpr VoxColor kDeepCyan{30, 130, 190, 255};
constexpr VoxColor kWhite{232, 234, 238, 255};
constexpr VoxColor kRed{200, 40, 36, 255};
constexpr VoxColor kDarkRed{130, 22, 20, 255};
constexpr VoxColor kBlack{28, 28, 32, 255};
constexpr VoxColor kYellow{255, 214, 60, 255};
constexpr VoxColor kTan{186, 160, 112, 255};
constexpr VoxColor kGreen{70, 220, 110, 255};
constexpr VoxColor kBlue{60, 140, 255, 255};
constexpr VoxColor kBlueDeep{24, 54, 150, 255};
constexpr VoxColor kOrangeDeep{150, 64, 14, 255};

// A canvas of sx by sy by sz cells, each empty or holding one colour. Shapes can add or recolour
// cells, but no method empties one again. Integer coordinates name cell centres, so a shape
// centred on a 7-cell axis uses 3.0, not 3.5.
class Grid {
public:
    // The product is worked out in int before the cast, so the sizes must be positive and their
    // product must fit an int.
    Grid(int sx, int sy, int sz)
        : sx_(sx), sy_(sy), sz_(sz), cells_(static_cast<std::size_t>(sx * sy * sz)) {}

    // Drops cells outside the grid without any report, so shapes may overhang the edges; a part
    // that looks cut off usually means the grid is too small. This check is also what keeps Index
    // within cells_.
    void Set(int x, int y, int z, VoxColor c) {
        if (x < 0 || y < 0 || z < 0 || x >= sx_ || y >= sy_ || z >= sz_) return;
        cells_[Index(x, y, z)] = c;
    }
    // Both corners are included: 3 to 5 paints three cells. If an end is below its start on any
    // axis, nothing is painted.
    void Box(int x0, int y0, int z0, int x1, int y1, int z1, VoxColor c) {
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    Set(x, y, z, c);
    }
    /// A ball of radius r (cells) about the cell centre (cx, cy, cz).
    void Ball(float cx, float cy, float cz, float r, VoxColor c) {
        for (int z = 0; z < sz_; ++z)
            for (int y = 0; y < sy_; ++y)
                for (int x = 0; x < sx_; ++x) {
                    const float dx = static_cast<float>(x) - cx;
                    const float dy = static_cast<float>(y) - cy;
                    const float dz = static_cast<float>(z) - cz;
                    // Squared distances avoid a root, and the fraction in r shapes the poles. With
                    // r = 4.2 the limit is 17.64, so a cell 4 down and 1 across (17) is in, while
                    // 4 down and 1 across both ways (18) is out.
                    if (dx * dx + dy * dy + dz * dz <= r * r) Set(x, y, z, c);
                }
    }
    /// A tube along y: cells within radius r of the axis (cx, cz), from y0 to y1.
    void TubeY(float cx, float cz, float r, int y0, int y1, VoxColor c) {
        for (int y = y0; y <= y1; ++y)
            for (int z = 0; z < sz_; ++z)
                for (int x = 0; x < sx_; ++x) {
                    const float dx = static_cast<float>(x) - cx;
                    const float dz = static_cast<float>(z) - cz;
                    // Small radii give few distinct outlines: r = 1.0 or 1.2 gives a plus of five
                    // cells, and r = 1.6 a full 3 by 3 square, since its corners lie at 2 and the
                    // limit is 2.56.
                    if (dx * dx + dz * dz <= r * r) Set(x, y, z, c);
                }
    }
    /// An upright elliptic ring in the x-z plane (semi-axes a, b), `width` cells wide, at rows
    /// y0..y1; `inside` fills the opening when given.
    void RingXZ(float a, float b, float width, int y0, int y1, VoxColor c,
                std::optional<VoxColor> inside) {
        // The ring is centred on the whole grid, unlike Ball and TubeY, which take a centre. An
        // odd size puts the middle on a cell: 17 gives 8.
        const float cx = static_cast<float>(sx_ - 1) / 2.0f;
        const float cz = static_cast<float>(sz_ - 1) / 2.0f;
        for (int y = y0; y <= y1; ++y)
            for (int z = 0; z < sz_; ++z)
                for (int x = 0; x < sx_; ++x) {
                    // Scales the ellipse to a unit circle, so d is 1 on the outer edge. Both
                    // semi-axes must be non-zero.
                    const float u = (static_cast<float>(x) - cx) / a;
                    const float v = (static_cast<float>(z) - cz) / b;
                    const float d = std::sqrt(u * u + v * v);
                    // The width holds along the shorter semi-axis and stretches along the longer.
                    // For a = 8, b = 12, width 1.6, inner is 0.8, which is 1.6 cells in x but 2.4
                    // in z.
                    const float inner = 1.0f - width / std::min(a, b);
                    if (d <= 1.0f && d >= inner)
                        Set(x, y, z, c);
                    else if (d < inner && inside)
                        Set(x, y, z, *inside);
                }
    }
    VoxModel ToModel() const {
        VoxModel model;
        // The size is that of the full grid, even where the outer cells are empty, so resizing a
        // grid changes the model's bounds as well as its room for painting.
        model.Size = glm::vec3(sx_, sy_, sz_);
        // Walks z, then y, then x, the storage order of cells_, which fixes the order of the
        // voxels in the model.
        for (int z = 0; z < sz_; ++z)
            for (int y = 0; y < sy_; ++y)
                for (int x = 0; x < sx_; ++x)
                    if (const auto& cell = cells_[Index(x, y, z)])
                        model.Voxels.push_back({glm::vec3(x, y, z), *cell});
        return model;
    }

private:
    // x runs fastest, then y, then z. There is no range check here; callers must pass coordinates
    // inside the grid.
    std::size_t Index(int x, int y, int z) const {
        return static_cast<std::size_t>(x + sx_ * (y + sy_ * z));
    }
    int sx_, sy_, sz_;
    // An empty optional means no voxel, which keeps a gap distinct from a cell painted black.
    std::vector<std::optional<VoxColor>> cells_;
};

DemoModel Hammer() {
    Grid g(9, 5, 20);
    g.Box(3, 1, 0, 5, 3, 13, kWood);
    // Gives bands at z = 1, 4, 7 and 10; the next step, 13, is past the limit, so the top of the
    // handle stays plain.
    for (int z = 1; z <= 12; z += 3)
        g.Box(3, 1, z, 5, 3, z, kDarkWood);  // grip bands
    g.Box(0, 0, 14, 8, 4, 19, kSteel);
    g.Box(0, 0, 14, 0, 4, 19, kDarkSteel);  // striking faces
    g.Box(8, 0, 14, 8, 4, 19, kDarkSteel);
    g.Box(3, 0, 14, 5, 4, 14, kDarkSteel);  // collar
    return {"hammer.vox", "sledgehammer: wooden handle with grip bands, steel head", g.ToModel()};
}

DemoModel Rifle() {
    Grid g(3, 26, 8);
    g.Box(0, 4, 3, 2, 17, 6, kGunmetal);    // receiver
    g.Box(1, 18, 5, 1, 25, 5, kDarkSteel);  // barrel
    // Covers the front of the receiver (y 14 to 17) and the first two barrel cells, so the bare
    // barrel shows from y = 20.
    g.Box(0, 14, 4, 2, 19, 6, kDarkSteel);  // handguard
    // Overlaps the receiver at y 4 and 5 up to z = 5, leaving a gunmetal strip above the wood at z
    // = 6.
    g.Box(0, 0, 2, 2, 5, 5, kWood);         // stock
    g.Box(0, 9, 0, 2, 11, 2, kOrange);      // magazine
    g.Box(1, 6, 1, 1, 7, 2, kBlack);        // grip
    g.Box(1, 8, 7, 1, 12, 7, kBlack);       // sight rail
    return {"rifle.vox", "assault rifle: gunmetal receiver, orange magazine, wooden stock",
            g.ToModel()};
}

DemoModel RocketLauncher() {
    Grid g(7, 28, 9);
    g.TubeY(3.0f, 5.0f, 3.0f, 0, 27, kOlive);
    // The extra 0.2 raises the squared limit from 9 to 10.24, which adds just the eight cells at
    // offsets 3 and 1. The bands thicken the tube yet still fit the 7-cell width.
    for (int y : {2, 13, 25})
        g.TubeY(3.0f, 5.0f, 3.2f, y, y + 1, kDarkOlive);
    // Must follow the bands: the last one covers y 25 and 26, and this recolours its core at 26.
    g.TubeY(3.0f, 5.0f, 1.6f, 26, 27, kBlack);  // muzzle
    g.Box(3, 10, 0, 3, 12, 2, kBlack);          // grip
    g.Box(0, 14, 6, 0, 17, 8, kYellow);         // sight
    return {"rocket_launcher.vox", "rocket launcher: olive tube with dark bands, yellow sight",
            g.ToModel()};
}

DemoModel HandBlaster() {
    Grid g(7, 10, 7);
    g.Box(0, 0, 1, 6, 6, 5, kDarkSteel);  // gauntlet
    g.Box(1, 6, 2, 5, 8, 4, kDeepCyan);   // emitter housing
    g.Box(2, 9, 2, 4, 9, 4, kCyan);       // glowing tip
    g.Box(0, 2, 6, 6, 3, 6, kCyan);       // power strip
    g.Box(1, 0, 0, 5, 4, 0, kGunmetal);
    return {"hand_blaster.vox", "hand blaster: steel gauntlet with a glowing cyan emitter",
            g.ToModel()};
}

DemoModel GravityGun() {
    Grid g(7, 18, 7);
    g.Box(1, 0, 1, 5, 12, 5, kOrange);
    g.Box(1, 3, 1, 5, 5, 5, kBlack);
    // Row 12 recolours the middle of the body's front face; rows 13 and 14 stand out in front of
    // it, between the claws.
    g.Box(2, 12, 2, 4, 14, 4, kCyan);  // core
    for (const auto& [x, z] : {std::pair{0, 3}, std::pair{6, 3}, std::pair{3, 6}}) {
        g.Box(x, 13, z, x, 17, z, kDarkSteel);  // three claws
    }
    g.Box(3, 6, 0, 3, 8, 0, kBlack);  // grip
    return {"gravity_gun.vox", "gravity tool: orange body, three steel claws round a cyan core",
            g.ToModel()};
}

DemoModel PortalGun() {
    Grid g(7, 17, 7);
    g.Box(1, 0, 1, 5, 11, 5, kWhite);
    g.Box(1, 2, 1, 5, 3, 5, kOrange);  // back light
    g.TubeY(3.0f, 3.0f, 2.2f, 12, 15, kGunmetal);
    g.TubeY(3.0f, 3.0f, 1.2f, 16, 16, kBlue);  // tip
    g.Box(3, 5, 0, 3, 7, 0, kBlack);
    return {"portal_gun.vox", "portal gun: white body, orange back light, blue tip", g.ToModel()};
}

DemoModel Tnt() {
    Grid g(12, 12, 13);
    g.Box(0, 0, 0, 11, 11, 11, kRed);
    g.Box(0, 0, 4, 11, 11, 7, kWhite);  // label band
    for (int x = 2; x <= 9; x += 3)
        g.Box(x, 0, 5, x + 1, 11, 6, kBlack);  // lettering blocks
    for (int x = 0; x <= 11; x += 3)
        g.Box(x, 0, 0, x, 11, 11, kDarkRed);  // stick seams
    // Sits in the one layer above the 12-cell cube, which is why the grid is 13 high.
    g.Box(5, 5, 12, 6, 6, 12, kTan);          // fuse
    return {"tnt.vox", "TNT crate: red sticks, white label band, fuse on top", g.ToModel()};
}

DemoModel Bomb() {
    Grid g(9, 9, 12);
    g.Ball(4.0f, 4.0f, 4.0f, 4.2f, kBlack);
    // Starts at z = 8, the ball's top layer, and covers the five black cells there, so cap and
    // ball join without a gap.
    g.Box(3, 3, 8, 5, 5, 9, kDarkSteel);  // cap
    g.Box(4, 4, 10, 4, 4, 10, kTan);      // fuse
    g.Box(4, 4, 11, 4, 4, 11, kYellow);   // spark
    return {"bomb.vox", "round bomb: black ball, steel cap, lit fuse", g.ToModel()};
}

DemoModel Explosive() {
    Grid g(8, 6, 6);
    g.Box(0, 0, 0, 7, 5, 3, kTan);
    g.Box(0, 2, 0, 7, 3, 3, kDarkOlive);  // strap
    g.Box(2, 1, 4, 5, 4, 4, kBlack);      // timer box
    g.Box(3, 2, 5, 3, 2, 5, kRed);        // light
    g.Box(4, 3, 5, 4, 3, 5, kGreen);
    return {"explosive.vox", "demolition charge: tan block, strap, timer with lights", g.ToModel()};
}

DemoModel Tracer() {
    Grid g(1, 6, 1);
    g.Box(0, 0, 0, 0, 5, 0, kYellow);
    return {"tracer.vox", "rifle tracer round", g.ToModel()};
}

DemoModel Rocket() {
    Grid g(5, 12, 5);
    g.TubeY(2.0f, 2.0f, 1.0f, 0, 9, kWhite);
    g.Box(2, 10, 2, 2, 11, 2, kRed);  // nose
    // The two crossed boxes cover the body's whole plus-shaped section at y 0 and 1, so the tail
    // is entirely red.
    g.Box(0, 0, 2, 4, 1, 2, kRed);    // fins
    g.Box(2, 0, 0, 2, 1, 4, kRed);
    return {"rocket.vox", "rocket: white body, red nose and fins", g.ToModel()};
}

DemoModel Plasma() {
    Grid g(3, 4, 3);
    g.Box(0, 0, 0, 2, 3, 2, kDeepCyan);
    // The bright core shows at the two y ends, and the next box brings it out on the x sides; the
    // top and bottom stay deep cyan.
    g.Box(1, 0, 1, 1, 3, 1, kCyan);
    g.Box(0, 1, 1, 2, 2, 1, kCyan);
    return {"plasma.vox", "hand blaster bolt", g.ToModel()};
}

DemoModel TntMarker() {
    Grid g(9, 9, 1);
    // One index runs along all four edges, which works only while the marker is square. Corners
    // are set twice in the same colour.
    for (int i = 0; i < 9; ++i) {
        g.Set(i, 0, 0, kGreen);
        g.Set(i, 8, 0, kGreen);
        g.Set(0, i, 0, kGreen);
        g.Set(8, i, 0, kGreen);
    }
    g.Box(4, 3, 0, 4, 5, 0, kGreen);  // cross
    g.Box(3, 4, 0, 5, 4, 0, kGreen);
    return {"tnt_marker.vox", "TNT placement marker: green frame with a cross", g.ToModel()};
}

DemoModel PortalRing(const char* file, const char* description, VoxColor rim, VoxColor inside) {
    Grid g(17, 2, 25);
    g.RingXZ(8.0f, 12.0f, 1.6f, 0, 1, rim, std::nullopt);
    // A width of 100 makes inner negative (about -14), so the ring becomes a solid disc painted in
    // its main colour. It fills row 1 only and comes after the rim, recolouring the rim's
    // innermost cells at the top and bottom of that row; row 0 keeps its opening.
    g.RingXZ(6.6f, 10.6f, 100.0f, 1, 1, inside, std::nullopt);
    return {file, description, g.ToModel()};
}

DemoModel LaserEye() {
    Grid g(7, 7, 7);
    g.Ball(3.0f, 3.0f, 3.0f, 3.2f, kWhite);
    // At y = 6 the ball is only a plus of five cells, so this square adds the four corners. The
    // pupil is painted next, in the same front layer.
    g.Box(2, 5, 2, 4, 6, 4, kRed);  // iris, looking along +y
    g.Box(3, 6, 3, 3, 6, 3, kBlack);
    return {"laser_eye.vox", "boss laser eye: white ball, red iris", g.ToModel()};
}

}  // namespace

// The list is not sorted afterwards, so the order of these calls is the order WriteItemFolder
// passes on.
std::vector<DemoModel> MakeItemModels() {
    std::vector<DemoModel> models;
    models.push_back(Hammer());
    models.push_back(Rifle());
    models.push_back(RocketLauncher());
    models.push_back(HandBlaster());
    models.push_back(GravityGun());
    models.push_back(PortalGun());
    models.push_back(Tnt());
    models.push_back(Bomb());
    models.push_back(Explosive());
    models.push_back(Tracer());
    models.push_back(Rocket());
    models.push_back(Plasma());
    models.push_back(TntMarker());
    models.push_back(PortalRing("portal_blue.vox", "portal 0: blue ring", kBlue, kBlueDeep));
    models.push_back(
        PortalRing("portal_orange.vox", "portal 1: orange ring", kOrange, kOrangeDeep));
    models.push_back(LaserEye());
    return models;
}

std::vector<WrittenFile> WriteItemFolder(const std::filesystem::path& folder, std::string& error) {
    const std::vector<DemoModel> models = MakeItemModels();
    // The README text comes from the same vector that is written, so a model added to
    // MakeItemModels reaches both.
    const std::string readme = DemoReadme(models);
    return WriteModelFolder(folder, models, readme, error);
}

}  // namespace genmodels
