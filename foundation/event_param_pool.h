// Storage for parameter sets: messages with parameters are made many times a
// frame (every hit sends some), so a set's block, once freed, is kept by its
// size and handed to the next set of that size instead of going back to the heap.
#pragma once

#include <cstddef>
#include <memory>

namespace qm::detail {

// Blocks of up to kLargestPooledParamBlock bytes come from the pool, larger ones
// from the heap. Each thread keeps its own freed blocks, at most a few
// thousand of a size, so a burst of messages leaves no lasting growth.
inline constexpr size_t kLargestPooledParamBlock = 256;
void* TakeParamBlock(size_t bytes);
void GiveParamBlock(void* block, size_t bytes) noexcept;

// The allocator CreateEventParam makes its shared sets with.
template <class T>
struct ParamAllocator {
  using value_type = T;
  ParamAllocator() = default;
  template <class U>
  ParamAllocator(const ParamAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if constexpr (alignof(T) > alignof(std::max_align_t)) return std::allocator<T>().allocate(n);
    else return static_cast<T*>(TakeParamBlock(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept {
    if constexpr (alignof(T) > alignof(std::max_align_t)) std::allocator<T>().deallocate(p, n);
    else GiveParamBlock(p, n * sizeof(T));
  }
  template <class U>
  bool operator==(const ParamAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace qm::detail
