/*
 * Bakes a voxel grid's collision mesh region by region on workers and hands the results to
 * colliders on the main thread. Bake schedules a grid copy and then the bake job, which packs each
 * region's solidity into a bit signature, skips regions whose signature is unchanged and meshes
 * the others. Finish, called once the job has completed, moves the results into child colliders.
 * While running_ is set the job owns the signatures and results, so Reset only leaves a flag for
 * Finish, and DisposeAll waits before it clears anything.
 */
#include "voxel/RegionColliderBaker.h"

#include <algorithm>

#include "engine/base/MeshData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/MeshShapeBake.h"
#include "engine/physics/PhysicsService.h"

namespace Frangor {

// --- RegionBakeJob ---------------------------------------------------------------------------

glm::ivec3 RegionBakeJob::RegionCount() const {
    // Rounds up so that a partial region at the far end is counted: 40 cells in regions of 16 give
    // (40 + 15) / 16 = 3, the last one 8 cells wide.
    const int r = std::max(regionSize, 1);
    return (length + (r - 1)) / r;
}

bool RegionBakeJob::Solid(int x, int y, int z) const {
    // Cells outside the grid count as empty, which is what makes faces on the grid's border show;
    // BuildRegion relies on this when it asks for a neighbour one step out.
    if (x < 0 || y < 0 || z < 0 || x >= length.x || y >= length.y || z >= length.z) return false;
    return cells[static_cast<std::size_t>(x + length.x * (y + length.y * z))].active;
}

void RegionBakeJob::Signature(glm::ivec3 lo, glm::ivec3 hi, std::vector<std::uint64_t>& out) const {
    // The region and its one-cell shell: a cell just outside decides whether a side face shows.
    const glm::ivec3 a = glm::max(lo - 1, glm::ivec3(0));
    // hi is exclusive, so hi + 1 takes in exactly one layer beyond the region. The box also holds
    // the shell's edges and corners, which touch no face of the region; a change there costs a
    // rebuild with the same result.
    const glm::ivec3 b = glm::min(hi + 1, length);
    out.clear();
    std::uint64_t word = 0;
    int bit = 0;
    for (int z = a.z; z < b.z; ++z) {
        for (int y = a.y; y < b.y; ++y) {
            const Voxel* row =
                cells.data() + static_cast<std::size_t>(length.x * (y + length.y * z));
            for (int x = a.x; x < b.x; ++x) {
                // One bit per cell in a fixed x, y, z order, so for the same grid size a bit
                // position stands for the same cell in every bake and signatures can be compared
                // word by word.
                word |= static_cast<std::uint64_t>(row[x].active) << bit;
                if (++bit == 64) {
                    out.push_back(word);
                    word = 0;
                    bit = 0;
                }
            }
        }
    }
    // Pushes the partly filled last word. When the cell count is a multiple of 64 this adds a zero
    // word, which is harmless because it happens in each signature of that region.
    out.push_back(word);
}

void RegionBakeJob::BuildRegion(glm::ivec3 lo, glm::ivec3 hi, std::vector<glm::vec3>& positions,
                                std::vector<std::uint32_t>& indices) {
    // Cell c spans c - 0.5 .. c + 0.5 (times the voxel size), as in the drawn mesh. Greedy
    // rectangles per face direction and slice: collision needs no colours, so faces of
    // any colour merge, which keeps the shape far smaller than the drawn mesh.
    for (int d = 0; d < 3; ++d) {
        // Taking the axes in cyclic order makes u cross v point along +d for all three values of
        // d, so a single pair of index orders below gives the right winding for each axis.
        const int u = (d + 1) % 3;
        const int v = (d + 2) % 3;
        const int nu = hi[u] - lo[u];
        const int nv = hi[v] - lo[v];
        mask_.assign(static_cast<std::size_t>(nu * nv), 0);
        for (const int sign : {1, -1}) {
            for (int k = lo[d]; k < hi[d]; ++k) {
                bool any = false;
                for (int j = 0; j < nv; ++j) {
                    for (int i = 0; i < nu; ++i) {
                        glm::ivec3 c;
                        c[d] = k;
                        c[u] = lo[u] + i;
                        c[v] = lo[v] + j;
                        glm::ivec3 n = c;
                        n[d] += sign;
                        // The neighbour is looked up in the whole grid, not just in this region,
                        // so two solid cells on either side of a region border produce no wall
                        // between them.
                        const bool show = Solid(c.x, c.y, c.z) && !Solid(n.x, n.y, n.z);
                        mask_[static_cast<std::size_t>(i + nu * j)] = show ? 1 : 0;
                        any = any || show;
                    }
                }
                if (!any) continue;
                // A cell's far face lies at k + 1 and its near face at k; corner() then subtracts
                // 0.5, so for k = 3 the planes are at 3.5 and 2.5 voxel sizes.
                const float plane = static_cast<float>(sign > 0 ? k + 1 : k);
                for (int j = 0; j < nv; ++j) {
                    for (int i = 0; i < nu;) {
                        if (mask_[static_cast<std::size_t>(i + nu * j)] == 0) {
                            ++i;
                            continue;
                        }
                        // Grows the rectangle along u first, then adds rows along v as long as the
                        // full width is set. With rows 110 and 111 the first rectangle is 2 wide
                        // and 2 high, and the cell left over in the second row becomes its own
                        // quad.
                        int w = 1;
                        while (i + w < nu && mask_[static_cast<std::size_t>(i + w + nu * j)] != 0)
                            ++w;
                        int h = 1;
                        for (; j + h < nv; ++h) {
                            bool row = true;
                            for (int q = 0; q < w && row; ++q)
                                row = mask_[static_cast<std::size_t>(i + q + nu * (j + h))] != 0;
                            if (!row) break;
                        }
                        // Clears the cells just covered so that later rows do not emit them a
                        // second time.
                        for (int r = 0; r < h; ++r) {
                            std::fill_n(
                                mask_.begin() + static_cast<std::ptrdiff_t>(i + nu * (j + r)), w,
                                std::uint8_t{0});
                        }
                        const auto corner = [&](int du, int dv) {
                            glm::vec3 p;
                            p[d] = plane;
                            p[u] = static_cast<float>(lo[u] + i + du);
                            p[v] = static_cast<float>(lo[v] + j + dv);
                            return (p - 0.5f) * voxelSize;
                        };
                        const auto first = static_cast<std::uint32_t>(positions.size());
                        positions.push_back(corner(0, 0));
                        positions.push_back(corner(w, 0));
                        positions.push_back(corner(w, h));
                        positions.push_back(corner(0, h));
                        // Counter-clockwise seen from the side the face looks to.
                        const std::uint32_t order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
                        for (const std::uint32_t o : order[sign > 0 ? 0 : 1])
                            indices.push_back(first + o);
                        i += w;
                    }
                }
            }
        }
    }
}

void RegionBakeJob::Execute() {
    rebuilt.clear();
    trianglesBuilt = 0;
    const int r = std::max(regionSize, 1);
    const glm::ivec3 count = RegionCount();
    const auto regions = static_cast<std::size_t>(count.x) * static_cast<std::size_t>(count.y) *
                         static_cast<std::size_t>(count.z);
    // Also taken on the first run and after the signatures were cleared, when the sizes differ;
    // with built at zero, each region is then meshed.
    if (signatures.size() != regions) {
        signatures.assign(regions, {});
        built.assign(regions, 0);
    }
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
    for (int rz = 0; rz < count.z; ++rz) {
        for (int ry = 0; ry < count.y; ++ry) {
            for (int rx = 0; rx < count.x; ++rx) {
                const int index = rx + count.x * (ry + count.y * rz);
                const glm::ivec3 lo = glm::ivec3(rx, ry, rz) * r;
                const glm::ivec3 hi = glm::min(lo + r, length);
                Signature(lo, hi, scratch_);
                auto& kept = signatures[static_cast<std::size_t>(index)];
                if (built[static_cast<std::size_t>(index)] != 0 && kept == scratch_) continue;
                // Swapping stores the new signature and leaves the old buffer in scratch_ for
                // reuse; Signature clears it before writing.
                kept.swap(scratch_);
                built[static_cast<std::size_t>(index)] = 1;
                positions.clear();
                indices.clear();
                BuildRegion(lo, hi, positions, indices);
                // A region that has lost its last face is still reported, with a null mesh, so
                // that Finish can empty its collider.
                Rebuilt out;
                out.region = index;
                if (!indices.empty()) {
                    auto mesh = std::make_shared<engine::MeshData>();
                    mesh->indexFormat = engine::IndexFormat::UInt32;
                    // The mesh takes copies because the same two vectors are moved into the baked
                    // shape further down; this order must stay.
                    mesh->positions = positions;
                    mesh->indices32 = indices;
                    // Bounds cover the whole region rather than its faces: cells 0 to 16 at voxel
                    // size 1 run from -0.5 to 15.5, giving centre 7.5 and size 16.
                    const glm::vec3 a = (glm::vec3(lo) - 0.5f) * voxelSize;
                    const glm::vec3 b = (glm::vec3(hi) - 0.5f) * voxelSize;
                    mesh->bounds = {(a + b) * 0.5f, b - a};
                    // The shape is created under this same id, which ties it to the mesh when
                    // Finish hands both over.
                    mesh->id = engine::NewMeshId();
                    trianglesBuilt += indices.size() / 3;
                    out.shape = std::make_shared<engine::BakedMeshShape>(
                        mesh->id, false, std::move(positions), std::move(indices));
                    out.mesh = std::move(mesh);
                    positions = {};
                    indices = {};
                }
                rebuilt.push_back(std::move(out));
            }
        }
    }
}

// --- RegionColliderBaker ---------------------------------------------------------------------

RegionColliderBaker::RegionColliderBaker(int regionSize) {
    job_.regionSize = std::max(regionSize, 1);
}

RegionColliderBaker::~RegionColliderBaker() {
    // Done here because a virtual call made from the base destructor would no longer reach this
    // class's DisposeAll.
    Dispose();
}

bool RegionColliderBaker::Bake(engine::JobSystem& jobs, const VoxelData& grid, float voxelSize,
                               engine::GameObject& node) {
    if (dataDisposed) return false;
    if (running_) {
        if (!handle_.IsCompleted()) return false;
        Finish();  // an earlier bake nobody collected (its object was cleared meanwhile)
    }
    jobs_ = &jobs;
    node_ = &node;
    // A signature records only which cells are solid, so a new voxel size would go unnoticed and
    // leave shapes at the old scale. Touching the signatures is allowed here because no bake is
    // running at this point.
    if (job_.length != grid.length || job_.voxelSize != voxelSize) {
        // Another grid shape or scale: every region is new.
        job_.signatures.clear();
        job_.built.clear();
    }
    job_.length = grid.length;
    job_.voxelSize = voxelSize;
    copy_.grid = &grid;
    copy_.cells = &job_.cells;
    copyHandle_ = jobs.Schedule(copy_);
    // The dependency keeps the bake from reading job_.cells while the copy is still filling them.
    // Both jobs live in this object and write to its members, so it must outlive them.
    handle_ = jobs.Schedule(job_, {copyHandle_});
    running_ = true;
    return true;
}

void RegionColliderBaker::GridCopyJob::Execute() {
    const auto from = grid->voxels.AsSpan();
    cells->assign(from.begin(), from.end());
}

bool RegionColliderBaker::ReadsGrid() const {
    // The validity test covers the time before the first bake, when there is no handle to ask.
    return copyHandle_.IsValid() && !copyHandle_.IsCompleted();
}

void RegionColliderBaker::WaitForGridRead() {
    if (ReadsGrid() && jobs_ != nullptr) jobs_->Wait(copyHandle_);
}

bool RegionColliderBaker::IsCompleted() const {
    return !running_ || handle_.IsCompleted();
}

void RegionColliderBaker::Finish() {
    if (!running_ || !handle_.IsCompleted()) return;
    running_ = false;
    engine::GameObject* node = node_.Get();
    // Results of a bake that was reset midway, or whose node is gone, are thrown away. The
    // signatures must go with them: the job has already marked those regions as built, and the
    // next bake would skip them although no collider received their shapes.
    if (resetPending_ || node == nullptr) {
        resetPending_ = false;
        job_.rebuilt.clear();
        job_.signatures.clear();
        job_.built.clear();
        if (node == nullptr) colliders_.clear();
        return;
    }
    const glm::ivec3 count = job_.RegionCount();
    const auto regions = static_cast<std::size_t>(count.x * count.y * count.z);
    colliders_.resize(std::max(colliders_.size(), regions));
    triangles_.resize(colliders_.size(), 0);
    engine::Engine& e = node->OwnerEngine();
    engine::PhysicsWorld& world = engine::PhysicsService::Of(e).World();
    lastBuilt_ = job_.trianglesBuilt;
    lastRegions_ = job_.rebuilt.size();
    for (RegionBakeJob::Rebuilt& r : job_.rebuilt) {
        const auto at = static_cast<std::size_t>(r.region);
        engine::MeshCollider* collider = colliders_[at].Get();
        // A child is made only when its region first has faces. Once made it is kept, and a region
        // that becomes empty gets a null mesh instead of losing its collider.
        if (collider == nullptr && r.mesh != nullptr) {
            engine::GameObject* child = e.CreateObject("Collider Region", node);
            child->SetLayer(node->Layer());
            collider = child->Add<engine::MeshCollider>();
            colliders_[at] = collider;
        }
        // Read before the mesh is moved into the collider below, after which r.mesh is null.
        triangles_[at] = r.mesh != nullptr ? r.mesh->IndexCount() / 3 : 0;
        if (collider == nullptr) continue;
        // Handing the shape over first makes SetMesh take it instead of building one here.
        if (r.shape != nullptr) world.AdoptBakedShape(std::move(r.shape));
        collider->SetMesh(std::move(r.mesh));
    }
    job_.rebuilt.clear();
}

void RegionColliderBaker::Reset() {
    for (const engine::Ref<engine::MeshCollider>& c : colliders_) {
        // Colliders are emptied but kept, so later bakes fill the same children again.
        if (engine::MeshCollider* collider = c.Get()) collider->SetMesh(nullptr);
    }
    std::fill(triangles_.begin(), triangles_.end(), 0);
    if (running_) {
        resetPending_ = true;  // the job owns the signatures until it ends
    } else {
        job_.signatures.clear();
        job_.built.clear();
    }
}

void RegionColliderBaker::DisposeAll() {
    // Waits for the copy and then for the bake, since either would otherwise go on writing into
    // the vectors cleared below. An uncollected result is dropped, not handed to the colliders.
    WaitForGridRead();
    if (running_ && jobs_ != nullptr && !handle_.IsCompleted()) jobs_->Wait(handle_);
    running_ = false;
    job_.rebuilt.clear();
    job_.signatures.clear();
    job_.built.clear();
    job_.cells = {};
}

std::size_t RegionColliderBaker::TrianglesHeld() const {
    std::size_t n = 0;
    for (const std::size_t t : triangles_)
        n += t;
    return n;
}

std::vector<engine::MeshCollider*> RegionColliderBaker::Colliders() const {
    std::vector<engine::MeshCollider*> out;
    for (const engine::Ref<engine::MeshCollider>& c : colliders_) {
        // Regions without a live collider are left out, so a position in the result is not a
        // region index.
        if (engine::MeshCollider* collider = c.Get()) out.push_back(collider);
    }
    return out;
}

}  // namespace Frangor
