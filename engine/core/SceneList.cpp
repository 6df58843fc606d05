/*
 * Keeps the registered scene builders and carries out changes from one scene to another. Load and
 * LoadInBackground only record a request; ApplyPending later picks at most one and passes it to
 * SwitchTo, which LoadNow reaches directly when no frame or build is running. SwitchTo clears the
 * old objects, runs the start hooks and the builder, then either keeps the new scene or discards
 * it. The building_ flag and refusal_ text link it with RefuseBuild, which a builder calls while
 * SwitchTo is waiting for it.
 */
#include "engine/core/SceneList.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

void SceneList::Register(std::string name, SceneBuilder builder) {
    for (Entry& entry : scenes_) {
        if (entry.name == name) {
            // Registering a known name again swaps the builder in place, so the build indices of
            // all scenes stay the same.
            entry.builder = std::move(builder);
            return;
        }
    }
    scenes_.push_back({std::move(name), std::move(builder)});
}

int SceneList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& SceneList::NameAt(int index) const {
    static const std::string kNone;
    return index >= 0 && static_cast<std::size_t>(index) < scenes_.size()
               ? scenes_[static_cast<std::size_t>(index)].name
               : kNone;
}

const SceneList::Entry* SceneList::Find(std::string_view name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &scenes_[static_cast<std::size_t>(index)];
}

void SceneList::Load(std::string_view name) {
    if (Find(name) == nullptr) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    requests_.emplace_back(name);
    // There is one pending slot: a second Load before ApplyPending replaces the first, though
    // requests_ lists both.
    pending_ = std::string(name);
    hasPending_ = true;
}

void SceneList::Load(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes_.size()) {
        Log::Error("Scene build index " + std::to_string(buildIndex) + " is out of range");
        return;
    }
    Load(scenes_[static_cast<std::size_t>(buildIndex)].name);
}

void SceneList::ReloadActive() {
    if (activeName_.empty()) {
        Log::Error("ReloadActive: no scene is active");
        return;
    }
    Load(std::string(activeName_));
}

std::shared_ptr<SceneLoad> SceneList::LoadInBackground(std::string_view name) {
    if (Find(name) == nullptr) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    requests_.emplace_back(name);
    auto load = std::make_shared<SceneLoad>();
    load->name_ = std::string(name);
    loads_.push_back(load);
    return load;
}

void SceneList::LoadNow(std::string_view name) {
    const Entry* entry = Find(name);
    if (entry == nullptr) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    if (engine_.InFrame() || building_) {
        Load(name);  // never rebuild the world under a running frame or build
        return;
    }
    requests_.emplace_back(name);
    SwitchTo(*entry);
}

void SceneList::AddAfterFirstSceneHook(std::function<void()> hook) {
    afterFirstScene_.push_back(std::move(hook));
}

void SceneList::AddSceneStartHook(std::function<void()> hook) {
    sceneStart_.push_back(std::move(hook));
}

void SceneList::SetLoadProgress(float progress) {
    progress = std::clamp(progress, 0.0f, 0.9f);
    for (const auto& load : loads_)
        load->progress_ = progress;
}

void SceneList::AllowActivation() {
    for (const auto& load : loads_)
        load->allowActivation_ = true;
}

void SceneList::ApplyPending() {
    if (hasPending_) {
        // Cleared before the switch, so a Load made by the new scene's builder sets it again and
        // is applied by the next call.
        hasPending_ = false;
        if (const Entry* entry = Find(pending_)) SwitchTo(*entry);
        return;
    }
    for (std::size_t i = 0; i < loads_.size(); ++i) {
        // This copy keeps the load alive after erase drops the list's own reference.
        std::shared_ptr<SceneLoad> load = loads_[i];
        if (load->progress_ >= 0.9f && load->allowActivation_) {
            loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
            load->progress_ = 1.0f;
            load->done_ = true;
            if (const Entry* entry = Find(load->name_)) SwitchTo(*entry);
            return;
        }
    }
    // Building a scene is synchronous here: a load is complete (held at 0.9) one frame after it
    // was asked for, unless a test drives the progress.
    if (!manualProgress_) {
        // Raised only after the scan above, so a load asked for in this frame goes from 0 to 0.9
        // in this call and can activate in the next one at the earliest.
        for (const auto& load : loads_)
            load->progress_ = 0.9f;
    }
}

void SceneList::RefuseBuild(std::string reason) {
    if (!building_) {
        Log::Error("RefuseBuild outside a scene build: " + reason);
        return;
    }
    // The first reason given wins. An empty one becomes "refused", because SwitchTo takes an empty
    // refusal_ to mean that the build succeeded.
    if (refusal_.empty()) refusal_ = reason.empty() ? std::string("refused") : std::move(reason);
}

void SceneList::SwitchTo(const Entry& entry) {
    // The builder may register scenes (moving `entry`); keep copies.
    const std::string name = entry.name;
    const SceneBuilder builder = entry.builder;
    engine_.DestroySceneObjects();
    engine_.ProcessDestroyed();
    activeName_ = name;
    for (std::size_t i = 0; i < sceneStart_.size(); ++i)
        sceneStart_[i]();
    building_ = true;
    refusal_.clear();
    engine_.OpenBatch();
    if (builder) {
        try {
            builder(engine_);
        } catch (const std::exception& error) {
            // An exception replaces any reason the builder gave through RefuseBuild before
            // throwing.
            refusal_ = std::string("the builder threw: ") + error.what();
        } catch (...) {
            refusal_ = "the builder threw an unknown exception";
        }
    }
    lastBuildError_ = refusal_;
    if (!refusal_.empty()) {
        // Nothing half-built runs: the objects go while their created hooks are still held.
        engine_.DestroySceneObjects();
        activeName_.clear();
        Log::Error("Scene '" + name + "' did not start: " + refusal_);
    }
    engine_.CloseBatch();
    // Reset only after CloseBatch, so a LoadNow made while the batch closes is queued instead of
    // starting a nested switch.
    building_ = false;
    engine_.ProcessDestroyed();
    // A refused build leaves firstLoaded_ unset, so the first-scene hooks wait for a scene that
    // does build.
    if (!lastBuildError_.empty()) return;
    if (!firstLoaded_) {
        firstLoaded_ = true;
        std::vector<std::function<void()>> hooks;
        // The hooks run from a local list, so one that calls AddAfterFirstSceneHook cannot disturb
        // this loop.
        hooks.swap(afterFirstScene_);
        for (const auto& hook : hooks)
            hook();
    }
}

}  // namespace engine
