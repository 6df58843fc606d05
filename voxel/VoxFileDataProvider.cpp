/*
 * Loads a model either directly, through the manager's cache or a fresh parse, or as a coroutine
 * whose file read and parse run in a worker job. Both ways find the target through the base class
 * and end in AssignVoxelData. The coroutine reads the job's results only once the job has
 * completed, and looks for its target only then.
 */
#include "voxel/VoxFileDataProvider.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/jobs/JobSystem.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxelManager.h"
#include "voxel/VoxelObjBase.h"
#include "voxel/VoxelParser.h"

namespace Frangor {

namespace {
// True for an empty string too. The lambda takes unsigned char because isspace is undefined for
// negative char values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}
// The request: reads and parses the file on a worker. Only the path and the source travel with
// it; the source belongs to the app and outlives the run's manager.
struct FileRequest final : engine::Job {
    const VoxFileSource* source = nullptr;
    std::string path;
    std::optional<VoxFile> file;
    std::string error;

    void Execute() override {
        std::optional<std::vector<std::uint8_t>> bytes;
        if (source != nullptr && source->Exists(path)) bytes = source->ReadBytes(path);
        if (!bytes) {
            error = "cannot read " + path;
            return;
        }
        VoxResult<VoxFile> read = VoxReader::Read(*bytes);
        if (read) {
            file = std::move(read).value();
        } else {
            error = path + ": " + read.error();
        }
    }
};

// Waits for a request still in flight when the routine's frame is destroyed (its object went
// away mid-request): a job must finish before it is freed.
struct RequestGuard {
    engine::JobSystem& jobs;
    engine::JobHandle handle;
    ~RequestGuard() {
        if (!handle.IsCompleted()) jobs.Wait(handle);
    }
};

}  // namespace

engine::Routine VoxFileDataProvider::LoadFileUsingWebRequest() {
    VoxelManager* manager = VoxelManager::Registered();
    if (manager == nullptr || IsBlank(modelPath)) {
        engine::Log::Error("Error reading vox file");
        co_return;
    }
    manager->LoadBSA();
    auto request = std::make_unique<FileRequest>();
    request->source = manager->packagedFiles;
    // Path and index are copied before the wait, so changing the fields meanwhile does not affect
    // this request.
    request->path = modelPath + ".vox";
    const int index = modelIndex;
    engine::JobSystem& jobs = OwnerEngine().Jobs();
    // Must be declared after `request`: locals are destroyed in reverse order, so the guard waits
    // for the job before the memory the job writes to is freed.
    RequestGuard guard{jobs, jobs.Schedule(*request)};
    const engine::JobHandle handle = guard.handle;
    auto done = [handle] { return handle.IsCompleted(); };
    if (!handle.IsCompleted()) co_await engine::WaitUntil{done};

    // The sign is tested before the cast, which would turn -1 into a huge index. A bad index
    // leaves `error` empty, so only the general message is logged.
    if (!request->file || index < 0 ||
        static_cast<std::size_t>(index) >= request->file->Models.size()) {
        engine::Log::Error("Error reading vox file");
        if (!request->error.empty()) engine::Log::Error(request->error);
        co_return;
    }
    VoxResult<VoxelData> data =
        VoxelData::FromVoxModel(request->file->Models[static_cast<std::size_t>(index)]);
    if (!data) {
        engine::Log::Error("Error reading vox file");
        co_return;
    }
    // The qualified call runs just the base step, finding the target again after the wait; a
    // virtual call would start this class's own synchronous load.
    VoxDataProvider::Load(false);
    if (VoxelObjBase* target = targetObj.Get())
        target->AssignVoxelData(std::move(data).value(), false);
}

void VoxFileDataProvider::Load(bool editorMode) {
    // Runs before the checks below, so in editor mode the target is cleared even when the path or
    // index is then refused.
    VoxDataProvider::Load(editorMode);
    if (IsBlank(modelPath)) {
        engine::Log::Warning("Model path is empty!");
        return;
    }
    if (modelIndex < 0) {
        engine::Log::Warning("Model index can not be smaller than zero!");
        return;
    }
    VoxelObjBase* target = targetObj.Get();
    if (target == nullptr) return;
    if (!editorMode && useModelCaching) {
        std::optional<VoxelData> data;
        if (VoxelManager* manager = VoxelManager::Instance()) {
            data = manager->LoadAndCacheVoxFile(modelPath, modelIndex);
        }
        target->AssignVoxelData(std::move(data), false);
        return;
    }
    std::optional<VoxelData> data =
        VoxelParser(modelPath, modelIndex, editorMode).ParseToVoxelData();
    if (data) target->AssignVoxelData(std::move(data), editorMode);
}

}  // namespace Frangor
