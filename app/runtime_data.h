// What the runtime services (sound, localisation, resources, the daily reset,
// the transition's tips) read from the static tables, the player's profile
// and analytics, as three small interfaces. The data layer binds its own
// implementations per Engine; until something is bound, the empty stand-ins
// answer: every row is absent, every number 0, every option on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/table_enums.h"
#include "foundation/date_time.h"

namespace qm {

// The columns of a sound row the sound service plays by.
struct SoundRow {
  std::string clip;  // a key of the sound catalogue; empty: the row has no clip
  float volum = 1;
  eSoundPlayType play_type = eSoundPlayType::None;
};

// One localisation row: a text per language, in the table's column order.
struct LocalizeRow {
  std::string ko, en, jp, tw, pt, fr, es, de;
};

// The few columns of an item row (card, rune, skin, building, buff) that
// names, icons and colours need.
struct ItemRow {
  std::string name_key;
  std::string sprite_name;
  eGradeType grade_type = eGradeType::None;
};

enum class ItemTable { Card, Rune, Skin, Building, Buff };

class IRuntimeTables {
 public:
  virtual ~IRuntimeTables() = default;
  virtual const SoundRow* GetTableSoundData(std::string_view key) const = 0;
  virtual const LocalizeRow* GetTableLocalizeData(std::string_view key) const = 0;
  // Every localisation key in table order.
  virtual void ForEachLocalizeKey(const std::function<void(std::string_view key)>& visit) const = 0;
  // A tuning constant; 0 when absent.
  virtual float GetDefineValue(std::string_view key) const = 0;
  virtual const ItemRow* GetItemRow(ItemTable table, std::string_view key) const = 0;
};

// The profile fields and operations the services touch. The daily reset
// sets the counters only; saving follows the profile's own autosave.
class IRuntimeProfile {
 public:
  virtual ~IRuntimeProfile() = default;
  // Options.
  virtual bool isBGM() const = 0;
  virtual bool isSFX() const = 0;
  // The platform's language number.
  virtual int systemLanguage() const = 0;
  virtual void SetSystemLanguage(int language) = 0;
  // Arena trophies.
  virtual int trophy() const = 0;

  // The daily reset's part of the profile.
  virtual SerializeDateTime startTime() const = 0;
  virtual int passDay() const = 0;
  virtual void SetPassDay(int day) = 0;
  // The profile's own day change (the daily quests), given the days passed.
  virtual void NewDay(int deltaPassDay) = 0;
  // Zeroes the eleven daily counters of the profile and its quest record.
  virtual void ClearDailyCounts() = 0;
  virtual void AddRetentionDay() = 0;
  virtual void ClearPvPClearRewardCount() = 0;
  // Whether the personal offer can be bought now; then its new-goods mark shows.
  virtual bool CanPurchasePersonalPackage() const = 0;
  virtual void SetNoticeNewGoodsType(eShopType type) = 0;
  virtual void OnNewDayAttendance() = 0;
};

class IRuntimeAnalytics {
 public:
  virtual ~IRuntimeAnalytics() = default;
  // An event of the log table with its number parameter.
  virtual void SendEvent(std::string_view eventKey, int number) = 0;
};

class RuntimeData {
 public:
  // Null unbinds (the stand-in answers again). Bound objects must outlive
  // the binding.
  static void BindTables(const IRuntimeTables* tables);
  static void BindProfile(IRuntimeProfile* profile);
  static void BindAnalytics(IRuntimeAnalytics* analytics);

  static const IRuntimeTables& Tables();
  static IRuntimeProfile& Profile();
  static IRuntimeAnalytics& Analytics();
};

}  // namespace qm
