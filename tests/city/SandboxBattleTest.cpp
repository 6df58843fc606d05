// The sandbox manager's rules: target choice, the battle's start and end, placement, the box
// entries' prices and adverts (granted and refused by the fake host side), the erase button,
// a recycled building, and the body pieces going back to the pool.

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "SandboxFixture.h"
#include "city/BodyDestroyClone.h"
#include "city/GameMgr.h"
#include "city/HealthItem.h"
#include "city/NewGuideMgr.h"
#include "city/PlayerView.h"
#include "city/SandboxBuilding.h"
#include "city/SandboxPaper.h"
#include "engine/ui/Button.h"
#include "shell/Constant.h"
#include "shell/FakeNativeSide.h"
#include "shell/RewardNode.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok {
namespace {

using testing::SandboxFixture;

/// A candidate that says where it stands: the rule test of FindTarget needs no walking.
class Candidate final : public engine::ComponentOf<Candidate, NewSandboxItem> {
public:
    // Set by each test in place of a real navigation mesh query.
    bool onMesh = true;
    bool OnNavMesh() const override { return onMesh; }
};

class SandboxBattle : public SandboxFixture {
protected:
    // The fake native side is installed before the sandbox is built. The player stands at z = -40,
    // away from the units that the tests place nearer the origin.
    void SetUp() override {
        RewardNode::RegisterTemplate(engine::TemplateRegistry::Of(t.engine));
        // The engine takes ownership of the fake; `side` only points at it, so that tests can
        // choose its answers and read its request count. The cast holds because the object
        // installed is the FakeNativeSide made in this same call.
        side = &static_cast<FakeNativeSide&>(
            NativeSide::Install(t.engine, std::make_unique<FakeNativeSide>()));
        Constant::Instance().isTest = false;
        BuildSandbox({.playerAt = {0.0f, 0.0f, -40.0f}});
    }
    // Guided is static and outlives the fixture. Resetting it here, and not at the end of the test
    // that sets it, also covers a test that stops early at a failed ASSERT.
    void TearDown() override { NewGuideMgr::Guided = false; }

    // Makes a candidate with 100 health. With `listed` false the manager never hears of it, which
    // suits an asker: it can search without being a possible target itself. Type and health are
    // filled in before AddItem, so the manager receives a finished item.
    Candidate* Stand(SandboxType type, glm::vec3 at, bool onMesh = true, bool listed = true) {
        engine::GameObject* o = t.engine.CreateObject("Candidate");
        o->SetPosition(at);
        auto* c = o->Add<Candidate>();
        c->type = type;
        c->onMesh = onMesh;
        c->healthItem = o->Add<HealthItem>();
        c->healthItem->Init(100.0f, {}, {});
        if (listed) mgr->AddItem(*c);
        return c;
    }

    FakeNativeSide* side = nullptr;
};

TEST_F(SandboxBattle, FindTargetTakesTheNearestOnTheMeshUnderAThousandTheEarlierOnATie) {
    // Both askers stand at the origin, so a candidate's distance is simply its one non-zero
    // coordinate.
    Candidate* asker = Stand(SandboxType::Allies, {0, 0, 0}, true, false);
    Candidate* enemyAsker = Stand(SandboxType::Enemy, {0, 0, 0}, true, false);
    HealthItem* playerHealth = player->healthItem.Get();
    struct Case {
        const char* name;
        std::vector<std::tuple<SandboxType, glm::vec3, bool>> others;
        const NewSandboxItem* asking;
        int winner;  // index into others, -1: the default
    };
    // "Papers before enemies" is an order of search, not a preference: in the first case the enemy
    // at 3 beats the paper at 5. It shows only on a tie, as in the second case, where both stand
    // at 4 and the paper wins although the enemy was added first. The range is exclusive, so
    // exactly 1000 is refused. In the last case 1 and 999.9 are both in range, and only being off
    // the mesh rules them out.
    const std::vector<Case> cases = {
        {"ally: papers before enemies, the nearest wins",
         {{SandboxType::Enemy, {3, 0, 0}, true}, {SandboxType::Paper, {5, 0, 0}, true}},
         asker,
         0},
        {"ally: a tie keeps the earlier (papers come first)",
         {{SandboxType::Enemy, {0, 0, 4}, true}, {SandboxType::Paper, {4, 0, 0}, true}},
         asker,
         1},
        {"ally: off the mesh does not count",
         {{SandboxType::Paper, {2, 0, 0}, false}, {SandboxType::Enemy, {9, 0, 0}, true}},
         asker,
         1},
        {"ally: 1000 away is too far, and allies have no default",
         {{SandboxType::Paper, {1000, 0, 0}, true}},
         asker,
         -1},
        {"enemy: the nearest ally",
         {{SandboxType::Allies, {8, 0, 0}, true}, {SandboxType::Allies, {6, 0, 0}, true}},
         enemyAsker,
         1},
        {"enemy: no ally on the mesh: the player",
         {{SandboxType::Allies, {1, 0, 0}, false}, {SandboxType::Allies, {999.9f, 0, 0}, false}},
         enemyAsker,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Candidate*> made;
        for (const auto& [type, at, onMesh] : c.others)
            made.push_back(Stand(type, at, onMesh));
        // Without a winner the default depends on who asks: an ally gets null, an enemy gets the
        // player's health.
        HealthItem* expected = nullptr;
        if (c.winner >= 0)
            expected = made[static_cast<std::size_t>(c.winner)]->healthItem.Get();
        else if (c.asking->type != SandboxType::Allies)
            expected = playerHealth;
        EXPECT_EQ(mgr->FindTarget(*c.asking), expected);
        for (Candidate* m : made) {
            // Taken off the manager's list before the object is destroyed, so the next case's
            // search cannot meet a leftover candidate.
            mgr->RemoveItem(*m);
            t.engine.Destroy(&m->Object());
        }
    }
    // Health is not asked: a candidate at 0 is still chosen (the state machine drops it).
    Candidate* dead = Stand(SandboxType::Paper, {1, 0, 0});
    dead->healthItem->Hurt(1000.0f);
    EXPECT_EQ(mgr->FindTarget(*asker), dead->healthItem.Get());
}

TEST_F(SandboxBattle, PeaceUntilTheFirstHammerBlowAndTheBattleEndsWithThePaperFigure) {
    auto* paper = Place("Paper_Kid", {0.0f, 0.0f, -30.0f});
    auto* ally = Place("Ally_Soldier", {0.0f, 0.0f, -20.0f});
    const glm::vec3 paperAt = paper->Object().Position();
    const glm::vec3 allyAt = ally->Object().Position();
    // Sixty frames of peace: the 0.1 allowed below leaves room for settling on the ground but not
    // for walking.
    t.frames.Step(60);
    EXPECT_LT(glm::distance(paper->Object().Position(), paperAt), 0.1f);
    EXPECT_LT(glm::distance(ally->Object().Position(), allyAt), 0.1f);
    EXPECT_FALSE(NewSandboxMgr::Fighting());
    // Drops whatever placing the units reported, so the exact lists below hold only what the
    // battle itself sends.
    notices.Clear();
    NewWeapon* hammer = player->currWeapon.Get();
    hammer->timer = 0.0f;
    hammer->Attack();
    // Comparing the whole list also checks that one blow announces the battle once, not several
    // times.
    EXPECT_EQ(notices.fights, (std::vector<bool>{true}));
    EXPECT_TRUE(ally->fighting);
    t.frames.Step(30);
    EXPECT_NE(ally->state, SandboxState::Idle) << "the ally goes for the paper figure";
    // 1000 damage against the battle's only paper figure. The end is checked after one more frame,
    // and the list then holds a single start and a single end.
    paper->healthItem->Hurt(1000.0f);
    t.frames.Step();
    EXPECT_EQ(notices.fights, (std::vector<bool>{true, false}));
    EXPECT_FALSE(NewSandboxMgr::Fighting());
    EXPECT_FALSE(ally->fighting);
    // A unit placed during a battle starts fighting; in peace it stands.
    EXPECT_FALSE(Place("Enemy_Thug", {5.0f, 0.0f, -25.0f})->fighting);
    // Starts the battle directly, without a hammer blow, so the next unit is placed while it is
    // running.
    mgr->FightState();
    EXPECT_TRUE(Place("Enemy_Raider", {-5.0f, 0.0f, -25.0f})->fighting);
}

TEST_F(SandboxBattle, PlacingListsOnceTurnsByTheInversePlayerTurnAndRefusesBadPoints) {
    player->Object().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    auto* ally = Place("Ally_Soldier", {3.0f, 0.0f, 3.0f});
    ASSERT_NE(ally, nullptr);
    // The player is turned by 30 degrees, so the unit must stand at -30.
    const glm::quat expected = glm::inverse(player->Object().Rotation());
    // A quaternion and its negative are the same turn, hence the absolute value. The dot product
    // is the cosine of half the angle between the two: 0.999 allows about 5 degrees, while a unit
    // that wrongly copied the player's turn would be 60 degrees off and score only 0.866.
    EXPECT_GT(std::abs(glm::dot(ally->Object().Rotation(), expected)), 0.999f);
    EXPECT_EQ(mgr->Count(SandboxType::Allies), 1);
    mgr->AddItem(*ally);
    EXPECT_EQ(mgr->Count(SandboxType::Allies), 1) << "listed once";
    EXPECT_GE(Played("10放置单位"), 1);

    auto* kiosk = Place<SandboxBuilding>("Building_Kiosk", {-6.0f, 0.0f, 0.0f});
    ASSERT_NE(kiosk, nullptr);
    EXPECT_TRUE(kiosk->inited);
    EXPECT_EQ(mgr->Count(SandboxType::Building), 0) << "buildings are not listed";

    notices.Clear();
    mgr->selectedItem = Entry("Paper_Kid");
    // Noted so that the refusals below can be shown to neither take a copy from the pool nor add
    // one.
    const std::size_t before = PoolMgr::Instance().Queued("Paper_Kid");
    for (const glm::vec3 bad :
         {glm::vec3(std::nanf(""), 0.0f, 0.0f), glm::vec3(0.0f, 1e9f, 0.0f)}) {
        mgr->PlaceItem(bad);
        // The kiosk was placed successfully just before, so null here means a refused placement
        // also clears lastPlaced instead of leaving the old unit in it.
        EXPECT_EQ(mgr->lastPlaced.Get(), nullptr);
    }
    EXPECT_EQ(mgr->Count(SandboxType::Paper), 0);
    EXPECT_EQ(PoolMgr::Instance().Queued("Paper_Kid"), before);
    mgr->selectedItem = nullptr;
    mgr->PlaceItem({1.0f, 0.0f, 1.0f});
    // The notices were cleared before the two bad points, so a single message also shows that
    // those were refused silently. Only the missing selection is reported to the player.
    EXPECT_EQ(notices.messages, (std::vector<std::string>{"请先选择放置对象"}));
}

// Each case clicks a fresh entry twice, because the difference between paying once and paying
// every time shows only on the second click. The guide moves once for the free unit and twice in
// each of the six cases, 13 steps in all, which stays below the 20 set up here.
TEST_F(SandboxBattle, EntriesChargeOrAskForAnAdvertOnceOrEveryTimeAndTheGuideAdvancesAlways) {
    NewGuideMgr* guide = t.engine.CreateObject("Guide")->Add<NewGuideMgr>();
    guide->parmes.resize(20);  // enough steps that the clicks below never reach its end
    NewGuideMgr::Guided = true;
    SandboxSelect* unit = Entry("Ally_Soldier");
    mgr->selectItems = {unit};
    unit->Selected();
    EXPECT_EQ(mgr->selectedItem.Get(), unit);
    EXPECT_EQ(guide->guideIndex, 1);

    struct Case {
        const char* name;
        // Mind the sense of `once`: true charges or asks on every click, false only until the
        // first click that is granted.
        bool reward, purchase, once;
        int score;
        FakeNativeSide::Answer answer;
        // Selected after the first and the second click, and the score after each.
        bool selected1, selected2;
        int score1, score2;
        std::vector<std::string> messages;
    };
    // The price is 10. From 25 the first click leaves 15; the second leaves 15 again when `once`
    // is false and 5 when it is true. With only 5 in hand both clicks are refused, the score stays
    // at 5 and the message comes twice.
    const std::vector<Case> cases = {
        {"paid once per match",
         false,
         true,
         false,
         25,
         FakeNativeSide::Answer::Grant,
         true,
         true,
         15,
         15,
         {}},
        {"paid every time",
         false,
         true,
         true,
         25,
         FakeNativeSide::Answer::Grant,
         true,
         true,
         15,
         5,
         {}},
        {"paid, too poor",
         false,
         true,
         true,
         5,
         FakeNativeSide::Answer::Grant,
         false,
         false,
         5,
         5,
         {"当前钻石不足", "当前钻石不足"}},
        {"advert once per match",
         true,
         false,
         false,
         0,
         FakeNativeSide::Answer::Grant,
         true,
         true,
         0,
         0,
         {}},
        {"advert every time",
         true,
         false,
         true,
         0,
         FakeNativeSide::Answer::Grant,
         true,
         true,
         0,
         0,
         {}},
        {"advert refused",
         true,
         false,
         false,
         0,
         FakeNativeSide::Answer::Refuse,
         false,
         false,
         0,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SandboxSelect* entry = t.engine.CreateObject("Paid")->Add<SandboxSelect>();
        entry->type = SandboxType::Enemy;
        entry->prefab = content.Template("Enemy_Thug");
        entry->reward = c.reward;
        entry->purchase = c.purchase;
        entry->once = c.once;
        entry->price = 10;
        // The score is static, so each case sets its own instead of inheriting what the last one
        // left.
        GameMgr::DestroyScore = c.score;
        side->answer = c.answer;
        side->videoRequests = 0;
        notices.Clear();
        const int guideBefore = guide->guideIndex;
        // A granted advert with `once` false is asked for one time only. A refusal unlocks
        // nothing, so the second click asks again and makes two, the same as with `once` true.
        // Paid entries never ask.
        const int expectedVideos =
            c.reward ? (c.once || c.answer != FakeNativeSide::Answer::Grant ? 2 : 1) : 0;
        // Cleared before each click, so a selection found afterwards was made by that click and
        // not left from an earlier one.
        mgr->selectedItem = nullptr;
        entry->Selected();
        EXPECT_EQ(mgr->selectedItem.Get() == entry, c.selected1);
        EXPECT_EQ(GameMgr::DestroyScore, c.score1);
        mgr->selectedItem = nullptr;
        entry->Selected();
        EXPECT_EQ(mgr->selectedItem.Get() == entry, c.selected2);
        EXPECT_EQ(GameMgr::DestroyScore, c.score2);
        EXPECT_EQ(side->videoRequests, expectedVideos);
        EXPECT_EQ(notices.messages, c.messages);
        EXPECT_EQ(guide->guideIndex, guideBefore + 2) << "refusals advance the guide too";
    }
}

// A weapon entry separates two things that go together for units: the highlight moves to the entry
// clicked, while selectedItem stays on the unit.
TEST_F(SandboxBattle, AWeaponEntryHandsOutItsWeaponKeepsTheUnitAndShowsItsOwnHighlight) {
    SandboxSelect* unit = Entry("Enemy_Thug");
    SandboxSelect* rifle = t.engine.CreateObject("Rifle")->Add<SandboxSelect>();
    rifle->type = SandboxType::Weapon;
    rifle->weapon = Weapons::Ak;
    for (SandboxSelect* s : {unit, rifle}) {
        s->highlight = t.engine.CreateObject("Highlight");
        mgr->selectItems.push_back(s);
    }
    unit->Selected();
    EXPECT_TRUE(unit->highlight->ActiveSelf());
    rifle->Selected();
    EXPECT_EQ(player->currWeapon->id, Weapons::Ak);
    EXPECT_EQ(mgr->selectedItem.Get(), unit) << "the unit stays selected for placing";
    EXPECT_FALSE(unit->highlight->ActiveSelf());
    EXPECT_TRUE(rifle->highlight->ActiveSelf()) << "the weapon entry's frame shows";
    EXPECT_FLOAT_EQ(NewSandboxMgr::Get_SafeDistance(), 4.0f);
}

TEST_F(SandboxBattle, TheFirstEraseIsFreeThenTheBadgeShowsAndAnAdvertIsAsked) {
    // One free erase is in stock. The count is static, so it is set here and not taken from an
    // earlier test.
    GameMgr::EraseCount = 1;
    engine::GameObject* panel = t.engine.CreateObject("PlayerView");
    PlayerView* view = panel->Add<PlayerView>();
    view->gravityUI.eraseVideo = t.engine.CreateObject("eraseVideo");
    view->gravityUI.eraseVideo->SetActive(false);
    view->Register();
    Place("Paper_Kid", {4.0f, 0.0f, -30.0f});
    Place("Ally_Soldier", {-4.0f, 0.0f, -30.0f});
    notices.Clear();
    side->videoRequests = 0;
    view->OnClick_Erase();
    // One paper figure and one ally were placed, so a sum of 0 shows that both kinds are cleared.
    EXPECT_EQ(mgr->Count(SandboxType::Paper) + mgr->Count(SandboxType::Allies), 0);
    EXPECT_EQ(notices.messages, (std::vector<std::string>{"已清除所有对象"}));
    EXPECT_EQ(side->videoRequests, 0);
    // With the free erase used up the badge appears at once, before the next click, so the player
    // can see that it will need an advert.
    EXPECT_TRUE(view->gravityUI.eraseVideo->ActiveSelf());
    Place("Paper_Kid", {4.0f, 0.0f, -30.0f});
    side->answer = FakeNativeSide::Answer::Refuse;
    view->OnClick_Erase();
    EXPECT_EQ(side->videoRequests, 1);
    EXPECT_EQ(mgr->Count(SandboxType::Paper), 1) << "a refused advert erases nothing";
    side->answer = FakeNativeSide::Answer::Grant;
    view->OnClick_Erase();
    EXPECT_EQ(mgr->Count(SandboxType::Paper), 0);
    // The free erase took the count from 1 to 0. The rewarded one must leave it there and not push
    // it to -1.
    EXPECT_EQ(GameMgr::EraseCount, 0) << "a rewarded erase costs no free one";
    view->Clear();
}

// Two round trips through the pool: a damaged building must come back whole when placed again, and
// the pieces of a broken figure must return by themselves in time.
TEST_F(SandboxBattle, ARecycledBuildingComesBackWholeAndBodyPiecesGoBackWithinTwoToFourSeconds) {
    auto* kiosk = Place<SandboxBuilding>("Building_Kiosk", {-8.0f, 0.0f, -20.0f});
    t.frames.Step(10);
    auto* voxels = kiosk->Object().Get<Frangor::DynamicVoxelObj>();
    ASSERT_NE(voxels, nullptr);
    const int whole = voxels->ActiveVoxelCount();
    // Guards the comparison at the end: a model that failed to load would have no voxels and match
    // itself at 0.
    ASSERT_GT(whole, 100);
    // Start and end are the same point, so the sphere does not sweep along a path but cuts once,
    // at the kiosk's centre.
    voxels->AddDestruction(
        Frangor::Destruction::DestructionData(Frangor::Destruction::DestructionType::Sphere,
                                              kiosk->CenterPoint(), kiosk->CenterPoint(), 6.0f));
    t.frames.Step(6);
    ASSERT_LT(voxels->ActiveVoxelCount(), whole);
    kiosk->Recycle();
    auto* again = Place<SandboxBuilding>("Building_Kiosk", {-8.0f, 0.0f, -20.0f});
    // The pool handing back the same copy is also what keeps `voxels` valid for the count below.
    EXPECT_EQ(again, kiosk) << "the pooled copy is reused";
    t.frames.Step(10);
    EXPECT_EQ(voxels->ActiveVoxelCount(), whole);

    auto* enemy = Place("Enemy_Thug", {6.0f, 0.0f, -20.0f});
    // Read before the damage, because the figure breaks apart and leaves the field when it dies.
    const glm::vec3 fell = enemy->CenterPoint();
    enemy->healthItem->Hurt(1000.0f);
    t.frames.Step();
    std::vector<engine::GameObject*> flying;
    // The pieces are children of one pool node, flying or not. Being active tells the ones in use
    // from those waiting, and the pointers are kept so that the same six can be followed later.
    for (engine::GameObject* piece :
         PoolMgr::Instance().Root()->FindChild("BodyPiecePool")->Children())
        if (piece->ActiveSelf()) flying.push_back(piece);
    ASSERT_EQ(flying.size(), 6u);
    t.frames.RunFor(0.3);
    // The pieces scatter, so a single one proves little. The mean of all six shows the push they
    // share, along world z and not the figure's own facing.
    glm::vec3 mean(0.0f);
    for (engine::GameObject* piece : flying)
        mean += piece->Position() / 6.0f;
    EXPECT_GT(mean.z - fell.z, 0.4f) << "thrown forward in world axes";
    const std::size_t pieces = 6;
    EXPECT_EQ(PoolMgr::Instance().Queued("BodyPiece"), 0u);
    t.frames.RunRealFor(1.9);
    EXPECT_EQ(PoolMgr::Instance().Queued("BodyPiece"), 0u) << "none back before 2 s";
    // 1.9 and 2.2 make 4.1 seconds, just past the upper limit, so even the slowest piece must be
    // back in the queue.
    t.frames.RunRealFor(2.2);
    EXPECT_EQ(PoolMgr::Instance().Queued("BodyPiece"), pieces) << "all back by 4 s";
}

}  // namespace
}  // namespace Tarnok
