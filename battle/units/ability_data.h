// The stat block of a battle actor: current values and maxima per stat, and
// per stat a set of bonus rates filed under the key of the source that
// granted them (an artifact, a skin, a buff, a status effect, a rune). Every
// combat rule reads stats through GetStat. Held by the actor record;
// status effects and actions keep a shared reference so they can read it
// after the actor has left the field.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/units/ability.h"

namespace qm {

struct TableStatData;

// One source's rate on one stat: 0 changes nothing, 0.2 is +20 %, -0.5 is -50 %.
struct StatBonusSource {
  std::string key;
  float rate = 0;
};

class AbilityData {
 public:
  // Two empty blocks; the stats are written one by one.
  AbilityData() = default;
  // Both blocks copy the row, so every stored stat starts at its maximum.
  explicit AbilityData(const TableStatData& row);
  AbilityData(const AbilityData&) = delete;
  AbilityData& operator=(const AbilityData&) = delete;

  // The current value x the combined bonus rate; AtkSpeed and MoveSpeed are
  // clamped to the tuned bounds of the tables as now loaded. 0 for
  // an absent stat, without any clamp.
  float GetStat(eStatType type) const;
  // The stored maximum: no bonus rates, no clamp; 0 when absent.
  float GetStatMax(eStatType type) const { return abilityMax_.GetStat(type); }
  // Writes the current value and creates the maximum at it when absent. With
  // isMaxSet the maximum follows the value outward, away from zero, never
  // inward; a maximum of exactly 0 stays.
  void SetStat(eStatType type, float value, bool isMaxSet);
  void SetStatMax(eStatType type, float value) { abilityMax_.SetStat(type, value); }
  // HP and its maximum become (1 + rate) x the maximum: the current HP is
  // replaced, not scaled, so successive calls compound.
  void AddHPStatRate(float rate);

  // The product of (1 + rate) over the stat's sources; 1 without sources.
  float GetStatBonusRate(eStatType type) const;
  // One source's raw rate; 0 when absent.
  float GetStatBonusRate(eStatType type, std::string_view key) const;
  // The four writers drop a write for a stat the current block lacks. Nothing
  // removes a source: a rate of 0 stays in place with no effect.
  void SetStatBonusRate(eStatType type, std::string_view key, float rate);
  void AddStatBonusRate(eStatType type, std::string_view key, float rate);
  // Inserts -rate when the source is absent.
  void SubStatBonusRate(eStatType type, std::string_view key, float rate);
  // Compounds: (1 + rate) x (1 + present) - 1; a present rate of 0 or below
  // is replaced by the rate, an absent one inserted.
  void AddPowStatBonusRate(eStatType type, std::string_view key, float rate);
  // Some stat has a rate above 0 under that key.
  bool IsStatBonusRate(std::string_view key) const;
  // The sources of one stat in the order first written; null before the
  // stat's first bonus write.
  const std::vector<StatBonusSource>* GetStatBonusSources(eStatType type) const;

  // The maps of the two blocks; null once disposed.
  const StatMap* GetStatDict() const { return ability_.GetStatDict(); }
  const StatMap* GetStatMaxDict() const { return abilityMax_.GetStatDict(); }

  // Empties both blocks and every bonus rate.
  void Reset();
  // Once: Reset, then both blocks and the bonus rates are gone for good. A
  // disposed block reads as empty and ignores writes.
  void Dispose();
  bool IsDisposed() const { return disposed_; }

 private:
  // One entry per stat number; an entry exists once the stat had a bonus write.
  using BonusDict = std::array<std::unique_ptr<std::vector<StatBonusSource>>, kStatTypeCount>;

  // The source of a stat the current block holds, created as needed; null
  // for a stat the block lacks (the write is dropped).
  StatBonusSource* SourceForWrite(eStatType type, std::string_view key, bool& created);
  const StatBonusSource* FindSource(eStatType type, std::string_view key) const;

  qm::Ability ability_;
  qm::Ability abilityMax_;
  std::unique_ptr<BonusDict> bonusDict_;  // made on the first bonus write
  bool disposed_ = false;
};

}  // namespace qm
