#pragma once
// Bullet side of a BakedMeshShape; seen only by the physics layer's own sources.

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>

#include "engine/physics/MeshShapeBake.h"

namespace engine {

struct BakedMeshShape::Native {
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> mesh;
    std::unique_ptr<btConvexHullShape> hull;

    /// The shape colliders use, or nullptr for an empty mesh.
    btCollisionShape* shape() const {
        if (hull) return hull.get();
        return mesh.get();
    }
};

}  // namespace engine
