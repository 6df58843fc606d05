#pragma once
// A demo scene over a packaged folder of its own: a temporary `content/` holding demo/house.vox
// (3 x 5 x 2 cells), demo/tower.vox (2 x 8 x 2) and demo/README.txt, read by the voxel manager
// through the same reader the controls check paths with, and a target voxel object "Target"
// whose file provider starts on demo/house.

#include <gtest/gtest.h>

#include <memory>

#include "../../support/TempDir.h"
#include "DemoScene.h"
#include "engine/resources/PackagedFiles.h"
#include "voxel/VoxFileDataProvider.h"
#include "voxel/VoxFileSource.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxWriter.h"
#include "voxel/VoxelManagerComponent.h"

namespace Frangor::testing {

inline VoxModel FilledModel(glm::ivec3 size) {
    VoxModel model;
    model.Size = glm::vec3(size);
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
            for (int z = 0; z < size.z; ++z)
                model.Voxels.push_back({{x, y, z}, {200, 120, 80, 255}});
    return model;
}

/// The grid size the import makes of a model of `size` cells.
inline glm::ivec3 ImportedSize(glm::ivec3 size) {
    VoxResult<VoxelData> data = VoxelData::FromVoxModel(FilledModel(size));
    return data ? data.value().length : glm::ivec3(-1);
}

struct PackagedDemo : DemoScene {
    PackagedDemo() {
        std::filesystem::create_directories(folder / "demo");
        const VoxModel house[] = {FilledModel({3, 5, 2})};
        const VoxModel tower[] = {FilledModel({2, 8, 2})};
        EXPECT_TRUE(VoxWriter::WriteFile(folder / "demo/house.vox", house));
        EXPECT_TRUE(VoxWriter::WriteFile(folder / "demo/tower.vox", tower));
        std::FILE* note = std::fopen((folder / "demo/README.txt").c_str(), "w");
        std::fputs("made by the test\n", note);
        std::fclose(note);
        files = std::make_shared<const engine::PackagedFiles>(folder.Path());
        source = std::make_unique<VoxFileSourceFor<const engine::PackagedFiles>>(*files);
        manager = t.engine.CreateObject("VoxelManager")->Add<VoxelManagerComponent>();
        manager->manager.packagedFiles = source.get();

        DemoVoxels& v = AddVoxels("Target", {0.0f, 0.0f, 0.0f}, 0);
        target = &v;
        provider = v.root->Add<VoxFileDataProvider>();
        provider->modelPath = "demo/house";
        EXPECT_TRUE(Settle());
    }

    glm::ivec3 TargetSize() const {
        const DynamicVoxelObj* obj = target->alive.Get();
        return obj != nullptr && obj->voxelData ? obj->voxelData->length : glm::ivec3(-1);
    }

    engine::testing::TempDir folder;
    std::shared_ptr<const engine::PackagedFiles> files;
    std::unique_ptr<VoxFileSource> source;
    VoxelManagerComponent* manager = nullptr;
    DemoVoxels* target = nullptr;
    VoxFileDataProvider* provider = nullptr;
};

}  // namespace Frangor::testing
