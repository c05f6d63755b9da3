/*
 * Answers where a launched card's bonuses come from, with one class per kind of side. Create picks
 * the class once from the dungeon type and team; each later query goes to the live game, user or
 * PvP data. Both PvP classes share their artifact and skin logic through PCStatusPvP and differ
 * only in the two lookups they supply, CardData and Side. The pointers handed out are borrowed
 * from that data, so callers should not keep or free them.
 */
#include "battle/units/pc_status.h"

#include "data/artifact_data.h"
#include "data/buff_data.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/player_user_data.h"
#include "data/skin_data.h"
#include "data/table_data.h"

namespace qm {

namespace {

SkinData* EquippedSkinOf(const CardData* card) { return card ? card->GetSkinData() : nullptr; }

// Points at the card's own list, so the result lasts no longer than the card.
const PCStatus::SkinList* SkinListOf(CardData* card) { return card ? &card->GetSkinDataList() : nullptr; }

// The artifact a PvP side chose; null without the side or a choice.
const ArtifactData* ChosenArtifactOf(const PlayerUserData* side) {
  return side ? side->GetChosenArtifactData() : nullptr;
}

// A PvP side has one artifact, so every other key is false here and 0 in ChosenValue, even if the
// player owns that artifact.
bool IsChosen(const ArtifactData* chosen, std::string_view key) { return chosen && chosen->Key == key; }

float ChosenValue(const ArtifactData* chosen, std::string_view key) {
  return IsChosen(chosen, key) ? chosen->GetAbilityValue() : 0.f;
}

}  // namespace

// The PvP test comes first because team alone does not decide: Enemy outside PvP still gets
// PCStatusSingle.
std::unique_ptr<PCStatus> PCStatus::Create(eTeamType teamType, std::string cardKey) {
  if (Data::Game().DungeonType == eDungeonType::PvP) {
    if (teamType == eTeamType::Enemy) return std::make_unique<PCStatusPvPEnemy>(std::move(cardKey));
    if (teamType == eTeamType::Mine) return std::make_unique<PCStatusPvPMine>(std::move(cardKey));
  }
  return std::make_unique<PCStatusSingle>(std::move(cardKey));
}

const TableCardData* PCStatus::TableCardData() const { return TableData::GetTableCardData(cardKey); }

std::string PCStatus::SpriteName() const {
  // An equipped skin whose table row is missing falls through to the card's picture instead of
  // giving an empty name.
  if (const qm::SkinData* skin = SkinData()) {
    if (const TableSkinData* row = skin->TableSkinData()) return row->sprite_name;
  }
  const qm::TableCardData* row = TableCardData();
  return row ? row->sprite_name : std::string();
}

// --- Arena.

CardData* PCStatusSingle::CardData() const { return Data::Game().GetCardData(cardKey); }
SkinData* PCStatusSingle::SkinData() const { return EquippedSkinOf(CardData()); }
bool PCStatusSingle::IsArtifactAbility(std::string_view key) const { return Data::Game().IsArtifactAbility(key); }
float PCStatusSingle::GetArtifactValue(std::string_view key) const { return Data::Game().GetArtifactValue(key); }
float PCStatusSingle::GetArtifactAtkRate() const { return Data::Game().GetArtifactAtkRate(); }
float PCStatusSingle::GetSkinHPRate() const { return Data::Game().GetSkinHPRate(); }
const PCStatus::SkinList* PCStatusSingle::GetSkinDataList() const { return SkinListOf(CardData()); }
// The address of the profile's list itself, so it is never null, though the list may be empty.
// Callers use null to mean that a side gets no buffs.
const PCStatus::BuffList* PCStatusSingle::GetBuffDataList() const { return &Data::User().buffDataList; }

// --- Both PvP sides.

SkinData* PCStatusPvP::SkinData() const { return EquippedSkinOf(CardData()); }
bool PCStatusPvP::IsArtifactAbility(std::string_view key) const { return IsChosen(ChosenArtifactOf(Side()), key); }
float PCStatusPvP::GetArtifactValue(std::string_view key) const { return ChosenValue(ChosenArtifactOf(Side()), key); }
const PCStatus::SkinList* PCStatusPvP::GetSkinDataList() const { return SkinListOf(CardData()); }

// The player's card comes from the general game data, not from Side(), which here supplies only
// the chosen artifact. The enemy class below takes both from its side.
CardData* PCStatusPvPMine::CardData() const { return Data::Game().GetCardData(cardKey); }
const PlayerUserData* PCStatusPvPMine::Side() const { return Data::Game().PVPUserMineData.get(); }

// The side is checked first because it can be null, and then the unit simply has no card, skin or
// skin list.
CardData* PCStatusPvPEnemy::CardData() const {
  const PlayerUserData* side = Side();
  return side ? side->GetCardData(cardKey) : nullptr;
}
const PlayerUserData* PCStatusPvPEnemy::Side() const { return Data::Game().PVPUserEnemyData.get(); }

}  // namespace qm
