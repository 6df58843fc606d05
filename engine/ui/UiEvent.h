#pragma once
// UiEvent: the list of listeners a widget calls when something happens to it (a click, a new
// value). Listeners are called in the order added; adding or removing listeners from inside a
// listener affects the next Invoke, not the running one. Copying a widget (a template copy)
// copies its listeners, so handles captured by value in a listener are remapped like any other.
// A listener that throws is logged (with the widget whose event runs) and the next one runs.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/HookGuard.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> running = listeners_;
        for (const Entry& entry : running) {
            if (!entry.listener) continue;
            try {
                entry.listener(args...);
            } catch (...) {
                ReportException("UI listener", nullptr);
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
