// The lab's pictures drawn offscreen at 16:9 and at a phone held sideways (19.5:9): the intro
// hall with the scientist, the console with two capsules on the table, a fused monster under
// test in green gas, each tablet page and the result. The scene is posed by hand as the rules
// would leave it at each moment. Each picture is written as lab-<moment>-<shape>.png under
// $BRICKFALL_RENDER_OUT (default <tmp>/brickfall-render) for a person to look at; the screen
// controls must stay on the screen, none overlapping another.
#include <string>

#include "LabSceneFixture.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Slider.h"
#include "lab/scenes/LabClips.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/OffscreenScreen.h"
#include "tests/support/ScreenLayout.h"

namespace Vesko::testing {
namespace {

using brickfall_test_support::ScreenShape;

// Poses the built lab scene by hand and draws it at chosen moments in both screen shapes. A test
// checks that the offscreen renderer exists, calls Build, switches objects on or off and then
// calls Shot, which draws a frame, saves it and reports layout problems. Console and Place cover
// the poses that recur: the camera at a console position and a capsule on the table. What a test
// switches on stays on until it is switched off, so the shots within one test build on each other.
constexpr ScreenShape kShapes[] = {{"16x9", 1920, 1080}, {"19.5x9", 2340, 1080}};

class LabPictures : public LabSceneFixture, public ::testing::WithParamInterface<ScreenShape> {
protected:
    // The same size goes to the fixture and to the offscreen screen; if they differed, the layout
    // would be made for one shape and drawn in another.
    LabPictures()
        : LabSceneFixture(
              {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}),
          screen(engine, GetParam().width, GetParam().height) {}

    /// Draws a frame, writes it, and checks the layout of the controls shown.
    void Shot(const std::string& moment) {
        frames.Step();
        const engine::Image image = screen.render->ReadLastFrame();
        // An assert in a helper leaves only the helper: an empty image skips the rest of this
        // shot, and the test goes on to its next one.
        ASSERT_FALSE(image.Empty());
        const std::string file = "lab-" + moment + "-" + GetParam().name + ".png";
        EXPECT_TRUE(image.SavePng((brickfall_test_support::RenderOutputFolder() / file).string()));
        // `screen_` is inherited from the fixture and is not `screen`, the offscreen target. Each
        // problem is added as its own failure, so one shot reports all of them.
        for (const std::string& problem : brickfall_test_support::LayoutProblems(engine, screen_))
            ADD_FAILURE() << moment << ": " << problem;
    }

    /// The console camera at `pose`, the intro camera off.
    void Console(const engine::ObjectRef& pose) {
        // The intro camera goes off as the player's comes on, so the picture is drawn from the
        // console view.
        lab.intro.rig->SetActive(false);
        lab.playerCamera.object->SetActive(true);
        lab.playerCamera.object->SetPosition(pose->Position());
        lab.playerCamera.object->SetRotation(pose->Rotation());
        lab.screens.menuPanel->SetActive(false);
    }

    /// A shelf capsule of `kind` moved to table slot `slot`.
    void Place(int slot, int kind) {
        scene::CapsuleParts& s = lab.console.slots[static_cast<std::size_t>(slot)];
        s.object->SetActive(true);
        s.renderers[0]->tint = scene::kKindColors[static_cast<std::size_t>(kind)];
        // The shelf capsule is hidden while the slot takes on its colour, so the capsule looks
        // moved and not doubled.
        lab.console.shelf[static_cast<std::size_t>(kind)].object->SetActive(false);
    }

    // Takes the engine from the fixture, which as the base class is built before this member and
    // destroyed after it.
    brickfall_test_support::OffscreenScreen screen;
};

TEST_P(LabPictures, TheIntroHallWithTheScientist) {
    // Shot goes through screen.render without a check of its own, so a machine that cannot draw
    // must stop here, with the reason.
    ASSERT_NE(screen.render, nullptr) << screen.problem;
    Build();
    Shot("menu");
    lab.screens.menuPanel->SetActive(false);
    lab.intro.scientist->Object().SetActive(true);
    lab.intro.arrow->SetActive(true);
    lab.intro.beginDoor->Play(1);
    lab.intro.rigClips->Play(1);
    // One frame lets the clips begin before FinishClip takes them to their end, which is the pose
    // the picture needs.
    frames.Step();
    lab.intro.beginDoor->FinishClip();
    lab.intro.rigClips->FinishClip();
    Shot("hall");
    lab.intro.rigClips->Play(2);
    frames.Step();
    lab.intro.rigClips->FinishClip();
    lab.intro.arrow->SetActive(false);
    lab.screens.hud.storyBox->SetActive(true);
    lab.screens.hud.text_Story->text = "所以在你开始工作之前，我需要告诉你一些事情。";
    Shot("story");
}

TEST_P(LabPictures, TheConsoleWithCapsulesOnTheTable) {
    ASSERT_NE(screen.render, nullptr) << screen.problem;
    Build();
    Console(lab.playerCamera.pos_Tablet);
    lab.screens.hud.ui_Buttons->SetActive(true);
    Place(0, 3);
    Place(1, 5);
    lab.console.rack[0].halves[0]->SetActive(true);
    lab.console.rack[0].halves[1]->SetActive(true);
    // The two halves are tinted separately, so a single rack capsule shows two kinds at once, here
    // 1 and 6.
    lab.console.rack[0].renderers[0]->tint = scene::kKindColors[1];
    lab.console.rack[0].renderers[1]->tint = scene::kKindColors[6];
    lab.stage.combinText->text = "<color=#00FF00>准备就绪</color>";
    Shot("console");
    Console(lab.playerCamera.pos_Right);
    lab.screens.hud.ui_Buttons->SetActive(false);
    lab.screens.hud.obj_Tableted->SetActive(true);
    Shot("shelf");
    Console(lab.playerCamera.pos_Left);
    lab.screens.hud.text_Combin->Object().SetActive(true);
    lab.screens.hud.text_Combin->text = "剩余试验次数：6";
    Shot("rack");
}

TEST_P(LabPictures, AFusedMonsterUnderTestInGas) {
    ASSERT_NE(screen.render, nullptr) << screen.problem;
    Build();
    Console(lab.playerCamera.pos_Middle);
    lab.screens.hud.obj_Tableted->SetActive(true);
    lab.stage.suitItem->SetActive(true);
    // The pair matches kinds 3 and 5, the capsules placed on the table in the console picture.
    lab.stage.fusedMonsters[19].object->SetActive(true);  // (3, 5)
    lab.stage.gasToxic->SetActive(true);
    lab.stage.combinText->text = "<color=#0000FF>等待质量检测</color>";
    lab.screens.popups[2]->SetActive(true);
    // Shows the slider at 70 without telling its listeners, so that no gas test starts; the gas
    // itself was switched on by hand above.
    lab.screens.adjust.slider_3->SetValueWithoutNotify(70);
    // Gives the gas 1.2 s to spread, so that the picture does not show its very first frame.
    frames.RunFor(1.2);
    Shot("gas-test");
    // Popup, gas and fused monster all go off here, or they would also appear in the pictures of
    // the base monsters.
    lab.screens.popups[2]->SetActive(false);
    lab.stage.gasToxic->SetActive(false);
    lab.stage.fusedMonsters[19].object->SetActive(false);
    for (std::size_t i = 0; i < lab.stage.baseMonsters.size(); ++i) {
        lab.stage.baseMonsters[i].object->SetActive(true);
        frames.Step();
        Shot("monster-" + std::to_string(i + 1));
        // Hidden again before the next turn, so each picture holds one base monster; the file
        // names count from 1.
        lab.stage.baseMonsters[i].object->SetActive(false);
    }
}

TEST_P(LabPictures, EachTabletPageAndTheResult) {
    ASSERT_NE(screen.render, nullptr) << screen.problem;
    Build();
    Console(lab.playerCamera.pos_Tablet);
    lab.screens.popups[1]->SetActive(true);
    for (int i = 0; i < 5; ++i)
        lab.screens.tablet.missionRows[static_cast<std::size_t>(i)]->text =
            std::to_string(i + 1) + ". 融合出一个会喷火的怪物";
    // Ticks the first row for the picture only, without notifying, so nothing reacts as if a
    // mission had been completed.
    lab.screens.tablet.missionMarks[0]->SetIsOnWithoutNotify(true);
    const char* pages[] = {"tablet-missions", "tablet-monsters", "tablet-monster"};
    for (int page = 0; page < 3; ++page) {
        // Exactly one view is on for each picture: the loop also switches off the page shown
        // before.
        for (int other = 0; other < 3; ++other)
            lab.screens.tablet.views[static_cast<std::size_t>(other)]->SetActive(other == page);
        if (page == 2) {
            lab.screens.tablet.monsterName->text = "火角魔";
            lab.screens.tablet.text_Desc->text = "来自火山深处的小恶魔\n脾气暴躁，头顶一对弯角";
        }
        Shot(pages[page]);
    }
    // The tablet has to close first, or it would still be on the screen in the result pictures and
    // its controls would count in the layout check.
    lab.screens.popups[1]->SetActive(false);
    lab.screens.popups[4]->SetActive(true);
    lab.screens.obj_Succeed->SetActive(true);
    Shot("result-success");
    // Both outcomes share the result popup, so the success part goes off before the failure part
    // comes on.
    lab.screens.obj_Succeed->SetActive(false);
    lab.screens.obj_Failed->SetActive(true);
    Shot("result-failure");
}

INSTANTIATE_TEST_SUITE_P(Shapes, LabPictures, ::testing::ValuesIn(kShapes), [](const auto& shape) {
    // GoogleTest allows only letters, digits and underscores in these names, so "19.5x9" becomes
    // "19_5x9"; the picture files keep the dot because Shot uses the shape's own name.
    std::string name = shape.param.name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
});

}  // namespace
}  // namespace Vesko::testing
