#include "voxel/VoxFileDataProvider.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "voxel/VoxelManager.h"
#include "voxel/VoxelObjBase.h"
#include "voxel/VoxelParser.h"

namespace Frangor {

namespace {
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void VoxFileDataProvider::Load(bool editorMode) {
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
