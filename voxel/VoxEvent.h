#pragma once
// A list of handlers called in the order they were added: the events of the voxel objects
// (mesh generated, grid loaded, object removed...). Add-ons and game code subscribe; the
// object raises the event on the main thread. Handlers may add further handlers while it runs
// (they are called from the next raise on).

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Frangor {

template <class... Args>
class VoxEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Returns the handler's position, for Remove.
    std::size_t Add(Handler handler) {
        handlers_.push_back(std::move(handler));
        return handlers_.size() - 1;
    }
    void Remove(std::size_t id) {
        if (id < handlers_.size()) handlers_[id] = nullptr;
    }
    bool HasHandlers() const {
        for (const Handler& h : handlers_) {
            if (h) return true;
        }
        return false;
    }
    void Invoke(Args... args) const {
        const std::size_t count = handlers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (handlers_[i]) handlers_[i](args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace Frangor
