/*
 * Builds the stat block of a card's unit in layers. UpdateAbility replaces Ability with a fresh
 * block at the unit's level, and the artifact, skin and buff steps then write their bonuses into
 * it, asking PCStatus for the side's values. The base step must therefore run first: it discards
 * whatever earlier bonuses the old block held, and the later steps dereference Ability without a
 * check.
 */
#include "battle/units/player_data.h"

#include "data/buff_data.h"
#include "data/game_data.h"
#include "data/skin_data.h"
#include "data/table_data.h"
#include "engine/core/log.h"

namespace qm {

namespace {

// The list form shared by skins and buffs.
template <class List>
void ApplyItemBonuses(AbilityData& ability, const List& items) {
  for (const auto& item : items) {
    // Skin lists also contain skins the player lacks, so ownership is tested per item.
    if (!item || !item->IsExist()) continue;
    const eStatType type = item->GetAbilityStatType();
    const float value = item->GetAbilityValue();
    // HP goes through its own call without a source key. Other stats are filed under the item's
    // key, which keeps the bonuses of different items apart.
    if (type == eStatType::Hp) {
      ability.AddHPStatRate(value);
    } else {
      ability.SetStatBonusRate(type, item->Key, value);
    }
  }
}

}  // namespace

PlayerData::PlayerData(std::string key, eTeamType teamType, std::string cardKey, int level)
    : UnitData(std::move(key), teamType), cardKey(std::move(cardKey)) {
  this->level = level;
  // Uses the member because the parameter of the same name has already been moved from.
  PCStatus = qm::PCStatus::Create(teamType, this->cardKey);
}

// The steps are virtual, and during construction a virtual call reaches only the class being
// constructed. Calling this from a base constructor would skip the overrides of more derived
// classes.
void PlayerData::Build() {
  UpdateAbility();
  UpdateAbilityArtifact();
  UpdateAbilitySkin();
  UpdateAbilityBuff();
}

const TableCardData* PlayerData::TableCardData() const { return TableData::GetTableCardData(cardKey); }

const TablePvPActionData* PlayerData::TablePvPActionData() const {
  const qm::TableCardData* card = TableCardData();
  return card ? TableData::GetTablePvPActionData(card->pvp_action_key) : nullptr;
}

void PlayerData::UpdateAbility() {
  const qm::TableCardData* card = TableCardData();
  const TableStatData* stat = card ? card->TableStatData : nullptr;
  if (!stat) {
    // Launchable cards always name a Stat row; an empty block keeps a broken
    // row from stopping the battle.
    Log::WarnOnce("PlayerData.stat." + cardKey, "PlayerData: card \"" + cardKey + "\" has no Card row or Stat row");
    // The block must exist even here, since the bonus steps that follow write to it.
    Ability = std::make_shared<AbilityData>();
    return;
  }
  Ability = std::make_shared<AbilityData>(*stat);
  const TableStatIncreaseData* increase = card->TableStatIncreaseData;
  // Without an increase row the unit keeps the plain Stat row values, whatever its level.
  if (!increase) return;
  for (eStatType type : increase->GetStatTypeEnumerator()) {
    Ability->SetStat(type, GameData::GetStat(type, stat, increase, level), true);
  }
}

void PlayerData::UpdateAbilityArtifact() {
  // One collection rate feeds both Atk and SlingAtk, under separate source names. In PvP it is 0,
  // but the rates are still written.
  const float atkRate = PCStatus->GetArtifactAtkRate();
  Ability->SetStatBonusRate(eStatType::SlingMoveSpeed, "Rune_CharacterSling",
                            PCStatus->GetArtifactValue("Rune_CharacterSling"));
  Ability->SetStatBonusRate(eStatType::SlingAtk, "Rune_CharacterSlingAtk",
                            PCStatus->GetArtifactValue("Rune_CharacterSlingAtk"));
  Ability->SetStatBonusRate(eStatType::Atk, "ArtifactAtkRate", atkRate);
  Ability->SetStatBonusRate(eStatType::SlingAtk, "ArtifactAtkRate_Sling", atkRate);
}

void PlayerData::UpdateAbilitySkin() {
  const float rate = PCStatus->GetSkinHPRate();
  // PvP sides report 0 here and skip the call, yet the card's own skins below still count for
  // them.
  if (rate > 0) Ability->AddHPStatRate(rate);
  UpdateAbilitySkin(PCStatus->GetSkinDataList());
}

void PlayerData::UpdateAbilitySkin(const PCStatus::SkinList* skins) {
  if (skins) ApplyItemBonuses(*Ability, *skins);
}

void PlayerData::UpdateAbilityBuff() {
  if (const PCStatus::BuffList* buffs = PCStatus->GetBuffDataList()) ApplyItemBonuses(*Ability, *buffs);
}

}  // namespace qm
