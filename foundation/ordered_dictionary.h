// A hash dictionary that walks its entries in a fixed, reproducible order:
// the order they were added, except that an entry added after removals takes
// the place of the most recently removed one. Lookups that take "the first
// match" (tables, rewards, quests) rely on that order.
#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qm {

// Keeps entries in a vector of slots and maps each key to its slot number through a hash index, so
// lookups go by hash while a walk follows slot order. Remove empties a slot and pushes it on a
// free list threaded through nextFree; Add takes the head of that list before it appends. The
// index and the filled slots must agree after every change. A pointer or reference to a value
// holds only until its entry is removed or an Add makes the vector reallocate.
template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedDictionary {
  struct Entry {
    std::optional<std::pair<const K, V>> item;  // empty for a freed slot
    // Next slot on the free list; -1 at the end of the list and in filled slots.
    int nextFree = -1;
  };

 public:
  using value_type = std::pair<const K, V>;

  OrderedDictionary() = default;
  explicit OrderedDictionary(Hash hash, Eq eq = Eq()) : index_(0, std::move(hash), std::move(eq)) {}
  OrderedDictionary(const OrderedDictionary& other) { *this = other; }
  OrderedDictionary& operator=(const OrderedDictionary& other) {
    // Without this test, Clear would empty the source as well.
    if (this == &other) return *this;
    Clear();
    index_ = std::unordered_map<K, int, Hash, Eq>(0, other.index_.hash_function(), other.index_.key_eq());
    // Re-adding in walk order packs the slots: from A, a freed slot and C the copy holds A, C, so
    // a later D goes last in the copy but between A and C in the source.
    for (const auto& [k, v] : other) Add(k, v);
    return *this;
  }
  OrderedDictionary(OrderedDictionary&&) noexcept = default;
  OrderedDictionary& operator=(OrderedDictionary&&) noexcept = default;

  int Count() const { return int(index_.size()); }
  bool empty() const { return index_.empty(); }
  size_t size() const { return index_.size(); }

  // False (and nothing changes) when the key is present.
  bool Add(const K& key, V value) {
    if (index_.count(key)) return false;
    int slot;
    if (freeList_ >= 0) {
      // Last freed, first reused: after removing slot 1 and then slot 3, the next two adds fill 3
      // and then 1.
      slot = freeList_;
      freeList_ = entries_[size_t(slot)].nextFree;
      entries_[size_t(slot)].nextFree = -1;
    } else {
      slot = int(entries_.size());
      entries_.emplace_back();
    }
    entries_[size_t(slot)].item.emplace(key, std::move(value));
    index_.emplace(key, slot);
    return true;
  }
  // Replaces the value of a present key in place, else adds.
  void Set(const K& key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
    } else {
      Add(key, std::move(value));
    }
  }
  V& operator[](const K& key) {
    if (V* v = Find(key)) return *v;
    Add(key, V{});
    // Add reports no slot, so the new value's address takes a second lookup.
    return *Find(key);
  }
  bool Remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    int slot = it->second;
    index_.erase(it);
    // The slot itself stays in the vector: erasing it would shift the later ones and falsify their
    // numbers in the index.
    entries_[size_t(slot)].item.reset();
    entries_[size_t(slot)].nextFree = freeList_;
    freeList_ = slot;
    return true;
  }
  void Clear() {
    index_.clear();
    entries_.clear();
    // A head kept from before would name a slot that no longer exists.
    freeList_ = -1;
  }

  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[size_t(it->second)].item->second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[size_t(it->second)].item->second;
  }
  bool ContainsKey(const K& key) const { return index_.count(key) > 0; }
  bool TryGetValue(const K& key, V& out) const {
    if (const V* v = Find(key)) {
      out = *v;
      return true;
    }
    return false;
  }

  template <class Item, class Slots>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::pair<const K, V>;
    using difference_type = std::ptrdiff_t;
    using pointer = Item*;
    using reference = Item&;

    Iterator() = default;
    Iterator(Slots* slots, size_t at) : slots_(slots), at_(at) { Skip(); }
    reference operator*() const { return *(*slots_)[at_].item; }
    pointer operator->() const { return &*(*slots_)[at_].item; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      Iterator copy = *this;
      ++*this;
      return copy;
    }
    // Compares positions only, so both iterators must come from the same dictionary.
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    // Stops at a filled slot or at the vector's size, so trailing freed slots still lead to end().
    void Skip() {
      while (slots_ && at_ < slots_->size() && !(*slots_)[at_].item) ++at_;
    }
    Slots* slots_ = nullptr;
    size_t at_ = 0;
  };
  using iterator = Iterator<value_type, std::vector<Entry>>;
  using const_iterator = Iterator<const value_type, const std::vector<Entry>>;

  iterator begin() { return iterator(&entries_, 0); }
  iterator end() { return iterator(&entries_, entries_.size()); }
  const_iterator begin() const { return const_iterator(&entries_, 0); }
  const_iterator end() const { return const_iterator(&entries_, entries_.size()); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<K, int, Hash, Eq> index_;
  int freeList_ = -1;
};

}  // namespace qm
