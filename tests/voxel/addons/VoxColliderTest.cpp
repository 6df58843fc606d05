// Cuts made by a colliding node: the contact's speed decides whether and how deep, the first
// contact point is where; only objects whose node or a parent holds a destructible voxel object
// are cut.

#include <gtest/gtest.h>

#include <optional>

#include "AddonScene.h"
#include "engine/core/Contact.h"
#include "voxel/VoxCollider.h"

namespace Frangor {
namespace {

using Destruction::DestructionData;
using Destruction::DestructionType;
using testing::AddonScene;
using testing::ColliderKind;

/// A 6 × 6 × 6 block (voxel size 0.5) whose cuts are recorded, and a ball carrying VoxCollider.
struct HitScene : AddonScene {
    HitScene() : AddonScene(ColliderKind::Box) {
        obj->objectScale = 0.5f;
        Build({6, 6, 6});
        obj->onVoxelDestruction.Add(
            [this](DynamicVoxelObj*, VoxDestructionEventArgs& e) { cut = e.DestructionDate; });
        ball = t.engine.CreateObject("Ball");
        collider = ball->Add<VoxCollider>();
    }
    void Hit(engine::GameObject* other, glm::vec3 relativeVelocity) {
        engine::Contact c;
        c.other = other;
        c.points.push_back({{1.0f, 3.0f, 1.0f}, {0.0f, 0.0f, -1.0f}});
        c.normal = {0.0f, 0.0f, -1.0f};
        c.relativeVelocity = relativeVelocity;
        t.engine.SendContact(engine::ObjectRef(ball), engine::ContactKind::ContactEnter, c);
    }
    engine::GameObject* ball = nullptr;
    VoxCollider* collider = nullptr;
    std::optional<DestructionData> cut;
};

TEST(VoxCollider, CutsAtTheContactPointWithTheRangeOfItsSettings) {
    struct Case {
        const char* name;
        float speed;
        bool relative;
        bool scaled;
        DestructionType type;
        std::optional<float> range;  // none: no cut
    };
    const Case cases[] = {
        {"too slow", 1.9f, false, false, DestructionType::Sphere, std::nullopt},
        {"at the threshold", 2.0f, false, false, DestructionType::Sphere, 3.0f},
        {"by speed", 5.0f, true, false, DestructionType::Cube, 1.5f},
        {"in cells", 2.0f, false, true, DestructionType::Line, 6.0f},
        {"by speed in cells", 10.0f, true, true, DestructionType::Sphere, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HitScene s;
        s.collider->minCollisionRelative = 2.0f;
        s.collider->destructionRadius = 3.0f;
        s.collider->useRelativeVelocity = c.relative;
        s.collider->useObjScale = c.scaled;
        s.collider->destructionType = c.type;
        s.Hit(s.meshNode, {0.0f, c.speed * 0.6f, c.speed * 0.8f});
        ASSERT_EQ(s.cut.has_value(), c.range.has_value());
        if (!c.range) {
            EXPECT_FALSE(s.obj->destructionActive);
            continue;
        }
        EXPECT_TRUE(s.obj->destructionActive);
        EXPECT_EQ(s.cut->destructionType, c.type);
        EXPECT_NEAR(s.cut->range, *c.range, 1e-4f);
        EXPECT_EQ(s.cut->start, glm::vec3(1.0f, 3.0f, 1.0f));
        EXPECT_NEAR(glm::length(s.cut->end - glm::vec3(1.0f, 3.0f, 1.0f + *c.range)), 0.0f, 1e-4f);
    }
}

TEST(VoxCollider, IgnoresOtherObjectsAndContactsWithoutPoints) {
    HitScene s;
    engine::GameObject* wall = s.t.engine.CreateObject("Wall");
    s.Hit(wall, {0.0f, 0.0f, 50.0f});
    engine::Contact empty;
    empty.other = s.meshNode;
    empty.relativeVelocity = {0.0f, 0.0f, 50.0f};
    s.t.engine.SendContact(engine::ObjectRef(s.ball), engine::ContactKind::ContactEnter, empty);
    EXPECT_FALSE(s.cut.has_value());
}

}  // namespace
}  // namespace Frangor
