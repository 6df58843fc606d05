#pragma once
// The figure kit: the part layouts of every voxel figure the games use, as plain descriptions
// (parts on child nodes with their joints, sockets for held items, slots for extra parts) that
// Figure::Build turns into objects. Part models are the generated `figures/*.vox` files; joint
// positions come from FigureShapes.h, the sizes the generator draws.
//
//   auto models = game::FigureModels::FromPackagedFiles();
//   game::Figure* soldier = game::Figure::Build(engine, game::FigureKit::Humanoid("soldier"),
//   models); soldier->Hold(*rifle);  // into the "Hand_R" socket

#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipLibrary.h"

namespace game {

struct FigurePartDesc {
    std::string name;
    std::string parent;                  ///< another part's name; empty: the figure's own object
    std::string model;                   ///< content path of the part's .vox; empty: a bare joint
    glm::vec3 anchor{0.5f, 0.5f, 0.0f};  ///< point of the model on the joint (file-axis fraction)
    glm::vec3 pivot{0.0f};               ///< joint position in the parent, metres
    bool breakable = false;              ///< may be knocked off (Figure::BreakOff)
};

/// An empty node to hang things on: a hand socket for held items, a monster's part slot.
struct FigureSocketDesc {
    std::string name;
    std::string parent;
    glm::vec3 position{0.0f};
};

struct FigureDesc {
    std::string name;  ///< e.g. "humanoid_soldier"
    engine::FigureRig rig = engine::FigureRig::Humanoid;
    float cell = 0.08f;                 ///< metres per cell of the part models
    float hipHeight = 0.64f;            ///< the Body joint's rest height
    std::vector<FigurePartDesc> parts;  ///< parents before children
    std::vector<FigureSocketDesc> sockets;
};

class FigureKit {
public:
    /// Looks: "soldier", "scientist", "civilian", "police", "thug", "raider".
    static FigureDesc Humanoid(std::string_view look = "soldier");
    static FigureDesc Brute();
    /// The monster body with its empty slots: Slot_Head, Slot_Back, Slot_Hand_L, Slot_Hand_R,
    /// Slot_Tail. Fill them with Figure::FillSlot and the models of MonsterSlotModel.
    static FigureDesc Monster();
    static FigureDesc Quadruped();
    /// Looks: "kid", "guard", "clown".
    static FigureDesc Paper(std::string_view look = "kid");
    /// Paints: "red", "blue". Doors and bumpers are breakable.
    static FigureDesc Car(std::string_view paint = "red");

    /// A monster slot part: "horns", "wings", "claw", "tail". Its content path and anchor.
    struct SlotModel {
        std::string model;
        glm::vec3 anchor;
    };
    static SlotModel MonsterSlotModel(std::string_view part);

    /// Every look of every kind, in contact-sheet order.
    static std::vector<FigureDesc> All();

    /// The rig measures its clip library needs.
    static engine::RigMetrics Metrics(const FigureDesc& desc);
};

}  // namespace game
