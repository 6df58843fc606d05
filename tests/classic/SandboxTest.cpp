// The classic sandbox rules: placing, the fight's start and stop, targets, clearing, erase, the
// unit's frame and the syringe effects.

#include <cstdlib>

#include "CharacterRig.h"
#include "classic/sandbox/UnitGroup.h"
#include "shell/PoolMgr.h"

namespace Classic::testing {
namespace {

// Units here are mostly placed the way the game does it: kind and index go into DataMgr,
// SandboxMgr::Create reads them and files the new object in its lists, and Fight, StopFight and
// Erase then work through those lists. The fixture fills the template lists first, then makes the
// character and runs a frame. Units from MakeUnit bypass Create, which suits cases about a single
// unit or a planet bot. This planet just counts removals, so a test can tell that a dead bot was
// reported to it.
class Planet final : public engine::ComponentOf<Planet, UnitGroup> {
public:
    int removed = 0;
    void Remove_Item(SandboxItem&) override { ++removed; }
};

class SandboxTest : public CharacterRig {
protected:
    // The template counts differ, so the same index can be right for one kind and wrong for
    // another: 3 is the last ally but one past the last enemy. Ships get no templates at all.
    SandboxTest() {
        link = engine.CreateObject("Link")->Add<FakeSandboxLink>();
        sandbox = engine.CreateObject("Sandbox")->Add<SandboxMgr>();
        AddTemplates(sandbox->papers, "Paper", ITEM_TYPE::PAPER, 2);
        AddTemplates(sandbox->enemies, "Enemy", ITEM_TYPE::ENEMIES, 3);
        AddTemplates(sandbox->allies, "Ally", ITEM_TYPE::ALLIES, 4);
        // This template has no SandboxItem, so a placed wall is an object without a unit.
        engine::GameObject* wall = engine.CreateTemplate("Wall");
        sandbox->construction.emplace_back(wall);
        MakeCharacter(GAMEMODE::Sandbox);
        frames.Step();
    }
    // Paper and enemy units share the tag "Enemy", so the type is what keeps them apart. The
    // number in a template's name is its index in the list, which later checks on names and logs
    // rely on.
    void AddTemplates(std::vector<engine::ObjectRef>& list, const std::string& name, ITEM_TYPE type,
                      int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject* object = engine.CreateTemplate(name + std::to_string(i));
            object->SetTag(type == ITEM_TYPE::ALLIES ? "Allies" : "Enemy");
            auto* unit = object->Add<SandboxItem>();
            unit->type = type;
            unit->movable = true;
            list.emplace_back(object);
        }
    }
    // Goes through DataMgr because Create takes only a position. It never returns null: with no
    // object or no unit it records a failure and aborts. Walls therefore have to be placed by
    // calling Create directly.
    SandboxItem* Place(ITEM_TYPE type, int index, glm::vec3 at) {
        DataMgr::SetItemType(type);
        DataMgr::SetItemIndex(index);
        engine::GameObject* placed = sandbox->Create(at);
        SandboxItem* unit = placed != nullptr ? placed->Get<SandboxItem>() : nullptr;
        if (unit == nullptr) {
            ADD_FAILURE() << "nothing placed";
            std::abort();
        }
        return unit;
    }

    FakeSandboxLink* link = nullptr;
    SandboxMgr* sandbox = nullptr;
};

TEST_F(SandboxTest, CreateRefusesKindsWithoutTemplatesAndIndexesOutOfRange) {
    struct Case {
        ITEM_TYPE type;
        int index;
        bool made;
        const char* logged;
    };
    // Two refusals are told apart: a kind that has a list but no entry at the index, as with the
    // empty ships, and a kind that has no list, as with syringes. The value 9 lies outside the
    // named kinds and is logged as NONE.
    const Case cases[] = {
        {ITEM_TYPE::PAPER, 1, true, "创建PAPER_1"},
        {ITEM_TYPE::ALLIES, 3, true, "创建ALLIES_3"},
        {ITEM_TYPE::ENEMIES, 3, false, "no ENEMIES template at index 3"},
        {ITEM_TYPE::PAPER, -1, false, "no PAPER template at index -1"},
        {ITEM_TYPE::SHIPS, 0, false, "no SHIPS template at index 0"},
        {ITEM_TYPE::SYRINGES, 0, false, "kind SYRINGES has no templates"},
        {static_cast<ITEM_TYPE>(9), 0, false, "kind NONE has no templates"},
    };
    for (const Case& c : cases) {
        DataMgr::SetItemType(c.type);
        DataMgr::SetItemIndex(c.index);
        // Taken before each call, because the list keeps the units of earlier cases; a refused
        // call must leave it as it was.
        const std::size_t before = sandbox->allItems.size();
        EXPECT_EQ(sandbox->Create({0.0f, 0.0f, 0.0f}) != nullptr, c.made) << c.logged;
        EXPECT_EQ(sandbox->allItems.size(), before + (c.made ? 1u : 0u)) << c.logged;
        EXPECT_TRUE(
            LogHas(log, c.made ? engine::LogLevel::Info : engine::LogLevel::Warning, c.logged))
            << c.logged;
    }
    // Two units were made, one paper and one ally. The paper counts among the enemies, and both
    // are movable, hence 1, 1 and 2.
    EXPECT_EQ(sandbox->enemyItems.size(), 1u);
    EXPECT_EQ(sandbox->allieItems.size(), 1u);
    EXPECT_EQ(sandbox->movableItems.size(), 2u);
}

TEST_F(SandboxTest, AnOutOfRangeMapIsClampedWithALog) {
    const int asked[] = {-4, 1, 7};
    const int used[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        // Set before the manager is added, since the map is already expected to be settled right
        // after Add. The valid range is 0 to 2, so -4 becomes 0 and 7 becomes 2.
        DataMgr::GameMapIndex = asked[i];
        auto* other = engine.CreateObject("Sandbox2")->Add<SandboxMgr>();
        EXPECT_EQ(other->map, used[i]) << asked[i];
        engine.Destroy(&other->Object());
        frames.Step();
    }
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "map 7 is out of range, map 2 is used"));
}

TEST_F(SandboxTest, FiringWithOnlyAlliesStartsNoFightYetSetsEveryUnitFighting) {
    SandboxItem* ally = Place(ITEM_TYPE::ALLIES, 0, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(ally, nullptr);
    // The manager's flag and the units' flags can differ: with no enemy present the manager stays
    // out of the fight while the ally is set fighting.
    sandbox->Fight();
    EXPECT_FALSE(sandbox->fighting);
    EXPECT_TRUE(ally->fighting);
    // A newly placed unit follows the manager's flag, not that of the ally, which is still
    // fighting at this point.
    SandboxItem* enemy = Place(ITEM_TYPE::ENEMIES, 0, {5.0f, 0.0f, 0.0f});
    EXPECT_FALSE(enemy->fighting) << "placed outside a fight";
    sandbox->Fight();
    EXPECT_TRUE(sandbox->fighting);
    EXPECT_TRUE(enemy->fighting);
    // Stopping also drops the targets, so no unit keeps a reference to an old opponent.
    sandbox->StopFight();
    EXPECT_FALSE(sandbox->fighting);
    EXPECT_FALSE(ally->fighting);
    EXPECT_FALSE(enemy->target);
}

TEST_F(SandboxTest, TargetsNearestEnemyForAlliesAndTheCharacterForPlanetBotsOrWithoutAllies) {
    SandboxItem* ally = Place(ITEM_TYPE::ALLIES, 0, {0.0f, 0.0f, 0.0f});
    SandboxItem* first = Place(ITEM_TYPE::ENEMIES, 0, {3.0f, 0.0f, 0.0f});
    // Both enemies are exactly 3 units from the ally, so the one placed first must be kept on an
    // equal distance. The paper at 8 is a candidate too, but farther away.
    SandboxItem* tie = Place(ITEM_TYPE::ENEMIES, 1, {-3.0f, 0.0f, 0.0f});
    Place(ITEM_TYPE::PAPER, 0, {8.0f, 0.0f, 0.0f});
    EXPECT_EQ(sandbox->NearestTarget(*ally).Get(), &first->Object()) << "the earlier wins a tie";
    EXPECT_EQ(sandbox->NearestTarget(*tie).Get(), &ally->Object());

    // The bot stands 1 unit from the ally, so nearest-first alone would choose the ally. Having a
    // planet overrides the distance.
    SandboxItem& bot = MakeUnit("Bot", ITEM_TYPE::ENEMIES, {1.0f, 0.0f, 0.0f});
    auto* planet = engine.CreateObject("Planet")->Add<Planet>();
    bot.planetMgr = planet;
    EXPECT_EQ(sandbox->NearestTarget(bot).Get(), player) << "a planet bot keeps the character";

    // Stays null and serves as the expected value below.
    SandboxItem* wall = nullptr;
    DataMgr::SetItemType(ITEM_TYPE::CONSTRUCTION);
    DataMgr::SetItemIndex(0);
    engine::GameObject* placed = sandbox->Create({0.0f, 0.0f, 0.0f});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Get<SandboxItem>(), wall) << "a construction without a unit is placed";

    // The frame after the death comes before the next question, so that the ally has left the
    // running before a target is chosen again.
    ally->Death();
    frames.Step();
    EXPECT_EQ(sandbox->NearestTarget(*first).Get(), player) << "no ally left: the character";
    bot.Death();
    EXPECT_EQ(planet->removed, 1) << "a planet bot leaves its planet, not the sandbox lists";
}

TEST_F(SandboxTest, AHostileUnitDoesNotChaseACharacterMoreThanTwoUnitsAboveIt) {
    SandboxItem* enemy = Place(ITEM_TYPE::ENEMIES, 0, {0.0f, 0.0f, 5.0f});
    sandbox->Fight();
    struct Case {
        float height;
        bool planet;
        bool chases;
    };
    // The enemy stands at height 0: 1.5 is within the limit of 2 and 2.5 is beyond it, while the
    // same 2.5 is allowed once the unit has a planet.
    const Case cases[] = {{1.5f, false, true}, {2.5f, false, false}, {2.5f, true, true}};
    auto* planet = engine.CreateObject("Planet")->Add<Planet>();
    for (const Case& c : cases) {
        player->SetPosition({0.0f, c.height, 0.0f});
        enemy->planetMgr = c.planet ? planet : nullptr;
        // Target and state are set afresh on each pass, because the frame run for the case before
        // may have changed both.
        enemy->target = player;
        enemy->currentState = ITEM_STATE::NONE;
        frames.Step();
        // Any state other than IDLE counts as chasing; the test does not depend on which one is
        // chosen.
        EXPECT_EQ(enemy->state != ITEM_STATE::IDLE, c.chases) << c.height << " planet " << c.planet;
    }
}

TEST_F(SandboxTest, KillingTheLastEnemyStopsTheFightAndEndsTheGuideWithItsClosingToast) {
    SandboxItem* ally = Place(ITEM_TYPE::ALLIES, 0, {0.0f, 0.0f, 0.0f});
    SandboxItem* enemy = Place(ITEM_TYPE::ENEMIES, 0, {3.0f, 0.0f, 0.0f});
    sandbox->Fight();
    ASSERT_TRUE(sandbox->fighting);
    // The guide stands at tip 12 when the enemy dies, and -1 afterwards shows that it has ended.
    link->tip = 12;
    // The 500 damage is far more than the unit's health, so a single hit kills, and with no enemy
    // left the fight has to stop without a call to StopFight.
    enemy->Hurt(engine::ObjectRef(&ally->Object()), 500.0f);
    frames.Step();
    EXPECT_TRUE(enemy->Dead);
    EXPECT_FALSE(sandbox->fighting);
    EXPECT_FALSE(ally->fighting);
    EXPECT_EQ(link->tip, -1);
    EXPECT_EQ(Toast(), "探索更多的区域，尽情打造属于你的沙盒世界吧");
    Run(4.9);
    EXPECT_FALSE(Toast().empty()) << "shown for 5 s";
    EXPECT_EQ(sandbox->allItems.size(), 1u);
}

TEST_F(SandboxTest, EraseRecyclesEverythingSpendsTheFreeEraseAndShowsTheAdvertMarker) {
    engine::GameObject* marker = engine.CreateObject("Video");
    sandbox->video = marker;
    Place(ITEM_TYPE::PAPER, 1, {0.0f, 0.0f, 0.0f});
    Place(ITEM_TYPE::ALLIES, 2, {1.0f, 0.0f, 0.0f});
    sandbox->Fight();
    // With one free erase left, spending it brings the count to 0, and that is when the marker has
    // to appear.
    DataMgr::SetEraseCount(1);
    sandbox->Erase();
    EXPECT_TRUE(sandbox->allItems.empty());
    EXPECT_TRUE(sandbox->enemyItems.empty());
    EXPECT_FALSE(sandbox->fighting);
    EXPECT_EQ(DataMgr::EraseCount(), 0);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(link->vehicleClears, 1);
    EXPECT_EQ(Toast(), "已清除所有单位");
    // The pool files a recycled copy under its template's name, without the "(Clone)" ending that
    // the placed object carries.
    EXPECT_EQ(Tarnok::PoolMgr::Instance().Queued("Paper1"), 1u);
}

TEST_F(SandboxTest, SyringeShrinkAndGrowKeepTheirRangeAndRoundToOneDecimal) {
    struct Step {
        float from;
        float step;
        float to;
    };
    // Limits first: 0.2 - 0.1 is held at 0.2 and 2.4 + 0.2 at 2.5. The last three rows land on
    // halves, 0.25, 0.65 and 0.95, and go to the even tenth: 0.2, 0.6 and 1.0.
    const Step steps[] = {{1.0f, -0.1f, 0.9f}, {0.3f, -0.1f, 0.2f},  {0.2f, -0.1f, 0.2f},
                          {2.4f, 0.2f, 2.5f},  {0.35f, -0.1f, 0.2f}, {0.45f, 0.2f, 0.6f},
                          {0.75f, 0.2f, 1.0f}};
    for (const Step& s : steps) {
        EXPECT_FLOAT_EQ(SandboxItem::StepScaleRate(s.from, s.step), s.to) << s.from << s.step;
    }
    SandboxItem* paper = Place(ITEM_TYPE::PAPER, 0, {0.0f, 0.0f, 0.0f});
    // Without this switch the syringe would only show the "no effect" toast and leave the scale
    // alone.
    paper->scalable = true;
    DataMgr::SetSyringeType(0);
    // Five shrinks of 0.1 take 1.0 to 0.5. Five more would reach 0, but stop at the lower limit of
    // 0.2. Rounding at each step keeps small float errors from adding up.
    for (int i = 0; i < 5; ++i)
        paper->SyringeBuff();
    EXPECT_FLOAT_EQ(paper->scaleRate, 0.5f);
    EXPECT_FLOAT_EQ(paper->Object().LocalScale().x, 0.5f);
    for (int i = 0; i < 5; ++i)
        paper->SyringeBuff();
    EXPECT_FLOAT_EQ(paper->scaleRate, 0.2f) << "a shrink at 0.2 changes nothing";
    DataMgr::SetSyringeType(1);
    // At the table's step of 0.2, twelve grows already pass the top, 0.2 + 2.4 = 2.6, so the
    // remaining ones have to leave the scale at 2.5.
    for (int i = 0; i < 20; ++i)
        paper->SyringeBuff();
    EXPECT_FLOAT_EQ(paper->scaleRate, 2.5f);
}

TEST_F(SandboxTest, SyringeShieldAndKillApplyOrToastByTheUnitsSwitches) {
    struct Case {
        const char* name;
        int kind;
        bool movable;
        bool scalable;
        bool invincible;
        const char* toast;
        // Means invincible after the syringe, whether the unit started so or became so. This is
        // why the already invincible cases expect true.
        bool shielded;
        bool killed;
    };
    // The order of the checks shows in the two invincible kills: a movable unit gets the toast
    // about being invincible, but a construction gets the "no effect" one, so movability is judged
    // before the shield.
    const Case cases[] = {
        {"shrink, not scalable", 0, true, false, false, "药水效果对该单位无效", false, false},
        {"shield on a movable unit", 4, true, false, false, "", true, false},
        {"shield on a construction", 4, false, false, false, "药水效果对该单位无效", false, false},
        {"kill", 5, true, false, false, "", false, true},
        {"kill a shielded unit", 5, true, false, true, "该单位处于无敌状态", true, false},
        {"kill an invincible construction", 5, false, false, true, "药水效果对该单位无效", true,
         false},
        {"kind 2 does nothing", 2, true, true, false, "", false, false},
    };
    for (const Case& c : cases) {
        SandboxItem& unit = MakeUnit(c.name, ITEM_TYPE::ENEMIES, {0.0f, 0.0f, 0.0f}, c.movable);
        unit.scalable = c.scalable;
        unit.invincible = c.invincible;
        // Hides the toast of the case before; otherwise the cases that expect no toast would read
        // the old text.
        if (MessageMgr* messages = MessageMgr::Instance()) messages->content->SetActive(false);
        DataMgr::SetSyringeType(c.kind);
        unit.SyringeBuff();
        EXPECT_EQ(Toast(), c.toast) << c.name;
        EXPECT_EQ(unit.invincible, c.shielded) << c.name;
        EXPECT_EQ(unit.currHealth <= 0.0f, c.killed) << c.name;
        EXPECT_EQ(unit.scaleRate, 1.0f) << c.name;
    }
}

}  // namespace
}  // namespace Classic::testing
