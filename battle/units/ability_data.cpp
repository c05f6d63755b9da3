/*
 * Keeps a unit's current stats, their maxima and the bonus rates that scale them. Writes go to the
 * stored values or to a source's rate, and the two meet when GetStat multiplies them, so taking a
 * bonus away leaves the stored value untouched. A stat must be in the current block before it can
 * take a bonus. The rates are allocated on demand, first the table and then one list per stat, so
 * every reader has to cope with either being null.
 */
#include "battle/units/ability_data.h"

#include "data/table_data.h"

namespace qm {

namespace {

// Limits applied in this order, so bounds given the wrong way round give the
// upper one instead of failing.
float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

}  // namespace

AbilityData::AbilityData(const TableStatData& row) : ability_(row), abilityMax_(row) {}

float AbilityData::GetStat(eStatType type) const {
  if (!ability_.IsStat(type)) return 0;
  // Bonuses come before the clamp, so they cannot carry the two speeds past their bounds. A stored
  // 2 with rates 0.5 and -0.2 gives 2 x 1.5 x 0.8 = 2.4.
  const float value = ability_.GetStat(type) * GetStatBonusRate(type);
  switch (type) {
    case eStatType::AtkSpeed: {
      const TableData::UnitSpeedLimits& limits = TableData::GetUnitSpeedLimits();
      return Clamp(value, limits.Of(limits.atkSpeedMin), limits.Of(limits.atkSpeedMax));
    }
    case eStatType::MoveSpeed: {
      const TableData::UnitSpeedLimits& limits = TableData::GetUnitSpeedLimits();
      return Clamp(value, limits.Of(limits.moveSpeedMin), limits.Of(limits.moveSpeedMax));
    }
    default:
      return value;
  }
}

void AbilityData::SetStat(eStatType type, float value, bool isMaxSet) {
  if (disposed_ || !StatMap::InRange(type)) return;
  ability_.SetStat(type, value);
  if (!abilityMax_.IsStat(type)) abilityMax_.SetStat(type, value);
  if (!isMaxSet) return;
  const float max = abilityMax_.GetStat(type);
  // With a maximum of 100, a value of 120 raises it to 120 and 80 leaves it. With a maximum of
  // -10, a value of -15 moves it to -15.
  if ((max > 0 && value > max) || (max < 0 && value < max)) abilityMax_.SetStat(type, value);
}

void AbilityData::AddHPStatRate(float rate) { SetStat(eStatType::Hp, (1 + rate) * GetStatMax(eStatType::Hp), true); }

const std::vector<StatBonusSource>* AbilityData::GetStatBonusSources(eStatType type) const {
  if (!bonusDict_ || !StatMap::InRange(type)) return nullptr;
  return (*bonusDict_)[size_t(type)].get();
}

const StatBonusSource* AbilityData::FindSource(eStatType type, std::string_view key) const {
  const std::vector<StatBonusSource>* sources = GetStatBonusSources(type);
  if (!sources) return nullptr;
  for (const StatBonusSource& source : *sources) {
    if (source.key == key) return &source;
  }
  return nullptr;
}

float AbilityData::GetStatBonusRate(eStatType type) const {
  float combined = 1;
  if (const std::vector<StatBonusSource>* sources = GetStatBonusSources(type)) {
    for (const StatBonusSource& source : *sources) combined *= 1 + source.rate;
  }
  return combined;
}

float AbilityData::GetStatBonusRate(eStatType type, std::string_view key) const {
  const StatBonusSource* source = FindSource(type, key);
  return source ? source->rate : 0.f;
}

StatBonusSource* AbilityData::SourceForWrite(eStatType type, std::string_view key, bool& created) {
  created = false;
  // A disposed block has no stats, so this check also keeps a late write from building the table
  // again.
  if (!ability_.IsStat(type)) return nullptr;
  if (!bonusDict_) bonusDict_ = std::make_unique<BonusDict>();
  std::unique_ptr<std::vector<StatBonusSource>>& sources = (*bonusDict_)[size_t(type)];
  if (!sources) sources = std::make_unique<std::vector<StatBonusSource>>();
  for (StatBonusSource& source : *sources) {
    if (source.key == key) return &source;
  }
  created = true;
  // The pointer leads into the vector and may dangle once another source is added to this stat, so
  // callers use it at once.
  return &sources->emplace_back(StatBonusSource{std::string(key), 0.f});
}

void AbilityData::SetStatBonusRate(eStatType type, std::string_view key, float rate) {
  bool created;
  if (StatBonusSource* source = SourceForWrite(type, key, created)) source->rate = rate;
}

void AbilityData::AddStatBonusRate(eStatType type, std::string_view key, float rate) {
  bool created;
  if (StatBonusSource* source = SourceForWrite(type, key, created)) source->rate += rate;
}

void AbilityData::SubStatBonusRate(eStatType type, std::string_view key, float rate) {
  bool created;
  if (StatBonusSource* source = SourceForWrite(type, key, created)) source->rate -= rate;
}

void AbilityData::AddPowStatBonusRate(eStatType type, std::string_view key, float rate) {
  bool created;
  StatBonusSource* source = SourceForWrite(type, key, created);
  if (!source) return;
  // A present 0.2 and a new 0.5 give 1.5 x 1.2 - 1 = 0.8, while a present -0.3 is simply replaced
  // by 0.5.
  if (created || source->rate <= 0) {
    source->rate = rate;
  } else {
    source->rate = (1 + rate) * (1 + source->rate) - 1;
  }
}

bool AbilityData::IsStatBonusRate(std::string_view key) const {
  if (!bonusDict_) return false;
  for (const auto& sources : *bonusDict_) {
    if (!sources) continue;
    for (const StatBonusSource& source : *sources) {
      if (source.key == key && source.rate > 0) return true;
    }
  }
  return false;
}

void AbilityData::Reset() {
  ability_.Reset();
  abilityMax_.Reset();
  if (bonusDict_) {
    // Frees the lists but keeps the table, so pointers handed out by GetStatBonusSources end here.
    for (auto& sources : *bonusDict_) sources.reset();
  }
}

void AbilityData::Dispose() {
  if (disposed_) return;
  Reset();
  ability_.Dispose();
  abilityMax_.Dispose();
  bonusDict_.reset();
  disposed_ = true;
}

}  // namespace qm
