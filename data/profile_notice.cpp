#include "data/profile_notice.h"

#include "data/game_data.h"
#include "data/table_data.h"
#include "engine/core/device.h"

namespace qm {
namespace {

const std::string& TextIn(const TableLocalizeData& row, int language) {
  switch (SystemLanguage(language)) {
    case SystemLanguage::Korean: return row.ko;
    case SystemLanguage::ChineseTraditional: return row.tw;
    case SystemLanguage::Japanese: return row.jp;
    case SystemLanguage::French: return row.fr;
    case SystemLanguage::German: return row.de;
    case SystemLanguage::Portuguese: return row.pt;
    case SystemLanguage::Spanish: return row.es;
    default: return row.en;
  }
}

}  // namespace

std::string_view LoadNoticeKey(ProfileLoadNotice notice) {
  switch (notice) {
    case ProfileLoadNotice::FromBackup: return "Localize_Profile_1";
    case ProfileLoadNotice::NewProfile: return "Localize_Profile_2";
    case ProfileLoadNotice::Repaired: return "Localize_Profile_3";
    case ProfileLoadNotice::NewerVersion: return "Localize_Profile_4";
    case ProfileLoadNotice::CannotSave: return "Localize_Profile_5";
    case ProfileLoadNotice::None: break;
  }
  return {};
}

std::string LoadNoticeText(GameData& game, TableData& tables) {
  std::string text;
  for (ProfileLoadNotice notice : game.TakeLoadNotices()) {
    const std::string_view key = LoadNoticeKey(notice);
    const TableLocalizeData* row = TableData::GetTableLocalizeData(key, tables);
    // The content check makes sure the rows exist; the key beats silence.
    std::string line = row ? TextIn(*row, game.User().systemLanguage) : std::string(key);
    if (line.empty() && row) line = row->en;
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

std::string LoadNoticeText(GameData& game) { return LoadNoticeText(game, TableData::Current()); }

}  // namespace qm
