/*
 * Drives a registry that maps paths to builder functions and keeps the object each builder makes.
 * The fixture registers builders that count their runs in a shared counter, so a test can tell a
 * kept template from a rebuilt one even when the names agree. Loading is what triggers a build;
 * destroying the template or registering its path again makes the next load build anew.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/TemplateRegistry.h"

namespace engine {
namespace {

class TemplateRegistryTest : public ::testing::Test {
protected:
    // Declared first because members initialise in order, and both the stepper and the registry
    // are obtained from it.
    Engine engine{{.jobMode = JobMode::NextFrame}};
    FrameStepper frames{engine};
    TemplateRegistry& registry = TemplateRegistry::Of(engine);
    int builds = 0;

    void RegisterCrate(std::string path, std::string name) {
        // The name is captured by copy because the builder runs at a later Load, when this
        // function's parameters are gone.
        registry.Register(std::move(path), [this, name](Engine& e) {
            ++builds;
            GameObject* root = e.CreateTemplate(name);
            e.CreateObject("Lid", root);
            return root;
        });
    }
};

TEST_F(TemplateRegistryTest, ATemplateIsBuiltOnItsFirstRequestAndKept) {
    EXPECT_EQ(&TemplateRegistry::Of(engine), &registry);
    // This miss must not be remembered: the same path has to load once it is registered below.
    EXPECT_EQ(registry.Load("my/prefabs/Crate"), nullptr);
    RegisterCrate("my/prefabs/Crate", "Crate");
    EXPECT_EQ(builds, 0) << "nothing is built before it is asked for";

    GameObject* crate = registry.Load("my/prefabs/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->IsTemplate());
    EXPECT_EQ(crate->Name(), "Crate");
    EXPECT_NE(crate->FindChild("Lid"), nullptr);
    EXPECT_EQ(engine.FindObject("Crate"), nullptr) << "templates are not in the scene";
    EXPECT_EQ(registry.Load("my/prefabs/Crate"), crate);
    EXPECT_EQ(builds, 1);

    GameObject* copy = engine.Instantiate(*crate);
    EXPECT_EQ(copy->Name(), "Crate(Clone)");
}

TEST_F(TemplateRegistryTest, PathsMatchExactlyFirstThenIgnoringCase) {
    RegisterCrate("My/Prefabs/Crate", "Upper");
    RegisterCrate("my/prefabs/crate", "Lower");
    // A spelling that equals neither path exactly matches both when case is ignored, and the one
    // registered first, "Upper", is expected.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"My/Prefabs/Crate", "Upper"},  {"my/prefabs/crate", "Lower"},
                 {"MY/PREFABS/CRATE", "Upper"},  {"my/prefabs/Crate", "Upper"},
                 {"my/prefabs/Crate2", nullptr}, {"my/prefabs", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* found = registry.Load(c.path);
        EXPECT_EQ(registry.Has(c.path), c.name != nullptr);
        if (c.name == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->Name(), c.name);
        }
    }
}

TEST_F(TemplateRegistryTest, ADestroyedOrReRegisteredTemplateIsBuiltAgain) {
    RegisterCrate("Crate", "Crate");
    const ObjectRef first = registry.Load("Crate");
    engine.Destroy(first);
    frames.Step();
    const ObjectRef second = registry.Load("Crate");
    EXPECT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(builds, 2);

    RegisterCrate("Crate", "Barrel");
    ASSERT_NE(registry.Load("Crate"), nullptr);
    EXPECT_EQ(registry.Load("Crate")->Name(), "Barrel");
    // Two builds came before the new registration and one after; the second Load above reuses that
    // third build.
    EXPECT_EQ(builds, 3);
}

}  // namespace
}  // namespace engine
