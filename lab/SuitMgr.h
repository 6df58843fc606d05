#pragma once
// SuitMgr: the projector stage's monsters. It holds the base monsters' stage objects, the fusion
// table (which unordered pair of kinds makes which monster), the monster now on the stage, the
// stage holder and the monster body's animator. DNAMgr's fusion calls Combin_Suit; the tablet's
// "MonsterSuit" calls Monster_Suit; the clear button and the end of a test call Clear_Suits.
//
// The display and clear routines wait on the game clock, measured from their start. A fused pair
// that the table does not hold logs an error, completes nothing, and the stage still clears
// through the routine that ends in GameMgr::Game_Check (the lab never stays in TESTING).

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorComponent.h"
#include "engine/core/Component.h"
#include "lab/DNA.h"
#include "lab/SceneInstance.h"

namespace Vesko {

class ProjectorItem;

struct Monster_Info {
    std::string name;
    int id = 0;
    engine::ObjectRef item;
    engine::Ref<engine::AnimatorComponent> animation;
};

struct Combin_Info {
    std::string name;
    DNA dna_1 = DNA::LightBlue;
    DNA dna_2 = DNA::LightBlue;
    engine::ObjectRef item;
    engine::Ref<engine::AnimatorComponent> animation;
    /// (d1, d2) in either order.
    bool Matches(DNA d1, DNA d2) const {
        return (dna_1 == d1 && dna_2 == d2) || (dna_1 == d2 && dna_2 == d1);
    }
};

class SuitMgr final : public engine::ComponentOf<SuitMgr>, public SceneInstance<SuitMgr> {
public:
    static constexpr double kDoorSeconds = 1.5;
    static constexpr double kShowSeconds = 0.1;
    static constexpr double kClearedSeconds = 0.5;

    std::vector<Monster_Info> monster_Items;
    std::vector<Combin_Info> combin_Items;
    /// Index into monster_Items of the base monster on the stage, or -1.
    int monsterItem = -1;
    /// Index into combin_Items of the fused monster on the stage, or -1.
    int combinItem = -1;
    engine::ObjectRef suitItem;
    /// The body animator ("Idle", "Death", the test triggers); a monster with an animator of
    /// its own uses that one while it stands on the stage.
    engine::Ref<engine::AnimatorComponent> suitBody;
    engine::Ref<ProjectorItem> projector;

    /// id <= 0: takes a base monster off. id > 0: shows that base monster after the door opens;
    /// the guide advances from its display step at the end.
    void Monster_Suit(int id);
    /// The fusion rule: the last entry matching the unordered pair stands on the stage; its name
    /// is logged and checked against the missions. No match: an error, no mission.
    void Combin_Suit(DNA d1, DNA d2);
    /// An empty stage resets the body at once (no Game_Check); otherwise the clear routine runs
    /// and ends in Game_Check.
    void Clear_Suits();

    /// Something stands on the stage (a base or a fused monster).
    bool Occupied() const { return monsterItem >= 0 || combinItem >= 0; }
    /// The fusion of the current stage, or null.
    const Combin_Info* CurrentFusion() const;
    /// Set by Combin_Suit until the stage is cleared: a fusion stands there, matched or not.
    bool FusionOnStage() const { return fusionOnStage_; }
    /// The animator the tests drive (the monster's own, else suitBody); null without one.
    engine::AnimatorControl* Body();
    /// A display or clear routine is running.
    bool Busy() const;

    void OnCreated() override { Claim(*this); }

private:
    engine::Routine DisplayRoutine(int id);
    engine::Routine ClearRoutine();
    void ResetBody();
    bool fusionOnStage_ = false;
    engine::RoutineHandle display_;
    engine::RoutineHandle clear_;
};

}  // namespace Vesko
