#pragma once
// Provider of a solid cube of `cubeSize`³ cells in one colour (palette of one entry).

#include "engine/base/Color.h"
#include "voxel/VoxDataProvider.h"

namespace Frangor {

class VoxCubeDataProvider final : public engine::ComponentOf<VoxCubeDataProvider, VoxDataProvider> {
public:
    int cubeSize = 30;
    engine::Color cubeColor{0.5f, 0.5f, 0.5f, 1.0f};

    /// Assigns the cube; a size below 1 gives an empty grid of size zero.
    void Load(bool editorMode) override;
};

}  // namespace Frangor
