/*
 * Turns the text a tester types after a collection cheat into grants, levels, copies, trophies and
 * popup messages. For each of five kinds of item a constant Kind supplies the lookup and grant
 * functions, so both the open-one and the open-all cheats run through the same Step; they differ
 * in where the keys come from and in which word holds the level. The remaining cheats write
 * straight to card records or send a UI message. Refusals are printed to the console and leave the
 * record as it was.
 */
#include "devtools/collection_cheats.h"

#include <algorithm>
#include <vector>

#include "app/popup_callback.h"
#include "data/artifact_data.h"
#include "data/building_data.h"
#include "data/buff_data.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/reward_data.h"
#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "data/saturate.h"
#include "data/skin_data.h"
#include "data/user_data.h"
#include "devtools/cheat_system.h"
#include "devtools/console.h"
#include "devtools/player_cheats.h"
#include "foundation/collection_extensions.h"
#include "foundation/event_name.h"
#include "ui/notice_icon.h"
#include "ui/ui_state_manager.h"

namespace qm::CollectionCheats {
namespace {

// The cheats that name an item expect its key as the first word, so their number is word 1; the
// cheats for a whole kind take no key and read their number from word 0.
std::string Key(const std::string& arg) { return CheatSystem::ConvertText(arg, 0); }
int Word(const std::string& arg, int index) { return CheatSystem::ConvertNumber(arg, index); }

// One kind of collectable: whether the tables know a key, its grant, its
// record after the grant and the notice mark it refreshes.
struct Kind {
  // Opens the refusal line in Step. The open-all cheats share the Kind, so a key refused during
  // OpenCardAll is reported under OpenCard too.
  const char* cheat;
  // Asked before the grant. Cards and artifacts are looked up in TableData, the other three kinds
  // in the game data. The lambdas capture nothing, which is what lets them convert to these plain
  // function pointers.
  bool (*known)(std::string_view key);
  void (*grant)(std::string_view key);
  // May return null; Step then leaves the level alone.
  BaseCardData* (*record)(std::string_view key);
  // Switches on the lower bound by grade in Step, which the other kinds do not have.
  bool isCard;
  eNoticeIconType notice;
};

const Kind kCard{"OpenCard", [](std::string_view k) { return TableData::GetTableCardData(k) != nullptr; },
                 [](std::string_view k) { Data::User().AddCard(k, 0); },
                 [](std::string_view k) -> BaseCardData* { return Data::Game().GetCardData(k); }, true,
                 eNoticeIconType::CardTab};
const Kind kArtifact{"OpenArtifact", [](std::string_view k) { return TableData::GetTableRuneData(k) != nullptr; },
                     [](std::string_view k) { Data::User().AddArtifact(k); },
                     [](std::string_view k) -> BaseCardData* { return Data::Game().GetArtifactData(k); }, false,
                     eNoticeIconType::RuneTab};
const Kind kSkin{"OpenSkin", [](std::string_view k) { return Data::Game().GetSkinData(k) != nullptr; },
                 [](std::string_view k) { Data::User().AddSkin(k); },
                 [](std::string_view k) -> BaseCardData* { return Data::Game().GetSkinData(k); }, false,
                 eNoticeIconType::None};
const Kind kBuilding{"OpenBuilding", [](std::string_view k) { return Data::Game().GetBuildingData(k) != nullptr; },
                     [](std::string_view k) { Data::User().AddBuidling(k); },
                     [](std::string_view k) -> BaseCardData* { return Data::Game().GetBuildingData(k); }, false,
                     eNoticeIconType::None};
const Kind kBuff{"OpenBuff", [](std::string_view k) { return Data::Game().GetBuffData(k) != nullptr; },
                 [](std::string_view k) { Data::User().AddBuff(k); },
                 [](std::string_view k) -> BaseCardData* { return Data::Game().GetBuffData(k); }, false,
                 eNoticeIconType::None};

// Kinds without a notice mark carry None and are skipped here, so callers need not check.
void Notice(const Kind& kind) {
  if (kind.notice != eNoticeIconType::None) NoticeIconManager::Instance().OnRenewalNotice(kind.notice);
}

// Grants the item, then with a level above 0 sets it: a card not below its
// grade's start level, every kind not above its maximum level.
void Step(const Kind& kind, const std::string& key, int level) {
  if (key.empty() || !kind.known(key)) {
    Ostrel::Console::LogError(std::string(kind.cheat) + ": no table row for the key '" + key + "'");
    return;
  }
  // The grant comes first because the level is written into the record looked up after it. A
  // missing or malformed level word reads as 0, which leaves the item granted at whatever level it
  // has.
  kind.grant(key);
  BaseCardData* item = kind.record(key);
  if (level <= 0 || !item) return;
  // The grade's floor is applied before the cap, so the cap wins. With a grade level of 5 and a
  // maximum of 30, a typed 3 becomes 5 and a typed 99 becomes 30. The outer max keeps the level at
  // 1 or more even if the maximum were lower.
  if (kind.isCard) level = std::max(level, item->GetGradeLevel());
  item->level = std::max(1, std::min(level, item->GetMaxLevel()));
}

// Copies the keys out, so the grants that follow do not run while a loop is walking the game's own
// list. It accepts any list whose elements reach a Key through the arrow operator.
template <class List>
std::vector<std::string> Keys(const List& list) {
  std::vector<std::string> keys;
  for (const auto& item : list) keys.push_back(item->Key);
  return keys;
}

// The notice mark is refreshed once after the loop, not per item.
void All(const Kind& kind, const std::vector<std::string>& keys, const std::string& arg) {
  const int level = Word(arg, 0);
  for (const std::string& key : keys) Step(kind, key, level);
  Notice(kind);
}

void One(const Kind& kind, const std::string& arg) {
  Step(kind, Key(arg), Word(arg, 1));
  Notice(kind);
}

// Finds the record for cheats that change a card without granting it. An empty key is not looked
// up; it is reported like an unknown one, and the caller only has to stop on null.
CardData* Card(const char* cheat, const std::string& key) {
  CardData* card = key.empty() ? nullptr : Data::Game().GetCardData(key);
  if (!card) Ostrel::Console::LogError(std::string(cheat) + ": no card record for the key '" + key + "'");
  return card;
}

}  // namespace

void OpenCardAll(const std::string& arg) { All(kCard, Keys(Data::User().cardDataList), arg); }
void OpenArtifactAll(const std::string& arg) { All(kArtifact, Keys(Data::User().artifactDataList), arg); }
void OpenSkinAll(const std::string& arg) { All(kSkin, Keys(Data::User().skinDataList), arg); }
// Buildings take their keys from the game data's list, while the other four kinds walk the user's
// lists.
void OpenBuildingAll(const std::string& arg) { All(kBuilding, Keys(Data::Game().BuildingDataList), arg); }
void OpenBuffAll(const std::string& arg) { All(kBuff, Keys(Data::User().buffDataList), arg); }
void OpenCard(const std::string& arg) { One(kCard, arg); }
void OpenArtifact(const std::string& arg) { One(kArtifact, arg); }
void OpenSkin(const std::string& arg) { One(kSkin, arg); }
void OpenBuilding(const std::string& arg) { One(kBuilding, arg); }
void OpenBuff(const std::string& arg) { One(kBuff, arg); }

// A negative number takes copies away: with 3 held, -5 gives -2, which is stored as 0. Without a
// number the count stays as it is.
void AddCard(const std::string& arg) {
  CardData* card = Card("AddCard", Key(arg));
  if (!card) return;
  // Copies held never go below none.
  card->cardCount = std::max(0, SaturateAdd(card->cardCount, Word(arg, 1)));
}

// The value is checked before the key, so a negative number is reported without a card lookup. A
// missing or malformed number reads as 0 and sets the trophies to 0.
void CardTrophy(const std::string& arg) {
  const int value = Word(arg, 1);
  if (value < 0) {
    Ostrel::Console::LogError("CardTrophy: " + std::to_string(value) + " is refused; give 0 or more");
    return;
  }
  if (CardData* card = Card("CardTrophy", Key(arg))) card->trophy = value;
}

void CardTrophyAll(const std::string& arg) {
  const int value = Word(arg, 0);
  if (value < 0) {
    Ostrel::Console::LogError("CardTrophyAll: " + std::to_string(value) + " is refused; give 0 or more");
    return;
  }
  for (const auto& card : Data::User().cardDataList) card->trophy = value;
}

// The arguments are the same text a tester would type, so "30" is read as the level for every
// listed card and artifact and is still held to each item's own bounds.
void CompleteTavrendelCastleQuest() {
  PlayerCheats::Level("8");
  PlayerCheats::Trophy("500");
  OpenCardAll("30");
  OpenArtifactAll("30");
}

void OpenPopup(const std::string& arg) { UIStateManager::Send(arg); }

void OpenPromotionPopup(const std::string&) {
  GameData& game = Data::Game();
  std::vector<ShopPersonalPackageData*> offers;
  // The shop data keeps ownership; this list only borrows the pointers for the draw. The condition
  // also drops null entries.
  for (auto& offer : game.ShopMenuPersonalPackageData().shopDataList) offers.push_back(offer.get());
  ShopPersonalPackageData* chosen = ListExtensions::Random(
      RandomStream::Game, offers, [](ShopPersonalPackageData* offer) { return offer && offer->CheckPurchaseAll(); });
  if (!chosen) return;
  game.User().personalPromotionCount = SaturateAdd(game.User().personalPromotionCount, 1);
  UIStateManager::Send(EventName::OpenPersonalPackagePromotionPopup, chosen);
}

void OpenAdChancePopup(const std::string&) {
  const ArenaData* arena = Data::Game().GetCurrentArenaData();
  const TableArenaData* row = arena ? arena->TableArenaData() : nullptr;
  // Without a current arena or its table row the gold is 0 and the popup still opens. With a
  // reward of 200 and a rate of 0.5 it would offer 100.
  const float gold = row ? row->reward_gold * TableData::GetDefineValue("DefineValue_BM_BATTLE_RESULT_ADCHANCE_GOLD_RATE") : 0;
  UIStateManager::Send(EventName::OpenAdRewardChancePopup, RewardData(eRewardType::Gold, gold, "", eRewardCondition::Arena));
}

void OpenClearPopup(const std::string&) { UIStateManager::Send(EventName::OpenGameClearPopup, PopupCallback{}); }

void RewardItem(const std::string& arg) {
  const std::string key = Key(arg);
  // The reward popup grants it; a key without a gift row gives an empty reward.
  if (!TableData::GetTableGiftData(key))
    Ostrel::Console::LogError("RewardItem: no gift row for the key '" + key + "'; the reward is empty");
  const int count = Word(arg, 1);
  if (count < 0) {
    Ostrel::Console::LogError("RewardItem: " + std::to_string(count) + " is refused; give 0 or more");
    return;
  }
  // No count, or a count of 0, means one item.
  UIStateManager::Send(EventName::OpenRewardPopup, RewardData(std::string_view(key), float(count == 0 ? 1 : count),
                                                                  eRewardCondition::Arena));
}

void ShopPersonalReflash() { Data::Game().ShopMenuPersonalPackageData().ReflashShopPersonalDataAll(); }

}  // namespace qm::CollectionCheats
