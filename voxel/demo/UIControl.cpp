/*
 * Fills the two drop-downs and turns a choice in either into a reload of the target. Each listener
 * added by OnStart takes its own new value, reads the other drop-down's current one and calls
 * Choose. Choose checks everything first, then clears debris, updates the controls and resets the
 * provider. Drop-down values index models_ and dynSettings directly, so captions must keep the
 * same order.
 */
#include "voxel/demo/UIControl.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/Sounds.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/demo/DemoSupport.h"

namespace Frangor {

namespace {

bool IsVoxName(const std::string& name) {
    // A bare ".vox" is refused, as it would leave an empty model name.
    if (name.size() <= 4) return false;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".vox";
}

}  // namespace

void UIControl::OnStart() {
    const engine::PackagedFiles* files =
        packagedFiles ? packagedFiles.get() : OwnerEngine().Service<engine::PackagedFiles>();
    // Emptied first so that a repeated start does not list the models twice.
    models_.clear();
    if (files == nullptr) {
        engine::Log::Warning("UIControl: no packaged files to list models from");
    } else {
        // Only models: a folder may also hold notes or licences next to them.
        for (const std::string& name : files->List(folder)) {
            if (IsVoxName(name)) models_.push_back(name.substr(0, name.size() - 4));
        }
    }

    // The listeners hold this reference instead of a raw pointer and check it on each call, so
    // they do nothing to a control that is gone.
    const engine::Ref<UIControl> self(this);
    if (engine::Dropdown* models = modelDropdown.Get()) {
        models->options = models_;
        // Shows the first entry without loading it; the target keeps its model until a choice is
        // made.
        models->SetValueWithoutNotify(0);
        models->onValueChanged.AddListener([self](int model) {
            demo::PlaySound(Tarnok::Sounds::Click);
            if (UIControl* control = self.Get()) {
                const engine::Dropdown* settings = control->settingsDropdown.Get();
                // A missing settings drop-down counts as setting 0.
                control->Choose(model, settings != nullptr ? settings->Value() : 0);
            }
        });
    }
    if (engine::Dropdown* settings = settingsDropdown.Get()) {
        settings->options = settingNames;
        settings->SetValueWithoutNotify(0);
        settings->onValueChanged.AddListener([self](int setting) {
            demo::PlaySound(Tarnok::Sounds::Click);
            if (UIControl* control = self.Get()) {
                const engine::Dropdown* models = control->modelDropdown.Get();
                control->Choose(models != nullptr ? models->Value() : 0, setting);
            }
        });
    }
}

void UIControl::Choose(int model, int setting) {
    const bool modelOk = model >= 0 && static_cast<std::size_t>(model) < models_.size();
    // Without dynSettings, every setting index passes, since none is applied below.
    const bool settingOk = dynSettings.empty() ||
                           (setting >= 0 && static_cast<std::size_t>(setting) < dynSettings.size());
    VoxFileDataProvider* provider = targetProvider.Get();
    // Checked before the debris is cleared, so a refused choice leaves the scene as it was.
    if (!modelOk || !settingOk || provider == nullptr) {
        engine::Log::Warning("UIControl: no model " + std::to_string(model) + " / setting " +
                             std::to_string(setting) + " to load, or no target");
        return;
    }

    engine::GameObject& targetObject = provider->Object();
    demo::ClearDebris(OwnerEngine(), targetObject, false);

    // Set silently, because a notification would run the listeners and enter Choose again.
    if (engine::Dropdown* models = modelDropdown.Get()) models->SetValueWithoutNotify(model);
    if (engine::Dropdown* settings = settingsDropdown.Get())
        settings->SetValueWithoutNotify(setting);
    // Folder "demo" and model "apartment" give "demo/apartment".
    provider->modelPath = folder + "/" + models_[static_cast<std::size_t>(model)];
    if (engine::TextInput* path = pathInput.Get()) path->SetValue(provider->modelPath);
    if (!dynSettings.empty()) {
        if (DynamicVoxelObj* voxels = targetObject.Get<DynamicVoxelObj>())
            voxels->dynamicSettings = dynSettings[static_cast<std::size_t>(setting)];
    }
    // Comes after the path and settings are assigned, so the reload uses both.
    provider->ResetVoxelObject();
}

void UIControl::ResetB() {
    OwnerEngine().Scenes().ReloadActive();
}

}  // namespace Frangor
