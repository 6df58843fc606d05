#pragma once
// SceneInstance<T>: the "one per scene, reached through Instance()" rule of the lab's managers.
// A manager calls Claim() in its created hook; a second live copy in the same engine destroys
// itself there (and runs nothing more). Instance() is null when the scene has none (or it was
// destroyed with its scene), so callers log and return instead of crashing.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace Vesko {

template <class T>
class SceneInstance {
public:
    static T* Instance() { return instance_.Get(); }

protected:
    /// True when `self` is now the instance; false (and `self` destroyed) when another lives.
    static bool Claim(T& self) {
        T* current = instance_.Get();
        if (current != nullptr && current != &self) {
            self.OwnerEngine().Destroy(&self);
            return false;
        }
        instance_ = engine::Ref<T>(&self);
        return true;
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Vesko
