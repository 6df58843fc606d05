#pragma once
// DNA: the eight colour kinds of the lab's reagent capsules. The value indexes the material
// table of DNAMgr; the name is the colour word the player reads (a mission tip prints it followed
// by "DNA"). Capsules, the fusion table, the missions and the tables' loader use it.

#include <optional>
#include <string_view>

namespace Vesko {

enum class DNA : int {
    LightBlue = 0,
    Green = 1,
    Purple = 2,
    Red = 3,
    Pink = 4,
    Blue = 5,
    Yellow = 6,
    Orange = 7,
};

inline constexpr int kDnaKinds = 8;

/// The colour word of a kind ("浅蓝色" ... "橙色"); empty for a value outside 0..7.
std::string_view DnaName(DNA dna);
/// The kind of an integer 0..7; nothing for any other value.
std::optional<DNA> DnaFromInt(int value);

}  // namespace Vesko
