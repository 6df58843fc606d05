// The City scene's selection box through the real UI (it pauses the match, hands the gravity
// tool over, switches its lists, closes and resumes; its entries show their labels and keep their
// names for the buttons and the unlock record), and a seeded battle of ten allies against
// ten enemies and five paper figures on the real navigation, run twice in fresh engines.

#include <glm/geometric.hpp>
#include <sstream>

#include "CityWorldFixture.h"
#include "city/BoxView.h"
#include "city/NewSandboxMgr.h"
#include "city/Player.h"
#include "city/SandboxSelect.h"
#include "engine/base/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/NewDataMgr.h"

namespace Tarnok {
namespace {

using testing::CityWorld;

class CityBox : public CityWorld {};

TEST_F(CityBox, TheBoxPausesHandsOverTheGravityToolSwitchesListsAndResumes) {
    LoadCity();
    ASSERT_TRUE(ui.Click("boxBtn")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(State("gameState"), "Paused");
    EXPECT_NE(State("views").find("BoxView"), std::string::npos);
    EXPECT_EQ(State("player.weapon"), "Gravity");
    BoxView& box = Part<BoxView>("BoxView");
    EXPECT_EQ(box.ShownCategory(), 0);
    ASSERT_TRUE(ui.Click("toggleWeapons")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(box.ShownCategory(), 5);
    for (int i = 0; i < BoxView::kCategories; ++i)
        EXPECT_EQ(box.lists[static_cast<std::size_t>(i)]->ActiveSelf(), i == 5);
    ASSERT_TRUE(ui.Click("Weapon_Rifle")) << ui.LastProblem();
    EXPECT_EQ(State("player.weapon"), "Ak");
    ASSERT_TRUE(ui.Click("toggleAllies"));
    ASSERT_TRUE(ui.Click("Ally_Soldier"));
    EXPECT_EQ(NewSandboxMgr::Instance()->SelectedType(), SandboxType::Allies);
    ASSERT_TRUE(ui.Click("BoxCloseBtn")) << ui.LastProblem();
    frames.Step();
    EXPECT_EQ(State("gameState"), "Gaming");
    EXPECT_EQ(State("views").find("BoxView"), std::string::npos);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u)
        << ::testing::PrintToString(log.Texts(engine::LogLevel::Warning));
}

TEST_F(CityBox, EntriesShowTheirLabelWhileTheButtonAndTheStoredRecordKeepTheName) {
    LoadCity();
    ASSERT_TRUE(ui.Click("boxBtn")) << ui.LastProblem();
    frames.Step();
    NewSandboxMgr* mgr = NewSandboxMgr::Instance();
    ASSERT_FALSE(mgr->selectItems.empty());
    for (const auto& ref : mgr->selectItems) {
        const SandboxSelect& entry = *ref;
        ASSERT_NE(entry.nameText.Get(), nullptr) << entry.name;
        EXPECT_FALSE(entry.nameText->text.empty()) << entry.name;
        EXPECT_NE(entry.nameText->text, entry.name) << "the internal name is shown";
    }
    ASSERT_TRUE(ui.Click("toggleWeapons")) << ui.LastProblem();
    SandboxSelect& rifle = Part<SandboxSelect>("Weapon_Rifle");
    EXPECT_EQ(rifle.nameText->text, "步枪");
    ASSERT_TRUE(ui.Click("Weapon_Rifle")) << ui.LastProblem();
    EXPECT_EQ(State("player.weapon"), "Ak");
    mgr->Unlock_Selected(rifle);
    const SandboxSelectedData stored = NewDataMgr::Instance().GetSelectedData();
    ASSERT_EQ(stored.data.size(), 1u);
    EXPECT_EQ(stored.data[0].name, "Weapon_Rifle");
    EXPECT_EQ(rifle.nameText->text, "步枪") << "the refresh after the unlock shows the label";

    rifle.label.clear();
    rifle.Update_SelectState(nullptr);
    EXPECT_EQ(rifle.nameText->text, "Weapon_Rifle") << "without a label the name is shown";
}

/// One seeded battle in a fresh City: its outcome as text.
class BattleRun final : public CityWorld {
public:
    // Jobs held to the next frame, as a scripted session runs them: a worker finishing early or
    // late would change the frame a mesh (and its obstacle) changes in.
    BattleRun() { engine.Jobs().SetMode(engine::JobMode::NextFrame); }
    std::string Play() {
        LoadCity();
        NewSandboxMgr* mgr = NewSandboxMgr::Instance();
        engine::Random& random = *engine.Service<engine::Random>();
        random.Seed(7);
        const glm::vec3 at = Player::Position();
        const glm::vec3 ahead = Player::Forward();
        const glm::vec3 side = glm::normalize(glm::cross(ahead, glm::vec3(0, 1, 0)));
        const auto place = [&](const char* entry, int count, float distance) {
            for (auto& ref : mgr->selectItems)
                if (ref->name == entry) mgr->selectedItem = ref;
            for (int i = 0; i < count; ++i) {
                const float across = random.Range(-8.0f, 8.0f);
                mgr->PlaceItem(at + ahead * (distance + random.Range(-2.0f, 2.0f)) + side * across);
            }
        };
        place("Ally_Soldier", 10, 12.0f);
        place("Enemy_Thug", 10, 24.0f);
        place("Paper_Kid", 5, 28.0f);
        std::ostringstream out;
        out << "placed " << mgr->Count(SandboxType::Allies) << "/" << mgr->Count(SandboxType::Enemy)
            << "/" << mgr->Count(SandboxType::Paper);
        mgr->FightState();
        const bool ended = frames.StepUntil([] { return !NewSandboxMgr::Fighting(); }, 60 * 90);
        out << " ended " << ended << " frames " << engine.Time().FrameCount() << " left "
            << mgr->Count(SandboxType::Allies) << "/" << mgr->Count(SandboxType::Enemy) << "/"
            << mgr->Count(SandboxType::Paper) << " player " << State("player.health");
        for (const auto& ref : mgr->AllieItems)
            if (const NewSandboxItem* unit = ref.Get()) {
                const glm::vec3 p = unit->Object().Position();
                out << " (" << static_cast<int>(p.x * 100) << "," << static_cast<int>(p.z * 100)
                    << ")";
            }
        return out.str();
    }

private:
    void TestBody() override {}
};

TEST(CityBattle, ASeededBattleOfTenAgainstTenAndFivePapersPlaysTheSameTwice) {
    std::string first;
    {
        BattleRun run;
        first = run.Play();
    }
    std::string second;
    {
        BattleRun run;
        second = run.Play();
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("placed 10/10/5"), std::string::npos) << first;
    // Fifteen against ten: one side is wiped out (the enemies win here, and the player falls).
    const bool decided =
        first.find("ended 1") != std::string::npos || first.find("left 0/") != std::string::npos;
    EXPECT_TRUE(decided) << first;
}

}  // namespace
}  // namespace Tarnok
