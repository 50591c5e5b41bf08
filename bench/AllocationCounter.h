#pragma once
// Counts heap allocations by replacing the global operator new; include in one benchmark file.
#include <atomic>
#include <cstdlib>
#include <new>

// The pairs below are matched (malloc with free); GCC cannot see that through the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace df::bench {
inline std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    df::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
