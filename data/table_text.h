// Presentation tables: localised texts, sounds and the names analytics events
// and parameters are sent under. The localisation, sound and analytics
// services read them by key.
#pragma once

#include <string>

#include "data/table_record.h"

namespace qm {

class TableData;

// Holds all languages side by side and neither picks one nor falls back to another; that is left
// to the reader of the row.
struct LocalizeRecord : TableRecord {
  static constexpr std::string_view kSchema = "Localize";
  std::string ko, en, jp, tw, pt, fr, es, de;

  LocalizeRecord() = default;
  explicit LocalizeRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("ko", ko), f("en", en), f("jp", jp), f("tw", tw), f("pt", pt), f("fr", fr), f("es", es), f("de", de);
  }
};
struct TableLocalizeData : LocalizeRecord {
  using Record = LocalizeRecord;
  // The unnamed parameter is not used, as this row looks up nothing in other tables. It gives the
  // constructor the same form as rows that do.
  TableLocalizeData(const TableRow& row, TableData&) : LocalizeRecord(row) {}
};

struct SoundRecord : TableRecord {
  static constexpr std::string_view kSchema = "Sound";
  // The spellings categori and volum are also the column names in Fields, so renaming a member
  // must leave those strings as they are.
  int table = 0, categori = 0, index = 0;
  float volum = 0;
  std::string play_type;
  std::string clip;  // the audio asset's name; the sound service resolves it

  SoundRecord() = default;
  explicit SoundRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("table", table), f("categori", categori), f("index", index), f("volum", volum);
    // The ClipColumn tag sets the clip apart from ordinary text columns, though it too lands in a
    // string.
    f("play_type", play_type, &EnumTableOf<eSoundPlayType>()), f("clip", clip, ClipColumn{});
  }
};
struct TableSoundData : SoundRecord {
  using Record = SoundRecord;
  // Hides the record's text of the same name.
  eSoundPlayType play_type = eSoundPlayType::None;

  // The qualified name is needed: a plain play_type here would mean the enum member being
  // initialised. The base is built first, so its text is already read.
  TableSoundData(const TableRow& row, TableData&)
      : SoundRecord(row), play_type(ParseEnum<eSoundPlayType>(SoundRecord::play_type)) {}
};

struct LogEventRecord : TableRecord {
  static constexpr std::string_view kSchema = "LogEvent";
  bool is_default_param = false;
  std::string logName, subName;

  LogEventRecord() = default;
  explicit LogEventRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("is_default_param", is_default_param), f("logName", logName), f("subName", subName);
  }
};
struct TableLogEventData : LogEventRecord {
  using Record = LogEventRecord;
  TableLogEventData(const TableRow& row, TableData&) : LogEventRecord(row) {}
};

// Carries just the name to send, next to what every table record inherits.
struct LogParameterRecord : TableRecord {
  static constexpr std::string_view kSchema = "LogParameter";
  std::string name;

  LogParameterRecord() = default;
  explicit LogParameterRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    f("name", name);
  }
};
struct TableLogParameterData : LogParameterRecord {
  using Record = LogParameterRecord;
  TableLogParameterData(const TableRow& row, TableData&) : LogParameterRecord(row) {}
};

}  // namespace qm
