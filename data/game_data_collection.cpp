// GameData's collection and town domains: the start reconciliation of every
// owned-item list with its table, lookups, counts, cached sums, decks and
// the inventory orders.
#include <algorithm>
#include <cmath>

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "foundation/util_level.h"

namespace qm {

namespace {

// Start_Card guarantees at least this many decks, and its check of the selected index relies on
// that.
constexpr int kDeckCount = 5;

// Appends a fresh record for every row the list lacks; entries of rows that
// left the table stay (their saved progress is kept).
template <class Record, class Dictionary>
void AppendMissing(std::vector<std::unique_ptr<Record>>& list, const Dictionary& table) {
  for (const auto& row : table) {
    // The search also sees records appended earlier in this loop, so a key repeated in the table
    // still yields one record.
    const bool present = std::any_of(list.begin(), list.end(), [&](const auto& item) { return item->Key == row.Key; });
    if (!present) list.push_back(std::make_unique<Record>(row.Key));
  }
}

// Binds every record and indexes it by key; the first record of a key wins.
template <class Record>
void Index(std::vector<std::unique_ptr<Record>>& list, std::unordered_map<std::string, Record*>& dic, GameData& game) {
  // The map holds plain pointers to records the list owns. They survive growth and sorting of the
  // list, since only the unique_ptrs move, but not the removal of a record. Records added later
  // are neither bound nor found until this runs again. A later duplicate of a key is bound but not
  // indexed.
  dic.clear();
  for (auto& item : list) {
    item->Bind(game);
    dic.emplace(item->Key, item.get());
  }
}

// Returns null for an unknown key, which the getters pass on to their callers.
template <class Map>
auto Lookup(const Map& dic, std::string_view key) -> typename Map::mapped_type {
  auto it = dic.find(std::string(key));
  return it == dic.end() ? nullptr : it->second;
}

template <class List>
int OwnedCount(const List& list) {
  return int(std::count_if(list.begin(), list.end(), [](const auto& item) { return item->isExist; }));
}

template <class List>
int LevelUpCount(const List& list) {
  // Sums the levels gained above each record's grade level: level 7 with a grade level of 3 counts
  // 4, and a level below it counts 0. Unowned records and those without a table row add nothing.
  // The sum is 64-bit and clamped at the end, so it cannot wrap.
  int64_t sum = 0;
  for (const auto& item : list) {
    if (item->isExist && item->HasTableRow()) sum += std::max(item->level - item->GetGradeLevel(), 0);
  }
  return ClampToInt(sum);
}

template <class List>
float AverageLevel(const List& list, float& cache, bool& dirty) {
  // The cached value is returned until the flag is raised, so code that changes a level or
  // ownership has to raise it or the old average stays.
  if (!dirty) return cache;
  int count = 0;
  int64_t sum = 0;
  for (const auto& item : list) {
    if (!item->isExist) continue;
    ++count;
    sum += item->level;
  }
  // The test for a zero sum also covers a list with nothing owned, where the division would be 0
  // by 0. Owned levels 3 and 5 give 4, whatever the unowned records hold.
  cache = sum == 0 ? 0.f : float(sum) / float(count);
  dirty = false;
  return cache;
}

// The sum of each owned record's level rows 1..level (a missing row adds nothing).
template <class List>
float LevelRewardSum(const List& list) {
  // Rewards accumulate over levels: a record at level 3 whose rows give 1, 1 and 2 adds 4, not 2.
  // Level 0 adds nothing.
  float sum = 0;
  for (const auto& item : list) {
    if (!item->isExist) continue;
    for (int l = 1; l <= item->level; ++l) {
      if (auto row = item->GetLevelData(l)) sum += row->Reward();
    }
  }
  return sum;
}

}  // namespace

// Cards and decks.

void GameData::Start_Card() {
  // Runs in a fixed order: missing cards are added, all are indexed, the decks are repaired
  // against that index, and the working lists are built last.
  UserData& user = *userData;
  for (const TableCardData& row : TableData::GetTableCardDictionary()) {
    // Side characters live in their own map, outside the profile's card list, so they never reach
    // the inventory, the counts or the card trophies. Running this again replaces their records
    // and invalidates pointers to the old ones.
    if (row.card_type == eCardType::SideCharacter) {
      auto side = std::make_unique<CardData>(row.Key);
      side->Bind(*this);
      SideCardDic[row.Key] = std::move(side);
      continue;
    }
    const bool present = std::any_of(user.cardDataList.begin(), user.cardDataList.end(),
                                     [&](const auto& card) { return card->Key == row.Key; });
    if (present) continue;
    auto card = std::make_unique<CardData>(row.Key);
    // Default cards are granted only when their record is first created; a card the profile
    // already lists keeps its own state. A default card new to a loaded profile is also offered to
    // its first five decks, and decks that do not exist yet are created on the way.
    if (row.is_default_deck) {
      card->SetExist();
      for (int d = 0; d < kDeckCount; ++d) {
        if (int(user.deckCardDataList.size()) <= d) user.deckCardDataList.emplace_back();
        user.deckCardDataList[size_t(d)].AddCardKey(row.Key);
      }
    }
    user.cardDataList.push_back(std::move(card));
  }
  // Has to follow the loop so that new records are bound and indexed too; the key repair below
  // tests against this map.
  Index(user.cardDataList, CardDic, *this);

  // A loaded profile may hold fewer than five decks, a selection outside
  // them or keys of cards it has no record of: repair, so every deck lookup
  // finds a deck and every deck key a card.
  if (int(user.deckCardDataList.size()) < kDeckCount) {
    // The filler deck takes default cards the player owns, so a repaired profile gets no deck with
    // an unowned card in it. Each missing deck receives its own copy.
    DeckData defaults;
    for (const auto& card : user.cardDataList) {
      const TableCardData* row = card->TableCardData();
      if (row && row->is_default_deck && card->isExist) defaults.AddCardKey(card->Key);
    }
    while (int(user.deckCardDataList.size()) < kDeckCount) user.deckCardDataList.push_back(defaults);
  }
  // There are at least kDeckCount decks by now, so any index that passes this test names a real
  // deck.
  if (user.deckCardIndex < 0 || user.deckCardIndex >= kDeckCount) user.deckCardIndex = 0;
  for (DeckData& deck : user.deckCardDataList) {
    // Side characters are not in CardDic, so their keys are removed from decks as well.
    std::erase_if(deck.keyList, [&](const std::string& key) { return !CardDic.count(key); });
  }
  ReflashCardData();
}

// The player's own cards are searched first, then the side characters; null means neither has the
// key.
CardData* GameData::GetCardData(std::string_view key) const {
  if (CardData* card = Lookup(CardDic, key)) return card;
  auto it = SideCardDic.find(std::string(key));
  return it == SideCardDic.end() ? nullptr : it->second.get();
}

// Searches the working list, so the answer reflects the deck as of the last ReflashCardData.
CardData* GameData::GetCurrentDeckCardData(std::string_view key) const {
  for (CardData* card : CurrentDeckCardList) {
    if (card->Key == key) return card;
  }
  return nullptr;
}

// Rebuilds both working lists from the selected deck: deck cards in key order, then everything
// else, owned or not, in list order. It has to run after any change to the deck keys, the
// selection or the card list, or the two lists go stale. A key without a card is skipped. Any
// order made by SortCardInven is lost.
void GameData::ReflashCardData() {
  CurrentDeckCardList.clear();
  CurrentInvenCardList.clear();
  const std::vector<std::string>& keys = GetDeckCardKeyList();
  for (const std::string& key : keys) {
    for (const auto& card : userData->cardDataList) {
      if (card->Key == key) {
        CurrentDeckCardList.push_back(card.get());
        break;
      }
    }
  }
  for (const auto& card : userData->cardDataList) {
    if (std::find(keys.begin(), keys.end(), card->Key) == keys.end()) CurrentInvenCardList.push_back(card.get());
  }
}

void GameData::SetCardDeck(int index) {
  // An index outside the deck list is ignored and the present selection stays.
  if (index < 0 || index >= int(userData->deckCardDataList.size())) return;
  userData->deckCardIndex = index;
  ReflashCardData();
}

// Gives write access to the selected deck; after changing its keys, call ReflashCardData so the
// working lists follow. Null when the selection is out of range.
DeckData* GameData::GetDeckData() {
  auto& decks = userData->deckCardDataList;
  const int index = userData->deckCardIndex;
  return index >= 0 && index < int(decks.size()) ? &decks[size_t(index)] : nullptr;
}

// The cast lets the const version share the lookup above, which modifies nothing.
const DeckData* GameData::GetDeckData() const { return const_cast<GameData*>(this)->GetDeckData(); }

const std::vector<std::string>& GameData::GetDeckCardKeyList() const { return GetDeckCardKeyList(userData->deckCardIndex); }

const std::vector<std::string>& GameData::GetDeckCardKeyList(int deckIndex) const {
  // Static because the function returns a reference: an out-of-range index must still refer to
  // something that outlives the call.
  static const std::vector<std::string> kEmpty;
  const auto& decks = userData->deckCardDataList;
  return deckIndex >= 0 && deckIndex < int(decks.size()) ? decks[size_t(deckIndex)].keyList : kEmpty;
}

void GameData::AddCardDeckTrophy(int trophy) {
  for (CardData* card : CurrentDeckCardList) card->AddTrophy(trophy);
}

void GameData::SubCardDeckTrophy(int trophy) {
  for (CardData* card : CurrentDeckCardList) card->SubTrophy(trophy);
}

int GameData::GetCardTrophyBonusCount() const {
  // Each qualifying card in the deck is worth 2 trophies, so three of them give 6.
  return 2 * int(std::count_if(CurrentDeckCardList.begin(), CurrentDeckCardList.end(),
                               [](const CardData* card) { return card->IsBonusTrophy(); }));
}

void GameData::AddDeckCardUseCount() {
  for (CardData* card : CurrentDeckCardList) {
    card->AddUseCount();
    const TableCardData* row = card->TableCardData();
    SendEvent("LogEvent_Play_UseCard", -1, row ? std::string_view(row->name) : std::string_view());
  }
}

CardData* GameData::GetFavoritesCardData() const {
  CardData* best = nullptr;
  for (const auto& card : userData->cardDataList) {
    // The strict comparison keeps the earlier card on a tie, and a profile with no used card gives
    // null.
    if (card->useCount > 0 && (!best || card->useCount > best->useCount)) best = card.get();
  }
  return best;
}

float GameData::GetCardDeckAverageLevel() const {
  // Guards the division below. Levels 4 and 5 average to 4.5, as the result is not rounded.
  if (CurrentDeckCardList.empty()) return 0;
  int64_t sum = 0;
  for (const CardData* card : CurrentDeckCardList) sum += card->level;
  return float(sum) / float(CurrentDeckCardList.size());
}

void GameData::StartSeasonCard() {
  for (const auto& card : userData->cardDataList) card->trophy = 0;
}

// A negative result puts a first. Owned cards lead under every sort type, then the chosen value
// runs from high to low, and ties fall back to the lowest sort_index. A missing row counts as 0
// throughout.
int GameData::CompareCardInven(const CardData& a, const CardData& b, eCardSortType type) {
  if (a.isExist != b.isExist) return a.isExist ? -1 : 1;
  const TableCardData* ra = a.TableCardData();
  const TableCardData* rb = b.TableCardData();
  auto descending = [](int x, int y) { return x == y ? 0 : (x > y ? -1 : 1); };
  int order = 0;
  switch (type) {
    case eCardSortType::Level:
      // Unowned cards count as level 0 whatever their record holds, so among themselves they fall
      // through to sort_index.
      order = descending(a.isExist ? a.level : 0, b.isExist ? b.level : 0);
      break;
    case eCardSortType::Grade:
      order = descending(ra ? int(ra->grade_type) : 0, rb ? int(rb->grade_type) : 0);
      break;
    case eCardSortType::Mana:
      order = descending(ra ? ra->cost : 0, rb ? rb->cost : 0);
      break;
  }
  if (order != 0) return order;
  const int sa = ra ? ra->sort_index : 0;
  const int sb = rb ? rb->sort_index : 0;
  return sa == sb ? 0 : (sa < sb ? -1 : 1);
}

void GameData::SortCardInven() {
  // Cards whose row left the table go last, in their list order.
  auto rowless = std::stable_partition(CurrentInvenCardList.begin(), CurrentInvenCardList.end(),
                                       [](const CardData* card) { return card->TableCardData() != nullptr; });
  const eCardSortType type = userData->cardSortType;
  // Only cards with a row are sorted. The strict test is what std::sort requires, and cards that
  // compare equal may end up in either order. This moves pointers in the working list, not the
  // profile's cards, so call it after ReflashCardData, not before.
  std::sort(CurrentInvenCardList.begin(), rowless,
            [type](const CardData* a, const CardData* b) { return CompareCardInven(*a, *b, type) < 0; });
}

// A missing stat row starts from 0. Without an increase row, or with one that lacks this stat
// type, the base value is returned and the level has no effect.
float GameData::GetStat(eStatType type, const TableStatData* stat, const TableStatIncreaseData* increase, int level) {
  const float value = stat ? stat->GetValue(type) : 0.f;
  if (!increase || !increase->HasValue(type)) return value;
  return Util::CalcValueToIncreaseToRate(level, value, increase->GetValue(type), increase->GetValueRate(type));
}

// Artifacts, skins, buffs.

void GameData::Start_Artifact() {
  // Appending comes first so that Index also binds and indexes the new records; the skin and buff
  // starts follow the same order.
  AppendMissing(userData->artifactDataList, TableData::GetTableRuneDictionary());
  Index(userData->artifactDataList, ArtifactDic, *this);
}

void GameData::Start_Skin() {
  AppendMissing(userData->skinDataList, TableData::GetTableSkinDictionary());
  Index(userData->skinDataList, SkinDic, *this);
}

void GameData::Start_Buff() {
  AppendMissing(userData->buffDataList, TableData::GetTableBuffDictionary());
  Index(userData->buffDataList, BuffDic, *this);
}

ArtifactData* GameData::GetArtifactData(std::string_view key) const { return Lookup(ArtifactDic, key); }

ArtifactData* GameData::GetArtifactData(int number) const {
  for (const auto& artifact : userData->artifactDataList) {
    const TableRuneData* row = artifact->TableRuneData();
    // The extra lookup accepts only the record indexed under its key, so this agrees with the
    // search by key even if the list holds a duplicate. Records whose row is gone cannot match.
    if (row && row->sort_index == number && Lookup(ArtifactDic, artifact->Key) == artifact.get()) return artifact.get();
  }
  return nullptr;
}

SkinData* GameData::GetSkinData(std::string_view key) const { return Lookup(SkinDic, key); }
BuffData* GameData::GetBuffData(std::string_view key) const { return Lookup(BuffDic, key); }

int GameData::GetArtifactExistenceCount() const { return OwnedCount(userData->artifactDataList); }
int GameData::GetSkinExistenceCount() const { return OwnedCount(userData->skinDataList); }
int GameData::GetBuffExistenceCount() const { return OwnedCount(userData->buffDataList); }
int GameData::GetCardLevelUpCount() const { return LevelUpCount(userData->cardDataList); }
int GameData::GetArtifactLevelUpCount() const { return LevelUpCount(userData->artifactDataList); }
int GameData::GetSkinLevelUpCount() const { return LevelUpCount(userData->skinDataList); }
int GameData::GetBuffLevelUpCount() const { return LevelUpCount(userData->buffDataList); }

// Not const, because a raised flag makes it recompute the cache and clear the flag; skins and
// buffs each have their own pair.
float GameData::GetArtifactAverageLevel() {
  return AverageLevel(userData->artifactDataList, ArtifactAverageLevel, IsArtifactAverageLevelDirty);
}
float GameData::GetSkinAverageLevel() {
  return AverageLevel(userData->skinDataList, skinAverageLevel, IsSkinAverageLevelDirty);
}
float GameData::GetBuffAverageLevel() {
  return AverageLevel(userData->buffDataList, buffAverageLevel, IsBuffAverageLevelDirty);
}

// Tests ownership alone; the content lock that forces GetArtifactValue to 0 plays no part here.
bool GameData::IsArtifactAbility(std::string_view key) const {
  const ArtifactData* artifact = GetArtifactData(key);
  return artifact && artifact->isExist;
}

float GameData::GetArtifactValue(std::string_view key) const {
  const ArtifactData* artifact = GetArtifactData(key);
  return artifact ? GetArtifactValue(key, artifact->level) : 0.f;
}

// Takes the level from the caller, so a value can be asked for at a level other than the one held.
// While the tab is locked the result is 0 for any artifact.
float GameData::GetArtifactValue(std::string_view key, int level) const {
  if (IsLockContents(eLockContentsType::TavredelTab)) return 0;
  const ArtifactData* artifact = GetArtifactData(key);
  return artifact ? artifact->GetAbilityValue(level) : 0.f;
}

// Walks every level row of every owned artifact, hence the cache. The flag must be raised whenever
// an artifact is gained or levelled, or the old rate stays in use.
float GameData::GetArtifactAtkRate() {
  if (!IsArtifactAtkDirty) return artifactAtkRate;
  artifactAtkRate = LevelRewardSum(userData->artifactDataList);
  IsArtifactAtkDirty = false;
  return artifactAtkRate;
}

float GameData::GetSkinHPRate() {
  if (!IsSkinHPDirty) return skinHPRate;
  skinHPRate = LevelRewardSum(userData->skinDataList);
  IsSkinHPDirty = false;
  return skinHPRate;
}

// Follows the same lock as the artifacts: 0 while the tab is closed, and 0 for an unknown key.
float GameData::GetBuffValue(std::string_view key) const {
  if (IsLockContents(eLockContentsType::TavredelTab)) return 0;
  const BuffData* buff = GetBuffData(key);
  return buff ? buff->GetAbilityValue() : 0.f;
}

// A negative result puts a first. Owned come before unowned, then unlocked before locked; level,
// high to low, counts only under the Level sort. Ties are settled by the lower unlock level, then
// the lower sort_index.
int GameData::CompareArtifactInven(const ArtifactData& a, const ArtifactData& b) const {
  if (a.isExist != b.isExist) return a.isExist ? -1 : 1;
  const bool la = a.IsLock(), lb = b.IsLock();
  if (la != lb) return la ? 1 : -1;
  if (userData->artifactSortType == eArtifactSortType::Level) {
    const int va = a.isExist ? a.level : 0, vb = b.isExist ? b.level : 0;
    if (va != vb) return va > vb ? -1 : 1;
  }
  const TableRuneData* ra = a.TableRuneData();
  const TableRuneData* rb = b.TableRuneData();
  const int ua = ra ? ra->unlock_artifact_level : 0, ub = rb ? rb->unlock_artifact_level : 0;
  if (ua != ub) return ua < ub ? -1 : 1;
  const int sa = ra ? ra->sort_index : 0, sb = rb ? rb->sort_index : 0;
  return sa == sb ? 0 : (sa < sb ? -1 : 1);
}

// Unlike the card sort, this reorders the profile's own list. The records stay where they are in
// memory, so pointers in ArtifactDic remain valid. Artifacts without a row are moved to the end
// and left unsorted.
void GameData::SortArtifactInven() {
  auto& list = userData->artifactDataList;
  auto rowless = std::stable_partition(list.begin(), list.end(),
                                       [](const auto& artifact) { return artifact->TableRuneData() != nullptr; });
  std::sort(list.begin(), rowless,
            [this](const auto& a, const auto& b) { return CompareArtifactInven(*a, *b) < 0; });
}

// Town.

void GameData::Start_Tavrendel() {
  TavrendelData& town = userData->tavrendelData;
  // Must come first: the pointers below are taken from the town afterwards, and all five are used
  // without a null test. The town keeps ownership, so the list has to be rebuilt if a building
  // object is replaced.
  town.OnInitialize();
  BuildingDataList = {town.castleData.get(), town.artifactData.get(), town.skinData.get(), town.gemMineData.get(),
                      town.trophyShopData.get()};
  for (BuildingData* building : BuildingDataList) building->Bind(*this);
}

BuildingData* GameData::GetBuildingData(std::string_view key) const {
  for (BuildingData* building : BuildingDataList) {
    if (building->Key == key) return building;
  }
  return nullptr;
}

int GameData::GetBuildingRemainTimeGemCost(const BuildingData& data) const {
  const double seconds = data.GetLevelUpRemainTime().TotalSeconds();
  // A finished upgrade costs nothing. Otherwise the price is rounded up, so 90 seconds at a rate
  // of 0.25 come to 22.5 and cost 23 gems, and with a positive rate even the last second costs at
  // least 1.
  if (seconds <= 0) return 0;
  const float rate = TableData::GetDefineValue("DefineValue_ARTIFACT_GEM_COST_RATE");
  return TruncToInt(std::ceil(seconds * double(rate)));
}

}  // namespace qm
