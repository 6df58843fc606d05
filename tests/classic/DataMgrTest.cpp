// The classic progress store: defaults of a fresh install, reads clamped against a corrupt or
// hand-edited store, the write rules, and the weapon and chest operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ClassicFixture.h"
#include "classic/DataMgr.h"

namespace Classic::testing {
namespace {

// Each test starts from the fixture's new in-memory store, so values written by one test cannot
// reach the next.
class Store : public ClassicFixture {};

TEST_F(Store, FreshInstallAnswersTheDefaults) {
    EXPECT_EQ(DataMgr::Volume(), 100);
    EXPECT_EQ(DataMgr::Sensitivity(), 10);
    EXPECT_EQ(DataMgr::View(), 5);
    EXPECT_TRUE(DataMgr::Vibration());
    EXPECT_TRUE(DataMgr::Guide());
    EXPECT_EQ(DataMgr::SyringeType(), 0);
    EXPECT_EQ(DataMgr::EraseCount(), 1);
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 0);
    EXPECT_EQ(DataMgr::WeaponProgress(), 0);
    EXPECT_EQ(DataMgr::InvadeLevelUnlocks(), 1);
    EXPECT_EQ(DataMgr::InvadeLevelStars(), 0);
    EXPECT_TRUE(DataMgr::WeaponUnlocked(0));
    for (int i = 1; i < DataMgr::kWeaponCount; ++i)
        EXPECT_FALSE(DataMgr::WeaponUnlocked(i)) << i;
    // 30 and 60 are the thresholds that can still be unclaimed.
    EXPECT_FALSE(DataMgr::InvadeStarReward(30));
    EXPECT_FALSE(DataMgr::InvadeStarReward(60));
    EXPECT_TRUE(DataMgr::InvadeStarReward(45));  // any other number counts as claimed
}

// A corrupt store never reaches a screen: each read is clamped to what the pages can show.
TEST_F(Store, CorruptValuesAreClampedWhenRead) {
    struct Case {
        const char* key;
        int stored;
        // A std::function holds both the plain getters and the lambdas. InvadeLevelStars needs a
        // lambda because it is overloaded and the per-level read takes the level's index.
        std::function<int()> read;
        int expected;
    };
    // The rows fix these ranges: unlocked levels 1 to 90, stars 0 to 3, volume 0 to 100, view 0 to
    // 10, sensitivity at least 1, syringe type at most 5, and coins, progress and erasers never
    // negative.
    const Case cases[] = {
        {"InvadeLevelUnlocks", 0, DataMgr::InvadeLevelUnlocks, 1},
        {"InvadeLevelUnlocks", -5, DataMgr::InvadeLevelUnlocks, 1},
        {"InvadeLevelUnlocks", 1000, DataMgr::InvadeLevelUnlocks, 90},
        {"InvadeLevel_0_Stars", 7, [] { return DataMgr::InvadeLevelStars(0); }, 3},
        {"InvadeLevel_0_Stars", -2, [] { return DataMgr::InvadeLevelStars(0); }, 0},
        {"ReviveCoinCount", -3, DataMgr::ReviveCoinCount, 0},
        {"WeaponProgress", -40, DataMgr::WeaponProgress, 0},
        {"Sound", 150, DataMgr::Volume, 100},
        {"Sound", -4, DataMgr::Volume, 0},
        {"Sensitivity", 0, DataMgr::Sensitivity, 1},
        {"View", 12, DataMgr::View, 10},
        {"View", -1, DataMgr::View, 0},
        {"Syringes", 9, DataMgr::SyringeType, 5},
        {"EraseCount", -3, DataMgr::EraseCount, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Clears the previous row's key so that each read depends on this row's value alone.
        settings->DeleteAll();
        settings->SetInt(c.key, c.stored);
        engine.Destroy(&DataMgr::Instance().Object());  // a new run: the caches start empty
        frames.Step();
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST_F(Store, ALaterCopyDestroysItselfAndTheFirstSurvivesSceneChanges) {
    // Taking the reference first makes sure an instance exists before the copy is added; otherwise
    // the copy could become the first.
    DataMgr& first = DataMgr::Instance();
    engine.CreateObject("DataMgrCopy")->Add<DataMgr>();
    frames.Step();
    EXPECT_EQ(Find("DataMgrCopy"), nullptr);
    engine.Scenes().LoadNow("Loading");
    EXPECT_EQ(&DataMgr::Instance(), &first);
}

TEST_F(Store, TextInAnIntegerKeyReadsAsTheDefault) {
    settings->SetString("ReviveCoinCount", "lots");
    settings->SetString("InvadeLevelUnlocks", "ninety");
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 0);
    // The default here is 1, not 0, so unreadable text still leaves the first level open.
    EXPECT_EQ(DataMgr::InvadeLevelUnlocks(), 1);
}

// The checks read the raw settings, which shows that a value is limited before it is stored and
// not just when it is read back.
TEST_F(Store, WritesKeepTheirRules) {
    DataMgr::SetInvadeLevelUnlocks(0);
    EXPECT_EQ(settings->GetInt("InvadeLevelUnlocks"), 1);
    DataMgr::SetInvadeLevelUnlocks(-7);
    EXPECT_EQ(settings->GetInt("InvadeLevelUnlocks"), 1);
    DataMgr::SetInvadeLevelUnlocks(12);
    EXPECT_EQ(settings->GetInt("InvadeLevelUnlocks"), 12);
    EXPECT_EQ(DataMgr::InvadeLevelUnlocks(), 12);
    DataMgr::SetView(12);
    EXPECT_EQ(settings->GetInt("View"), 10);
    DataMgr::SetSyringeType(9);
    EXPECT_EQ(settings->GetInt("Syringes"), 5);
    DataMgr::SetEraseCount(-3);
    EXPECT_EQ(settings->GetInt("EraseCount"), 0);
    DataMgr::SetReviveCoinCount(42);
    EXPECT_EQ(settings->GetInt("ReviveCoinCount"), 42);
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 42);
}

TEST_F(Store, TheViewCacheKeepsItsFirstValueButReadsAnswerTheStore) {
    settings->SetInt("View", 3);
    EXPECT_EQ(DataMgr::View(), 3);
    settings->SetInt("View", 8);
    EXPECT_EQ(DataMgr::View(), 8);
    // The static field keeps the 3 from the first read while View() follows the store to 8. Code
    // that needs the current value must call View() and not read the field.
    EXPECT_EQ(DataMgr::view, 3);
}

TEST_F(Store, StarProgressUnlocksEveryWeaponButTheDailyOnesThenAnswersMinusOne) {
    std::vector<int> order;
    // Each pass unlocks the weapon just offered, so the next call moves on to another, until -1
    // says that none is left.
    for (int index = DataMgr::LockWeaponIndex(); index != -1; index = DataMgr::LockWeaponIndex()) {
        order.push_back(index);
        DataMgr::WeaponUnlock(index);
        // Stops the test if an index keeps coming back after its unlock, which would otherwise
        // loop forever.
        ASSERT_LT(order.size(), 13u);
    }
    // Weapons 4, 8 and 12 are left out because the seven-day rewards hand them out, so they stay
    // locked however far the star progress goes.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 5, 6, 7, 9, 10, 11}));
    EXPECT_FALSE(DataMgr::WeaponUnlocked(4));
    EXPECT_FALSE(DataMgr::WeaponUnlocked(8));
    EXPECT_FALSE(DataMgr::WeaponUnlocked(12));
}

TEST_F(Store, StarsOfLockedLevelsDoNotCount) {
    // Two unlocked levels means indices 0 and 1. Their 3 and 2 stars add up to 5, and the 3 stars
    // stored for index 2 stay out of the total.
    DataMgr::SetInvadeLevelUnlocks(2);
    DataMgr::InvadeLevelStars(0, 3);
    DataMgr::InvadeLevelStars(1, 2);
    DataMgr::InvadeLevelStars(2, 3);  // a level not yet unlocked
    EXPECT_EQ(DataMgr::InvadeLevelStars(), 5);
    DataMgr::InvadeStarReward(30, true);
    // 45 is not a known threshold, so the write must store nothing, and the second reward's key
    // must still be absent.
    DataMgr::InvadeStarReward(45, true);  // ignored
    EXPECT_EQ(settings->GetInt("InvadeStarReward_1"), 1);
    EXPECT_FALSE(settings->HasKey("InvadeStarReward_2"));
}

}  // namespace
}  // namespace Classic::testing
