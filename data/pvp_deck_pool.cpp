#include "data/pvp_deck_pool.h"

#include <algorithm>

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "foundation/collection_extensions.h"
#include "foundation/game_clock.h"

namespace qm {

namespace {

constexpr int kPoolSlots = 6;
constexpr std::string_view kDeckTypes = "DefineNameList_PVP_DAILY_DECK_POOL";
constexpr std::string_view kInvenTypes = "DefineNameList_PVP_DAILY_DECK_INVEN_POOL";

// The deck type of a slot; None (any card) past the end of the list.
eCardDeckType SlotType(const std::vector<eCardDeckType>* types, int slot) {
  return types && size_t(slot) < types->size() ? (*types)[size_t(slot)] : eCardDeckType::None;
}

bool Matches(const CardData& card, eCardDeckType type) {
  if (type == eCardDeckType::None) return true;
  const TableCardData* row = card.TableCardData();
  return row && row->deck_type == type;
}

// Takes the first card that fits the slot out of `cards`; null when none does.
CardData* Take(std::vector<CardData*>& cards, eCardDeckType type, bool ownedOnly) {
  auto it = std::find_if(cards.begin(), cards.end(), [&](const CardData* card) {
    return (!ownedOnly || card->isExist) && Matches(*card, type);
  });
  if (it == cards.end()) return nullptr;
  CardData* card = *it;
  cards.erase(it);
  return card;
}

float Value(const CardData& card) { return PvPDeckPool::GetGradeValue(card.GradeType()) * float(card.level); }

}  // namespace

PvPDeckPool& PvPDeckPool::GetReflashDeckPool(GameData& game) {
  if (keyList.empty()) {
    // The first pool leaves the day unstamped, so the next access builds
    // the day's pool once more and raises the new-deck flag.
    ReflashDeckAll(game);
  } else if (game.User().GetPassDay(deckTime) >= 1) {
    deckTime = UtilTime::Now();
    reflashCount = 0;
    isDailyNewDeck = true;
    ReflashDeckAll(game);
  }
  return *this;
}

void PvPDeckPool::ReflashDeckAll(GameData& game) {
  keyList.clear();
  deck.keyList.clear();
  std::vector<CardData*> candidates;
  for (const auto& card : game.User().cardDataList)
    if (card) candidates.push_back(card.get());
  ListExtensions::Shuffle(RandomStream::Game, candidates);

  const auto* deckTypes = TableData::GetDefineNameList<eCardDeckType>(kDeckTypes);
  for (int slot = 0; slot < kPoolSlots; ++slot) {
    if (CardData* card = Take(candidates, SlotType(deckTypes, slot), true)) {
      keyList.push_back(card->Key);
      deck.AddCardKey(card->Key);
    }
  }
  const auto* invenTypes = TableData::GetDefineNameList<eCardDeckType>(kInvenTypes);
  for (int slot = 0; slot < kPoolSlots; ++slot) {
    if (CardData* card = Take(candidates, SlotType(invenTypes, slot), false)) keyList.push_back(card->Key);
  }
  RecoomendDeckAll(game);
}

void PvPDeckPool::RecoomendDeckAll(GameData& game) {
  std::vector<CardData*> ranking;
  for (const std::string& key : keyList)
    if (CardData* card = game.GetCardData(key)) ranking.push_back(card);
  // Stable, so cards of equal value keep their pool order and a seed replays the deck.
  std::stable_sort(ranking.begin(), ranking.end(),
                   [](const CardData* a, const CardData* b) { return ComparerRecommend(*a, *b) < 0; });

  deck.keyList.clear();
  const auto* deckTypes = TableData::GetDefineNameList<eCardDeckType>(kDeckTypes);
  for (int slot = 0; slot < kPoolSlots; ++slot) {
    if (CardData* card = Take(ranking, SlotType(deckTypes, slot), true)) deck.AddCardKey(card->Key);
  }
}

bool PvPDeckPool::CanReflashDeck() const {
  return reflashCount < TruncToInt(TableData::GetDefineValue("DefineValue_PVP_DECKPOOL_REFLASH_DAILTY_COUNT"));
}

int PvPDeckPool::ComparerRecommend(const CardData& a, const CardData& b) {
  const float va = Value(a);
  const float vb = Value(b);
  if (va > vb) return -1;
  if (va < vb) return 1;
  return 0;
}

float PvPDeckPool::GetGradeValue(eGradeType grade) {
  switch (grade) {
    case eGradeType::Rare: return 1.2f;
    case eGradeType::Unique: return 1.5f;
    case eGradeType::Legend: return 2.0f;
    default: return 1.0f;
  }
}

}  // namespace qm
