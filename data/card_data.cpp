/*
 * Joins a card's saved record with its table row and with the game it is bound to. The row, found
 * by key, supplies grade, costs, stats and skins; game_ supplies the deck, arena progress and the
 * player's skin records. Either may be absent, and the queries then fall back to false, 0, null or
 * empty. Counters saturate instead of wrapping.
 */
#include "data/card_data.h"

#include <algorithm>

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/skin_data.h"
#include "data/table_data.h"

namespace qm {

// The level is set in the body because the grade lookup needs the key already stored in the base.
CardData::CardData(std::string key) : BaseCardData(std::move(key)) { level = GetGradeLevel(); }

// The card itself uses up one copy: a count of 3 stores 2. Count must be at least 1, as 0 would
// store -1.
CardData::CardData(std::string key, int count) : CardData(std::move(key)) { cardCount = count - 1; }

const qm::TableCardData* CardData::TableCardData() const { return TableData::GetTableCardData(Key); }

eGradeType CardData::GradeType() const {
  const qm::TableCardData* row = TableCardData();
  return row ? row->grade_type : eGradeType::None;
}

int CardData::GetMaxLevel() const { return TableData::GetTableCardLevelDictionary().Count(); }

int CardData::GetGradeLevel() const { return TableData::GetTableCardLevelDataWithFirstLevel(GradeType()); }

std::unique_ptr<IBaseCardLevelData> CardData::GetLevelData(int atLevel) const {
  const TableCardLevelData* row = TableData::GetTableCardLevelData(atLevel);
  // A level past the table has no row and gives null, so callers must check before reading a cost.
  if (!row) return nullptr;
  const CardLevelCost cost = row->CostOf(GradeType());
  return std::make_unique<CardLevelData>(cost.cards, cost.gold, cost.exp);
}

bool CardData::IsEquip() const {
  const DeckData* deck = game_ ? game_->GetDeckData() : nullptr;
  return deck && deck->IsEquip(Key);
}

void CardData::AddLevel(int n) { level = std::min(SaturateAdd(level, n), GetMaxLevel()); }

std::string CardData::SpriteName() const {
  if (const SkinData* skin = GetSkinData()) {
    // A worn skin whose row is gone falls through to the card's own picture.
    if (const qm::TableSkinData* row = skin->TableSkinData()) return row->sprite_name;
  }
  const qm::TableCardData* row = TableCardData();
  return row ? row->sprite_name : std::string();
}

SkinData* CardData::GetSkinData() const {
  if (skinKey.empty()) return nullptr;
  // A card's own skin list comes first: a generated opponent's card wears
  // its own copies, not the player's records of those skins.
  for (SkinData* skin : skinDataList) {
    if (skin && skin->Key == skinKey) return skin;
  }
  return game_ ? game_->GetSkinData(skinKey) : nullptr;
}

const std::vector<SkinData*>& CardData::GetSkinDataList() {
  // A filled list is returned untouched, which is what keeps the copies set by ReplaceSkinDataList
  // in place.
  if (!skinDataList.empty() || !game_) return skinDataList;
  const qm::TableCardData* row = TableCardData();
  if (!row || !row->skin_key_list) return skinDataList;
  for (const std::string& key : *row->skin_key_list) {
    // Keys without a skin record are skipped, so positions here may not match those in the row's
    // key list.
    if (SkinData* skin = game_->GetSkinData(key)) skinDataList.push_back(skin);
  }
  return skinDataList;
}

bool CardData::IsSkin() const {
  const qm::TableCardData* row = TableCardData();
  // Asks the row, not the cached list, so it also works before the list is built or without a
  // game.
  return row && row->skin_key_list && !row->skin_key_list->empty();
}

void CardData::EquipSkin(const SkinData& skin) { skinKey = skin.Key; }

float CardData::GetStat(eStatType type, int atLevel) const {
  const qm::TableCardData* row = TableCardData();
  if (!row) return 0;
  return GameData::GetStat(type, row->TableStatData, row->TableStatIncreaseData, atLevel);
}

void CardData::AddTrophy(int n) { trophy = SaturateAdd(trophy, n); }

// Taking 8 from 5 leaves 0.
void CardData::SubTrophy(int n) { trophy = std::max(SaturateSub(trophy, n), 0); }

void CardData::AddUseCount() { useCount = SaturateAdd(useCount, 1); }

bool CardData::IsBonusTrophy() const {
  // With a limit of 100, 99 trophies still earn the bonus and 100 do not.
  return trophy < TableData::GetDefineInt("DefineValue_CARD_TROPHY_BONUS_LIMIT");
}

bool CardData::IsLockArena() const {
  const qm::TableCardData* row = TableCardData();
  if (!row || !game_) return false;
  // Reaching the card's arena is enough: a best arena of 3 unlocks a card with gain_arena 3.
  return game_->User().bestArena < row->gain_arena;
}

float CardData::GetUSD(int count) const {
  if (count == 0) return 0;
  int64_t goldPerCard = 0;
  switch (GradeType()) {
    case eGradeType::Normal: goldPerCard = 10; break;
    case eGradeType::Rare: goldPerCard = 100; break;
    case eGradeType::Unique: goldPerCard = 1000; break;
    case eGradeType::Legend: goldPerCard = 40000; break;
    default: return 0;
  }
  // The product is 64-bit because 60000 Legend copies are worth 2.4 billion gold, more than an int
  // holds.
  return GameData::GetUSD(ePriceType::Gold, int64_t(count) * goldPerCard);
}

std::unique_ptr<CardData> CardData::ClonePrevCardData() const {
  auto clone = std::make_unique<CardData>(Key);
  // Replaces the grade's start level set by the constructor. The clone wears no skin, so its stats
  // carry over but its picture is the card's own.
  clone->level = level - 1;
  // Binding lets the clone answer queries that need the game, such as IsEquip, which matches by
  // key.
  if (game_) clone->Bind(*game_);
  return clone;
}

}  // namespace qm
