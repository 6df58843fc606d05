#include "engine/base/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

bool FixHeapMapThreshold() {
#if defined(__GLIBC__)
    // Setting it at all also switches off the threshold's sliding.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapMapThreshold)) == 1;
#else
    return false;
#endif
}

}  // namespace engine
