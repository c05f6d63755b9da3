// Stat blocks of cards, monsters and skins: base values (Stat), growth per
// level of up to three stats (StatIncrease) and what a card's information
// screen shows (StatView). Battle actors and the card screens read them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/table_record.h"

namespace qm {

class TableData;

// Fields is the list that ties each column name to the member that receives it, so a new stat
// needs a member and a line in Fields. Flags and counts such as Ghost, Invincible and
// SplitUnitCount are floats like the rest, which lets Column hand out one pointer type for them
// all.
struct StatRecord : TableRecord {
  static constexpr std::string_view kSchema = "Stat";
  float Hp = 0, Dps = 0, Atk = 0, AtkSpeed = 0, SlingAtk = 0, BattleTime = 0, AtkRange = 0, AggroPriority = 0;
  float Radius = 0, MoveSpeed = 0, SlingMoveSpeed = 0, SlingMoveDuration = 0, Sight = 0, HpRecovery = 0;
  float SlingHpRecovery = 0, MoveSpeedRate = 0, AtkSpeedRate = 0, AtkRate = 0, PoisonRate = 0, CurseRate = 0;
  float SpecialAtkIntervalMin = 0, SpecialAtkIntervalMax = 0, AbnormalProbabilityRate = 0, VampireRate = 0;
  float SplashEffectRange = 0, SplashEffectWidth = 0, SplashEffectHeight = 0, BulletRange = 0;
  float AbnormalDuration = 0, EffectDuration = 0, DotDuration = 0, EffectApplyCount = 0;
  float AtkSpeedRateWithSameCharacter = 0, SlingTrailInterval = 0, SlingTrailEffectDuration = 0;
  float SlingTrailEffectRange = 0, SplitUnitCount = 0, SplitHpRate = 0, SplitRadiusRate = 0;
  float SplitObjDistanceX = 0, RadiusToAtkRate = 0, KillGetManaCount = 0, HpRecoveryRate = 0;
  float DamageIncreaseRatePerSec = 0, SpecialAtkDamageRate = 0, ClonedUnitLv = 0, AtkSpeedIncreaseRatePerSec = 0;
  float Ghost = 0, Invincible = 0;

  StatRecord() = default;
  // The member defaults are set before this body runs, and a derived row's own members are built
  // only after it. TableStatData can therefore rely on filled columns in its constructor.
  explicit StatRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("Hp", Hp), f("Dps", Dps), f("Atk", Atk), f("AtkSpeed", AtkSpeed), f("SlingAtk", SlingAtk);
    f("BattleTime", BattleTime), f("AtkRange", AtkRange), f("AggroPriority", AggroPriority);
    f("Radius", Radius), f("MoveSpeed", MoveSpeed), f("SlingMoveSpeed", SlingMoveSpeed);
    f("SlingMoveDuration", SlingMoveDuration), f("Sight", Sight), f("HpRecovery", HpRecovery);
    f("SlingHpRecovery", SlingHpRecovery), f("MoveSpeedRate", MoveSpeedRate), f("AtkSpeedRate", AtkSpeedRate);
    f("AtkRate", AtkRate), f("PoisonRate", PoisonRate), f("CurseRate", CurseRate);
    f("SpecialAtkIntervalMin", SpecialAtkIntervalMin), f("SpecialAtkIntervalMax", SpecialAtkIntervalMax);
    f("AbnormalProbabilityRate", AbnormalProbabilityRate), f("VampireRate", VampireRate);
    f("SplashEffectRange", SplashEffectRange), f("SplashEffectWidth", SplashEffectWidth);
    f("SplashEffectHeight", SplashEffectHeight), f("BulletRange", BulletRange);
    f("AbnormalDuration", AbnormalDuration), f("EffectDuration", EffectDuration), f("DotDuration", DotDuration);
    f("EffectApplyCount", EffectApplyCount), f("AtkSpeedRateWithSameCharacter", AtkSpeedRateWithSameCharacter);
    f("SlingTrailInterval", SlingTrailInterval), f("SlingTrailEffectDuration", SlingTrailEffectDuration);
    f("SlingTrailEffectRange", SlingTrailEffectRange), f("SplitUnitCount", SplitUnitCount);
    f("SplitHpRate", SplitHpRate), f("SplitRadiusRate", SplitRadiusRate);
    f("SplitObjDistanceX", SplitObjDistanceX), f("RadiusToAtkRate", RadiusToAtkRate);
    f("KillGetManaCount", KillGetManaCount), f("HpRecoveryRate", HpRecoveryRate);
    f("DamageIncreaseRatePerSec", DamageIncreaseRatePerSec), f("SpecialAtkDamageRate", SpecialAtkDamageRate);
    f("ClonedUnitLv", ClonedUnitLv), f("AtkSpeedIncreaseRatePerSec", AtkSpeedIncreaseRatePerSec);
    f("Ghost", Ghost), f("Invincible", Invincible);
  }

  // The column of a stat type; null for the types without one (BurnRate,
  // DestCurseRate, SlingType, None, Max).
  const float* Column(eStatType type) const;
};

// Stat values by type, holding only the stats that were added.
class StatDict {
 public:
  // The range test must come first, because shifting by a negative amount or by 64 or more is
  // undefined. The enum value is the bit position: type 5 is present when bit 5 of present_ is
  // set.
  bool Has(eStatType type) const { return InRange(type) && (present_ >> int(type)) & 1; }
  // An absent stat and a stat stored as 0 both read as 0, so use Has where the difference matters.
  float Get(eStatType type) const { return Has(type) ? values_[size_t(type)] : 0.f; }
  // Adds or replaces; false for a type outside the enumeration.
  bool Set(eStatType type, float value);
  int Count() const;

 private:
  // Value 0 is refused as well as Max and above, so slot 0 and bit 0 stay unused.
  static bool InRange(eStatType type) { return int(type) > 0 && int(type) < int(eStatType::Max); }
  // Indexed directly by enum value, so kStatTypeCount must be no smaller than eStatType::Max.
  std::array<float, kStatTypeCount> values_{};
  // Presence is kept apart from the values so that a present stat can hold 0. One bit per type
  // means eStatType::Max may not exceed 64.
  uint64_t present_ = 0;
};

// The stats exist twice here: as named columns inherited from the record and by type in stat_dict.
// The two are separate storage, so assigning to a column such as Hp after construction does not
// change what GetValue returns.
struct TableStatData : StatRecord {
  using Record = StatRecord;
  StatDict stat_dict;  // the non-zero columns

  TableStatData(const TableRow& row, TableData& tables);

  float GetValue(eStatType type) const { return stat_dict.Get(type); }
  // Tests presence, not size: a stat that was present and then replaced by 0 still counts.
  bool HasValue(eStatType type) const { return stat_dict.Has(type); }
  // Replaces a present stat (also by 0); otherwise adds it unless it is 0.
  void SetValue(eStatType type, float value);
};

// Three numbered groups of columns, each with a stat type, a name key, an initial value and a
// multiple. The types are still text at this stage.
struct StatIncreaseRecord : TableRecord {
  static constexpr std::string_view kSchema = "StatIncrease";
  float value1_init = 0, value1_multiple = 0, value2_init = 0, value2_multiple = 0, value3_init = 0,
        value3_multiple = 0;
  std::string type1, name_key_1, type2, name_key_2, type3, name_key_3;

  StatIncreaseRecord() = default;
  explicit StatIncreaseRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    // Only the three type columns are passed with the stat enumeration's table; the name keys go
    // through as plain text.
    const EnumTable* stat = &EnumTableOf<eStatType>();
    f("value1_init", value1_init), f("value1_multiple", value1_multiple);
    f("value2_init", value2_init), f("value2_multiple", value2_multiple);
    f("value3_init", value3_init), f("value3_multiple", value3_multiple);
    f("type1", type1, stat), f("name_key_1", name_key_1);
    f("type2", type2, stat), f("name_key_2", name_key_2);
    f("type3", type3, stat), f("name_key_3", name_key_3);
  }
};

// One growing stat with its two numbers, which GetValue and GetValueRate look up separately by
// type. A default entry has the type None and no growth.
struct StatIncrease {
  eStatType type = eStatType::None;
  float increase = 0;
  float rate = 0;
};

struct TableStatIncreaseData : StatIncreaseRecord {
  using Record = StatIncreaseRecord;
  // These hide the text members of the same names in the record. The texts stay reachable by
  // qualification, as in StatIncreaseRecord::type1.
  eStatType type1 = eStatType::None, type2 = eStatType::None, type3 = eStatType::None;
  // A vector keeps the order that GetStatTypeEnumerator reports, and with so few entries a search
  // through it costs little.
  std::vector<StatIncrease> stat_dict;  // at most three, in the order added

  TableStatIncreaseData(const TableRow& row, TableData& tables);

  float GetValue(eStatType type) const;
  float GetValueRate(eStatType type) const;
  // Depends on an entry being found, not on its numbers, so a stat whose increase is 0 still
  // counts as present.
  bool HasValue(eStatType type) const { return Find(type) != nullptr; }
  // The stat types in the order they were added (first, second, third).
  std::vector<eStatType> GetStatTypeEnumerator() const;

 private:
  // Null means the type is absent. Do not hold the pointer across a change to stat_dict, since a
  // growing vector moves its elements.
  const StatIncrease* Find(eStatType type) const;
  bool Add(eStatType type, float increase, float rate);
};

// Parallel arrays: the elements at one index in all four arrays together describe one line of the
// screen, so they must be kept in step.
struct StatViewRecord : TableRecord {
  static constexpr std::string_view kSchema = "StatView";
  // Sizes both the member arrays and the name tables in Fields. Raising it without adding names
  // there still compiles but leaves empty column names at the end; lowering it alone fails to
  // compile.
  static constexpr int kEntries = 10;
  // Column n of the table (stat_expression_value_n, name_key_n, ...) is element n - 1.
  std::array<float, kEntries> stat_expression_value{};
  std::array<std::string, kEntries> name_key, stat_type, stat_expression;

  StatViewRecord() = default;
  explicit StatViewRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    // Static storage keeps the names alive after Fields returns, so a visitor may hold on to the
    // views.
    static constexpr std::string_view kValue[kEntries] = {
        "stat_expression_value_1", "stat_expression_value_2", "stat_expression_value_3", "stat_expression_value_4",
        "stat_expression_value_5", "stat_expression_value_6", "stat_expression_value_7", "stat_expression_value_8",
        "stat_expression_value_9", "stat_expression_value_10"};
    static constexpr std::string_view kName[kEntries] = {"name_key_1", "name_key_2", "name_key_3", "name_key_4",
                                                         "name_key_5", "name_key_6", "name_key_7", "name_key_8",
                                                         "name_key_9", "name_key_10"};
    static constexpr std::string_view kType[kEntries] = {"stat_type_1", "stat_type_2", "stat_type_3", "stat_type_4",
                                                         "stat_type_5", "stat_type_6", "stat_type_7", "stat_type_8",
                                                         "stat_type_9", "stat_type_10"};
    static constexpr std::string_view kExpression[kEntries] = {
        "stat_expression_1", "stat_expression_2", "stat_expression_3", "stat_expression_4", "stat_expression_5",
        "stat_expression_6", "stat_expression_7", "stat_expression_8", "stat_expression_9", "stat_expression_10"};
    // All the numbers are visited before any text. At n = 0 the column stat_expression_value_1
    // fills element 0.
    for (int n = 0; n < kEntries; ++n) f(kValue[n], stat_expression_value[size_t(n)]);
    for (int n = 0; n < kEntries; ++n) {
      f(kName[n], name_key[size_t(n)]);
      // The type and the expression columns belong to different enumerations, so each is passed
      // with its own table.
      f(kType[n], stat_type[size_t(n)], &EnumTableOf<eStatType>());
      f(kExpression[n], stat_expression[size_t(n)], &EnumTableOf<eStatExpressionType>());
    }
  }
};

// The typed form of one index of the record's arrays, with enumerations in place of the type and
// expression texts.
struct StatViewEntry {
  eStatType statType = eStatType::None;
  std::string nameKey;
  eStatExpressionType expressionType = eStatExpressionType::None;
  float expressionValue = 0;
};

struct TableStatViewData : StatViewRecord {
  using Record = StatViewRecord;
  std::vector<StatViewEntry> statList;

  TableStatViewData(const TableRow& row, TableData& tables);

  // Returns a reference to the row's own list, so it is valid only while the row lives.
  const std::vector<StatViewEntry>& GetList() const { return statList; }
  // The first entry of that stat; false with "", None and 0 when there is none.
  bool TryGetValue(eStatType statType, std::string& nameKey, eStatExpressionType& expressionType,
                   float& expressionValue) const;
};

}  // namespace qm
