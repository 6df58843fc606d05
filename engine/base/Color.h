#pragma once
// A colour as four floats r, g, b, a in 0..1: palettes, vertex colours, tints.

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;
};

}  // namespace engine
