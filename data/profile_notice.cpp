#include "data/profile_notice.h"

#include "app/localize_manager.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "engine/core/device.h"
#include "foundation/number_format.h"

namespace qm {
namespace {

// The same columns the localisation manager reads: a language it does not
// offer reads English here too.
const std::string& TextIn(const TableLocalizeData& row, int language) {
  switch (SystemLanguage(LocalizeManager::OfferedOrEnglish(language))) {
    case SystemLanguage::French: return row.fr;
    case SystemLanguage::German: return row.de;
    case SystemLanguage::Spanish: return row.es;
    default: return row.en;
  }
}

// The places the player is told of, at most this many, then how many more.
constexpr size_t kNamedPlaces = 5;

std::string PlacesText(const std::vector<std::string>& places) {
  std::string text;
  for (size_t i = 0; i < places.size() && i < kNamedPlaces; ++i) text += (i ? ", " : "") + places[i];
  if (places.size() > kNamedPlaces) text += " +" + std::to_string(places.size() - kNamedPlaces);
  return text;
}

std::string LineOf(std::string_view key, int language, TableData& tables) {
  const TableLocalizeData* row = TableData::GetTableLocalizeData(key, tables);
  // The content check makes sure the rows exist; the key beats silence.
  if (!row) return std::string(key);
  std::string line = TextIn(*row, language);
  return line.empty() ? row->en : line;
}

}  // namespace

std::string_view LoadNoticeKey(ProfileLoadNotice notice) {
  switch (notice) {
    case ProfileLoadNotice::FromBackup: return "Localize_Profile_1";
    case ProfileLoadNotice::NewProfile: return "Localize_Profile_2";
    case ProfileLoadNotice::Repaired: return "Localize_Profile_3";
    case ProfileLoadNotice::NewerVersion: return "Localize_Profile_4";
    case ProfileLoadNotice::CannotSave: return "Localize_Profile_5";
    case ProfileLoadNotice::SaveFailed: return "Localize_Profile_6";
    case ProfileLoadNotice::None: break;
  }
  return {};
}

std::string LoadNoticeText(GameData& game, TableData& tables) {
  std::string text;
  const int language = game.User().systemLanguage;
  for (ProfileLoadNotice notice : game.TakeLoadNotices()) {
    std::string line = LineOf(LoadNoticeKey(notice), language, tables);
    // What was reset is named, so the player knows what to look at.
    if (notice == ProfileLoadNotice::Repaired && !game.RepairedFields().empty()) {
      line += ' ' + Format(LineOf(kRepairedPlacesKey, language, tables), PlacesText(game.RepairedFields()));
    }
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

std::string LoadNoticeText(GameData& game) { return LoadNoticeText(game, TableData::Current()); }

}  // namespace qm
