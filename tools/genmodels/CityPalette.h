#pragma once
// The city's colour set: a handful of façade palettes that sit well together (warm brick,
// sandstone, cream render, sage render, slate, terracotta), each with its trims, roof, glass and
// an accent. A building variant draws one by its seed, so a street mixes them without clashing.

#include <cstdint>
#include <vector>

#include "GridKit.h"

namespace genmodels::city {

struct Palette {
    std::vector<Frangor::VoxColor> wall;  ///< close shades of the façade
    Frangor::VoxColor trim;               ///< sills, lintels, copings
    Frangor::VoxColor base;               ///< plinth
    Frangor::VoxColor roof;
    Frangor::VoxColor glass;
    Frangor::VoxColor glassLight;
    Frangor::VoxColor accent;  ///< awnings, bands, signs
    Frangor::VoxColor door;
};

/// The palette set; `Pick(seed)` takes one of them.
const std::vector<Palette>& Palettes();
const Palette& Pick(std::uint32_t seed);

/// Glass: whole panes (`pane` cells wide, one storey high) share one of the two tints.
kit::Material Glass(const Palette& p, int pane, int storey, std::uint32_t seed);

}  // namespace genmodels::city
