/*
 * Reads voxel models on first request and builds meshes from them, with a cache in front of each
 * step. Mesh asks Model for its voxels, so meshes that differ only in anchor or cell share one
 * file read. A null result is stored like a good one, and later requests for it return null
 * without touching the disk again.
 */
#include "game/figure/FigureModels.h"

#include "engine/base/Log.h"
#include "engine/resources/PackagedFiles.h"
#include "game/figure/PartMesher.h"

namespace game {

FigureModels::FigureModels(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {
}

FigureModels FigureModels::FromPackagedFiles() {
    return FigureModels(engine::PackagedFiles::FindContentRoot());
}

// Replaces what is cached for the path, a remembered failure included. Meshes already cached for
// it are kept as they are, so call this before the first Mesh of the path.
void FigureModels::Put(const std::string& path, Frangor::VoxModel model) {
    models_[path] = std::make_shared<const Frangor::VoxModel>(std::move(model));
}

std::shared_ptr<const Frangor::VoxModel> FigureModels::Model(const std::string& path) {
    if (const auto it = models_.find(path); it != models_.end()) return it->second;
    std::shared_ptr<const Frangor::VoxModel> model;
    auto file = Frangor::VoxReader::ReadFile(root_ / path);
    if (!file) {
        engine::Log::Warning("Figure model " + path + ": " + file.error());
    } else if (file.value().Models.empty()) {
        engine::Log::Warning("Figure model " + path + " holds no model");
    } else {
        // Further models in the same file are ignored.
        model = std::make_shared<const Frangor::VoxModel>(std::move(file.value().Models[0]));
    }
    models_[path] = model;  // failures too: warn once
    return model;
}

std::shared_ptr<const engine::MeshData> FigureModels::Mesh(const std::string& path,
                                                           glm::vec3 anchor, float cell) {
    // Floats are compared exactly: anchors that differ in the last bit get separate meshes.
    const auto key = std::make_tuple(path, anchor.x, anchor.y, anchor.z, cell);
    if (const auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    std::shared_ptr<const engine::MeshData> mesh;
    if (const auto model = Model(path))
        mesh = std::make_shared<const engine::MeshData>(
            MeshPart(*model, anchor, cell, engine::NewMeshId()));
    meshes_[key] = mesh;
    return mesh;
}

}  // namespace game
