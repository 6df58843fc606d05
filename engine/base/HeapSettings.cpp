/*
 * Caps glibc's arenas through mallopt, which returns 1 on success.
 */
#include "engine/base/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

bool LimitHeapArenas() {
#if defined(__GLIBC__)
    return mallopt(M_ARENA_MAX, kHeapArenas) == 1;
#else
    return false;
#endif
}

}  // namespace engine
