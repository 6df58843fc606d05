#pragma once
// CapsuleDNA: one capsule of the console. Shelf capsules (RIGHT) hold one reagent kind each and
// are taken to the table; table slots (TABLE) take a kind when filled and are drained by a
// fusion; rack capsules (LEFT) show the two kinds of a fused pair, one per half. The console
// camera calls Select_Capsule on a tap; DNAMgr moves kinds between shelf, table and rack.
//
// The scene fills the fields: `aniamtion` plays `aniClips` by index (0: a slot is filled, 1: the
// empty look of a shelf capsule that came back drained, 2: a slot draining during a fusion);
// `renderers` are the capsule's meshes (one, or two halves on a rack capsule), tinted with the
// kind's material.

#include <array>
#include <vector>

#include "engine/anim/ClipPlayerComponent.h"
#include "engine/core/Component.h"
#include "engine/render/MeshView.h"
#include "lab/CAPSULE_POS.h"
#include "lab/DNA.h"

namespace Vesko {

class CapsuleDNA final : public engine::ComponentOf<CapsuleDNA> {
public:
    DNA dna = DNA::LightBlue;
    CAPSULE_POS pos = CAPSULE_POS::RIGHT;
    // (sic) the field keeps the name the scene data gives it.
    engine::Ref<engine::ClipPlayerComponent> aniamtion;
    std::vector<engine::Ref<engine::MeshView>> renderers;
    /// Clip indexes in `aniamtion`: fill, empty look, draining.
    std::array<int, 3> aniClips{0, 1, 2};
    /// A table slot whose content a fusion used.
    bool drained = false;

    /// A rack capsule: its first half is shown. Others: the capsule object is active.
    bool IsShow() const;

    /// A tap: capsuleClick; refused outside GAME ("当前无法选择DNA药剂"); a table capsule goes
    /// back to the shelf, a shelf capsule to the table (the guide advances from a capsule step
    /// even when the table was full); a rack capsule does nothing.
    void Select_Capsule();
    /// Activates the capsule; with `draining`, plays the empty look (Draining(1)).
    void Show(bool draining);
    void Hide();
    /// Hides both halves (rack capsules) or the capsule.
    void Reset();
    /// Only while shown: plays clip `index`; index 2 on a table slot sets `drained`.
    void Draining(int index);
    /// A table slot takes `type`: not drained, shown, clip 0, the kind's material.
    void Set_Capsule(DNA type);
    /// A rack capsule shows the pair: half 0 in d1's material, half 1 in d2's, both shown.
    void Set_Combined(DNA d1, DNA d2);
    /// The pair a rack capsule shows (valid while IsShow()).
    std::array<DNA, 2> Combined() const { return combined_; }

    /// A shelf capsule takes its kind's material.
    void OnStart() override;

private:
    void Tint(std::size_t renderer, DNA kind);
    std::array<DNA, 2> combined_{DNA::LightBlue, DNA::LightBlue};
};

}  // namespace Vesko
