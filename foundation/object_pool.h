// A locked first-in-first-out pool of plain objects (messages, analytics
// records, list-cell records), so objects made in great numbers are reused
// rather than constructed each time. Objects move in and out as unique_ptr:
// whoever holds one owns it, so an object cannot be handed to two owners.
// Any thread may spawn and despawn; the pool never resets an object, its
// owner does.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace qm {

template <class T>
class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // The oldest returned object, or a new T when none is queued (constructed
  // outside the lock).
  std::unique_ptr<T> Spawn() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (count_ > 0) {
        std::unique_ptr<T> item = std::move(ring_[head_]);
        head_ = (head_ + 1) % ring_.size();
        --count_;
        return item;
      }
    }
    return std::make_unique<T>();
  }

  // Queues `item` at the back; null is ignored.
  void Despawn(std::unique_ptr<T> item) {
    if (!item) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == ring_.size()) Grow();
    ring_[(head_ + count_) % ring_.size()] = std::move(item);
    ++count_;
  }

  // Queued objects (under the lock, so another thread's despawn cannot tear it).
  int Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(count_);
  }

 private:
  // A ring rather than a deque: once it has grown to the working size, neither
  // spawning nor despawning allocates.
  void Grow() {
    std::vector<std::unique_ptr<T>> bigger(ring_.empty() ? 8 : ring_.size() * 2);
    for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(ring_[(head_ + i) % ring_.size()]);
    ring_ = std::move(bigger);
    head_ = 0;
  }

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<T>> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace qm
