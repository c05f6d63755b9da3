#include "popups/pvp_offers_settings/cloud_copy.h"

#include <algorithm>

#include "data/card_data.h"
#include "data/game_data.h"
#include "data/profile_bounds.h"
#include "data/profile_json.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/json/json.h"
#include "foundation/date_time.h"
#include "popups/pvp_offers_settings/nick_name_rules.h"

namespace qm {

CloudCopy::CloudCopy() = default;
CloudCopy::~CloudCopy() = default;
CloudCopy::CloudCopy(CloudCopy&&) noexcept = default;
CloudCopy& CloudCopy::operator=(CloudCopy&&) noexcept = default;

namespace {

void Repaired(CloudCopy& copy, std::string place) {
  if (std::find(copy.repaired.begin(), copy.repaired.end(), place) == copy.repaired.end())
    copy.repaired.push_back(std::move(place));
}

}  // namespace

CloudCopy ReadCloudCopy(std::string_view text) {
  CloudCopy copy;
  auto refuse = [&](std::string why) {
    copy.refusal = std::move(why);
    copy.repaired.clear();
    return std::move(copy);
  };
  if (text.empty()) return copy;
  if (text.size() > kMaxCloudTextBytes) return refuse("larger than " + std::to_string(kMaxCloudTextBytes) + " bytes");
  std::string why;
  if (!GameData::IsValidProfileText(text, &why)) return refuse(why);
  JsonParseResult parsed = ParseJson(text);
  if (const JsonValue* version = parsed.value.Find("version"); version->AsInt() > GameData::kVersion)
    return refuse("made by a newer game version (" + std::to_string(version->AsInt()) + ")");

  auto user = std::make_unique<UserData>();
  if (!ReadProfileJson(parsed.value, *user, &copy.repaired)) return refuse("not a JSON object");
  HoldProfileBounds(*user, CurrentProfileBounds(), copy.repaired);
  const size_t cards = user->cardDataList.size();
  std::erase_if(user->cardDataList, [](const std::unique_ptr<CardData>& card) { return !card || !card->HasTableRow(); });
  if (user->cardDataList.size() != cards) Repaired(copy, "cardDataList");
  if (user->cloudSaveTime.Ticks < 0 || user->cloudSaveTime.Ticks > kMaxDateTimeTicks) {
    user->cloudSaveTime = SerializeDateTime();
    Repaired(copy, "cloudSaveTime");
  }
  // The same rules as a name typed in the nickname popup.
  if (!user->nickName.empty() && !NickNameRules::IsValid(user->nickName, NickNameRules::CurrentRange())) {
    // Asked again at the next PvP entry, as for a new player.
    user->nickName.clear();
    Repaired(copy, "nickName");
  }
  const auto& emblems = TableData::GetTableEmblemDictionary();
  if (!user->emblemKey.empty() && !TableData::GetTableEmblemData(user->emblemKey) && emblems.begin() != emblems.end()) {
    user->emblemKey = emblems.begin()->Key;
    Repaired(copy, "emblemKey");
  }
  copy.text = WriteProfileJson(*user);
  copy.user = std::move(user);
  return copy;
}

}  // namespace qm
