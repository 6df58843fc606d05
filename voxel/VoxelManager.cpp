#include "voxel/VoxelManager.h"

#include "engine/base/Log.h"
#include "voxel/VoxelParser.h"

namespace Frangor {

VoxelManager* VoxelManager::instance_ = nullptr;

VoxelManager::~VoxelManager() {
    if (instance_ == this) instance_ = nullptr;
}

bool VoxelManager::OnCreated() {
    packedReaderLoaded = false;
    if (instance_ == nullptr) {
        instance_ = this;
        return true;
    }
    return instance_ == this;
}

VoxelManager* VoxelManager::Instance() {
    if (instance_ == nullptr) engine::Log::Error("There is no Voxel Manager in the scene!");
    return instance_;
}

VoxelManager* VoxelManager::Registered() {
    return instance_;
}

void VoxelManager::LoadBSA() {
    if (packedReaderLoaded) return;
    packedReaderLoaded = true;
    if (packagedFiles != nullptr) packagedFiles->Initialise();
}

std::optional<VoxelData> VoxelManager::LoadAndCacheVoxFile(std::string_view modelpath,
                                                           int modelIndex) {
    if (!voxelCache) voxelCache.emplace();
    CacheKey key{std::string(modelpath), modelIndex};
    if (auto hit = voxelCache->find(key); hit != voxelCache->end()) {
        // Entries are stored as GetCopy() output (face bytes 0), so the grid made straight from
        // the entry is the one a fresh GetCopy() would give, at one copy of the cells, not two.
        return VoxelData(hit->second);
    }
    std::optional<VoxelData> data = VoxelParser(modelpath, modelIndex, false).ParseToVoxelData();
    if (!data) return std::nullopt;
    voxelCache->emplace(std::move(key), data->ToCachedVoxelData().GetCopy());
    return data;
}

}  // namespace Frangor
