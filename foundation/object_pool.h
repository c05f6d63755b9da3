// Pools of plain objects (messages, analytics records, list-cell records), so
// objects made in great numbers are reused rather than constructed each time.
// ObjectPool constructs a T when it runs empty; TheradSafeObjectPool asks a
// generator instead, and PoolingObject keeps one such pool per class.
// Objects move in and out as unique_ptr: whoever holds one owns it, so an
// object cannot be handed to two owners. Any thread may take and return; a
// pool never resets an object, its owner does.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qm {

// A first-in-first-out queue of owned objects guarded by its own lock.
template <class T>
class LockedQueue {
 public:
  LockedQueue() = default;
  LockedQueue(const LockedQueue&) = delete;
  LockedQueue& operator=(const LockedQueue&) = delete;

  // The oldest object, or null when none is queued.
  std::unique_ptr<T> TryPop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == 0) return nullptr;
    std::unique_ptr<T> item = std::move(ring_[head_]);
    head_ = (head_ + 1) % ring_.size();
    --count_;
    return item;
  }

  void Push(std::unique_ptr<T> item) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == ring_.size()) Grow();
    ring_[(head_ + count_) % ring_.size()] = std::move(item);
    ++count_;
  }

  // Under the lock, so another thread's push cannot tear it.
  int Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(count_);
  }

 private:
  // A ring rather than a deque: once it has grown to the working size, neither
  // pushing nor popping allocates.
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

template <class T>
class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // The oldest returned object, or a new T when none is queued (constructed
  // outside the lock).
  std::unique_ptr<T> Spawn() {
    if (std::unique_ptr<T> item = queue_.TryPop()) return item;
    return std::make_unique<T>();
  }

  // Queues `item` at the back; null is ignored.
  void Despawn(std::unique_ptr<T> item) {
    if (item) queue_.Push(std::move(item));
  }

  int Count() const { return queue_.Count(); }

 private:
  LockedQueue<T> queue_;
};

// A pool that makes its objects with a generator, for classes that need
// arguments or set-up to be built.
template <class T>
class TheradSafeObjectPool {
 public:
  using Generator = std::function<std::unique_ptr<T>()>;

  // A null generator is refused: std::invalid_argument naming "objectGenerator".
  explicit TheradSafeObjectPool(Generator objectGenerator) : _objectGenerator(std::move(objectGenerator)) {
    if (!_objectGenerator) throw std::invalid_argument("objectGenerator: Value cannot be null.");
  }
  TheradSafeObjectPool(const TheradSafeObjectPool&) = delete;
  TheradSafeObjectPool& operator=(const TheradSafeObjectPool&) = delete;

  // The oldest returned object, else a new one from the generator (called
  // outside the lock).
  std::unique_ptr<T> GetObject() {
    if (std::unique_ptr<T> item = _objects.TryPop()) return item;
    return _objectGenerator();
  }
  // Queues `item` at the back; null is ignored, so no caller is handed null.
  void PutObject(std::unique_ptr<T> item) {
    if (item) _objects.Push(std::move(item));
  }
  int Count() const { return _objects.Count(); }

 private:
  LockedQueue<T> _objects;
  Generator _objectGenerator;
};

// One pool per class T, shared by the whole run and made at first use, whose
// objects are constructed with no arguments.
template <class T>
class PoolingObject {
 public:
  static std::unique_ptr<T> Create() { return Pool().GetObject(); }
  static void Remove(std::unique_ptr<T> t) { Pool().PutObject(std::move(t)); }

  static TheradSafeObjectPool<T>& Pool() {
    static TheradSafeObjectPool<T> pool([] { return std::make_unique<T>(); });
    return pool;
  }
};

}  // namespace qm
