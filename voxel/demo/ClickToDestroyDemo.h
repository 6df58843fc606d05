#pragma once
// The radius slider and the model path box of the click demo: copies the slider into
// ClickToDestroy each frame and shows it, and on the reset button loads the typed model into the
// target voxel object. The typed path is user text: only a model inside the packaged files is
// taken, anything else is refused with a message and changes nothing.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "voxel/VoxFileDataProvider.h"
#include "voxel/demo/ClickToDestroy.h"

namespace Frangor {

class ClickToDestroyDemo final : public engine::ComponentOf<ClickToDestroyDemo> {
public:
    engine::Ref<ClickToDestroy> clickToDestroy;
    engine::Ref<engine::Slider> slider;
    /// Shows the radius with one decimal ("2.5"); also the refusal when messageText is unset.
    engine::Ref<engine::Text> valueText;
    engine::Ref<engine::TextInput> pathInput;
    /// Shows why a typed path was refused; cleared when one is taken. Optional.
    engine::Ref<engine::Text> messageText;
    engine::Ref<VoxFileDataProvider> targetProvider;
    /// The packaged files the typed path must name a model in; the engine's service when null.
    std::shared_ptr<const engine::PackagedFiles> packagedFiles;

    /// The path typed in `pathInput`, trimmed of surrounding blanks, through ResetB(path).
    bool ResetB();
    /// Takes `typedPath` when it is a relative path naming an existing `<typedPath>.vox` in the
    /// packaged files: the target provider gets it as modelPath, its object is activated,
    /// the scene is cleared as demo::ClearDebris does (other models too), and the target is reset
    /// (ResetVoxelObject), also in the middle of a cut; true. Otherwise one message in Chinese,
    /// as the panel speaks (a warning, and on messageText), and false.
    bool ResetB(std::string_view typedPath);

    void OnFrame() override;

private:
    void Refuse(const std::string& message);
    std::optional<float> shownValue_;
};

}  // namespace Frangor
