/*
 * Gives the stat tables lookup by stat type on top of their named columns. Stat rows copy their
 * nonzero columns into a StatDict, which marks presence in a bit mask apart from the values.
 * Increase and view rows gather numbered column groups into short lists that stop at the first
 * unusable group and are searched linearly.
 */
#include "data/table_stat.h"

#include <bit>

namespace qm {

const float* StatRecord::Column(eStatType type) const {
  switch (type) {
    case eStatType::Dps: return &Dps;
    case eStatType::Atk: return &Atk;
    case eStatType::Hp: return &Hp;
    case eStatType::BattleTime: return &BattleTime;
    case eStatType::AtkSpeed: return &AtkSpeed;
    case eStatType::AtkRange: return &AtkRange;
    case eStatType::MoveSpeed: return &MoveSpeed;
    case eStatType::AggroPriority: return &AggroPriority;
    case eStatType::SlingAtk: return &SlingAtk;
    case eStatType::Radius: return &Radius;
    case eStatType::HpRecovery: return &HpRecovery;
    case eStatType::SlingHpRecovery: return &SlingHpRecovery;
    case eStatType::SlingMoveSpeed: return &SlingMoveSpeed;
    case eStatType::SlingMoveDuration: return &SlingMoveDuration;
    case eStatType::MoveSpeedRate: return &MoveSpeedRate;
    case eStatType::AtkSpeedRate: return &AtkSpeedRate;
    case eStatType::AtkRate: return &AtkRate;
    case eStatType::SpecialAtkIntervalMin: return &SpecialAtkIntervalMin;
    case eStatType::SpecialAtkIntervalMax: return &SpecialAtkIntervalMax;
    case eStatType::AbnormalProbabilityRate: return &AbnormalProbabilityRate;
    case eStatType::VampireRate: return &VampireRate;
    case eStatType::SplashEffectRange: return &SplashEffectRange;
    case eStatType::SplashEffectWidth: return &SplashEffectWidth;
    case eStatType::SplashEffectHeight: return &SplashEffectHeight;
    case eStatType::EffectDuration: return &EffectDuration;
    case eStatType::Sight: return &Sight;
    case eStatType::EffectApplyCount: return &EffectApplyCount;
    case eStatType::AtkSpeedRateWithSameCharacter: return &AtkSpeedRateWithSameCharacter;
    case eStatType::SlingTrailInterval: return &SlingTrailInterval;
    case eStatType::SlingTrailEffectDuration: return &SlingTrailEffectDuration;
    case eStatType::SlingTrailEffectRange: return &SlingTrailEffectRange;
    case eStatType::SplitHpRate: return &SplitHpRate;
    case eStatType::SplitUnitCount: return &SplitUnitCount;
    case eStatType::SplitRadiusRate: return &SplitRadiusRate;
    case eStatType::SplitObjDistanceX: return &SplitObjDistanceX;
    case eStatType::PoisonRate: return &PoisonRate;
    case eStatType::BulletRange: return &BulletRange;
    case eStatType::AbnormalDuration: return &AbnormalDuration;
    case eStatType::CurseRate: return &CurseRate;
    case eStatType::RadiusToAtkRate: return &RadiusToAtkRate;
    case eStatType::DotDuration: return &DotDuration;
    case eStatType::KillGetManaCount: return &KillGetManaCount;
    case eStatType::HpRecoveryRate: return &HpRecoveryRate;
    case eStatType::DamageIncreaseRatePerSec: return &DamageIncreaseRatePerSec;
    case eStatType::SpecialAtkDamageRate: return &SpecialAtkDamageRate;
    case eStatType::ClonedUnitLv: return &ClonedUnitLv;
    case eStatType::AtkSpeedIncreaseRatePerSec: return &AtkSpeedIncreaseRatePerSec;
    case eStatType::Ghost: return &Ghost;
    case eStatType::Invincible: return &Invincible;
    // Types without a column of their own end up here, so callers must test for null. A new stat
    // column needs a case above, or the row's dictionary will never receive it.
    default: return nullptr;
  }
}

bool StatDict::Set(eStatType type, float value) {
  if (!InRange(type)) return false;
  values_[size_t(type)] = value;
  // One bit for each type, so type 5 sets the bit worth 32. Setting a type again leaves the mask
  // as it is, and a stored 0 still counts as present.
  present_ |= uint64_t(1) << int(type);
  return true;
}

int StatDict::Count() const { return std::popcount(present_); }

TableStatData::TableStatData(const TableRow& row, TableData&) : StatRecord(row) {
  for (int t = 1; t < int(eStatType::Max); ++t) {
    const float* column = Column(eStatType(t));
    // A zero column is treated as absent, so Count() covers only the stats this row really gives.
    if (column && *column != 0) stat_dict.Set(eStatType(t), *column);
  }
}

void TableStatData::SetValue(eStatType type, float value) {
  // Zero never creates an entry but does overwrite one: an absent stat set to 0 stays absent,
  // while one at 12 becomes 0 and remains present.
  if (stat_dict.Has(type) || value != 0) stat_dict.Set(type, value);
}

// The enum members share their names with the text columns, hence the qualified names. The groups
// are added in order and the && chain stops at the first refusal: with Atk, None, Hp only Atk is
// kept, and Hp is dropped although its columns are filled.
TableStatIncreaseData::TableStatIncreaseData(const TableRow& row, TableData&) : StatIncreaseRecord(row) {
  type1 = ParseEnum<eStatType>(StatIncreaseRecord::type1);
  type2 = ParseEnum<eStatType>(StatIncreaseRecord::type2);
  type3 = ParseEnum<eStatType>(StatIncreaseRecord::type3);
  // A None or repeated type ends the list.
  if (Add(type1, value1_init, value1_multiple) && Add(type2, value2_init, value2_multiple)) {
    Add(type3, value3_init, value3_multiple);
  }
}

bool TableStatIncreaseData::Add(eStatType type, float increase, float rate) {
  // Refusing a type already listed keeps types unique, so Find has a single possible match and the
  // first group's values stand.
  if (type == eStatType::None || Find(type)) return false;
  stat_dict.push_back({type, increase, rate});
  return true;
}

// The pointer leads into stat_dict, so a later Add may invalidate it.
const StatIncrease* TableStatIncreaseData::Find(eStatType type) const {
  for (const StatIncrease& entry : stat_dict) {
    if (entry.type == type) return &entry;
  }
  return nullptr;
}

float TableStatIncreaseData::GetValue(eStatType type) const {
  const StatIncrease* entry = Find(type);
  // An absent type and a stored increase of 0 look the same here; Find tells them apart.
  return entry ? entry->increase : 0.f;
}

float TableStatIncreaseData::GetValueRate(eStatType type) const {
  const StatIncrease* entry = Find(type);
  return entry ? entry->rate : 0.f;
}

// Returns a copy in column order, so the caller may keep or change it freely.
std::vector<eStatType> TableStatIncreaseData::GetStatTypeEnumerator() const {
  std::vector<eStatType> types;
  for (const StatIncrease& entry : stat_dict) types.push_back(entry.type);
  return types;
}

TableStatViewData::TableStatViewData(const TableRow& row, TableData&) : StatViewRecord(row) {
  for (int n = 0; n < kEntries; ++n) {
    const std::string& typeText = stat_type[size_t(n)];
    // The first empty type text ends the list, so entries after a gap are not read.
    if (typeText.empty()) break;
    eStatType type = ParseEnum<eStatType>(typeText);
    bool taken = false;
    for (const StatViewEntry& entry : statList) taken = taken || entry.statType == type;
    // A repeated type also ends the list instead of being skipped: Atk, Hp, Atk, Sight gives just
    // Atk and Hp. Unlike in the increase rows, None isn't tested for, so it can take one place
    // like another type.
    if (taken) break;
    statList.push_back({type, name_key[size_t(n)], ParseEnum<eStatExpressionType>(stat_expression[size_t(n)]),
                        stat_expression_value[size_t(n)]});
  }
}

bool TableStatViewData::TryGetValue(eStatType statType, std::string& nameKey, eStatExpressionType& expressionType,
                                    float& expressionValue) const {
  for (const StatViewEntry& entry : statList) {
    if (entry.statType == statType) {
      nameKey = entry.nameKey;
      expressionType = entry.expressionType;
      expressionValue = entry.expressionValue;
      return true;
    }
  }
  // The outputs are reset on a miss too, so a caller that reuses its variables never sees the
  // previous stat's values.
  nameKey.clear();
  expressionType = eStatExpressionType::None;
  expressionValue = 0;
  return false;
}

}  // namespace qm
