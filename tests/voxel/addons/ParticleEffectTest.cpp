// The effect left behind when a voxel object is removed: placed like the object's node, coloured
// from the object's palette when asked, and destroyed after its time.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "AddonScene.h"
#include "engine/render/BurstView.h"
#include "voxel/Mod_DestroyParticleEffect.h"

namespace Frangor {
namespace {

using testing::AddonScene;

const engine::Color kTemplateColour{0.1f, 0.2f, 0.3f, 1.0f};
const engine::Color kPalette[] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};

struct EffectScene : AddonScene {
    EffectScene() {
        sparks = t.engine.CreateTemplate("Sparks");
        sparks->Add<engine::BurstView>()->desc.colorStart = kTemplateColour;
        mod = root->Add<Mod_DestroyParticleEffect>();
        mod->particleEffect = sparks;
        mod->destroyTime = 1.0f;
        root->SetPositionAndRotation({2.0f, 3.0f, 4.0f},
                                     glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f)));
        const std::vector<Voxel> cells(8, Voxel(0, true));
        obj->AssignVoxelData(VoxelData(cells, kPalette, {2, 2, 2}), false);
    }
    engine::GameObject* Effect() const { return t.engine.FindObject("Sparks(Clone)"); }

    engine::GameObject* sparks = nullptr;
    Mod_DestroyParticleEffect* mod = nullptr;
};

TEST(Mod_DestroyParticleEffect, EffectAtTheRemovedObjectLivesForItsTime) {
    for (const bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "palette colour" : "template colour");
        EffectScene s;
        s.mod->setParticleColor = colour;
        ASSERT_TRUE(s.Settle());
        ASSERT_EQ(s.Effect(), nullptr);
        s.random->Script({1});  // palette entry 1
        s.obj->DestroyVoxObj();
        engine::GameObject* effect = s.Effect();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->Position(), glm::vec3(2.0f, 3.0f, 4.0f));
        EXPECT_NEAR(glm::dot(effect->Rotation(), s.root->Rotation()), 1.0f, 1e-5f);
        const engine::Color expected = colour ? kPalette[1] : kTemplateColour;
        const engine::BurstView* burst = effect->Get<engine::BurstView>();
        ASSERT_NE(burst, nullptr);
        const engine::Color actual = burst->desc.colorStart;
        EXPECT_EQ(actual.r, expected.r);
        EXPECT_EQ(actual.b, expected.b);
        EXPECT_EQ(s.random->ScriptedLeft(), colour ? 0u : 1u);

        const engine::ObjectRef ref(effect);
        s.t.frames.Step(54);  // 0.9 s
        EXPECT_TRUE(ref.Get() != nullptr);
        s.t.frames.Step(12);
        EXPECT_TRUE(ref.Get() == nullptr);
    }
}

TEST(Mod_DestroyParticleEffect, NoTemplateNoEffect) {
    EffectScene s;
    s.mod->particleEffect = nullptr;
    ASSERT_TRUE(s.Settle());
    s.obj->DestroyVoxObj();
    s.t.frames.Step();
    EXPECT_EQ(s.Effect(), nullptr);
}

}  // namespace
}  // namespace Frangor
