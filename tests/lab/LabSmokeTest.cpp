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
