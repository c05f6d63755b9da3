/*
 * Works out an artifact's level price, ability value and display text from table rows, and its
 * build lock and level cap from the workshop. Results are computed on each call rather than stored
 * in the record. The workshop is reached through game_, so a record that was never bound reads as
 * not locked and gets a default cap.
 */
#include "data/artifact_data.h"

#include <cmath>

#include "data/building_artifact_data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "foundation/number_format.h"
#include "foundation/util_level.h"

namespace qm {

// Only the key and the binding carry over, so the copy's ability value is 0 until its caller sets
// isExist.
std::unique_ptr<ArtifactData> ArtifactData::Clone() const {
  auto clone = std::make_unique<ArtifactData>(Key);
  if (game_) clone->Bind(*game_);
  return clone;
}

const qm::TableRuneData* ArtifactData::TableRuneData() const { return TableData::GetTableRuneData(Key); }

int ArtifactData::GetMaxLevel() const { return TableData::GetTableRuneLevelDictionary().Count(); }

std::unique_ptr<IBaseCardLevelData> ArtifactData::GetLevelData(int atLevel) const {
  const TableRuneLevelData* row = TableData::GetTableRuneLevelData(atLevel);
  if (!row) return nullptr;
  const float rate = TableData::GetDefineValue("DefineValue_ARTIFACT_GEM_COST_RATE");
  // Halves go to the even number: at a rate of 0.5, 5 seconds cost 2 gems and 7 seconds cost 4.
  const int costGem = int(Util::RoundHalfEven(rate * row->upgrade_time));
  return std::make_unique<ArtifactLevelData>(row->cost_gold, row->reward_atk, row->upgrade_time, costGem);
}

float ArtifactData::GetAbilityValue(int atLevel) const {
  if (atLevel <= 0 || !isExist) return 0;
  const qm::TableRuneData* row = TableRuneData();
  if (!row) return 0;
  // Level 1 already includes one increase: default 0.1 and increase 0.02 give 0.12 at level 1 and
  // 0.2 at level 5.
  return row->default_value + row->incrace_value * float(atLevel);
}

std::string ArtifactData::GetAbilityText(int atLevel) const {
  return GetValueText(atLevel <= 0 ? 0.f : GetAbilityValue(atLevel));
}

std::string ArtifactData::GetValueText(float value) const {
  // The sign is dropped, so a reduction of -0.125 reads as 12.5%.
  const float magnitude = std::fabs(value);
  if (Key == "Rune_CharacterInvincible") return Format("{0:0.###}s", magnitude);
  if (Key == "Rune_SlingKillToMpRecovery") return Format("{0}", magnitude);
  return Format("{0:0.###}%", magnitude * 100.f);
}

bool ArtifactData::IsBuildLock() const {
  const qm::TableRuneData* row = TableRuneData();
  const BuildingArtifactData* workshop = game_ ? game_->BuildingArtifactData() : nullptr;
  if (!row || !workshop) return false;
  return workshop->level < row->unlock_artifact_level;
}

ObservedCardData::LevelCap ArtifactData::GetLevelCap() const {
  const BuildingArtifactData* workshop = game_ ? game_->BuildingArtifactData() : nullptr;
  return workshop ? LevelCap{workshop, workshop->GetArtifactUpgradeMaxLevel()} : LevelCap{};
}

void ArtifactData::MarkCachesDirty() {
  if (!game_) return;
  game_->IsArtifactAtkDirty = true;
  game_->IsArtifactAverageLevelDirty = true;
}

}  // namespace qm
