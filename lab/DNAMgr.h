#pragma once
// DNAMgr: the capsules of the console and the fusion. It holds the shelf, table and rack capsule
// lists (scene order; a fusion reads table slots 0 and 1), the eight kind materials, the flicker
// effect, the fusion button's press clip, the projector, and the fusions left. The console
// camera calls Combining on a tap of the fusion button; GameMgr and UIMgr call Reset (a game's
// start, a restart: 7; a revive: 5) and change combinCount (a reward: +3 up to 10).
//
// One per scene (Instance()); a second copy destroys itself when created. The fusion routine
// waits on the game clock: 1.5 s, 3 s, 1.5 s, measured from the press, so the whole routine
// ends within one frame of 6 s at any frame rate.

#include <vector>

#include "engine/anim/ClipPlayerComponent.h"
#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "lab/CapsuleDNA.h"
#include "lab/DNA.h"
#include "lab/SceneInstance.h"

namespace Vesko {

class ProjectorItem;

class DNAMgr final : public engine::ComponentOf<DNAMgr>, public SceneInstance<DNAMgr> {
public:
    static constexpr double kReadySeconds = 1.5;
    static constexpr double kFusingSeconds = 3.0;
    static constexpr double kDoneSeconds = 1.5;

    std::vector<engine::Ref<CapsuleDNA>> capsules_Right;
    std::vector<engine::Ref<CapsuleDNA>> capsules_Table;
    std::vector<engine::Ref<CapsuleDNA>> capsules_Left;
    /// One material (tint) per DNA value.
    std::vector<engine::Color> materials;
    // (sic) the scene data's name for the flicker effect shown while a fusion runs.
    engine::ObjectRef filcker;
    engine::Ref<engine::ClipPlayerComponent> fusionBtn;
    engine::Ref<ProjectorItem> projector;
    bool combining = false;
    int combinCount = 7;

    /// Clears `combining`, sets the count, returns every table slot, empties the rack, hides the
    /// flicker and sets the stage text "<color=#00FF00>请选择放置DNA胶囊</color>".
    void Reset(int count);
    /// A table slot is not shown.
    bool HavePlace() const;
    /// A table slot is drained.
    bool Depleted() const;
    /// The kind's tint; white for a kind without one.
    engine::Color Get_Material(DNA dna) const;
    /// Shelf to table; refused with "操作台已经放不下" when no slot is free.
    void GetCapsule(CapsuleDNA& capsule);
    /// Table to shelf: the slot hides; the first shelf capsule of its kind shows (the empty look
    /// when the slot was drained).
    void PushCapsule(CapsuleDNA& capsule);
    void RemoveTableCapsule();
    /// The fusion button: refusals "请选择并放置DNA药剂" (a free slot), then "该DNA药剂已使用" (a
    /// drained slot); otherwise a fusion starts (costing one outside the guide).
    void Combining();
    /// The first rack capsule not shown takes the table pair; a full rack takes nothing.
    void AddCombinCapsule();
    void RemoveCombinCapsule();

    void OnCreated() override;

private:
    engine::Routine FusionRoutine();
};

}  // namespace Vesko
