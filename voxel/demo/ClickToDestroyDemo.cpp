#include "voxel/demo/ClickToDestroyDemo.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/MeshBudget.h"
#include "voxel/VoxReader.h"
#include "voxel/demo/DemoSupport.h"

namespace Frangor {

namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

/// Whether `path` is a plain relative path: not empty, no root, no "..", no backslash or NUL.
/// The packaged files refuse the same paths, but with an error of their own; checking first
/// keeps the refusal to the one message the player sees.
bool IsPlainRelative(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    const std::filesystem::path p{std::string(path)};
    if (p.has_root_name() || p.has_root_directory()) return false;
    for (const std::filesystem::path& part : p) {
        if (part == "..") return false;
    }
    return true;
}

/// Why model `index` of `file` cannot be shown, or empty when it can. Read here before anything
/// is removed, so that a file that is there but malformed changes nothing.
std::string ModelProblem(const engine::PackagedFiles& files, const std::string& file, int index) {
    const std::optional<engine::ByteBuffer> bytes = files.ReadBytes(file);
    if (!bytes) return "it cannot be read";
    const VoxResult<VoxFile> read = VoxReader::Read(*bytes);
    if (!read) return read.error();
    if (index < 0 || static_cast<std::size_t>(index) >= read.value().Models.size())
        return "it holds no model " + std::to_string(index);
    const VoxResult<VoxelData> grid =
        VoxelData::FromVoxModel(read.value().Models[static_cast<std::size_t>(index)]);
    if (!grid) return grid.error();
    return MeshBudgetProblem(grid.value());
}

}  // namespace

void ClickToDestroyDemo::OnFrame() {
    if (!slider) return;
    const float value = slider->Value();
    if (ClickToDestroy* click = clickToDestroy.Get()) click->destructionRadius = value;
    // Written only when the value changes, so a refusal shown here stays until the slider moves.
    if (shownValue_ && *shownValue_ == value) return;
    shownValue_ = value;
    if (engine::Text* text = valueText.Get()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
        text->text = buffer;
    }
}

bool ClickToDestroyDemo::ResetB() {
    const engine::TextInput* input = pathInput.Get();
    return ResetB(input != nullptr ? std::string_view(input->Value()) : std::string_view());
}

bool ClickToDestroyDemo::ResetB(std::string_view typedPath) {
    const std::string path(Trimmed(typedPath));
    engine::Engine& e = OwnerEngine();
    const engine::PackagedFiles* files =
        packagedFiles ? packagedFiles.get() : e.Service<engine::PackagedFiles>();
    VoxFileDataProvider* provider = targetProvider.Get();
    if (files == nullptr || provider == nullptr) {
        Refuse("无法载入模型：没有素材文件或目标");
        return false;
    }
    if (!IsPlainRelative(path)) {
        Refuse("模型路径无效：“" + path + "”（请输入素材目录里的相对路径，不带 .vox）");
        return false;
    }
    // The file system refuses longer names; saying so here keeps it to one message.
    for (const std::filesystem::path& part : std::filesystem::path(path + ".vox")) {
        if (part.native().size() > engine::PackagedFiles::kMaxNameBytes) {
            Refuse("Model path refused: a name in it is longer than " +
                   std::to_string(engine::PackagedFiles::kMaxNameBytes) + " bytes");
            return false;
        }
    }
    if (!files->Exists(path + ".vox")) {
        Refuse("未找到模型：" + path + ".vox");
        return false;
    }
    if (const std::string problem = ModelProblem(*files, path + ".vox", provider->modelIndex);
        !problem.empty()) {
        Refuse("Model cannot be used: " + path + ".vox: " + problem);
        return false;
    }

    if (engine::Text* message = messageText.Get()) message->text.clear();
    engine::GameObject& targetObject = provider->Object();
    demo::ClearDebris(e, targetObject, true);
    provider->modelPath = path;
    targetObject.SetActive(true);
    provider->ResetVoxelObject();
    return true;
}

void ClickToDestroyDemo::Refuse(const std::string& message) {
    engine::Log::Warning(message);
    if (engine::Text* text = messageText.Get()) {
        text->text = message;
    } else if (engine::Text* value = valueText.Get()) {
        value->text = message;
    }
}

}  // namespace Frangor
