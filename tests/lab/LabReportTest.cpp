// The keys the lab publishes to scripted sessions.

#include <gtest/gtest.h>

#include "engine/core/ScenarioState.h"
#include "tests/lab/LabTestRig.h"

namespace Vesko {
namespace {

// Looks the key up without adding it. A missing key gives a readable text, so the failed
// comparison shows that it was absent and not merely wrong.
std::string Key(engine::ScenarioState::Keys& keys, const std::string& name) {
    const auto found = keys.find(name);
    return found == keys.end() ? "<missing>" : engine::ScenarioState::ToText(found->second);
}

TEST(LabReport, PublishesTheStateOfTheLab) {
    LabRigOptions options;
    options.guided = 1;
    LabTestRig rig(options);
    rig.Build();
    auto keys = engine::ScenarioState::Of(rig.engine).Collect();
    EXPECT_EQ(Key(keys, "state"), "MENU");
    EXPECT_EQ(Key(keys, "guide.active"), "true");
    EXPECT_EQ(Key(keys, "popup"), "NONE");
    rig.ToConsole();
    rig.Guide().Show_Guide(11);
    // One capsule is too few for a fusion, so the tap is refused: the state stays GAME, the count
    // stays 7, and the refusal becomes the published message.
    rig.Place(DNA::Red);
    rig.TapFusion();
    // Completes the third mission by its name alone, without a fusion.
    rig.Missions().CheckMissions(rig.Missions().missionItems[2].name);
    rig.Ui().Button_Clicked("Adjust");
    // Collect returns the values of that moment, so they are gathered again after the changes.
    keys = engine::ScenarioState::Of(rig.engine).Collect();
    EXPECT_EQ(Key(keys, "state"), "GAME");
    EXPECT_EQ(Key(keys, "combinCount"), "7");
    EXPECT_EQ(Key(keys, "missions.completed"), "1");
    EXPECT_EQ(Key(keys, "missions.total"), "5");
    EXPECT_EQ(Key(keys, "storyStep"), "7");
    EXPECT_EQ(Key(keys, "guide.index"), "11");
    EXPECT_EQ(Key(keys, "popup"), "ADJUST");
    EXPECT_EQ(Key(keys, "message"), "请选择并放置DNA药剂");
}

}  // namespace
}  // namespace Vesko
