/*
 * Maps layer numbers to names and back, and folds names into bit masks.
 */
#include "engine/core/LayerTable.h"

#include "engine/base/Log.h"

namespace engine {

LayerTable::LayerTable() {
    names_[0] = "Default";
}

void LayerTable::Define(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("LayerTable: layer " + std::to_string(layer) + " is out of range 0..31");
        return;
    }
    names_[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        // If two layers share a name, the lower number wins.
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    // Static because a reference to it is returned.
    static const std::string kNone;
    if (layer < 0 || layer >= kCount) return kNone;
    return names_[static_cast<std::size_t>(layer)];
}

std::uint32_t LayerTable::Mask(std::initializer_list<std::string_view> names) const {
    // Names on layers 0 and 3 give 1 | 8 = 9.
    std::uint32_t mask = 0;
    for (std::string_view name : names)
        mask |= Bit(NameToLayer(name));
    return mask;
}

}  // namespace engine
