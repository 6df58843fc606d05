/*
 * Builds the whole lab and checks that it reaches the menu and then the console with a full count
 * of fusions, and that a second manager gives way to the first.
 */
#include <gtest/gtest.h>

#include "lab/DNAMgr.h"
#include "lab/GameMgr.h"
#include "lab/UIMgr.h"
#include "tests/lab/LabTestRig.h"

namespace Vesko {

TEST(LabSmoke, BuildsToMenuAndReachesTheConsole) {
    LabTestRig rig;
    rig.Build();
    EXPECT_EQ(rig.Game().state, GAMESTATE::MENU);
    rig.ToConsole();
    EXPECT_EQ(rig.Game().state, GAMESTATE::GAME);
    EXPECT_EQ(rig.Dna().combinCount, 7);
}

}  // namespace Vesko

namespace Vesko {

TEST(LabSmoke, ASecondManagerDestroysItself) {
    LabTestRig rig;
    rig.Build();
    DNAMgr* first = &rig.Dna();
    engine::GameObject* other = rig.engine.CreateObject("SecondLab");
    DNAMgr* second = other->Add<DNAMgr>();
    // The copy is already dead when Add returns, and Instance still points to the first.
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(DNAMgr::Instance(), first);
    GameMgr* secondGame = other->Add<GameMgr>();
    EXPECT_FALSE(secondGame->IsAlive());
    // Gives a surviving copy a frame in which to act.
    rig.frames.Step();
    EXPECT_EQ(rig.Game().state, GAMESTATE::MENU) << "the copy ran no Game_Load";
}

}  // namespace Vesko
