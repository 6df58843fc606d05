#pragma once
// LayerTable: the table of the 32 layer names. Layer 0 is "Default"; games name the others at start
// (Define). Physics masks are plain 32-bit masks built from layer numbers or names.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
public:
    static constexpr int kCount = 32;

    LayerTable();
    /// Names layer `layer` (0..31); an out-of-range number is refused with an error.
    void Define(int layer, std::string name);
    /// Number of the layer called `name`, or -1.
    int NameToLayer(std::string_view name) const;
    /// Name of `layer`, empty when unnamed or out of range.
    const std::string& LayerToName(int layer) const;
    /// Mask of the named layers; unknown names add nothing.
    std::uint32_t Mask(std::initializer_list<std::string_view> names) const;
    static constexpr std::uint32_t Bit(int layer) {
        return layer >= 0 && layer < kCount ? (std::uint32_t{1} << layer) : 0u;
    }

private:
    std::array<std::string, kCount> names_;
};

}  // namespace engine
