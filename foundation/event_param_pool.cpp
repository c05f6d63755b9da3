#include "foundation/event_param_pool.h"

#include <new>

namespace qm::detail {
namespace {

constexpr size_t kGranule = alignof(std::max_align_t);
constexpr size_t kClasses = kLargestPooledParamBlock / kGranule;
constexpr int kKeptPerClass = 4096;

struct FreeBlock {
  FreeBlock* next;
};

// One thread's freed blocks by size class. Nothing to destroy: sets held by
// statics are freed after the thread's own storage would have gone.
struct FreeLists {
  FreeBlock* heads[kClasses];
  int counts[kClasses];
};

FreeLists& Lists() {
  thread_local constinit FreeLists lists{};
  return lists;
}

size_t ClassOf(size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }

}  // namespace

void* TakeParamBlock(size_t bytes) {
  if (bytes == 0 || bytes > kLargestPooledParamBlock) return ::operator new(bytes ? bytes : 1);
  const size_t c = ClassOf(bytes);
  FreeLists& lists = Lists();
  if (FreeBlock* block = lists.heads[c]) {
    lists.heads[c] = block->next;
    --lists.counts[c];
    return block;
  }
  return ::operator new((c + 1) * kGranule);
}

void GiveParamBlock(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (bytes == 0 || bytes > kLargestPooledParamBlock) {
    ::operator delete(block);
    return;
  }
  const size_t c = ClassOf(bytes);
  FreeLists& lists = Lists();
  if (lists.counts[c] >= kKeptPerClass) {
    ::operator delete(block);
    return;
  }
  lists.heads[c] = ::new (block) FreeBlock{lists.heads[c]};
  ++lists.counts[c];
}

}  // namespace qm::detail
