// The model and settings pickers: only `.vox` files of the folder are offered, by name; a choice
// (from code or a drop-down) clears colliding items, explosives and loose voxel objects but keeps
// the target, which is reloaded with the chosen model and settings; the reset reloads the scene.

#include <gtest/gtest.h>

#include "PackagedDemo.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "voxel/VoxCollider.h"
#include "voxel/demo/Explosive.h"
#include "voxel/demo/UIControl.h"

namespace Frangor {
namespace {

using testing::DemoVoxels;
using testing::ImportedSize;
using testing::PackagedDemo;

// Builds the control with its lists, target and settings, lets it start, then adds objects that a
// choice should clear (fragment, ball, charge) and one it should keep (other). The packaged folder
// gives two models, so model and setting indices both run from 0 to 1.
struct PickerScene : PackagedDemo {
    PickerScene() {
        models = t.engine.CreateObject("Models", canvas)->Add<engine::Dropdown>();
        settingsList = t.engine.CreateObject("Settings", canvas)->Add<engine::Dropdown>();
        control = t.engine.CreateObject("UI control")->Add<UIControl>();
        // The fields from here to the settings are filled before the step below, since the control
        // starts in that step and fills the drop-downs from them.
        control->modelDropdown = models;
        control->settingsDropdown = settingsList;
        control->targetProvider = provider;
        control->packagedFiles = files;
        control->settingNames = {"Remove", "Debris"};
        // Two separate instances, in the order of the names above, so a pointer comparison can
        // tell which setting was applied.
        control->dynSettings = {std::make_shared<DynSettings>(), std::make_shared<DynSettings>()};
        t.frames.Step();  // the control starts

        // What a round of play leaves behind.
        fragment = &AddVoxels("Fragment", {8.0f, 0.0f, 0.0f}, 2);
        ball = t.engine.CreateObject("Ball");
        ball->Add<VoxCollider>();
        charge = t.engine.CreateObject("Charge");
        // Far longer than the test runs, so the charge can only disappear by being cleared, not by
        // going off.
        charge->Add<Explosive>()->explosionDelay = 100.0f;
        other = &AddVoxels("Other building", {-8.0f, 0.0f, 0.0f}, 2);
        // The file provider is the one thing that sets this object apart from the fragment, and it
        // decides which of the two survives a choice.
        other->root->Add<VoxFileDataProvider>()->modelPath = "demo/tower";
        EXPECT_TRUE(Settle());
    }
    engine::Dropdown* models = nullptr;
    engine::Dropdown* settingsList = nullptr;
    UIControl* control = nullptr;
    DemoVoxels* fragment = nullptr;
    DemoVoxels* other = nullptr;
    engine::GameObject* ball = nullptr;
    engine::GameObject* charge = nullptr;
};

TEST(UIControl, OffersTheVoxModelsOfTheFolderByNameAndTheSettingNames) {
    PickerScene s;
    const std::vector<std::string> names{"house", "tower"};
    EXPECT_EQ(s.control->Models(), names) << "README.txt is not a model";
    EXPECT_EQ(s.models->options, names);
    EXPECT_EQ(s.settingsList->options, (std::vector<std::string>{"Remove", "Debris"}));
}

TEST(UIControl, AChoiceClearsThePlayAndReloadsTheTarget) {
    enum class By { Code, ModelList, SettingsList };
    for (By by : {By::Code, By::ModelList, By::SettingsList}) {
        SCOPED_TRACE(static_cast<int>(by));
        PickerScene s;
        // These references read as false once their objects are destroyed, whereas the raw
        // pointers in the scene would dangle; they are taken before the choice is made.
        const engine::ObjectRef ball(s.ball), charge(s.charge);
        // Expected indices after the choice. Code sets both to 1; a drop-down changes only its
        // own, so its case puts the other back to the starting 0. Picking from the model list, for
        // example, expects model 1 with setting 0.
        int model = 1;
        int setting = 1;
        switch (by) {
            case By::Code:
                s.control->Choose(1, 1);
                break;
            case By::ModelList:
                setting = 0;
                s.models->SetValue(1);
                break;
            case By::SettingsList:
                model = 0;
                s.settingsList->SetValue(1);
                break;
        }
        ASSERT_TRUE(s.Settle());
        EXPECT_FALSE(ball);
        EXPECT_FALSE(charge);
        EXPECT_FALSE(s.fragment->alive) << "a voxel object without a file provider";
        EXPECT_TRUE(s.other->alive) << "one with a file provider stays";
        // Stops the test here if the target is gone, because the checks below go through its
        // object pointer.
        ASSERT_TRUE(s.target->alive);
        EXPECT_EQ(s.provider->modelPath, model == 1 ? "demo/tower" : "demo/house");
        EXPECT_EQ(s.target->obj->dynamicSettings, s.control->dynSettings[setting]);
        // The expected size goes through the same import as the target, so it holds even where the
        // import's grid differs from the model's cell count.
        EXPECT_EQ(s.TargetSize(), model == 1 ? ImportedSize({2, 8, 2}) : ImportedSize({3, 5, 2}));
        // Both lists must show the choice in use, also when it was made from code and neither list
        // was touched.
        EXPECT_EQ(s.models->Value(), model);
        EXPECT_EQ(s.settingsList->Value(), setting);
    }
}

TEST(UIControl, AChoiceOutOfRangeChangesNothing) {
    PickerScene s;
    // Each pair has one bad index and one valid one: model 2 is just past the end, model -1 just
    // before the start, and setting 2 just past the end.
    for (auto [model, setting] : {std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, 2}}) {
        // A fresh capture for each pair, so the count of one warning belongs to that call alone.
        engine::LogCapture log;
        s.control->Choose(model, setting);
        // Gives a clearing or reload put off to the next frame the chance to happen before the
        // checks.
        s.t.frames.Step();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(s.fragment->alive);
        EXPECT_EQ(s.provider->modelPath, "demo/house");
    }
}

TEST(UIControl, ResetReloadsTheActiveScene) {
    engine::TestEngine t;
    engine::LogCapture quiet;  // no packaged files here: the control warns
    int builds = 0;
    // The builder runs on every load of the scene, so the counter tells a reload from a reset that
    // only changes objects in place.
    t.engine.Scenes().Register("Demo", [&builds](engine::Engine& e) {
        ++builds;
        e.CreateObject("UI control")->Add<UIControl>();
    });
    t.engine.Scenes().LoadNow("Demo");
    t.frames.Step();
    // The control is looked up after loading because the builder creates it. The load makes the
    // count 1, and the reset followed by a step makes it 2.
    t.engine.FindFirst<UIControl>()->ResetB();
    t.frames.Step();
    EXPECT_EQ(builds, 2);
}

}  // namespace
}  // namespace Frangor
