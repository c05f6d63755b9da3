/*
 * Values sit in a fixed array while a bit mask says which of them count, so Clear only zeroes the
 * mask and stale values stay behind unseen.
 */
#include "battle/units/ability.h"

#include <bit>

#include "data/table_stat.h"

namespace qm {

void StatMap::Set(eStatType type, float value) {
  if (!InRange(type)) return;
  values_[size_t(type)] = value;
  // One bit per stat number, so the mask holds kStatTypeCount up to 64.
  present_ |= uint64_t{1} << int(type);
}

int StatMap::Count() const { return std::popcount(present_); }

int StatMap::NextFrom(int index) const {
  // Returns before a shift by the full width, which would be undefined. With stats 1 and 4
  // present, index 2 leaves 0b100, and 2 + 2 gives 4.
  if (index >= kStatTypeCount) return kStatTypeCount;
  const uint64_t rest = present_ >> index;
  return rest ? index + std::countr_zero(rest) : kStatTypeCount;
}

Ability::Ability(const TableStatData& row) {
  for (int n = 0; n < kStatTypeCount; ++n) {
    const eStatType type = eStatType(n);
    if (row.HasValue(type)) abilitys_.Set(type, row.GetValue(type));
  }
}

void Ability::SetStat(eStatType type, float value) {
  if (!disposed_) abilitys_.Set(type, value);
}

void Ability::AddStat(eStatType type, float value) {
  if (disposed_) return;
  if (float* stored = abilitys_.Find(type)) {
    *stored += value;
  } else {
    abilitys_.Set(type, value);
  }
}

void Ability::SubStat(eStatType type, float value) {
  if (disposed_) return;
  if (float* stored = abilitys_.Find(type)) *stored -= value;
}

void Ability::Dispose() {
  if (disposed_) return;
  Reset();
  disposed_ = true;
}

}  // namespace qm
