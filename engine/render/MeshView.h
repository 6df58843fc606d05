#pragma once
// Shows a mesh (a shared MeshData, e.g. the voxel mesher's output) at its object's world
// transform, tinted. The mesh is uploaded to the renderer the first time it is drawn and again
// whenever MeshData::id changes; views of one block share the upload (RenderService counts
// them), and it is released with the last of them. Game
// code reads the bounds here (they come from MeshData::bounds, so they work headless too).

#include <cstdint>
#include <memory>

#include "engine/base/Color.h"
#include "engine/base/MeshData.h"
#include "engine/render/Handle.h"
#include "engine/render/SceneView.h"

namespace engine {

class Renderer;

/// Off, or both faces of every triangle cast (the shadow pass draws without face culling, so a
/// voxel shell open on one side still shadows correctly).
enum class ShadowCasting { Off, TwoSided };

class MeshView final : public ComponentOf<MeshView, SceneView> {
public:
    MeshView() = default;
    explicit MeshView(std::shared_ptr<const MeshData> mesh) : mesh_(std::move(mesh)) {}
    /// A copy shows the same MeshData and shares its upload (one upload, and one instanced draw
    /// call, for all the views of a block).
    MeshView(const MeshView& other);

    /// Replaces the mesh; the new content is uploaded at the next draw (null hides the view and
    /// releases its upload). Replace the pointer, or keep it and change `id`, when the content
    /// changes: the upload follows the id.
    void SetMesh(std::shared_ptr<const MeshData> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<const MeshData>& Mesh() const { return mesh_; }

    Color tint{1, 1, 1, 1};
    ShadowCasting shadowCasting = ShadowCasting::TwoSided;

    /// The mesh's own bounds (zero without a mesh).
    Bounds LocalBounds() const;
    /// Axis-aligned world box around the transformed local bounds.
    Bounds WorldBounds() const;
    glm::vec3 BoundsCenter() const { return WorldBounds().center; }

    /// The renderer's mesh, null until uploaded (always null without a renderer).
    MeshHandle Uploaded() const { return handle_; }

    void OnDestroyed() override;
    void AppendTo(RenderFrame& frame, RenderService& service) override;

private:
    void Release();

    std::shared_ptr<const MeshData> mesh_;
    MeshHandle handle_{};
    std::uint64_t uploadedId_ = 0;
    const Renderer* uploadedTo_ =
        nullptr;  // identity of the renderer holding handle_, never followed
    const MeshData* uploadedData_ = nullptr;  // identity of the block last uploaded, never followed
    // The block and id whose shared upload handle_ is (RenderService counts its users).
    const MeshData* heldData_ = nullptr;
    std::uint64_t heldId_ = 0;
};

}  // namespace engine
