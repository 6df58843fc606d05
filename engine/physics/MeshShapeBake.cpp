/*
 * Turns a mesh's positions and indices into a Bullet collision shape, either a convex hull or a
 * triangle mesh with its bounding volume tree. FromMesh does it in one call; the job splits it,
 * with Prepare copying the mesh and Execute moving those copies into the shape, so each run needs
 * its own Prepare. Both routes copy through CopyMesh and end in the BakedMeshShape constructor,
 * which does all the building.
 */
#include "engine/physics/MeshShapeBake.h"

#include <LinearMath/btConvexHullComputer.h>

#include "engine/base/MeshData.h"
#include "engine/physics/MeshShapeNative.h"

namespace engine {

BakedMeshShape::BakedMeshShape(std::uint64_t meshId, bool convex, std::vector<glm::vec3> positions,
                               std::vector<std::uint32_t> indices)
    : meshId_(meshId),
      convex_(convex),
      positions_(std::move(positions)),
      indices_(std::move(indices)),
      native_(std::make_unique<Native>()) {
    // Drop a trailing partial triangle and any triangle that names a missing vertex: a
    // malformed mesh must give a smaller shape, never a read past the vertex array.
    indices_.resize(indices_.size() - indices_.size() % 3);
    std::size_t kept = 0;
    // Compacts in place: kept never passes t, so no unread index is overwritten. With 7 indices, 6
    // remain after the trim; if the first triangle is bad, the second moves to slots 0 to 2 and
    // kept ends at 3.
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const bool inside = indices_[t] < positions_.size() &&
                            indices_[t + 1] < positions_.size() &&
                            indices_[t + 2] < positions_.size();
        if (!inside) continue;
        for (int k = 0; k < 3; ++k)
            indices_[kept + k] = indices_[t + k];
        kept += 3;
    }
    indices_.resize(kept);
    // native_ already exists but holds nothing, so HasShape gives false.
    if (positions_.empty()) return;

    if (convex_) {
        // Hull of the vertices only: a voxel mesh has tens of thousands of vertices but its hull
        // a few dozen, and the hull's support search walks every point it keeps.
        btConvexHullComputer computer;
        computer.compute(&positions_[0].x, static_cast<int>(sizeof(glm::vec3)),
                         static_cast<int>(positions_.size()), 0.0f, 0.0f);
        if (computer.vertices.size() == 0) return;
        native_->hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which then runs once after the last point
        // instead of for each one.
        for (int i = 0; i < computer.vertices.size(); ++i)
            native_->hull->addPoint(computer.vertices[i], false);
        native_->hull->recalcLocalAabb();
        native_->hull->setMargin(0.01f);
        return;
    }
    if (indices_.empty()) return;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indices_.size() / 3);
    // Bullet keeps these pointers and copies nothing, so both vectors must stay unchanged from
    // here on. native_ is declared after them and is therefore destroyed first.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    part.m_triangleIndexStride = static_cast<int>(3 * sizeof(std::uint32_t));
    part.m_numVertices = static_cast<int>(positions_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(positions_.data());
    part.m_vertexStride = static_cast<int>(sizeof(glm::vec3));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    native_->triangles = std::make_unique<btTriangleIndexVertexArray>();
    native_->triangles->addIndexedMesh(part, PHY_INTEGER);
    // The last flag builds the tree now, on the thread running this constructor.
    native_->mesh = std::make_unique<btBvhTriangleMeshShape>(native_->triangles.get(), true, true);
}

BakedMeshShape::~BakedMeshShape() = default;

bool BakedMeshShape::HasShape() const {
    return native_->shape() != nullptr;
}

namespace {
void CopyMesh(const MeshData& mesh, std::vector<glm::vec3>& positions,
              std::vector<std::uint32_t>& indices) {
    positions.assign(mesh.positions.begin(), mesh.positions.end());
    // 16-bit indices are widened, so the constructor handles one index type.
    if (mesh.indexFormat == IndexFormat::UInt16)
        indices.assign(mesh.indices16.begin(), mesh.indices16.end());
    else
        indices.assign(mesh.indices32.begin(), mesh.indices32.end());
}
}  // namespace

std::shared_ptr<BakedMeshShape> BakedMeshShape::FromMesh(const MeshData& mesh, bool convex) {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    CopyMesh(mesh, positions, indices);
    return std::make_shared<BakedMeshShape>(mesh.id, convex, std::move(positions),
                                            std::move(indices));
}

void MeshShapeBakeJob::Prepare(const MeshData& mesh, bool convex) {
    meshId_ = mesh.id;
    convex_ = convex;
    CopyMesh(mesh, positions_, indices_);
    // Drops a result nobody took from an earlier run.
    result_.reset();
}

void MeshShapeBakeJob::Execute() {
    result_ = std::make_shared<BakedMeshShape>(meshId_, convex_, std::move(positions_),
                                               std::move(indices_));
    positions_.clear();
    indices_.clear();
}

}  // namespace engine
