// Capsules, the fusion button and the fusion rule, through the console taps of a headless lab.

#include <gtest/gtest.h>

#include "lab/CapsuleDNA.h"
#include "lab/DNAMgr.h"
#include "lab/GameMgr.h"
#include "lab/GuideMgr.h"
#include "lab/ProjectorItem.h"
#include "lab/SuitMgr.h"
#include "lab/UIMgr.h"
#include "tests/lab/LabTestRig.h"

namespace Vesko {
namespace {

// Drives the lab as a player would: capsules are placed on the table's slots, the fusion button is
// tapped, and simulated time runs until the state changes. A fusion takes the lab from GAME to
// TESTING within 6.05 seconds, and ClearMonster brings it back to GAME within 3.6, so those waits
// have to come in that order before the next fusion. The fixture's rig is already at the console
// when a test starts; tests that need other options build a rig of their own.
class DnaFusion : public ::testing::Test {
protected:
    void SetUp() override {
        rig.Build();
        rig.ToConsole();
        ASSERT_EQ(rig.Game().state, GAMESTATE::GAME);
    }
    const std::string& Message() const { return rig.Ui().LastMessage(); }
    LabTestRig rig;
};

// The fusion button's refusals come in a fixed order, with fixed texts, and cost nothing.
TEST_F(DnaFusion, FusionButtonRefusalsInOrder) {
    struct Case {
        const char* what;
        std::vector<DNA> placed;
        // Set when the placed pair must be fused and cleared once before the tap under test, so
        // that the capsules on the table are already used up.
        bool fuseFirst;
        const char* message;
    };
    const Case cases[] = {
        {"empty table", {}, false, "请选择并放置DNA药剂"},
        {"one slot filled", {DNA::Red}, false, "请选择并放置DNA药剂"},
        {"a drained pair pressed again", {DNA::Red, DNA::Blue}, true, "该DNA药剂已使用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh rig, so capsules, messages and the fusion count cannot carry over
        // from the case before.
        LabTestRig local;
        local.Build();
        local.ToConsole();
        for (DNA kind : c.placed)
            local.Place(kind);
        if (c.fuseFirst) {
            local.TapFusion();
            local.frames.RunFor(6.05);
            local.Ui().Button_Clicked("ClearMonster");
            local.frames.RunFor(3.6);
            ASSERT_EQ(local.Game().state, GAMESTATE::GAME);
        }
        // Taken after any first fusion, which lowers the count itself, so the comparison covers
        // the refused tap alone.
        const int before = local.Dna().combinCount;
        local.TapFusion();
        EXPECT_EQ(local.Ui().LastMessage(), c.message);
        EXPECT_EQ(local.Dna().combinCount, before);
        EXPECT_FALSE(local.Dna().combining);
        EXPECT_EQ(local.Game().state, GAMESTATE::GAME);
    }
}

TEST_F(DnaFusion, CapsuleTapsRefusedOutsideGameAndOnAFullTable) {
    rig.Place(DNA::Red);
    rig.Place(DNA::Blue);
    // The table has two slots, so the third capsule is the one refused.
    rig.Place(DNA::Green);
    EXPECT_EQ(Message(), "操作台已经放不下");
    EXPECT_TRUE(rig.Shelf(DNA::Green).IsShow()) << "a refused capsule stays on the shelf";

    rig.TapFusion();
    rig.frames.RunFor(6.05);
    ASSERT_EQ(rig.Game().state, GAMESTATE::TESTING);
    // In GAME a tap on a filled slot sends its capsule back to the shelf; during TESTING the same
    // tap changes nothing but the message.
    rig.Tap("Slot_0");
    EXPECT_EQ(Message(), "当前无法选择DNA药剂");
    EXPECT_TRUE(rig.Slot(0).IsShow()) << "capsules cannot move while a monster is tested";

    // A rack capsule does nothing, whatever the state.
    rig.Ui().Button_Clicked("ClearMonster");
    rig.frames.RunFor(3.6);
    ASSERT_EQ(rig.Game().state, GAMESTATE::GAME);
    rig.Tap("Rack_0");
    EXPECT_TRUE(rig.Rack(0).IsShow());
}

TEST_F(DnaFusion, DrainedCapsuleReturnedShowsEmptyAndIsFullWhenPlacedAgain) {
    rig.FuseAndClear(DNA::Red, DNA::Blue);
    CapsuleDNA& red = rig.Shelf(DNA::Red);
    ASSERT_TRUE(red.IsShow());
    EXPECT_FALSE(red.drained) << "the shelf capsule's own flag is never set";
    EXPECT_TRUE(red.aniamtion->IsPlaying());
    // The emptied state shows in the clip being played, since the flag on the shelf capsule stays
    // false.
    EXPECT_EQ(std::string(red.aniamtion->Player().PlayingClip()), "Shelf_3_1") << "the empty look";

    rig.Place(DNA::Red);
    rig.Place(DNA::Blue);
    // Placing a capsule again clears the slot's drained flag, which is what would otherwise make
    // the fusion button refuse the pair.
    EXPECT_FALSE(rig.Slot(0).drained);
    EXPECT_FALSE(rig.Slot(1).drained);
    EXPECT_EQ(std::string(rig.Slot(0).aniamtion->Player().PlayingClip()), "Slot_0_0")
        << "the fill clip";
    const int before = rig.Dna().combinCount;
    rig.TapFusion();
    EXPECT_TRUE(rig.Dna().combining) << "a returned capsule can be fused again";
    // The count goes down by one for each accepted fusion, already at the tap and not when the
    // monster appears.
    EXPECT_EQ(rig.Dna().combinCount, before - 1);
}

TEST_F(DnaFusion, PairOrderDoesNotMatter) {
    std::string names[2];
    const std::pair<DNA, DNA> orders[2] = {{DNA::Red, DNA::Blue}, {DNA::Blue, DNA::Red}};
    for (int i = 0; i < 2; ++i) {
        rig.Place(orders[i].first);
        rig.Place(orders[i].second);
        // The slots keep the order of placing, so the two rounds really do hand the pair over in
        // opposite orders.
        EXPECT_EQ(rig.Slot(0).dna, orders[i].first);
        rig.TapFusion();
        rig.frames.RunFor(6.05);
        const Combin_Info* fusion = rig.Suit().CurrentFusion();
        ASSERT_NE(fusion, nullptr);
        names[i] = fusion->name;
        EXPECT_TRUE(fusion->item->ActiveSelf());
        rig.Ui().Button_Clicked("ClearMonster");
        rig.frames.RunFor(3.6);
        // Sends both used capsules back to the shelf, so the second round starts with an empty
        // table.
        rig.Tap("Slot_0");
        rig.Tap("Slot_1");
    }
    EXPECT_EQ(names[0], "蒸汽龟");
    EXPECT_EQ(names[0], names[1]);
    EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Info, "融合新怪物：蒸汽龟"));
}

TEST_F(DnaFusion, LastMatchingEntryWinsAndOthersHide) {
    SuitMgr& suit = rig.Suit();
    // A second entry for (red, blue), after the first: it wins, the first hides.
    engine::GameObject* extra = rig.engine.CreateObject("Fusion_Extra", suit.suitItem.Get());
    // The entry is written as blue and red while the request below is red and blue, so the match
    // must ignore order here too.
    suit.combin_Items.push_back({"第二只", DNA::Blue, DNA::Red, extra, nullptr});
    suit.Combin_Suit(DNA::Red, DNA::Blue);
    ASSERT_NE(suit.CurrentFusion(), nullptr);
    EXPECT_EQ(suit.CurrentFusion()->name, "第二只");
    // Counts visible fusion objects over the whole table; a result of 2 would mean the earlier
    // match was left showing.
    int shown = 0;
    for (const Combin_Info& fusion : suit.combin_Items)
        shown += fusion.item->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(DnaFusion, FullRackAddsNothingAndTheFusionGoesOn) {
    LabRigOptions oneRack;
    // A rack with a single place is full after the first fusion, so the second one finds no room.
    oneRack.rackSize = 1;
    LabTestRig small(oneRack);
    small.Build();
    small.ToConsole();
    small.FuseAndClear(DNA::Red, DNA::Blue);
    ASSERT_TRUE(small.Rack(0).IsShow());
    EXPECT_EQ(small.Rack(0).Combined(), (std::array<DNA, 2>{DNA::Red, DNA::Blue}));
    // The rack capsule's first renderer takes the colour of the first DNA in the pair; only the
    // red channel is compared.
    EXPECT_EQ(small.Rack(0).renderers[0]->tint.r, small.Dna().Get_Material(DNA::Red).r);

    small.Place(DNA::Green);
    small.Place(DNA::Pink);
    small.TapFusion();
    small.frames.RunFor(6.05);
    EXPECT_EQ(small.Game().state, GAMESTATE::TESTING);
    ASSERT_NE(small.Suit().CurrentFusion(), nullptr);
    // The second fusion still produces its own monster, even though its pair cannot be stored on
    // the rack.
    EXPECT_EQ(small.Suit().CurrentFusion()->name, "花妖");
    EXPECT_EQ(small.Rack(0).Combined(), (std::array<DNA, 2>{DNA::Red, DNA::Blue}))
        << "the full rack stays as it was";
}

TEST_F(DnaFusion, ResetReturnsTheTableAndEmptiesTheRack) {
    rig.FuseAndClear(DNA::Red, DNA::Blue);
    rig.Place(DNA::Green);
    ASSERT_TRUE(rig.Rack(0).IsShow());
    // The argument becomes the new fusion count. The green capsule goes from the slot back to the
    // shelf, and the rack entry is hidden.
    rig.Dna().Reset(5);
    EXPECT_EQ(rig.Dna().combinCount, 5);
    EXPECT_FALSE(rig.Slot(0).IsShow());
    EXPECT_TRUE(rig.Shelf(DNA::Green).IsShow());
    EXPECT_FALSE(rig.Rack(0).IsShow());
    EXPECT_EQ(rig.Projector().CombinState(), "<color=#00FF00>请选择放置DNA胶囊</color>");
}

// A pair the fusion table does not hold: an error, no mission, and the stage still clears
// through the routine that ends in Game_Check, so the lab never stays in TESTING.
TEST_F(DnaFusion, UnmatchedPairLogsCompletesNothingAndStillReturnsToGame) {
    LabRigOptions missing;
    // Removes the entry that red and blue normally produce, leaving the rest of the table as it
    // is.
    missing.dropFusions = {"蒸汽龟"};
    LabTestRig holey(missing);
    holey.Build();
    holey.ToConsole();
    holey.Place(DNA::Red);
    holey.Place(DNA::Blue);
    holey.TapFusion();
    holey.frames.RunFor(6.05);
    // The state still advances without a matching monster; the clearing step further down depends
    // on that.
    ASSERT_EQ(holey.Game().state, GAMESTATE::TESTING);
    EXPECT_EQ(holey.Suit().CurrentFusion(), nullptr);
    EXPECT_TRUE(holey.log.Contains(engine::LogLevel::Error,
                                   "SuitMgr: the fusion table has no entry for the pair (3, 5)"));
    EXPECT_EQ(holey.Missions().CompletedCount(), 0);
    holey.Ui().Button_Clicked("ClearMonster");
    holey.frames.RunFor(3.6);
    EXPECT_EQ(holey.Game().state, GAMESTATE::GAME);
}

TEST_F(DnaFusion, MonsterLookUpsOfUnknownIds) {
    const MonsterMgr& monsters = rig.Monsters();
    // The ids lie on both sides of the valid range. Name and description come back empty, but the
    // DNA falls back to LightBlue, a real value, so the DNA alone does not tell a caller that the
    // id is unknown.
    for (int id : {0, -1, 6, 99}) {
        EXPECT_EQ(monsters.Get_MonsterName(id), "");
        EXPECT_EQ(monsters.Get_MonsterDNA(id), DNA::LightBlue);
        EXPECT_EQ(DnaName(monsters.Get_MonsterDNA(id)), "浅蓝色");
        EXPECT_EQ(monsters.Get_MonsterDesc(id), "");
    }
    EXPECT_EQ(monsters.Get_MonsterDesc(1), "浑身冰冷的果冻怪物，\n碰到它的东西都会结霜。");
    // A base monster id out of range is refused with a warning and opens no door.
    const bool door = rig.Projector().DoorState();
    // The door's state was read beforehand, so the check holds whether the door started open or
    // closed.
    rig.Suit().Monster_Suit(9);
    EXPECT_EQ(rig.Projector().DoorState(), door);
    EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Warning, "SuitMgr: no base monster has id 9"));
}

}  // namespace
}  // namespace Vesko
