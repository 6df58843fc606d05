#pragma once
// The run-wide voxel service: default settings for quick-set-up objects, the cache of parsed
// models keyed by (model path as passed, model index), and the app's packaged files and
// resources that VoxelParser reads through. One per run, reached through Instance().
//
// Scene wiring: the scene component that carries the manager owns a VoxelManager and calls
// OnCreated() from its created hook. true: this manager is now the instance, so the component
// marks its scene object to survive scene changes; false: another manager is registered, so the
// component destroys its own scene object. A manager stops being the instance when it is
// destroyed. Main thread only.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "voxel/CachedVoxelData.h"
#include "voxel/VoxFileSource.h"
#include "voxel/VoxelData.h"

namespace Frangor {

enum class ColliderType { None = 0, Standard = 1, Convex = 2 };

class VoxelManager {
public:
    using CacheKey = std::pair<std::string, int>;

    /// Collider made by quick set-up; set in the scene. (The material, the mesh, isolation and
    /// destruction settings and the fragment parent join with the scene component.)
    ColliderType standardCollider = ColliderType::None;
    /// Parsed models; created on first use, never emptied during a run.
    std::optional<std::map<CacheKey, CachedVoxelData>> voxelCache;
    /// The packaged-file reader has been initialised.
    bool packedReaderLoaded = false;

    /// Where models are read from; set up by the app before the first load. Not owned: they
    /// must outlive the manager. A missing source behaves as one holding no files.
    VoxFileSource* packagedFiles = nullptr;
    VoxFileSource* resources = nullptr;
    /// The packaged-data folder on the plain file system, for editor-mode reads.
    std::filesystem::path packagedDataFolder;

    VoxelManager() = default;
    ~VoxelManager();
    VoxelManager(const VoxelManager&) = delete;
    VoxelManager& operator=(const VoxelManager&) = delete;

    /// Registers this manager when none is; true when it is now the instance. Either way
    /// `packedReaderLoaded` becomes false.
    bool OnCreated();

    /// The manager; logs the error "There is no Voxel Manager in the scene!" and gives null
    /// when none is registered.
    static VoxelManager* Instance();
    /// The manager or null, without logging (for reads that can do without it).
    static VoxelManager* Registered();

    /// Initialises the packaged-file reader once.
    void LoadBSA();

    /// A grid of model `modelIndex` of `modelpath` + ".vox" from the app package. A cache hit
    /// gives a fresh copy; a miss parses, caches a copy and gives the parsed grid itself.
    /// Nothing (and nothing cached) when the parse fails.
    std::optional<VoxelData> LoadAndCacheVoxFile(std::string_view modelpath, int modelIndex);

private:
    static VoxelManager* instance_;
};

}  // namespace Frangor
