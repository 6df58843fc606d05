#pragma once
// SceneList: the named scenes of the program, each built by a registered builder function, in the
// order they were registered (the build index). Loads are requests applied between frames, at
// the end of the frame that asked; the old scene's objects (all but those kept across scenes)
// are destroyed and the new scene's builder runs. Objects a builder makes are created in the
// order it makes them, and their created hooks run once the builder has returned, so that
// order is also the scene's start order.
//
// A scene refuses to start rather than run half-built: a builder that cannot build (a table it
// needs failed to load) calls RefuseBuild with the reason, or throws. Either way everything the
// builder made is destroyed before any of its hooks run, no scene is active (ActiveName is
// empty), the reason is logged as an error and kept in LastBuildError.
//
// Background loads report progress 0..1; while activation is held the progress stops at 0.9.
// Without a test in control, a background load is loaded (0.9) at the end of the frame that
// asked, and activates at the end of the first later frame in which activation is allowed.
// A test can take control of the progress (SetManualProgress) and release the loads.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

using SceneBuilder = std::function<void(Engine&)>;

/// One background load, shared between the scene list and whoever asked for it.
class SceneLoad {
public:
    const std::string& SceneName() const { return name_; }
    /// 0..0.9 while loading or held; 1 once the scene is active.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }

private:
    friend class SceneList;
    std::string name_;
    float progress_ = 0.0f;
    bool allowActivation_ = true;
    bool done_ = false;
    bool cancelled_ = false;
};

class SceneList {
public:
    explicit SceneList(Engine& engine) : engine_(engine) {}

    /// Registers a scene; its build index is the number of scenes registered before it.
    void Register(std::string name, SceneBuilder builder);
    std::size_t Count() const { return scenes_.size(); }
    /// Build index of `name`, or -1.
    int IndexOf(std::string_view name) const;
    const std::string& NameAt(int index) const;

    /// Requests a scene change at the end of this frame. An unknown name logs an error.
    void Load(std::string_view name);
    void Load(int buildIndex);
    void ReloadActive();
    /// Starts a background load; activation is allowed unless the caller holds it.
    std::shared_ptr<SceneLoad> LoadInBackground(std::string_view name);
    /// Builds `name` now, outside any frame (program start, test set-up). Inside a frame or a
    /// scene build it becomes a request, like Load.
    void LoadNow(std::string_view name);

    /// Name of the scene now active; empty before the first load.
    const std::string& ActiveName() const { return activeName_; }
    int ActiveIndex() const { return IndexOf(activeName_); }
    /// Every scene name asked for (direct and background loads), in order.
    const std::vector<std::string>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

    /// Inside a builder: the scene must not start (see above). Outside one: an error.
    void RefuseBuild(std::string reason);
    /// Why the last build was refused; empty when it started.
    const std::string& LastBuildError() const { return lastBuildError_; }

    /// Runs once, right after the first scene of the program has been built.
    void AddAfterFirstSceneHook(std::function<void()> hook);
    /// Runs at every scene load, after the old scene's objects are gone and before the new
    /// scene's builder (services reset their per-scene settings here).
    void AddSceneStartHook(std::function<void()> hook);

    // --- test control of background loads ---------------------------------------------------
    /// While on, background loads keep the progress a test sets and never load by themselves.
    void SetManualProgress(bool manual) { manualProgress_ = manual; }
    /// Sets the progress of every pending background load (clamped to 0..0.9).
    void SetLoadProgress(float progress);
    /// Marks every pending background load as loaded (0.9).
    void CompleteLoads() { SetLoadProgress(0.9f); }
    /// Allows activation of every pending background load.
    void AllowActivation();
    /// Background loads not yet active.
    std::vector<std::shared_ptr<SceneLoad>> PendingLoads() const { return loads_; }

    /// End of frame: applies a requested change (called by the frame loop).
    void ApplyPending();

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    const Entry* Find(std::string_view name) const;
    void SwitchTo(const Entry& entry);

    Engine& engine_;
    std::vector<Entry> scenes_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;
    std::vector<std::function<void()>> afterFirstScene_;
    std::vector<std::function<void()>> sceneStart_;
    std::vector<std::string> requests_;
    std::string activeName_;
    std::string pending_;
    std::string refusal_;
    std::string lastBuildError_;
    bool hasPending_ = false;
    bool manualProgress_ = false;
    bool firstLoaded_ = false;
    bool building_ = false;
};

}  // namespace engine
