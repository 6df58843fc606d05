/*
 * Gives a voxel object one model from the app resources: checks name and index, then hands over
 * the parser's result, empty or not.
 */
#include "voxel/VoxelObject.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "voxel/VoxelObjBase.h"
#include "voxel/VoxelParser.h"

namespace Frangor {

void VoxelObject::Load(bool editorMode) {
    VoxDataProvider::Load(editorMode);
    // all_of holds for an empty range, so an empty name stops here just as a blank one does.
    if (std::all_of(modelName.begin(), modelName.end(),
                    [](unsigned char c) { return std::isspace(c) != 0; })) {
        engine::Log::Warning("Model name is empty!");
        return;
    }
    if (modelIndex < 0) {
        engine::Log::Warning("Model index can not be smaller than zero!");
        return;
    }
    VoxelObjBase* target = targetObj.Get();
    if (target == nullptr) return;
    target->AssignVoxelData(VoxelParser(false, modelName, modelIndex).ResourceToVoxelData(),
                            editorMode);
}

}  // namespace Frangor
