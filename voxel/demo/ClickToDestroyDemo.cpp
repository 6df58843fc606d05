#include "voxel/demo/ClickToDestroyDemo.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "voxel/DynamicVoxelObj.h"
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
    if (!files->Exists(path + ".vox")) {
        Refuse("未找到模型：" + path + ".vox");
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
