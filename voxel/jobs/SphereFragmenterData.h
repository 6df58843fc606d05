#pragma once
// Settings of the ball-shaped debris of SphereFragmenter: held as defaults in an object's
// destruction settings or passed with a destruction. Must hold 0 ≤ min ≤ max.

namespace Frangor::Fragmenting {

struct SphereFragmenterData {
    int minSphereRadius = 5;     ///< smallest chunk radius (cells)
    int maxSphereRadius = 10;    ///< chunk radii stay below it (cells)
    float fragmentCover = 0.5f;  ///< share of the removed cells that chunks aim to cover
};

}  // namespace Frangor::Fragmenting
