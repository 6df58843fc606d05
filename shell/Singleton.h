#pragma once
// Gives a class one lazily created, never replaced instance: `Singleton<T>::Instance()` makes `T`
// with its default constructor on first use and, when `T` is also an `IInitable`, calls its
// `Init()` once. Used by the run-wide services that are not scene objects (the message bus).

#include <memory>
#include <type_traits>

namespace Tarnok {

/// Services that need a second step after construction implement this.
class IInitable {
public:
    virtual ~IInitable() = default;
    virtual void Init() = 0;
};

template <typename T>
class Singleton {
public:
    static T& Instance() {
        if (!instance) {
            instance = std::make_unique<T>();
            if constexpr (std::is_base_of_v<IInitable, T>) {
                static_cast<IInitable&>(*instance).Init();
            }
        }
        return *instance;
    }
    /// The instance if it was created, else null.
    static T* Existing() { return instance.get(); }

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> instance;
};

}  // namespace Tarnok
