/*
 * Turns a figure description into a tree of objects and serves later requests for its parts. Build
 * records each node's name with its path below the root, and the lookups resolve that path against
 * the figure's own object at call time. Hold, FillSlot and BreakOff all start from such a lookup,
 * and log a warning and fail when it finds nothing. FillSlot also adds to the record, so new parts
 * are found like the built ones.
 */
#include "game/figure/Figure.h"

#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/FigureControllers.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshView.h"
#include "game/figure/FigureModels.h"

namespace game {

std::shared_ptr<const engine::AnimatorController> Figure::StockController(const FigureDesc& desc) {
    const auto clips = engine::ClipLibrary::Make(desc.rig, FigureKit::Metrics(desc));
    // Cars get their own controller; the other rigs share the unit controller, fed with clips made
    // for their rig and measures.
    if (desc.rig == engine::FigureRig::Car) return engine::MakeCarController(*clips);
    return engine::MakeUnitController(*clips, engine::UnitControllerStyle::Triggers);
}

Figure* Figure::Build(engine::Engine& engine, const FigureDesc& desc, FigureModels& models,
                      std::shared_ptr<const engine::AnimatorController> controller,
                      engine::GameObject* parent) {
    engine::GameObject* root = engine.CreateObject(desc.name, parent);
    Figure* figure = root->Add<Figure>();
    figure->desc_ = desc;
    // Creates one node under an already placed parent, which is why parents must come first in the
    // description. A node with a missing parent is skipped and not recorded, so its own children
    // are skipped as well.
    const auto place = [&](const std::string& name, const std::string& parentName,
                           glm::vec3 position) -> engine::GameObject* {
        const Node* up = parentName.empty() ? nullptr : figure->FindNode(parentName);
        if (!parentName.empty() && up == nullptr) {
            engine::Log::Warning("Figure " + desc.name + ": " + name + " names a missing parent " +
                                 parentName);
            return nullptr;
        }
        engine::GameObject* holder = up ? root->FindChild(up->path) : root;
        engine::GameObject* node = engine.CreateObject(name, holder);
        node->SetLocalPosition(position);
        // Paths grow from the parent's: "Body", then "Body/Torso", then "Body/Torso/Arm_R". The
        // new entry is built before the vector grows, so reading through `up` is still valid here.
        figure->nodes_.push_back({name, up ? up->path + "/" + name : name});
        return node;
    };
    for (const FigurePartDesc& part : desc.parts) {
        engine::GameObject* node = place(part.name, part.parent, part.pivot);
        // A part with an empty model stays as a bare joint that others hang from, as the Body of a
        // biped does.
        if (node == nullptr || part.model.empty()) continue;
        if (auto mesh = models.Mesh(part.model, part.anchor, desc.cell))
            node->Add<engine::MeshView>(std::move(mesh));
    }
    // Sockets name parts as parents, so they are placed after them.
    for (const FigureSocketDesc& socket : desc.sockets)
        place(socket.name, socket.parent, socket.position);
    root->Add<engine::AnimatorComponent>(controller ? std::move(controller)
                                                    : StockController(desc));
    return figure;
}

const Figure::Node* Figure::FindNode(std::string_view name) const {
    for (const Node& n : nodes_) {
        // The first match wins. The pointer goes into `nodes_` and is good only until an entry is
        // added.
        if (n.name == name) return &n;
    }
    return nullptr;
}

engine::GameObject* Figure::Part(std::string_view name) const {
    const Node* n = FindNode(name);
    return n ? Object().FindChild(n->path) : nullptr;
}

engine::GameObject* Figure::Socket(std::string_view name) const {
    // Parts and sockets share one record, so a part's name works here too, and an item can be held
    // by a part.
    return Part(name);
}

engine::AnimatorComponent* Figure::Animator() const {
    return Object().Get<engine::AnimatorComponent>();
}

bool Figure::Hold(engine::GameObject& item, std::string_view socket) {
    engine::GameObject* at = Socket(socket);
    if (at == nullptr) {
        engine::Log::Warning("Figure " + desc_.name + ": no socket " + std::string(socket));
        return false;
    }
    item.SetParent(at, false);
    item.SetLocalPosition(glm::vec3(0.0f));
    // The identity rotation, as glm takes w first. The item's scale is not touched here.
    item.SetLocalRotation(glm::quat(1, 0, 0, 0));
    return true;
}

engine::GameObject* Figure::FillSlot(std::string_view slot, const FigureKit::SlotModel& model,
                                     FigureModels& models) {
    // Uses FindNode rather than Part because the slot's path is needed again for the new entry.
    const Node* at = FindNode(slot);
    engine::GameObject* holder = at ? Object().FindChild(at->path) : nullptr;
    if (holder == nullptr) {
        engine::Log::Warning("Figure " + desc_.name + ": no slot " + std::string(slot));
        return nullptr;
    }
    const std::string name = std::string(slot) + "_Part";
    engine::GameObject* part = OwnerEngine().CreateObject(name, holder);
    if (auto mesh = models.Mesh(model.model, model.anchor, desc_.cell))
        part->Add<engine::MeshView>(std::move(mesh));
    // Filling "Slot_Head" records "Slot_Head_Part", which Part and Hold can then find. `at` may
    // dangle after this line, since the vector can reallocate.
    nodes_.push_back({name, at->path + "/" + name});
    if (auto* animator = Animator()) animator->RefreshNodes();
    return part;
}

engine::GameObject* Figure::BreakOff(std::string_view part) {
    const FigurePartDesc* desc = nullptr;
    // Only parts of the description carry the breakable flag, so sockets and parts added by
    // FillSlot are refused.
    for (const FigurePartDesc& p : desc_.parts) {
        if (p.name == part) desc = &p;
    }
    engine::GameObject* node = Part(part);
    if (desc == nullptr || !desc->breakable || node == nullptr) {
        engine::Log::Warning("Figure " + desc_.name + ": cannot break off " + std::string(part));
        return nullptr;
    }
    // The record keeps its entry, but the path no longer leads anywhere below the figure. Part
    // then gives null for it, and a second BreakOff of the same part is refused.
    node->SetParent(nullptr, true);
    return node;
}

}  // namespace game
