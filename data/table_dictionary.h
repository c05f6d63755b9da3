// One static table: its rows in file order, found by item key with one hash
// lookup. TableData owns one per table; lookups hand out pointers that stay
// valid for as long as the tables live.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

template <class T>
class TableDictionary {
 public:
  // False (nothing added) when the key is taken.
  bool Add(std::unique_ptr<T> row) {
    std::string_view key = row->Key;
    if (index_.count(key)) return false;
    index_.emplace(key, int(rows_.size()));
    rows_.push_back(std::move(row));
    return true;
  }

  // Puts `row` in place of the row with the same key, keeping its place in
  // the order, and hands the old row back. Null (nothing changes) when absent.
  std::unique_ptr<T> Replace(std::unique_ptr<T> row) {
    auto it = index_.find(std::string_view(row->Key));
    if (it == index_.end()) return nullptr;
    int at = it->second;
    index_.erase(it);  // its key view points into the old row
    std::unique_ptr<T> old = std::move(rows_[size_t(at)]);
    rows_[size_t(at)] = std::move(row);
    index_.emplace(std::string_view(rows_[size_t(at)]->Key), at);
    return old;
  }

  const T* Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : rows_[size_t(it->second)].get();
  }
  T* FindMutable(std::string_view key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : rows_[size_t(it->second)].get();
  }
  bool ContainsKey(std::string_view key) const { return index_.count(key) > 0; }

  int Count() const { return int(rows_.size()); }
  bool empty() const { return rows_.empty(); }
  // The row at a place in file order; the place must be in range.
  const T& At(int place) const { return *rows_[size_t(place)]; }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    Iterator() = default;
    explicit Iterator(typename std::vector<std::unique_ptr<T>>::const_iterator it) : it_(it) {}
    const T& operator*() const { return **it_; }
    const T* operator->() const { return it_->get(); }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator copy = *this;
      ++it_;
      return copy;
    }
    bool operator==(const Iterator& other) const { return it_ == other.it_; }

   private:
    typename std::vector<std::unique_ptr<T>>::const_iterator it_;
  };

  // Rows in file order.
  Iterator begin() const { return Iterator(rows_.begin()); }
  Iterator end() const { return Iterator(rows_.end()); }

 private:
  std::vector<std::unique_ptr<T>> rows_;
  std::unordered_map<std::string_view, int> index_;
};

}  // namespace qm
