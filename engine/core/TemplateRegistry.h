#pragma once
// Templates by resource path ("my/prefabs/RewardNode"): game code asks for a template the way it
// asks for a sound, and the module that owns the template registers a provider that builds it
// in code. The registry is an engine service (TemplateRegistry::Of); a template is built on its
// first request and then kept, and built again if it was destroyed. Main thread only.
//
//   engine::TemplateRegistry::Of(engine).Register("my/prefabs/RewardNode", [](engine::Engine& e) {
//       engine::GameObject* root = e.CreateTemplate("RewardNode");
//       root->Add<RewardNode>();
//       return root;
//   });
//   const engine::GameObject* receiver = engine::TemplateRegistry::Of(engine).Load(path);
//
// Paths match exactly when they can, else ignoring ASCII case, as resources do.

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class TemplateRegistry {
public:
    /// Builds the template (a tree made with Engine::CreateTemplate) and returns its root.
    using Provider = std::function<GameObject*(Engine&)>;

    explicit TemplateRegistry(Engine& engine) : engine_(engine) {}

    /// The engine's registry, made on first use.
    static TemplateRegistry& Of(Engine& engine) {
        if (TemplateRegistry* registry = engine.Service<TemplateRegistry>()) return *registry;
        return engine.SetService(std::make_unique<TemplateRegistry>(engine));
    }

    /// Sets the provider of `path`, replacing an earlier one (and forgetting what it built).
    void Register(std::string path, Provider provider) {
        for (Entry& entry : entries_) {
            if (entry.path != path) continue;
            entry.provider = std::move(provider);
            entry.built = nullptr;
            return;
        }
        entries_.push_back({std::move(path), std::move(provider), nullptr});
    }

    bool Has(std::string_view path) const { return IndexOf(path) != kNone; }

    /// The template at `path`, or null when nothing is registered there (nothing is logged: the
    /// caller reports it in its own words).
    GameObject* Load(std::string_view path) {
        const std::size_t index = IndexOf(path);
        if (index == kNone || !entries_[index].provider) return nullptr;
        Entry& entry = entries_[index];
        if (GameObject* built = entry.built.Get()) return built;
        GameObject* root = entry.provider(engine_);
        entry.built = root;
        return root;
    }

private:
    struct Entry {
        std::string path;
        Provider provider;
        ObjectRef built;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t IndexOf(std::string_view path) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].path == path) return i;
        const auto sameIgnoringCase = [](std::string_view a, std::string_view b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                return std::tolower(static_cast<unsigned char>(x)) ==
                       std::tolower(static_cast<unsigned char>(y));
            });
        };
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (sameIgnoringCase(entries_[i].path, path)) return i;
        return kNone;
    }

    Engine& engine_;
    std::vector<Entry> entries_;
};

}  // namespace engine
