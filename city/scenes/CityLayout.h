#pragma once
// The city's layout, made from the layout table, the catalogues and a seed: a square grid of
// blocks between streets, each block's four corner lots holding one building pushed against
// both streets (its front to one of them), some blocks holding one wide building, one park
// block with its tower, trees and hedges, and the street furniture on the pavements. Pure and
// seeded: the same tables give the same city, object for object, and nothing touches an engine.
//
// World axes: x and z span the ground, y is up, the city is centred on the origin (a street
// crossing). A model's front (-y in its file) faces +z at yaw 0; yaw turns it by quarter turns
// about +y, so yaw 1 faces +x, 2 faces -z, 3 faces -x.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "city/scenes/CityTables.h"

namespace Tarnok {

struct CityRect {
    glm::vec2 min{0.0f};  ///< x, z
    glm::vec2 max{0.0f};
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

struct PlacedModel {
    std::string name;   ///< catalogue name
    std::string model;  ///< content path without ".vox"
    std::string kind;
    glm::vec3 position{0.0f};   ///< centre of the footprint on the ground
    int yaw = 0;                ///< quarter turns about +y
    glm::vec2 footprint{0.0f};  ///< world extent along x and z
    float height = 0.0f;
    float voxelSize = 0.5f;
    int area = 0;   ///< staged area
    int block = 0;  ///< block index (row-major), -1 for the streets
};

struct CityLayout {
    float extent = 0.0f;  ///< the city's side; it spans -extent/2 .. extent/2
    std::vector<CityRect> blocks;
    int parkBlock = -1;
    std::vector<int> wideBlocks;
    std::vector<PlacedModel> buildings;
    std::vector<PlacedModel> props;
    /// Street crossings (x, z), corners included.
    std::vector<glm::vec2> crossings;
    int areaCount = 1;

    /// Footprint rectangle of a placed model.
    static CityRect Footprint(const PlacedModel& m);
};

/// Lays the city out. Buildings come in block order; every lot building of the catalogue with a
/// weight appears at least once when there are lots enough.
CityLayout MakeCityLayout(const CityTables& tables);

}  // namespace Tarnok
