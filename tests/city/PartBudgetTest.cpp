// The city's bound on cut-off building parts: past the budget the part that fell longest ago
// crumbles (its dust effect, then gone), parts gone by other means are forgotten, and a part
// tracked twice keeps its place.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "city/PartBudget.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/render/MeshView.h"
#include "voxel/Mod_DestroyParticleEffect.h"
#include "voxel/VoxelData.h"
#include "voxel/VoxelObjBase.h"
#include "voxel/settings/MeshSettingsObj.h"

namespace Tarnok {
namespace {

class PartBudgetTest : public ::testing::Test {
protected:
    engine::TestEngine t;
    PartBudget* budget = nullptr;
    engine::GameObject* dust = nullptr;
    std::shared_ptr<Frangor::MeshSettingsObj> mesh = std::make_shared<Frangor::MeshSettingsObj>();

    void SetUp() override {
        budget = t.engine.CreateObject("City")->Add<PartBudget>();
        budget->budget = 2;
        dust = t.engine.CreateTemplate("Dust");
    }
    /// A 2 × 2 × 2 voxel part with a dust effect, as the city's parts are, already tracked.
    engine::GameObject* Part() {
        engine::GameObject* part = t.engine.CreateObject("Part");
        engine::GameObject* node = t.engine.CreateObject("Voxel Mesh", part);
        auto* voxel = part->Add<Frangor::VoxelObjBase>();
        voxel->targetFilter = node->Add<engine::MeshView>();
        voxel->meshSettings = mesh;
        part->Add<Frangor::Mod_DestroyParticleEffect>()->particleEffect = dust;
        const std::vector<Frangor::Voxel> cells(8, Frangor::Voxel(0, true));
        const engine::Color palette[] = {{0.6f, 0.6f, 0.6f, 1.0f}};
        voxel->AssignVoxelData(Frangor::VoxelData(cells, palette, {2, 2, 2}), false);
        t.frames.Step();
        budget->Track(*part);
        return part;
    }
    int Puffs() const {
        int n = 0;
        for (const engine::GameObject* o : t.engine.Objects())
            n += o->Name() == "Dust(Clone)" ? 1 : 0;
        return n;
    }
};

TEST_F(PartBudgetTest, PastTheBudgetTheOldestPartsCrumbleToDust) {
    std::vector<engine::ObjectRef> parts;
    for (int i = 0; i < 4; ++i)
        parts.emplace_back(Part());
    // Asked at once, gone on the part's own frame.
    EXPECT_EQ(budget->Retired(), 2u);
    EXPECT_EQ(budget->Lying(), 2u);
    t.frames.Step(2);
    std::vector<bool> there;
    for (const engine::ObjectRef& p : parts)
        there.push_back(p.Get() != nullptr);
    EXPECT_EQ(there, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(Puffs(), 2) << "a crumbling part leaves its dust";
}

TEST_F(PartBudgetTest, PartsGoneByThemselvesAreForgottenAndATrackedPartKeepsItsPlace) {
    engine::GameObject* a = Part();
    const engine::ObjectRef b(Part());
    // a was cut to nothing: the next part fits without anyone crumbling.
    t.engine.Destroy(a);
    t.frames.Step();
    const engine::ObjectRef c(Part());
    EXPECT_EQ(budget->Retired(), 0u);
    EXPECT_EQ(budget->Lying(), 2u);
    // Tracking b again neither doubles it nor makes it the newest: the next part takes b.
    budget->Track(*b.Get());
    Part();
    t.frames.Step(2);
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_NE(c.Get(), nullptr);
    EXPECT_EQ(budget->Retired(), 1u);
    EXPECT_EQ(budget->Lying(), 2u);
}

TEST_F(PartBudgetTest, APartWithoutVoxelsIsDestroyedOutrightAndTheBudgetIsAtLeastOne) {
    budget->budget = 0;
    const engine::ObjectRef plain(t.engine.CreateObject("Plain"));
    budget->Track(*plain.Get());
    EXPECT_EQ(budget->Lying(), 1u);
    const engine::ObjectRef part(Part());
    t.frames.Step();
    EXPECT_EQ(plain.Get(), nullptr);
    EXPECT_NE(part.Get(), nullptr);
    EXPECT_EQ(budget->Lying(), 1u);
    EXPECT_EQ(Puffs(), 0);
}

}  // namespace
}  // namespace Tarnok
