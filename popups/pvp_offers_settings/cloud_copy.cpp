/*
 * Turns the text of a cloud save into a user profile that the game can load, or into a reason for
 * refusing it. ReadCloudCopy rejects whole texts first, by size, validity and version, and then
 * mends single values, noting each mended place in the copy's repaired list. The nickname check
 * decodes UTF-8 by itself and is also used on its own.
 */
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

namespace qm {

// Defaulted in this file, with user_data.h included, because code that destroys a
// std::unique_ptr<UserData> needs the complete type.
CloudCopy::CloudCopy() = default;
CloudCopy::~CloudCopy() = default;
CloudCopy::CloudCopy(CloudCopy&&) noexcept = default;
CloudCopy& CloudCopy::operator=(CloudCopy&&) noexcept = default;

namespace {

// Decodes one UTF-8 sequence at `i`; -1 for a malformed, overlong or surrogate one.
int32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + size_t(length) > s.size()) return -1;
  // The mask keeps the lead byte's payload bits, and each further byte adds six: C3 A9 gives 3,
  // then 3 * 64 + 0x29 = 0xE9.
  int32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + size_t(k)) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
  }
  // The smallest value each length may carry; C0 80 decodes to 0, below 0x80, and is refused as
  // overlong.
  static constexpr int32_t kMinOf[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinOf[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += size_t(length);
  return cp;
}

bool IsRefusedCodePoint(int32_t cp) {
  constexpr std::string_view kDenied = " !@#$%^*+=<>";
  // The range test must come before the cast: cut to one byte, U+0120 would become 0x20 and be
  // taken for a space.
  if (cp < 0x80 && kDenied.find(char(cp)) != std::string_view::npos) return true;
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;  // control characters, line breaks, tabs
  if (cp >= 0x200B && cp <= 0x200F) return true;             // zero-width and direction marks
  if (cp >= 0x2028 && cp <= 0x202E) return true;             // line separators and embeddings
  if (cp >= 0x2060 && cp <= 0x206F) return true;             // invisible operators and isolates
  return cp == 0x061C || cp == 0xFEFF || cp == 0x00AD;
}

void Repaired(CloudCopy& copy, std::string place) {
  if (std::find(copy.repaired.begin(), copy.repaired.end(), place) == copy.repaired.end())
    copy.repaired.push_back(std::move(place));
}

}  // namespace

bool IsAcceptableNickName(std::string_view name) {
  int units = 0;
  for (size_t i = 0; i < name.size();) {
    const int32_t cp = NextCodePoint(name, i);
    if (cp < 0 || IsRefusedCodePoint(cp)) return false;
    // Counts as UTF-16 does, so two letters and one emoji beyond U+FFFF make 4 units, not 3.
    units += cp >= 0x10000 ? 2 : 1;
  }
  const std::vector<float>* range = TableData::GetDefineValueList("DefineValueList_NICKNAME_RANGE");
  // Without a usable range in the table, a name of any length but zero passes.
  if (!range || range->size() < 2) return !name.empty();
  return units >= int((*range)[0]) && units <= int((*range)[1]);
}

CloudCopy ReadCloudCopy(std::string_view text) {
  CloudCopy copy;
  // A refused copy carries only its reason: earlier repairs are dropped, and the user is not set
  // before the very end. The explicit move is needed because the lambda holds the copy by
  // reference.
  auto refuse = [&](std::string why) {
    copy.refusal = std::move(why);
    copy.repaired.clear();
    return std::move(copy);
  };
  // An empty text is no error: the copy returns with neither a refusal nor a user.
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
  // Cards without a table row are dropped rather than refusing the whole profile; comparing the
  // counts tells whether a repair has to be noted.
  std::erase_if(user->cardDataList, [](const std::unique_ptr<CardData>& card) { return !card || !card->HasTableRow(); });
  if (user->cardDataList.size() != cards) Repaired(copy, "cardDataList");
  if (user->cloudSaveTime.Ticks < 0 || user->cloudSaveTime.Ticks > kMaxDateTimeTicks) {
    user->cloudSaveTime = SerializeDateTime();
    Repaired(copy, "cloudSaveTime");
  }
  if (!user->nickName.empty() && !IsAcceptableNickName(user->nickName)) {
    // Asked again at the next PvP entry, as for a new player.
    user->nickName.clear();
    Repaired(copy, "nickName");
  }
  const auto& emblems = TableData::GetTableEmblemDictionary();
  // An unknown emblem gives way to the table's first one; with an empty table the key stays as it
  // is.
  if (!user->emblemKey.empty() && !TableData::GetTableEmblemData(user->emblemKey) && emblems.begin() != emblems.end()) {
    user->emblemKey = emblems.begin()->Key;
    Repaired(copy, "emblemKey");
  }
  // Written from the mended user, not taken from the input, so text and user agree. It must come
  // before the move, which leaves the local pointer null.
  copy.text = WriteProfileJson(*user);
  copy.user = std::move(user);
  return copy;
}

}  // namespace qm
