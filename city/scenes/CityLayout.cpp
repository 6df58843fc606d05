/*
 * Plans the whole city as plain data: blocks and crossings first, then the park and the wide
 * blocks, the buildings, the street furniture and finally the area of each placed model. No scene
 * objects are made here. Every random choice draws from one seeded sequence, so the same tables
 * give the same city. For that reason the order of the draws matters: adding, removing or moving
 * one changes everything chosen after it.
 */
#include "city/scenes/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tarnok {

namespace {

// xorshift32: a fixed sequence per seed, the same on every platform.
class Sequence {
public:
    // An xorshift state of zero would stay zero for ever, so seed 0 is replaced by a fixed
    // non-zero value.
    explicit Sequence(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Gives 0 to n - 1. For n of 0 or less it returns 0 without drawing, so the sequence does not
    // advance.
    int Below(int n) {
        return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n));
    }
    float Unit() { return static_cast<float>(Next() % 100000u) / 100000.0f; }
    template <class T>
    void Shuffle(std::vector<T>& items) {
        // A Fisher-Yates shuffle from the back, which takes one draw fewer than there are items.
        // It is written out here because the results of std::shuffle may differ between standard
        // libraries.
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
    }

private:
    std::uint32_t state_;
};

glm::vec2 Extent(const CityModelRow& row, float voxel, int yaw) {
    const glm::vec2 e(static_cast<float>(row.size[0]) * voxel,
                      static_cast<float>(row.size[1]) * voxel);
    return (yaw % 2 == 0) ? e : glm::vec2(e.y, e.x);
}

PlacedModel Place(const CityModelRow& row, float voxel, glm::vec2 at, int yaw, int block) {
    PlacedModel m;
    m.name = row.name;
    m.model = row.model;
    m.kind = row.kind;
    // Brings any yaw into 0 to 3, negative ones included: -1 becomes 3. The footprint below is
    // computed from this value.
    m.yaw = ((yaw % 4) + 4) % 4;
    m.footprint = Extent(row, voxel, m.yaw);
    m.height = static_cast<float>(row.size[2]) * voxel;
    m.voxelSize = voxel;
    m.position = {at.x, 0.0f, at.y};
    m.block = block;
    return m;
}

// The yaw that turns a model's front (+z at yaw 0) towards `out` (a unit axis).
int FacingYaw(glm::vec2 out) {
    if (out.y > 0.5f) return 0;
    if (out.x > 0.5f) return 1;
    if (out.y < -0.5f) return 2;
    return 3;
}

// The first row of a kind is used; later rows of the same kind are not reached.
const CityModelRow* PropOfKind(const std::vector<CityModelRow>& props, const std::string& kind) {
    for (const CityModelRow& row : props)
        if (row.kind == kind) return &row;
    return nullptr;
}

}  // namespace

// Relies on the position being the centre of the model's base, and on the footprint already being
// turned by the yaw.
CityRect CityLayout::Footprint(const PlacedModel& m) {
    const glm::vec2 c(m.position.x, m.position.z);
    return {c - 0.5f * m.footprint, c + 0.5f * m.footprint};
}

CityLayout MakeCityLayout(const CityTables& tables) {
    const CityLayoutRow& t = tables.layout;
    Sequence rng(static_cast<std::uint32_t>(t.seed));
    CityLayout city;
    const int n = t.blocks;
    const float pitch = t.blockSize + t.street;
    city.extent = static_cast<float>(n) * pitch;
    // The city is centred on the origin. With 6 blocks of 40 and streets of 12, the pitch is 52,
    // the extent 312 and the origin -156; the first block then starts at -150, half a street in.
    const float origin = -0.5f * city.extent;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const glm::vec2 min(origin + 0.5f * t.street + static_cast<float>(col) * pitch,
                                origin + 0.5f * t.street + static_cast<float>(row) * pitch);
            city.blocks.push_back({min, min + glm::vec2(t.blockSize)});
        }
    // There is one more crossing than blocks each way, stored row by row, so crossing (i, j) has
    // index j * (n + 1) + i. The traffic lights below depend on that order.
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            city.crossings.emplace_back(origin + static_cast<float>(i) * pitch,
                                        origin + static_cast<float>(j) * pitch);

    // The park near the middle; the wide blocks anywhere else.
    std::vector<int> central;
    // The candidates are the two middle rows and columns: 2 and 3 when n is 6. When n is 1 the
    // lower index is -1 and is filtered out, leaving block 0.
    for (int row = n / 2 - 1; row <= n / 2; ++row)
        for (int col = n / 2 - 1; col <= n / 2; ++col)
            if (row >= 0 && col >= 0) central.push_back(row * n + col);
    city.parkBlock = central[static_cast<std::size_t>(rng.Below(static_cast<int>(central.size())))];
    std::vector<int> others;
    for (int b = 0; b < n * n; ++b)
        if (b != city.parkBlock) others.push_back(b);
    rng.Shuffle(others);
    for (int k = 0; k < t.wideBlocks && k < static_cast<int>(others.size()); ++k)
        city.wideBlocks.push_back(others[static_cast<std::size_t>(k)]);
    // Sorted so that the wide buildings further down draw their models in block order.
    std::sort(city.wideBlocks.begin(), city.wideBlocks.end());

    std::vector<const CityModelRow*> lotModels, wideModels, parkModels;
    int totalWeight = 0;
    for (const CityModelRow& row : tables.buildings) {
        // Park models are taken whatever their weight, even when they are also marked wide. For
        // the other rows a weight of 0 keeps the model out of the city.
        if (row.park)
            parkModels.push_back(&row);
        else if (row.wide && row.weight > 0)
            wideModels.push_back(&row);
        else if (row.weight > 0) {
            lotModels.push_back(&row);
            totalWeight += row.weight;
        }
    }
    // Walks the rows, subtracting weights until the pick falls inside one. With weights 5, 3 and
    // 2, a pick of 6 passes the first, leaves 1 and lands on the second.
    const auto weighted = [&]() -> const CityModelRow* {
        int pick = rng.Below(totalWeight);
        for (const CityModelRow* row : lotModels) {
            if (pick < row->weight) return row;
            pick -= row->weight;
        }
        return lotModels.back();
    };

    // Every lot of the ordinary blocks; the first ones take each model once, in a shuffled
    // order, so the street shows the whole catalogue.
    struct Lot {
        int block, lx, lz;
    };
    std::vector<Lot> lots;
    for (int b = 0; b < n * n; ++b) {
        if (b == city.parkBlock ||
            std::find(city.wideBlocks.begin(), city.wideBlocks.end(), b) != city.wideBlocks.end())
            continue;
        for (int lz = 0; lz < 2; ++lz)
            for (int lx = 0; lx < 2; ++lx)
                lots.push_back({b, lx, lz});
    }
    // Shuffles a copy, so the weighted choice keeps walking the models in table order.
    std::vector<const CityModelRow*> once = lotModels;
    rng.Shuffle(once);
    std::vector<std::size_t> lotOrder(lots.size());
    for (std::size_t i = 0; i < lots.size(); ++i)
        lotOrder[i] = i;
    rng.Shuffle(lotOrder);
    std::vector<const CityModelRow*> chosen(lots.size(), nullptr);
    // With 10 models and 64 lots, the first 10 lots in the shuffled order get one model each and
    // the other 54 are weighted draws. With fewer lots than models, some models do not appear.
    for (std::size_t k = 0; k < lotOrder.size(); ++k)
        chosen[lotOrder[k]] = k < once.size() ? once[k] : weighted();

    const float pav = t.pavement;
    for (std::size_t i = 0; i < lots.size(); ++i) {
        const Lot& lot = lots[i];
        const CityRect& r = city.blocks[static_cast<std::size_t>(lot.block)];
        // The front goes to one of the lot's two streets.
        const glm::vec2 outX(lot.lx == 0 ? -1.0f : 1.0f, 0.0f);
        const glm::vec2 outZ(0.0f, lot.lz == 0 ? -1.0f : 1.0f);
        const int yaw = FacingYaw(rng.Below(2) == 0 ? outX : outZ);
        // Must follow the yaw, because a quarter turn changes which side lies along x.
        const glm::vec2 e = Extent(*chosen[i], t.voxelSize, yaw);
        // Pushes the building into the lot's outer corner, one pavement width in from the block's
        // edges. For an edge at -20, a pavement of 3 and a width of 10, the centre is at -12 and
        // the wall at -17.
        const glm::vec2 at(lot.lx == 0 ? r.min.x + pav + 0.5f * e.x : r.max.x - pav - 0.5f * e.x,
                           lot.lz == 0 ? r.min.y + pav + 0.5f * e.y : r.max.y - pav - 0.5f * e.y);
        city.buildings.push_back(Place(*chosen[i], t.voxelSize, at, yaw, lot.block));
    }
    for (int b : city.wideBlocks) {
        const CityRect& r = city.blocks[static_cast<std::size_t>(b)];
        const CityModelRow& row =
            *wideModels[static_cast<std::size_t>(rng.Below(static_cast<int>(wideModels.size())))];
        city.buildings.push_back(Place(row, t.voxelSize, 0.5f * (r.min + r.max), rng.Below(4), b));
    }
    const CityRect& park = city.blocks[static_cast<std::size_t>(city.parkBlock)];
    const glm::vec2 parkCentre = 0.5f * (park.min + park.max);
    // The first park model stands in the middle, and further ones follow at steps of 6 along x.
    for (std::size_t k = 0; k < parkModels.size(); ++k)
        city.buildings.push_back(Place(*parkModels[k], t.voxelSize,
                                       parkCentre + glm::vec2(6.0f * static_cast<float>(k), 0.0f),
                                       2, city.parkBlock));
    // Groups the buildings by block; the stable sort keeps the order in which those of one block
    // were placed.
    std::stable_sort(city.buildings.begin(), city.buildings.end(),
                     [](const PlacedModel& a, const PlacedModel& b) { return a.block < b.block; });

    // --- street furniture ---
    const float pv = t.propVoxelSize;
    // A kind that has no row in the table is skipped silently. Callers make their draws before
    // this check, so a missing kind does not shift later choices.
    const auto prop = [&](const char* kind, glm::vec2 at, int yaw, int block) {
        if (const CityModelRow* row = PropOfKind(tables.props, kind))
            city.props.push_back(Place(*row, pv, at, yaw, block));
    };
    const char* streetTrees[] = {"roundtree", "conifer"};
    // "bin" is listed twice, which gives it two chances in six.
    const char* extras[] = {"bench", "bin", "hydrant", "busshelter", "billboard", "bin"};
    for (int b = 0; b < n * n; ++b) {
        const CityRect& r = city.blocks[static_cast<std::size_t>(b)];
        const glm::vec2 c = 0.5f * (r.min + r.max);
        const float half = 0.5f * t.blockSize;
        const glm::vec2 sides[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        for (const glm::vec2& out : sides) {
            // The direction along the kerb, at right angles to the outward one: (1, 0) gives (0,
            // 1).
            const glm::vec2 along(-out.y, out.x);
            const glm::vec2 kerb = c + out * (half - 0.6f);
            // The lamp's arm reaches over the road: its arm runs along +y in the file.
            prop("streetlamp", kerb, (FacingYaw(out) + 2) % 4, b);
            // The tree goes to one side of the lamp and the optional extra to the other, so they
            // do not meet. On a block of 40 the tree is 6 from the lamp and the extra 11 the
            // opposite way.
            const float side = rng.Below(2) == 0 ? -1.0f : 1.0f;
            prop(streetTrees[rng.Below(2)], c + out * (half - 1.0f) + along * (side * 0.3f * half),
                 0, b);
            if (rng.Below(2) == 0) {
                const char* kind = extras[rng.Below(6)];
                prop(kind, c + out * (half - 1.2f) - along * (side * 0.55f * half), FacingYaw(out),
                     b);
            }
        }
        if (b == city.parkBlock) {
            // Hedges round the park, trees in a ring, benches facing the tower.
            for (const glm::vec2& out : sides) {
                const glm::vec2 along(-out.y, out.x);
                for (float s : {-0.62f, -0.25f, 0.25f, 0.62f})
                    prop("hedge", c + out * (half - pav - 0.6f) + along * (s * half),
                         FacingYaw(out), b);
            }
            for (int k = 0; k < 8; ++k) {
                // Eight trees 45 degrees apart. The added 0.3 radians turns the ring off the axes,
                // where the ground step lays the two park paths.
                const float a = 6.2831853f * static_cast<float>(k) / 8.0f + 0.3f;
                const glm::vec2 at = c + glm::vec2(std::cos(a), std::sin(a)) * (0.55f * half);
                prop(k % 2 == 0 ? "tree" : "conifer", at, k % 4, b);
            }
            for (const glm::vec2& out : sides)
                prop("bench", c + out * (0.32f * half), FacingYaw(-out), b);
        }
    }
    // Traffic lights at some inner crossings, on the corner of the block north-east of it.
    std::vector<int> inner;
    // Starting at 1 and stopping before n leaves out the crossings on the border. With n = 6 there
    // are 25 inner ones, and i = 2, j = 3 has index 23.
    for (int j = 1; j < n; ++j)
        for (int i = 1; i < n; ++i)
            inner.push_back(j * (n + 1) + i);
    rng.Shuffle(inner);
    for (int k = 0; k < t.trafficLights && k < static_cast<int>(inner.size()); ++k) {
        const glm::vec2 x =
            city.crossings[static_cast<std::size_t>(inner[static_cast<std::size_t>(k)])];
        // Half a street plus 0.7 on both axes puts the post just inside the corner of the
        // neighbouring block. It is given block -1, as it belongs to a crossing.
        const glm::vec2 at = x + glm::vec2(0.5f * t.street + 0.7f, 0.5f * t.street + 0.7f);
        prop("trafficlight", at, 2, -1);
    }

    // --- staged areas ---
    city.areaCount = std::max(1, t.areas);
    // Four areas are quadrants, split at 0 on x and z. Any other count makes equal strips along x:
    // with 3 areas, x = 0 gives 1.5 and so strip 1. The clamp keeps a point on the far edge in the
    // last strip.
    const auto areaOf = [&](glm::vec3 p) {
        if (city.areaCount == 4) return (p.x > 0.0f ? 1 : 0) + (p.z > 0.0f ? 2 : 0);
        const float u = (p.x - origin) / city.extent;
        return std::clamp(static_cast<int>(u * static_cast<float>(city.areaCount)), 0,
                          city.areaCount - 1);
    };
    // Done last, when all positions are final and the traffic lights are in the list as well.
    for (PlacedModel& m : city.buildings)
        m.area = areaOf(m.position);
    for (PlacedModel& m : city.props)
        m.area = areaOf(m.position);
    return city;
}

}  // namespace Tarnok
