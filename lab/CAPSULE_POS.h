#pragma once
// CAPSULE_POS: where a capsule of the console stands. It is set in the scene and never changes:
// the reagent shelf on the right, the two slots of the console table, or the rack of fused pairs
// on the left. CapsuleDNA and DNAMgr branch on it.

namespace Vesko {

enum class CAPSULE_POS : int {
    RIGHT = 0,  ///< the reagent shelf
    TABLE = 1,  ///< the console slots
    LEFT = 2,   ///< the rack of fused pairs
};

}  // namespace Vesko
