#include "shell/NewLoadScene.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"

namespace Tarnok {

bool NewLoadScene::ApplyDisplayRule(engine::Platform& platform) {
    const int height = platform.screenHeight;
    if (height <= kMaxScreenLines || platform.screenWidth <= 0) return false;
    // ceil(720 / height x width) in integers: a 1080 x 2400 screen must give 324 exactly, which
    // the floating-point product misses by one.
    const long long scaled = static_cast<long long>(kMaxScreenLines) * platform.screenWidth;
    const int width = static_cast<int>((scaled + height - 1) / height);
    platform.SetResolution(width, kMaxScreenLines, true);
    if (platform.IsDesktop()) {
        platform.targetFrameRate = -1;
    } else if (platform.IsPhone()) {
        platform.targetFrameRate = 60;
    }
    return true;
}

void NewLoadScene::OnCreated() {
    if (instance && instance.Get() != this) {
        OwnerEngine().Destroy(&Object());
        return;
    }
    SetFill(0.0f);
    if (engine::GameObject* mask = loadMask.Get()) mask->SetActive(false);
    if (engine::Text* text = fpsText.Get()) text->Object().SetActive(fps);
    if (engine::Platform* platform = OwnerEngine().Service<engine::Platform>()) {
        ApplyDisplayRule(*platform);
    }
    instance = this;
    Object().KeepAcrossScenes();
}

void NewLoadScene::OnFrame() {
    if (!fps) return;
    timer += OwnerEngine().Time().DeltaTime();
    ++count;
    if (timer >= static_cast<float>(kReadoutSeconds)) {
        if (engine::Text* text = fpsText.Get()) {
            text->text =
                std::to_string(static_cast<int>(std::ceil(static_cast<float>(count) / timer)));
        }
        timer = 0.0f;
        count = 0;
    }
}

void NewLoadScene::Load(const std::string& scene, double duration) {
    // Nothing here collects garbage or keeps unreferenced assets: scene objects are freed with
    // their scene, and shared resources are released by their last holder.
    if (OwnerEngine().Scenes().IndexOf(scene) < 0) {
        // Nothing to wait for: holding the mask and reporting GAME_LOADED would tell the match
        // flow a scene is running that never will.
        engine::Log::Error("NewLoadScene: scene '" + scene + "' is not registered; nothing loaded");
        return;
    }
    if (engine::GameObject* mask = loadMask.Get()) mask->SetActive(true);
    StartRoutine(LoadCoroutine(scene, duration));
}

void NewLoadScene::SetFill(float amount) {
    if (engine::UiImage* fill = loadFill.Get()) fill->SetFillAmount(amount);
}

engine::Routine NewLoadScene::LoadCoroutine(std::string scene, double duration) {
    SetFill(0.0f);
    co_await engine::WaitSeconds{waitSecond};

    if (engine::UiImage* fill = loadFill.Get()) {
        const engine::Ref<engine::UiImage> bar = fill;
        engine::Tweens::Of(OwnerEngine())
            .Float([bar] { return bar ? bar->FillAmount() : 0.0f; },
                   [bar](float value) {
                       if (bar) bar->SetFillAmount(value);
                   },
                   1.0f, duration + waitSecond2)
            .SetEase(engine::Ease::OutSine)
            .SetTarget(fill->ObjectHandle());
    }
    async = OwnerEngine().Scenes().LoadInBackground(scene);
    if (!async) {
        // The scene list has logged why; stop here rather than report a load that did not happen.
        if (engine::GameObject* mask = loadMask.Get()) mask->SetActive(false);
        co_return;
    }
    async->SetAllowActivation(false);
    co_await engine::WaitSeconds{duration};

    while (async && async->Progress() < 0.9f)
        co_await engine::WaitSeconds{waitSecond};

    if (async) async->SetAllowActivation(true);
    co_await engine::WaitSeconds{waitSecond2};

    if (engine::GameObject* mask = loadMask.Get()) mask->SetActive(false);
    GameMsg::Send(Msg::GAME_LOADED);
}

}  // namespace Tarnok
