// Counts the program's heap allocations, for benchmarks whose goal is "no
// allocation": read HeapAllocations() before and after the measured loop.
// It replaces the global operator new and delete, so include it in exactly
// one source of a benchmark program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace qm::bench {

inline std::atomic<long> gHeapAllocations{0};

inline long HeapAllocations() { return gHeapAllocations.load(std::memory_order_relaxed); }

}  // namespace qm::bench

// Out of line, so the compiler never sees a new paired with a free inside
// one caller and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  qm::bench::gHeapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
