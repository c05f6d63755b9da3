// One block of stat values by stat type, holding only the stats written (an
// absent stat reads 0). The stat block AbilityData keeps two of them, the
// current values and the maxima; battle actors read them through it.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "data/table_enums.h"

namespace qm {

struct TableStatData;

// Stat values keyed by the stat number; walks the present stats in number
// order. A fixed array, because stat reads run many times per unit per frame.
class StatMap {
 public:
  class Iterator {
   public:
    std::pair<eStatType, float> operator*() const { return {eStatType(index_), map_->values_[size_t(index_)]}; }
    Iterator& operator++() {
      index_ = map_->NextFrom(index_ + 1);
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    friend class StatMap;
    Iterator(const StatMap* map, int index) : map_(map), index_(index) {}
    const StatMap* map_;
    int index_;
  };

  // Every member of eStatType, None and Max included, can be held.
  static bool InRange(eStatType type) { return int(type) >= 0 && int(type) < kStatTypeCount; }

  bool Has(eStatType type) const { return InRange(type) && (present_ >> int(type)) & 1u; }
  float Get(eStatType type) const { return Has(type) ? values_[size_t(type)] : 0.f; }
  // Null when absent.
  float* Find(eStatType type) { return Has(type) ? &values_[size_t(type)] : nullptr; }
  // Inserts or overwrites; a number outside the enumeration is ignored.
  void Set(eStatType type, float value);
  void Clear() { present_ = 0; }
  int Count() const;
  bool Empty() const { return present_ == 0; }

  Iterator begin() const { return {this, NextFrom(0)}; }
  Iterator end() const { return {this, kStatTypeCount}; }

 private:
  int NextFrom(int index) const;

  std::array<float, kStatTypeCount> values_{};
  uint64_t present_ = 0;
};

class Ability {
 public:
  Ability() = default;
  // Every stat the row stores (its non-zero columns).
  explicit Ability(const TableStatData& row);

  bool IsStat(eStatType type) const { return !disposed_ && abilitys_.Has(type); }
  // 0 when absent.
  float GetStat(eStatType type) const { return disposed_ ? 0.f : abilitys_.Get(type); }
  void SetStat(eStatType type, float value);
  // Inserts the value when absent.
  void AddStat(eStatType type, float value);
  // Does nothing when absent.
  void SubStat(eStatType type, float value);
  // The map itself; null once disposed.
  const StatMap* GetStatDict() const { return disposed_ ? nullptr : &abilitys_; }
  StatMap* GetStatDict() { return disposed_ ? nullptr : &abilitys_; }
  void Reset() { abilitys_.Clear(); }
  // Once: empties the block for good. A disposed block reads as empty and
  // ignores writes, so a late reader of a departed actor's stats never faults.
  void Dispose();
  bool IsDisposed() const { return disposed_; }

 private:
  StatMap abilitys_;
  bool disposed_ = false;
};

}  // namespace qm
