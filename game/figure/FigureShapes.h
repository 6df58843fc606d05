#pragma once
// The cell sizes of every figure part, shared by the model generator (tools/genmodels), which
// draws parts of exactly these sizes, and by FigureKit, which places the joints from them.
// Sizes are in cells: x across (the figure's right is +x), y front to back (the face is at the
// highest y), z up. A figure's cell edge in metres is its `cell`.

namespace game::shapes {

struct Cells {
    int x, y, z;
};

/// Two legs, a torso, two arms and a head (humanoid, brute and the monster body).
struct Biped {
    Cells head, torso, arm, leg;
    float cell;
};
inline constexpr Biped kHumanoid{{7, 7, 7}, {8, 4, 8}, {3, 3, 8}, {3, 3, 8}, 0.08f};
inline constexpr Biped kBrute{{6, 6, 6}, {12, 7, 10}, {5, 5, 11}, {4, 4, 6}, 0.1f};
inline constexpr Biped kMonster{{8, 8, 7}, {10, 7, 9}, {4, 4, 8}, {4, 4, 6}, 0.1f};

/// The monster's slot parts.
inline constexpr Cells kHorns{8, 3, 4};
inline constexpr Cells kWings{16, 2, 9};
inline constexpr Cells kClaw{4, 4, 4};
inline constexpr Cells kTail{3, 10, 3};

struct Quadruped {
    Cells body, head, leg, tail;
    float cell;
};
inline constexpr Quadruped kDog{{6, 12, 6}, {5, 7, 6}, {2, 2, 5}, {2, 6, 2}, 0.08f};

/// A cut-out one cell thick: legs, torso (arms painted on), head.
struct Paper {
    Cells legs, torso, head;
    float cell;
};
inline constexpr Paper kPaper{{8, 1, 8}, {14, 1, 9}, {10, 1, 9}, 0.06f};

struct Car {
    Cells body, wheel, door, bumper;
    float cell;
};
inline constexpr Car kCar{{14, 28, 11}, {3, 6, 6}, {1, 8, 5}, {14, 2, 3}, 0.08f};

}  // namespace game::shapes
