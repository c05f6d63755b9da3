/*
 * Builds cards from their rows by turning keys into row pointers and text columns into enums, so
 * later reads need neither a lookup nor a parse. Asking for another table during construction
 * builds that table on demand. A character card also writes its sling type into its Stat row, so
 * building cards changes another table. Upgrade costs are picked by grade from one wide row per
 * level.
 */
#include "data/table_card.h"

#include "data/table_data.h"

namespace qm {

TableCardData::TableCardData(const TableRow& row, TableData& tables) : CardRecord(row) {
  TableStatData = tables.TableStatDictionaryGetter().Find(stat_key);
  TableStatIncreaseData = tables.TableStatIncreaseDictionaryGetter().Find(stat_increase_key);
  TableStatViewData = tables.TableStatViewDictionaryGetter().Find(stat_view_key);
  // The enum member hides the base's text column of the same name, so the qualified name is needed
  // to read the text.
  card_type = ParseEnum<eCardType>(CardRecord::card_type);
  grade_type = ParseEnum<eGradeType>(CardRecord::grade_type);
  role_type = ParseEnum<eRoleType>(CardRecord::role_type);
  deck_type = ParseEnum<eCardDeckType>(CardRecord::deck_type);
  // Must come after card_type is parsed: it would still be None before that and the copy would be
  // skipped.
  SetSlingType(tables);
}

void TableCardData::SetSlingType(TableData& tables) {
  if (card_type != eCardType::Character) return;
  const TableCharacterData* character = tables.TableCharacterDictionaryGetter().Find(card_key);
  if (!character) return;
  sling_type = character->sling_type;
  // Every card naming this Stat row shares it, so they must share a sling type.
  if (qm::TableStatData* stat = tables.TableStatDictionaryGetter().FindMutable(stat_key)) {
    // Stat values are floats, so the enum goes in as its number: an enumerator equal to 2 is
    // stored as 2.0. This happens while the card is built, so a Stat row read before the Card
    // table is built has not received it from here.
    stat->SetValue(eStatType::SlingType, float(int(sling_type)));
  }
}

float TableCardData::GetValue(eStatType type) const { return TableStatData ? TableStatData->GetValue(type) : 0.f; }
bool TableCardData::HasValue(eStatType type) const { return TableStatData && TableStatData->HasValue(type); }
float TableCardData::GetIncreaseValue(eStatType type) const {
  return TableStatIncreaseData ? TableStatIncreaseData->GetValue(type) : 0.f;
}
float TableCardData::GetIncreaseValueRate(eStatType type) const {
  return TableStatIncreaseData ? TableStatIncreaseData->GetValueRate(type) : 0.f;
}
bool TableCardData::HasIncreaseValue(eStatType type) const {
  return TableStatIncreaseData && TableStatIncreaseData->HasValue(type);
}

CardLevelCost TableCardLevelData::CostOf(eGradeType grade) const {
  switch (grade) {
    case eGradeType::Normal: return {cost_card_normal, cost_gold_normal, reward_exp_normal};
    case eGradeType::Rare: return {cost_card_rare, cost_gold_rare, reward_exp_rare};
    case eGradeType::Unique: return {cost_card_unique, cost_gold_unique, reward_exp_unique};
    case eGradeType::Legend: return {cost_card_legend, cost_gold_legend, reward_exp_legend};
    // Value-initialised, so cards, gold and exp are all 0.
    default: return {};
  }
}

TableCharacterData::TableCharacterData(const TableRow& row, TableData&)
    : CharacterRecord(row),
      sling_type(ParseEnum<eSlingType>(CharacterRecord::sling_type)),
      attack_motion_type(ParseEnum<eAttackMotionType>(CharacterRecord::attack_motion_type)) {}

}  // namespace qm
