// The figure kit against the committed part models: every figure builds with a mesh on each
// modelled part, items go into hand sockets, slots take parts, breakable parts come off with
// their world pose, clips move the parts, and the world bounds cover every part.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimatorComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/render/MeshView.h"
#include "engine/render/ObjectBounds.h"
#include "game/figure/Figure.h"
#include "game/figure/FigureModels.h"

namespace game {
namespace {

// Builds figures from FigureKit descriptions with Figure::Build and inspects the resulting object
// tree, attachments and animation. Each test owns its engine and its own model source, which reads
// from the content folder of the source tree, so the tests need that folder on disk. Parts,
// sockets and slots are looked up by name, and an unknown name gives null or false instead of an
// error.
FigureModels Models() {
    return FigureModels(std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content");
}

TEST(Figure, EveryKitFigureBuildsWithAMeshOnEachModelledPart) {
    engine::Engine e;
    FigureModels models = Models();
    for (const FigureDesc& desc : FigureKit::All()) {
        Figure* figure = Figure::Build(e, desc, models);
        for (const FigurePartDesc& part : desc.parts) {
            engine::GameObject* node = figure->Part(part.name);
            ASSERT_NE(node, nullptr) << desc.name << " " << part.name;
            const auto* view = node->Get<engine::MeshView>();
            // The comparison works both ways: a part that names a model must have a mesh with
            // vertices, and a part with an empty model name must not have one.
            EXPECT_EQ(view != nullptr && view->Mesh() && !view->Mesh()->positions.empty(),
                      !part.model.empty())
                << desc.name << " " << part.name;
        }
        // The centre's height less half the size gives the lowest point of the figure, which must
        // lie within 0.06 of the ground.
        const auto bounds = engine::WorldBoundsOf(figure->Object());
        ASSERT_TRUE(bounds) << desc.name;
        // Standing on the ground at its origin, between knee and door height.
        EXPECT_NEAR(bounds->center.y - bounds->size.y * 0.5f, 0.0f, 0.06f) << desc.name;
        EXPECT_GT(bounds->size.y, 0.5f) << desc.name;
        EXPECT_LT(bounds->size.y, 2.6f) << desc.name;
    }
}

TEST(Figure, HandsHoldItemsSlotsTakePartsAndBreakablePartsComeOff) {
    engine::Engine e;
    FigureModels models = Models();
    Figure* soldier = Figure::Build(e, FigureKit::Humanoid("soldier"), models);
    engine::GameObject* rifle = e.CreateObject("Rifle");
    // Without a socket name, Hold uses the right hand; a socket the figure does not have is
    // refused below.
    ASSERT_TRUE(soldier->Hold(*rifle));
    EXPECT_EQ(rifle->Parent(), soldier->Socket("Hand_R"));
    EXPECT_FALSE(soldier->Hold(*rifle, "Tail"));

    Figure* monster = Figure::Build(e, FigureKit::Monster(), models);
    engine::GameObject* horns =
        monster->FillSlot("Slot_Head", FigureKit::MonsterSlotModel("horns"), models);
    ASSERT_NE(horns, nullptr);
    EXPECT_NE(horns->Get<engine::MeshView>(), nullptr);
    EXPECT_EQ(monster->FillSlot("Slot_Nose", FigureKit::MonsterSlotModel("horns"), models),
              nullptr);

    Figure* car = Figure::Build(e, FigureKit::Car("red"), models);
    // Moves the car off the origin so that local and world positions differ; a door that kept only
    // its local position when detached would fail the check.
    car->Object().SetPosition({5, 0, 2});
    // Read before the break, because afterwards Part no longer finds the door.
    const glm::vec3 doorAt = car->Part("Door_L")->Position();
    engine::GameObject* door = car->BreakOff("Door_L");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->Parent(), nullptr);
    EXPECT_LT(glm::distance(door->Position(), doorAt), 1e-5f);
    EXPECT_EQ(car->Part("Door_L"), nullptr) << "a knocked-off part is no longer the car's";
    EXPECT_EQ(car->BreakOff("Wheel_FL"), nullptr) << "wheels are not breakable";
}

TEST(Figure, StockClipsMoveThePartsThroughTheAnimator) {
    engine::Engine e;
    FigureModels models = Models();
    Figure* figure = Figure::Build(e, FigureKit::Humanoid("civilian"), models);
    engine::FrameStepper frames(e);
    // One frame runs first, so the reference rotation is the one the figure has under its starting
    // state.
    frames.Step();
    const glm::quat restLeg = figure->Part("Leg_L")->LocalRotation();
    figure->Animator()->Control().SetFloat("Speed", 1.0f);
    figure->Animator()->Control().SetTrigger("Move");
    frames.Step(20);
    EXPECT_EQ(figure->Animator()->Live().CurrentState(), "Move");
    // Multiplying by the inverse of the earlier rotation leaves just the turn between the two,
    // whose angle must exceed 10 degrees.
    EXPECT_GT(
        glm::degrees(glm::angle(figure->Part("Leg_L")->LocalRotation() * glm::inverse(restLeg))),
        10.0f);
    // A copy plays on its own parts.
    engine::GameObject* copy = e.Instantiate(figure->Object());
    // The copied figure must resolve part names within its own tree, or it would drive the
    // original's leg.
    EXPECT_NE(copy->Get<Figure>()->Part("Leg_L"), figure->Part("Leg_L"));
    EXPECT_TRUE(copy->Get<Figure>()->Part("Leg_L")->IsChildOf(*copy));
}

}  // namespace
}  // namespace game
