// The record of a unit launched from a card (a character or a skill): the
// card it came from, that card's side status, and the stat block built from
// the card's tables at the unit's level with the side's artifact, skin and
// buff bonuses on top.
#pragma once

#include <memory>
#include <string>

#include "battle/units/pc_status.h"
#include "battle/units/unit_data.h"

namespace qm {

struct TablePvPActionData;

class PlayerData : public UnitData {
 public:
  std::string cardKey;
  std::unique_ptr<qm::PCStatus> PCStatus;

  // The Card row of cardKey; null when absent.
  const qm::TableCardData* TableCardData() const;
  // The PvP-action row the card row names; null when absent.
  const qm::TablePvPActionData* TablePvPActionData() const;

  // A new stat block from the card's Stat row, then each stat the card's
  // StatIncrease row lists set to its value at `level`, maximum raised.
  void UpdateAbility() override;
  // Four rates, each overwriting its source: the side's sling runes on
  // SlingMoveSpeed and SlingAtk, the collection attack rate on Atk and SlingAtk.
  virtual void UpdateAbilityArtifact();
  // The collection HP rate (when above 0), then the card's skins.
  virtual void UpdateAbilitySkin();
  // Each owned skin in list order: an HP bonus raises HP and its maximum,
  // any other becomes a rate under the skin's key. Nothing for a null list.
  virtual void UpdateAbilitySkin(const PCStatus::SkinList* skins);
  // The side's owned buffs, as for the skins.
  virtual void UpdateAbilityBuff();

 protected:
  // Sets the fields and the side status; the most derived constructor then
  // calls Build, so the steps it runs are the final ones.
  PlayerData(std::string key, eTeamType teamType, std::string cardKey, int level);
  // UpdateAbility, UpdateAbilityArtifact, UpdateAbilitySkin, UpdateAbilityBuff.
  void Build();
};

}  // namespace qm
