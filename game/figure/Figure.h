#pragma once
// A voxel figure in the scene: its object carries this component and an AnimatorComponent, and
// every part is a child node (found by name below the object) showing its voxel model through
// a MeshView. Clips pose the parts through the animator's child poses. Game code asks the
// figure for parts and sockets, puts items in hands, fills a monster's slots and knocks
// breakable parts off. Parts are looked up by path on each call, so a copy made by Instantiate
// works on its own tree and a part that was destroyed or knocked off reads as missing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/figure/FigureKit.h"

namespace engine {
class AnimatorComponent;
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class FigureModels;

class Figure final : public engine::ComponentOf<Figure> {
public:
    /// Builds the figure as a new object (under `parent` when given). `controller` null: the
    /// stock controller of the rig (MakeUnitController with triggers; cars MakeCarController).
    static Figure* Build(engine::Engine& engine, const FigureDesc& desc, FigureModels& models,
                         std::shared_ptr<const engine::AnimatorController> controller = nullptr,
                         engine::GameObject* parent = nullptr);
    /// The stock controller Build uses for a rig.
    static std::shared_ptr<const engine::AnimatorController> StockController(
        const FigureDesc& desc);

    const FigureDesc& Desc() const { return desc_; }
    /// Null for an unknown name, or a part gone or knocked off.
    engine::GameObject* Part(std::string_view name) const;
    engine::GameObject* Socket(std::string_view name) const;
    engine::AnimatorComponent* Animator() const;

    /// Parents `item` to the socket, at its origin with no turn. False (warned) for an unknown
    /// socket.
    bool Hold(engine::GameObject& item, std::string_view socket = "Hand_R");
    /// Adds a part showing `model` on a slot socket; gives the new part (null when the slot is
    /// unknown). The animator picks it up at once.
    engine::GameObject* FillSlot(std::string_view slot, const FigureKit::SlotModel& model,
                                 FigureModels& models);
    /// Detaches a breakable part, keeping its world pose, and gives it (null when the part is
    /// unknown, gone or not breakable). The game then gives it a body or lets it fall.
    engine::GameObject* BreakOff(std::string_view part);

private:
    struct Node {
        std::string name;
        std::string path;  // below the figure's object
    };
    const Node* FindNode(std::string_view name) const;

    FigureDesc desc_;
    std::vector<Node> nodes_;
};

}  // namespace game
