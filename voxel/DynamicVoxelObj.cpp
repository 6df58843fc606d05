/*
 * Carries a cut from request to debris. AddDestruction checks the request, fixes the debris
 * settings and starts DestructionRoutine, which waits for the worker's cell list, starts the
 * debris job, empties the cells and then requests a new mesh and isolation, or the object's
 * removal. OnFrame later collects the debris through FinishFragmenting. The two active flags admit
 * one cut at a time, and the isolator locks hold isolation back meanwhile, so each way of ending a
 * cut early has to clear them.
 */
#include "voxel/DynamicVoxelObj.h"

#include <algorithm>
#include <string>
#include <variant>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshView.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/PoolMgr.h"
#include "voxel/EngineRandom.h"
#include "voxel/VoxelManagerComponent.h"
#include "voxel/VoxelObjHooks.h"
#include "voxel/jobs/SingleFragmenter.h"
#include "voxel/jobs/SphereFragmenter.h"
#include "voxel/jobs/VoxelDestructor.h"
#include "voxel/jobs/VoxelFragmenter.h"

namespace Frangor {

using Destruction::DestructionData;
using Destruction::DestructionType;
using Fragmenting::SphereFragmenterData;
using Fragmenting::VoxelFragmenterData;

namespace {

// The destructor and fragmenter are held through interfaces, so the cast looks for their VoxelJob
// side, which has Dispose. A holder without that side is just deleted, and an empty one is left
// alone.
template <class Holder>
void DisposeHolder(std::unique_ptr<Holder>& holder) {
    if (holder == nullptr) return;
    if (auto* job = dynamic_cast<VoxelJob*>(holder.get())) job->Dispose();
    holder.reset();
}

// The sphere debris job draws radii in [min, max) and sizes each piece from them: a reversed or
// negative range wraps, and a radius far beyond the grid makes a piece box that overflows. The
// settings are brought into 0 <= min <= max <= longest side; true when anything changed.
bool NormaliseSphereSettings(SphereFragmenterData& s, int longestSide) {
    const SphereFragmenterData given = s;
    const int limit = std::max(longestSide, 0);
    s.minSphereRadius = std::clamp(s.minSphereRadius, 0, limit);
    s.maxSphereRadius = std::clamp(s.maxSphereRadius, 0, limit);
    // Swapped after clamping, which keeps both ends in range. With a longest side of 16, a given
    // 20..-3 clamps to 16..0 and becomes 0..16. A grid without cells gives limit 0 and so 0..0.
    if (s.minSphereRadius > s.maxSphereRadius) std::swap(s.minSphereRadius, s.maxSphereRadius);
    if (s.minSphereRadius == given.minSphereRadius && s.maxSphereRadius == given.maxSphereRadius) {
        return false;
    }
    engine::Log::Warning("Sphere debris radii " + std::to_string(given.minSphereRadius) + ".." +
                         std::to_string(given.maxSphereRadius) + " out of range: using " +
                         std::to_string(s.minSphereRadius) + ".." +
                         std::to_string(s.maxSphereRadius));
    return true;
}

}  // namespace

// Workers, activity flags, event handlers and the last cut position start fresh in the copy.
// miniActiveCount is left out too, because CreateJobs works it out from the copy's own cells.
DynamicVoxelObj::DynamicVoxelObj(const DynamicVoxelObj& other)
    : ComponentOf(other),
      dynamicSettings(other.dynamicSettings),
      destroyScore(other.destroyScore),
      activeCount(other.activeCount),
      undestruction(other.undestruction) {
}

DynamicVoxelObj::~DynamicVoxelObj() = default;

bool DynamicVoxelObj::AddDestruction(DestructionData data, FragmenterSettings fragmenterSettings) {
    // These refusals come before the protection test, so the player sees the message just for a
    // cut that could otherwise have been taken.
    if (destructionActive || fragmenterActive || !isValidObject || !data.IsValidData() ||
        !IsActiveAndEnabled() || !voxelData) {
        return false;
    }
    // A cut ended by deactivation may have left its job running: the next one waits for it.
    if ((destructor != nullptr && !destructor->isFinished()) ||
        (fragmenter != nullptr && !fragmenter->IsFinished())) {
        return false;
    }
    if (undestruction) {
        Tarnok::GameMsg::Send(Tarnok::Msg::GAME_MESSAGE, "请先摧毁其他部位");
        return false;
    }
    // Handlers run before any state changes, so blocking here needs no undoing. They receive a
    // copy of the request: edits to it do not alter the cut, and only BlockDestruction is read
    // back.
    if (onVoxelDestruction.HasHandlers()) {
        VoxDestructionEventArgs args;
        args.DestructionDate = data;
        onVoxelDestruction(this, args);
        if (args.BlockDestruction) return false;
    }
    // The debris settings the cut runs with, fixed now so that the job never sees bad ones.
    const DestructionMode mode = Mode();
    // Settings of the wrong kind for the mode, including the empty default argument, are replaced
    // by the asset's own. The pointer is set in both branches, since Mode() answers Remove without
    // it.
    if (mode == DestructionMode::SphereBasedFragments &&
        !std::holds_alternative<SphereFragmenterData>(fragmenterSettings)) {
        fragmenterSettings = dynamicSettings->defaultSphereSettings;
    } else if (mode == DestructionMode::VoxelFragment &&
               !std::holds_alternative<VoxelFragmenterData>(fragmenterSettings)) {
        fragmenterSettings = dynamicSettings->defaultVoxelSettings;
    }
    if (auto* sphere = std::get_if<SphereFragmenterData>(&fragmenterSettings)) {
        const glm::ivec3 n = voxelData->length;
        NormaliseSphereSettings(*sphere, std::max({n.x, n.y, n.z}));
    }
    // Isolation must not start on a grid about to change, and a labelling already running must not
    // request a mesh of the half-finished state. The routine releases both locks once the cells
    // are empty; they stay set when the object is to be removed.
    lockIsolatorRun = true;
    lockIsolatorRebuild = true;
    lastDestructionPoint = data.start;
    // Set before the routine starts, because the routine clears it on its way out.
    destructionActive = true;
    StartRoutine(DestructionRoutine(data, std::move(fragmenterSettings)));
    return true;
}

bool DynamicVoxelObj::AddDestruction_Sphere(glm::vec3 position, float sphereRadius,
                                            FragmenterSettings fragmenterSettings) {
    return AddDestruction(
        DestructionData(DestructionType::Sphere, position, glm::vec3(0.0f), sphereRadius),
        fragmenterSettings);
}

bool DynamicVoxelObj::AddDestruction_Cube(glm::vec3 position, float cubeHalfExtends,
                                          FragmenterSettings fragmenterSettings) {
    return AddDestruction(
        DestructionData(DestructionType::Cube, position, glm::vec3(0.0f), cubeHalfExtends),
        fragmenterSettings);
}

bool DynamicVoxelObj::AddDestruction_Line(glm::vec3 start, glm::vec3 end, float radius,
                                          FragmenterSettings fragmenterSettings) {
    return AddDestruction(DestructionData(DestructionType::Line, start, end, radius),
                          fragmenterSettings);
}

// Works through one accepted cut over several frames. An exit after a changed worker serial leaves
// the flags alone, since whoever replaced the workers has already reset them and a newer cut may
// own them by then.
engine::Routine DynamicVoxelObj::DestructionRoutine(DestructionData data,
                                                    FragmenterSettings fragmenterSettings) {
    const std::uint64_t serial = WorkerSerial();
    if (destructor == nullptr || !voxelData) {
        destructionActive = false;
        co_return;
    }
    // The same node choice as in CellToWorld: cuts come in and debris goes out through one
    // transform, so the pieces appear where the cells were.
    const engine::MeshView* filter = targetFilter.Get();
    const glm::mat4 worldToLocal =
        filter != nullptr ? filter->Object().WorldToLocalMatrix() : Object().WorldToLocalMatrix();
    // Rewrites the world positions in place as cell positions, so it has to precede Prepare, which
    // hands the data to the worker.
    Destruction::ConvertToVoxelSpace(data, worldToLocal, GetSingleVoxelSize());
    destructor->Prepare(data);
    // The cells change below: a copy of the grid still running on a worker goes first.
    while (!destructor->isFinished() || GridBeingRead()) {
        co_await engine::NextFrame{};
        if (serial != WorkerSerial()) co_return;
    }
    const std::span<const int> listed = destructor->GetData();
    // The span does not own its cells. The copy stays valid through the handlers below, whatever
    // they do to the destructor.
    const std::vector<int> removed(listed.begin(), listed.end());
    const int removedCount = static_cast<int>(removed.size());

    const DestructionMode mode = Mode();
    bool wholeObject = false;
    if (mode == DestructionMode::SphereBasedFragments) {
        const auto* sphere = std::get_if<SphereFragmenterData>(&fragmenterSettings);
        const int m = sphere != nullptr ? sphere->minSphereRadius : 0;
        wholeObject = !voxelData->ActiveCountLarger(m) && removedCount > m;
    } else if (mode == DestructionMode::Remove) {
        // Asked while the cells are still filled: with 40 active cells and 40 listed the count is
        // not larger, so nothing would remain and the object goes as a whole. With 41 active it
        // survives.
        wholeObject = !voxelData->ActiveCountLarger(removedCount);
    }
    if (wholeObject) {
        // Leaves before debris, cell emptying and onVoxelsRemoved: an object taken whole goes
        // through the removal request alone.
        objectDestructionRequested = true;
        destructionActive = false;
        co_return;
    }

    // Must come before the cells are emptied below, as the debris is made from what they still
    // hold. Remove mode has no debris, and CreateJobs makes no fragmenter for it.
    if (mode != DestructionMode::Remove && fragmenter != nullptr) {
        fragmenter->StartFragmenting(*voxelData, removed, fragmenterSettings);
        fragmenterActive = true;
    }
    for (const int index : removed)
        voxelData->voxels[static_cast<std::size_t>(index)] = emptyVoxel;
    // Gives the next isolation run the list of emptied cells. It follows the emptying so that the
    // list and the grid agree.
    NoteRemovedCells(removed);
    onVoxelsRemoved(std::span<const int>(removed));

    // Counted after the emptying. If CreateJobs saw 100 active cells the limit is 50: an object
    // with 51 left lives on, one with 50 collapses. Without the collapse rule the first test
    // already passes.
    if (!activeCount || voxelData->ActiveCountLarger(miniActiveCount)) {
        destructionActive = false;
        lockIsolatorRun = false;
        lockIsolatorRebuild = false;
        // A cut that hit no cells leaves the mesh as it is, so neither a rebuild nor an isolation
        // run is requested.
        if (!removed.empty()) {
            meshRegenerationRequested = true;
            if (IsolatedVoxelObj::Mode() != Isolation::IsolationMode::None)
                isolatorRequested = true;
        }
    } else {
        objectDestructionRequested = true;
        destructionActive = false;
    }
}

// Turns the finished debris job into scene objects. Grids become pooled pieces; if there are none,
// bare positions become single cubes. The flag is cleared first, so that no early return can leave
// later cuts refused.
void DynamicVoxelObj::FinishFragmenting() {
    fragmenterActive = false;
    if (fragmenter == nullptr || !voxelData) return;
    std::vector<glm::vec3> positions;
    std::vector<VoxelData> grids = fragmenter->CreateFragments(*voxelData, positions);
    const glm::quat rotation = Object().Rotation();
    if (!grids.empty()) {
        if (destroyScore) {
            if (IDestroyScore* score = OwnerEngine().Service<IDestroyScore>()) {
                // One report per cut with the number of grids, so 7 grids score 7 even when the
                // prefab is missing or the pool returns nothing for some of them.
                score->Game_DestroyScore(static_cast<int>(grids.size()));
            }
        }
        const engine::GameObject* prefab =
            dynamicSettings ? dynamicSettings->fragmentPrefab.Get() : nullptr;
        for (std::size_t k = 0; k < grids.size(); ++k) {
            engine::GameObject* piece =
                prefab != nullptr
                    ? Tarnok::PoolMgr::Instance().Get(*prefab, CellToWorld(positions[k]), rotation)
                    : nullptr;
            // Nobody takes over this grid, so it is freed here; otherwise HandGrid receives it.
            if (piece == nullptr) {
                grids[k].Dispose();
                continue;
            }
            HandGrid(*piece, std::move(grids[k]), dynamicScale, true);
            onFragmentSpawned(piece);
        }
        return;
    }
    if (positions.empty() || !fragmenter->UseVoxelFragments()) return;
    const engine::GameObject* cube = dynamicSettings ? dynamicSettings->voxelPrefab.Get() : nullptr;
    if (cube == nullptr) return;
    const float voxelSize = GetSingleVoxelSize();
    // The fragmenter kept the cells as they were before the cut: each cube is tinted with the
    // colour of the cell it stands for (the prefab's mesh is drawn in white for that).
    const auto* cells = dynamic_cast<const Fragmenting::VoxelFragmenter*>(fragmenter.get());
    for (const glm::vec3& p : positions) {
        engine::GameObject* spawned =
            OwnerEngine().Instantiate(*cube, CellToWorld(p), rotation, fragmentParent.Get());
        if (spawned == nullptr) continue;
        spawned->SetLocalScale(glm::vec3(voxelSize));
        if (engine::MeshView* view = spawned->Get<engine::MeshView>(); view && cells) {
            // The conversion drops fractions, so 2.5 names cell 2. A negative index turns into a
            // huge unsigned one and fails the length test below, as does any cell past the end.
            const glm::ivec3 c(p);
            const auto index =
                static_cast<std::size_t>(VoxelData::To1D(c.x, c.y, c.z, voxelData->length));
            if (index < cells->voxels.Length()) {
                const std::size_t color = cells->voxels[index].color;
                if (color < voxelData->palette.Length()) view->tint = voxelData->palette[color];
            }
        }
        onFragmentSpawned(spawned);
    }
}

// Fills in whichever workers are missing, so repeated calls keep the existing ones. The fragmenter
// is picked by the mode at this moment; a later change of mode has no effect on it until
// DisposeAll has released it.
void DynamicVoxelObj::CreateJobs() {
    IsolatedVoxelObj::CreateJobs();
    if (!voxelData) return;
    engine::JobSystem& jobs = OwnerEngine().Jobs();
    if (destructor == nullptr) {
        destructor = std::make_unique<Destruction::VoxelDestructor>(jobs, voxelData->length);
    }
    if (fragmenter == nullptr) {
        // The lambda keeps a bare pointer, so the Random service must outlive the fragmenter.
        engine::Random* random = &EngineRandom(OwnerEngine());
        auto uniform01 = [random] { return random->Value(); };
        switch (Mode()) {
            case DestructionMode::Remove:
                break;
            case DestructionMode::SingleFragment:
                fragmenter = std::make_unique<Fragmenting::SingleFragmenter>(jobs, *voxelData);
                break;
            case DestructionMode::SphereBasedFragments:
                fragmenter =
                    std::make_unique<Fragmenting::SphereFragmenter>(jobs, *voxelData, uniform01);
                break;
            case DestructionMode::VoxelFragment:
                fragmenter =
                    std::make_unique<Fragmenting::VoxelFragmenter>(jobs, *voxelData, uniform01);
                break;
        }
    }
    // Half of the cells present now, rounded down: 101 gives 50. Each call measures again, so
    // calling this after cuts lowers the limit.
    if (activeCount) miniActiveCount = static_cast<int>(ActiveVoxelCount() * 0.5);
}

void DynamicVoxelObj::QuickSetup(VoxelManagerComponent* manager) {
    IsolatedVoxelObj::QuickSetup(manager);
    if (manager != nullptr) dynamicSettings = manager->standardDynamicSettings;
}

void DynamicVoxelObj::DestroyVoxObj() {
    destructionActive = false;
    fragmenterActive = false;
    IsolatedVoxelObj::DestroyVoxObj();
}

bool DynamicVoxelObj::CanDestroyObject() {
    // A collapse can be requested while its debris job still runs. The object has to stay until
    // OnFrame has collected the pieces, which are built from its grid and placed by its transform.
    return !isolatorActive && !isolationProcessorActive && !fragmenterActive;
}

void DynamicVoxelObj::DisposeAll() {
    // Both workers were made for the current grid, so they end before the base class does its own
    // cleanup.
    DisposeHolder(destructor);
    DisposeHolder(fragmenter);
    // A cut or its debris in flight cannot finish without these workers (its routine sees the
    // new worker serial and stops): end it here, or every later cut would be refused.
    destructionActive = false;
    fragmenterActive = false;
    lockIsolatorRun = false;
    lockIsolatorRebuild = false;
    IsolatedVoxelObj::DisposeAll();
}

void DynamicVoxelObj::OnDisabled() {
    IsolatedVoxelObj::OnDisabled();
    // Without a cut in flight the locks are left as they are.
    if (!destructionActive && !fragmenterActive) return;
    // The engine stopped the cut's routine (and the frame step no longer collects its debris):
    // end the cut here, or every later cut would be refused. A job still running keeps new cuts
    // out until it has finished (AddDestruction).
    destructionActive = false;
    fragmenterActive = false;
    lockIsolatorRun = false;
    lockIsolatorRebuild = false;
}

void DynamicVoxelObj::OnFrame() {
    IsolatedVoxelObj::OnFrame();
    // Debris is collected here and not in the routine, which ends as soon as the job has been
    // started.
    if (fragmenterActive && fragmenter != nullptr && fragmenter->IsFinished()) {
        FinishFragmenting();
    } else if (fragmenterActive && fragmenter == nullptr) {
        fragmenterActive = false;  // released meanwhile: nothing to collect
    }
}

bool DynamicVoxelObj::AssertVoxelObject() {
    if (dynamicSettings == nullptr) {
        engine::Log::Error("No dynamic Voxel object settings assigned!");
        return false;
    }
    return IsolatedVoxelObj::AssertVoxelObject();
}

}  // namespace Frangor
