// The click demo's panel: the slider sets the cut radius and shows it with one decimal; a typed
// model path is taken only when it names a model inside the packaged files, then the target is
// reloaded and the other voxel objects go; anything else is refused with one message.

#include <gtest/gtest.h>

#include <fstream>

#include "PackagedDemo.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "voxel/demo/ClickToDestroyDemo.h"

namespace Frangor {
namespace {

using testing::DemoVoxels;
using testing::ImportedSize;
using testing::PackagedDemo;

struct PanelScene : PackagedDemo {
    PanelScene() {
        engine::GameObject* panel = t.engine.CreateObject("Demo panel", canvas);
        demo = panel->Add<ClickToDestroyDemo>();
        click = t.engine.CreateObject("Clicker")->Add<ClickToDestroy>();
        slider = t.engine.CreateObject("Slider", panel)->Add<engine::Slider>();
        slider->SetRange(1.0f, 10.0f);
        valueText = t.engine.CreateObject("Value", panel)->Add<engine::Text>();
        messageText = t.engine.CreateObject("Message", panel)->Add<engine::Text>();
        pathInput = t.engine.CreateObject("Path", panel)->Add<engine::TextInput>();
        demo->clickToDestroy = click;
        demo->slider = slider;
        demo->valueText = valueText;
        demo->messageText = messageText;
        demo->pathInput = pathInput;
        demo->targetProvider = provider;
        demo->packagedFiles = files;
        debris = &AddVoxels("Debris", {10.0f, 0.0f, 0.0f}, 2);
        EXPECT_TRUE(Settle());
    }
    ClickToDestroyDemo* demo = nullptr;
    ClickToDestroy* click = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* valueText = nullptr;
    engine::Text* messageText = nullptr;
    engine::TextInput* pathInput = nullptr;
    DemoVoxels* debris = nullptr;
};

TEST(ClickToDestroyDemo, SliderSetsTheRadiusAndShowsItWithOneDecimal) {
    PanelScene s;
    struct Case {
        float value;
        const char* shown;
    };
    for (const Case c : {Case{2.5f, "2.5"}, Case{7.0f, "7.0"}, Case{3.14159f, "3.1"}}) {
        s.slider->SetValue(c.value);
        s.t.frames.Step();
        EXPECT_FLOAT_EQ(s.click->destructionRadius, c.value);
        EXPECT_EQ(s.valueText->text, c.shown);
    }
}

TEST(ClickToDestroyDemo, ResetRefusesPathsOutsideThePackagedModels) {
    const std::string refused[] = {"../x",
                                   "/etc/passwd",
                                   "demo/missing",
                                   "demo\\house",
                                   "demo/../demo/house",
                                   "",
                                   "   ",
                                   "demo/README.txt",
                                   "demo/house.vox",
                                   "demo/" + std::string(252, 'a')};  // 256 bytes with ".vox"
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        PanelScene s;
        engine::LogCapture log;
        EXPECT_FALSE(s.demo->ResetB(path));
        s.t.frames.Step();
        const std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "one message, not two";
        EXPECT_EQ(s.messageText->text, warnings[0]);
        EXPECT_EQ(s.provider->modelPath, "demo/house") << "nothing changed";
        EXPECT_TRUE(s.debris->alive);
        EXPECT_EQ(s.TargetSize(), ImportedSize({3, 5, 2}));
    }
}

// A file that exists but holds no usable model is refused like a missing one.
TEST(ClickToDestroyDemo, ResetRefusesAModelFileThatDoesNotRead) {
    const struct {
        const char* name;
        std::string bytes;
    } broken[] = {
        {"demo/garbage", "not a model at all"},
        {"demo/empty", ""},
        {"demo/cut", std::string("VOX \x96\0\0\0MAIN\0\0\0\0\xff\0\0\0SIZE", 24)},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        PanelScene s;
        std::ofstream(s.folder.Path() / (std::string(c.name) + ".vox"), std::ios::binary)
            << c.bytes;
        engine::LogCapture log;
        EXPECT_FALSE(s.demo->ResetB(c.name));
        s.t.frames.Step();
        const std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.name), std::string::npos) << warnings[0];
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "one message, not two";
        EXPECT_EQ(s.messageText->text, warnings[0]);
        EXPECT_EQ(s.provider->modelPath, "demo/house") << "nothing changed";
        EXPECT_TRUE(s.debris->alive);
        EXPECT_EQ(s.TargetSize(), ImportedSize({3, 5, 2}));
    }
}

TEST(ClickToDestroyDemo, ResetLoadsATypedModelAndRemovesTheOtherVoxelObjects) {
    PanelScene s;
    s.pathInput->SetValue("  demo/tower \n");
    engine::GameObject* piece = s.t.engine.CreateObject("Piece");  // a plain voxel object
    engine::Ref<VoxelObjBase> plain(piece->Add<VoxelObjBase>());
    s.target->root->SetActive(false);
    EXPECT_TRUE(s.demo->ResetB());
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.provider->modelPath, "demo/tower");
    EXPECT_TRUE(s.target->root->ActiveSelf()) << "the target is activated";
    EXPECT_EQ(s.TargetSize(), ImportedSize({2, 8, 2}));
    EXPECT_FALSE(s.debris->alive);
    EXPECT_FALSE(plain) << "plain voxel objects go too";
    EXPECT_TRUE(s.messageText->text.empty());

    // A refusal after that keeps the loaded model.
    EXPECT_FALSE(s.demo->ResetB("../demo/house"));
    EXPECT_EQ(s.provider->modelPath, "demo/tower");
    EXPECT_FALSE(s.messageText->text.empty());
    EXPECT_TRUE(s.demo->ResetB("demo/house"));
    EXPECT_TRUE(s.messageText->text.empty()) << "a taken path clears the message";
}

TEST(ClickToDestroyDemo, ResetDuringACutStillLoadsTheTypedModel) {
    for (int frames = 0; frames < 8; ++frames) {
        SCOPED_TRACE(frames);
        PanelScene s;
        s.target->refuseCuts = false;
        ASSERT_TRUE(s.target->obj->AddDestruction_Sphere({1.0f, 1.0f, 1.0f}, 2.0f));
        s.t.frames.Step(frames);
        EXPECT_TRUE(s.demo->ResetB("demo/tower"));
        // The reload waits for the cut: a frame may pass with nothing running before it lands.
        EXPECT_TRUE(s.t.frames.StepUntil(
            [&] {
                return s.TargetSize() == ImportedSize({2, 8, 2});
            },
            100));
        ASSERT_TRUE(s.Settle(100));
        EXPECT_EQ(s.target->obj->voxelData->GetActiveVoxelCount(), 2 * 8 * 2) << "uncut";
    }
}

TEST(ClickToDestroyDemo, WithoutAMessageTextTheRefusalShowsInPlaceOfTheValue) {
    PanelScene s;
    s.demo->messageText = nullptr;
    s.slider->SetValue(4.0f);
    s.t.frames.Step();
    EXPECT_FALSE(s.demo->ResetB("/etc/passwd"));
    s.t.frames.Step(3);
    EXPECT_NE(s.valueText->text, "4.0") << "kept until the slider moves";
    s.slider->SetValue(5.0f);
    s.t.frames.Step();
    EXPECT_EQ(s.valueText->text, "5.0");
}

}  // namespace
}  // namespace Frangor
