#pragma once
// Where figures get their part meshes: reads the generated part models (`figures/*.vox` in the
// packaged folder) once each and keeps one mesh per model, anchor and cell size, shared by every
// figure built from it. A missing or unreadable model logs a warning once and gives null (the
// part is then built without a mesh).

#include <filesystem>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/base/MeshData.h"
#include "voxel/VoxReader.h"

namespace game {

class FigureModels {
public:
    /// Models are read from `contentRoot` / their path ("figures/humanoid_soldier_head.vox").
    explicit FigureModels(std::filesystem::path contentRoot);
    /// The packaged folder the engine finds (see engine::PackagedFiles).
    static FigureModels FromPackagedFiles();

    /// The model at a content path, or null (warned once).
    std::shared_ptr<const Frangor::VoxModel> Model(const std::string& path);
    std::shared_ptr<const engine::MeshData> Mesh(const std::string& path, glm::vec3 anchor,
                                                 float cell);
    /// Hands a model in directly (tests, tools that just generated it).
    void Put(const std::string& path, Frangor::VoxModel model);

private:
    std::filesystem::path root_;
    std::map<std::string, std::shared_ptr<const Frangor::VoxModel>, std::less<>> models_;
    std::map<std::tuple<std::string, float, float, float, float>,
             std::shared_ptr<const engine::MeshData>>
        meshes_;
};

}  // namespace game
