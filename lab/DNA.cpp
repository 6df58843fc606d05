/*
 * Converts DNA values to colour words and integers to DNA values, checking the range both ways,
 * since the enum can carry any int through a cast.
 */
#include "lab/DNA.h"

#include <array>

namespace Vesko {

std::string_view DnaName(DNA dna) {
    static constexpr std::array<std::string_view, kDnaKinds> kNames = {
        "浅蓝色", "绿色", "紫色", "红色", "粉色", "蓝色", "黄色", "橙色"};
    const int index = static_cast<int>(dna);
    if (index < 0 || index >= kDnaKinds) return {};
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<DNA> DnaFromInt(int value) {
    if (value < 0 || value >= kDnaKinds) return std::nullopt;
    return static_cast<DNA>(value);
}

}  // namespace Vesko
