#pragma once
// Pre-computation of a mesh collider's collision shape on a worker. The owner of a mesh collider
// copies the mesh into a MeshShapeBakeJob on the main thread, schedules it, and once the job is
// seen complete hands the result to PhysicsWorld::AdoptBakedShape and then calls SetMesh: the
// collider then takes the finished shape without building anything on the main thread.
//
//   MeshShapeBakeJob bake;                       // long-lived, one per collider owner
//   bake.Prepare(mesh, convex);                  // main thread: copies positions and indices
//   JobHandle h = jobs.Schedule(bake);
//   ... later frame, h.IsCompleted():  world.AdoptBakedShape(bake.TakeResult());
//                                      world.SetMesh(collider, &mesh);

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/jobs/JobSystem.h"

namespace engine {

struct MeshData;

/// A finished collision shape of one mesh (a triangle mesh, or its convex hull), owning every
/// byte it refers to. Built on any thread; used by one world on the main thread.
class BakedMeshShape {
public:
    /// Builds the shape from copies of a mesh's triangles. `meshId` is the mesh's identity.
    BakedMeshShape(std::uint64_t meshId, bool convex, std::vector<glm::vec3> positions,
                   std::vector<std::uint32_t> indices);
    ~BakedMeshShape();
    BakedMeshShape(const BakedMeshShape&) = delete;
    BakedMeshShape& operator=(const BakedMeshShape&) = delete;

    /// Copies the triangles of `mesh` (its index list, 16- or 32-bit) and builds the shape.
    static std::shared_ptr<BakedMeshShape> FromMesh(const MeshData& mesh, bool convex);

    std::uint64_t MeshId() const { return meshId_; }
    bool Convex() const { return convex_; }
    /// False when the mesh had no usable triangle; such a shape touches nothing.
    bool HasShape() const;
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    const std::vector<glm::vec3>& Positions() const { return positions_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

    struct Native;
    Native& native() const { return *native_; }

private:
    std::uint64_t meshId_;
    bool convex_;
    std::vector<glm::vec3> positions_;
    std::vector<std::uint32_t> indices_;
    std::unique_ptr<Native> native_;
};

class MeshShapeBakeJob final : public Job {
public:
    /// Main thread: copies what the bake reads. The job must not be running.
    void Prepare(const MeshData& mesh, bool convex);
    void Execute() override;
    /// Main thread, after completion was seen: the shape, once (nullptr afterwards).
    std::shared_ptr<BakedMeshShape> TakeResult() { return std::move(result_); }

private:
    std::uint64_t meshId_ = 0;
    bool convex_ = false;
    std::vector<glm::vec3> positions_;
    std::vector<std::uint32_t> indices_;
    std::shared_ptr<BakedMeshShape> result_;
};

}  // namespace engine
