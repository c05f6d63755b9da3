/*
 * Answers questions about one skin by joining its table rows, looked up by Key on each call, with
 * the player's card and workshop records, reached through game_. Which skin is worn is kept on the
 * card, so equipping and its query both go through GetCardData. That lookup needs a row and a
 * bound game, and gives null without either.
 */
#include "data/skin_data.h"

#include <cmath>

#include "data/building_skin_data.h"
#include "data/card_data.h"
#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "foundation/number_format.h"
#include "foundation/util_level.h"

namespace qm {

std::unique_ptr<SkinData> SkinData::Clone() const {
  // Only the key and the game binding are carried over; level and isExist are not copied here.
  auto clone = std::make_unique<SkinData>(Key);
  if (game_) clone->Bind(*game_);
  return clone;
}

const qm::TableSkinData* SkinData::TableSkinData() const { return TableData::GetTableSkinData(Key); }

// The level table is shared by all skins, so its row count is the cap for each of them.
int SkinData::GetMaxLevel() const { return TableData::GetTableSkinLevelDictionary().Count(); }

std::unique_ptr<IBaseCardLevelData> SkinData::GetLevelData(int atLevel) const {
  const TableSkinLevelData* row = TableData::GetTableSkinLevelData(atLevel);
  if (!row) return nullptr;
  return std::make_unique<SkinLevelData>(row->cost_gold, row->reward_hp, TruncToInt(row->cost_skin_scroll, "cost_skin_scroll"));
}

CardData* SkinData::GetCardData() const {
  const qm::TableSkinData* row = TableSkinData();
  if (!row || !game_) return nullptr;
  return game_->GetCardData(row->card_key);
}

bool SkinData::IsEquip() const {
  const CardData* card = GetCardData();
  return card && card->IsEquipSkin(Key);
}

float SkinData::GetAbilityValue(int atLevel) const {
  if (atLevel <= 0 || !isExist) return 0;
  const qm::TableSkinData* row = TableSkinData();
  if (!row) return 0;
  return Util::CalcValueToIncreaseToRate(atLevel, row->stat_default_value, row->stat_bonus_increase,
                                         row->stat_bonus_increase_rate);
}

eStatType SkinData::GetAbilityStatType() const {
  const qm::TableSkinData* row = TableSkinData();
  return row ? row->stat_bonus_type : eStatType::None;
}

std::string SkinData::GetAbilityText(int atLevel) const {
  return GetValueText(atLevel <= 0 ? 0.f : GetAbilityValue(atLevel));
}

// The sign is dropped: -0.125 reads as "12.5%".
std::string SkinData::GetValueText(float value) const { return Format("{0:0.#}%", std::fabs(value) * 100.f); }

void SkinData::Equip() {
  if (CardData* card = GetCardData()) card->EquipSkin(*this);
}

void SkinData::UnEquip() {
  if (CardData* card = GetCardData()) card->UnEquipSkin();
}

bool SkinData::IsExistCard() const {
  const qm::TableSkinData* row = TableSkinData();
  if (row && row->is_limited_edition) return true;
  const CardData* card = GetCardData();
  return card && card->isExist;
}

bool SkinData::IsBuildLock() const {
  const qm::TableSkinData* row = TableSkinData();
  if (!row || row->is_limited_edition) return false;
  const BuildingSkinData* workshop = game_ ? game_->BuildingSkinData() : nullptr;
  // With unlock_skin_level 3, a workshop at level 2 locks the skin and one at level 3 does not.
  // Without a workshop record nothing is locked here.
  return workshop && workshop->level < row->unlock_skin_level;
}

bool SkinData::IsLock() const {
  // Ownership comes first, so an owned skin stays unlocked whatever the workshop or card says.
  if (isExist) return false;
  if (IsBuildLock()) return true;
  return !IsExistCard();
}

ObservedCardData::LevelCap SkinData::GetLevelCap() const {
  const BuildingSkinData* workshop = game_ ? game_->BuildingSkinData() : nullptr;
  return workshop ? LevelCap{workshop, workshop->GetSkinUpgradeMaxLevel()} : LevelCap{};
}

void SkinData::MarkCachesDirty() {
  // An unbound skin has no game whose cached skin HP and average level could go stale.
  if (!game_) return;
  game_->IsSkinHPDirty = true;
  game_->IsSkinAverageLevelDirty = true;
}

}  // namespace qm
