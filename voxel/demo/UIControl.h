#pragma once
// The model and settings pickers of the destruction demo: lists the `.vox` models of a packaged
// folder in one drop-down and the destruction settings in the other; either choice clears the
// scene's debris, single cubes, thrown items and explosives and reloads the target voxel object
// with the chosen model and settings, and the model path field then shows the model's path. The
// reset button reloads the whole scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/TextInput.h"
#include "voxel/DynSettings.h"
#include "voxel/VoxFileDataProvider.h"

namespace Frangor {

class UIControl final : public engine::ComponentOf<UIControl> {
public:
    engine::Ref<engine::Dropdown> modelDropdown;
    engine::Ref<engine::Dropdown> settingsDropdown;
    /// Optional: the typed model path field, set to the path of each model chosen here.
    engine::Ref<engine::TextInput> pathInput;
    engine::Ref<VoxFileDataProvider> targetProvider;
    std::vector<std::shared_ptr<DynSettings>> dynSettings;
    /// Drop-down captions of dynSettings, in the same order.
    std::vector<std::string> settingNames;
    /// Packaged folder of the models.
    std::string folder = "demo";
    /// The packaged files to list; the engine's service when null.
    std::shared_ptr<const engine::PackagedFiles> packagedFiles;

    /// Model names found by OnStart: the `.vox` files of `folder` without the extension.
    const std::vector<std::string>& Models() const { return models_; }

    /// Lists the models, fills both drop-downs and listens to them.
    void OnStart() override;
    /// Clears the scene as demo::ClearDebris does (other models stay), then reloads the target with
    /// Models()[model] and dynSettings[setting], also in the middle of a cut. An index out of range
    /// changes nothing (warned); with no dynSettings the target keeps its settings.
    void Choose(int model, int setting);
    /// Reloads the active scene (at the end of the frame).
    void ResetB();

private:
    std::vector<std::string> models_;
};

}  // namespace Frangor
