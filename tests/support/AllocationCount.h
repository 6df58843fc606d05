#pragma once
// The heap allocation count of a test binary that links tests/support/CountingNew.cpp, which
// replaces every form of the global operator new with a counting one over malloc. Such a binary
// is one of its own (no other test shares the counter); allocations that do not go through
// operator new (malloc, a library's own aligned allocator) are not counted.

#include <cstddef>

namespace brickfall_test_support {

/// How many times operator new (any form) has run in this process so far.
std::size_t AllocationCount();

}  // namespace brickfall_test_support
