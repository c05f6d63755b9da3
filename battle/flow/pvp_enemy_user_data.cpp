/*
 * Generates the PvP opponent from table rows and random draws. OnIniticalize picks the enemy level
 * row that the later steps read, and points the side at its own empty containers. UpdateCard then
 * fills ownCards_ with new cards based on the player's collection, which UpdateDeck and UpdateSkin
 * go through, so it must run before them. Most numbers come from the Battle random stream, where
 * an added, removed or reordered draw shifts the results that follow.
 */
#include "battle/flow/pvp_enemy_user_data.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/collection_extensions.h"
#include "foundation/util_chance.h"
#include "foundation/util_level.h"

namespace qm {

namespace {

// Grades are 1-based while the per-grade lists are 0-based, so list index i stands for grade i +
// 1.
constexpr int kGradeCount = 4;  // Normal 1 to Legend 4

// A whole number from min to max, both included; min when max is below it.
// The same draw as Range(min, max + 1), without overflowing at the int limit.
int RangeInclusive(int min, int max) {
  if (max < min) return min;
  // The 64-bit arithmetic also holds the span of the whole int range. For 3 to 5 the span is 3,
  // and remainders 0 to 2 give 3, 4 or 5.
  const uint64_t span = uint64_t(int64_t(max) - int64_t(min)) + 1;
  return int(int64_t(min) + int64_t(Util::Rng(RandomStream::Battle).NextU64() % span));
}

// The row every lookup falls back to when the PvPEnemyLevel table is empty:
// no cards, no skins, a castle of 0.
const PvPEnemyLevelRecord& NoEnemyRow() {
  // Static, so callers can keep a reference to it.
  static const PvPEnemyLevelRecord row;
  return row;
}

// A list that is not set counts as empty, which spares the callers a separate null test.
template <class T>
size_t SizeOf(const TableList<T>& list) {
  return list ? list->size() : 0;
}

// Entry i of a per-grade level list; a short list reads as level 0.
int LevelAt(const TableList<int>& list, size_t i) { return i < SizeOf(list) ? (*list)[i] : 0; }

// The log key joins the problem and the row, so different problems in one row, or one problem in
// different rows, are told apart.
void DataError(const std::string& rowKey, std::string_view problem, const std::string& text) {
  Log::WarnOnce("PvPEnemyUserData." + std::string(problem) + "." + rowKey, "PvPEnemyUserData: " + text);
}

}  // namespace

// Build runs from this constructor, once this class's members and overrides are in place.
PvPEnemyUserData::PvPEnemyUserData(GameData& game) : PlayerPvPUserData(game) { Build(); }

void PvPEnemyUserData::OnIniticalize() {
  // Must come first, since it looks up the tableLevelData used just below.
  PlayerPvPUserData::OnIniticalize();
  const int streakBonus = game_.User().GetPvPContinueWin();
  const int levelMin = tableLevelData ? tableLevelData->pvp_enemy_level_min : 1;
  const int levelMax = tableLevelData ? tableLevelData->pvp_enemy_level_max : 1;
  const int drawn = RangeInclusive(levelMin, levelMax);
  const float raised =
      TableData::GetDefineValue("DefineValue_PVP_CONTINUE_WIN_ADD_ENEMYLEVEL") * float(streakBonus) + float(drawn);
  // Win streaks raise the level but never past levelMax. With an addition of 0.5 per win, a streak
  // of 3 and a draw of 5, the sum 6.5 rounds to the even 6.
  int enemyLevel = std::min(TruncToInt(Util::RoundHalfEven(raised)), levelMax);

  const int rows = TableData::GetTablePvPEnemyLevelDictionary().Count();
  if (rows == 0) {
    Log::WarnOnce("PvPEnemyUserData.rows", "PvPEnemyUserData: the PvPEnemyLevel table has no rows");
  } else if (enemyLevel < 1 || enemyLevel > rows) {
    DataError(tableLevelData ? tableLevelData->Key : std::string(), "level",
              "PvPLevel row \"" + (tableLevelData ? tableLevelData->Key : std::string()) + "\" gives enemy level " +
                  std::to_string(enemyLevel) + " outside the " + std::to_string(rows) +
                  " PvPEnemyLevel rows; the nearest row is used");
    // Reached only with at least one row, so the lower bound of 1 does not exceed the upper.
    enemyLevel = std::clamp(enemyLevel, 1, rows);
  }
  tableEnemyLevelData = TableData::GetTablePvPEnemyLevelData(enemyLevel);

  // Stays 0, meaning no aim spread, unless the row supplies both ends of the range.
  randomAngle = 0;
  if (tableEnemyLevelData) {
    const TableList<float>& range = tableEnemyLevelData->difficulty_angle_range;
    if (SizeOf(range) >= 2) {
      randomAngle = Util::Rng(RandomStream::Battle).Range((*range)[0], (*range)[1]);
    } else {
      DataError(
          tableEnemyLevelData->Key, "angle",
          "row \"" + tableEnemyLevelData->Key + "\" has fewer than two difficulty_angle_range values; aim spread 0");
    }
  }

  // The containers are emptied before the side points at them, because the later steps append to
  // them.
  ownCards_.clear();
  ownSkins_.clear();
  ownDeck_ = DeckData();
  cardDataList = &ownCards_;
  skinDataList = &ownSkins_;
  deckData = &ownDeck_;
}

void PvPEnemyUserData::UpdateUser() {
  PlayerPvPUserData::UpdateUser();
  teamType = eTeamType::Enemy;
  if (TableData::GetTableNickNameDictionary().Count() <= TableData::kUserNickNameCount) {
    Log::WarnOnce("PvPEnemyUserData.nickname",
                  "PvPEnemyUserData: the NickName table has no opponent rows after the first " +
                      std::to_string(TableData::kUserNickNameCount) + "; any row is used");
  }
  // Without a nickname row the name and emblem keep the values they had.
  if (const TableNickNameData* nick = TableData::GetTableNickNameEnemyRandomData()) {
    nickName = nick->nick_name;
    emblemkey = nick->emblem_key;
  }
  const PvPEnemyLevelRecord& row = tableEnemyLevelData ? *tableEnemyLevelData : NoEnemyRow();
  pvpTrophy = RangeInclusive(row.crown_min, row.crown_max);
  castleHP = TruncToInt(row.castle_hp);
  turretAtk = TruncToInt(row.turret_atk);
}

// Builds the opponent's deck slot by slot: a deck type from the drawn concept, a grade from the
// row's probabilities, then a card of the player's collection that fits both. A slot stays empty
// when no grade passes its test or no card fits, so the deck can end up shorter than
// kDeckSlotCount.
void PvPEnemyUserData::UpdateCard() {
  // Borrowed pointers to the profile's cards; the profile keeps ownership, and only this local
  // list shrinks as cards are picked.
  std::vector<CardData*> candidates;
  for (const auto& card : game_.User().cardDataList)
    if (card) candidates.push_back(card.get());
  ListExtensions::Shuffle(RandomStream::Battle, candidates);

  // One concept for the whole deck: the deck types of the slots in order.
  const std::vector<eCardDeckType>* deckConcept = nullptr;
  if (const std::vector<float>* weights =
          TableData::GetDefineValueList("DefineValueList_PVP_ENEMY_DECK_CONCEPT_PROBABILITYS")) {
    const int index = Util::Probability01Index(RandomStream::Battle, *weights);
    deckConcept = TableData::GetDefineNameList<eCardDeckType>(
        TableData::GetDefineNameList("DefineNameList_PVP_ENEMY_DECK_CONCEP_KEYS", index));
  }
  if (!deckConcept) {
    Log::WarnOnce("PvPEnemyUserData.concept",
                  "PvPEnemyUserData: no opponent deck concept could be drawn; slots take any deck type");
  }

  const PvPEnemyLevelRecord& row = tableEnemyLevelData ? *tableEnemyLevelData : NoEnemyRow();
  const std::string& rowKey = tableEnemyLevelData ? tableEnemyLevelData->Key : std::string();
  const size_t probabilities = SizeOf(row.deck_probability_list);
  if (SizeOf(row.deck_min_level_list) < probabilities || SizeOf(row.deck_max_level_list) < probabilities) {
    DataError(
        rowKey, "levels",
        "row \"" + rowKey + "\" lists fewer deck levels than deck probabilities; the missing grades read as level 0");
  }
  if (probabilities > size_t(kGradeCount)) {
    DataError(rowKey, "grades",
              "row \"" + rowKey + "\" lists more than four deck probabilities; the extra ones are ignored");
  }
  // Bounding by the probability count keeps the direct index into deck_probability_list valid; the
  // level lists may be shorter because LevelAt covers them.
  const int grades = int(std::min(probabilities, size_t(kGradeCount)));

  for (int slot = 0; slot < kDeckSlotCount; ++slot) {
    // A slot beyond the concept's list, or a missing concept, gets None, which accepts every deck
    // type.
    const eCardDeckType deckType =
        deckConcept && size_t(slot) < deckConcept->size() ? (*deckConcept)[size_t(slot)] : eCardDeckType::None;
    float chance = 0;
    // From the highest grade down; each test draws afresh against the growing sum.
    for (int i = grades - 1; i >= 0; --i) {
      const int cardLevel =
          RangeInclusive(LevelAt(row.deck_min_level_list, size_t(i)), LevelAt(row.deck_max_level_list, size_t(i)));
      // With probabilities 0.5, 0.3, 0.15 and 0.05 for grades 1 to 4, the tests run at 0.05, 0.2,
      // 0.5 and 1. As each draws afresh, grade 3 comes out with 0.95 x 0.2 = 0.19.
      chance += (*row.deck_probability_list)[size_t(i)];
      const bool passed = Util::IsProbability01(RandomStream::Battle, chance);
      // A grade whose level is below 1 is passed over even when its test succeeds; its share stays
      // in the sum for the next lower grade. Level and chance are both drawn before this check.
      if (cardLevel < 1 || !passed) continue;
      if (CardData* picked = RecussiveRandomCard(candidates, i + 1, deckType)) {
        // A new card is made from the key alone, so the drawn level does not touch the player's
        // own card.
        auto card = std::make_unique<CardData>(picked->Key);
        card->level = cardLevel;
        card->Bind(game_);
        ownCards_.push_back(std::move(card));
        // Keeps the same card from being picked for a second slot. The search succeeds because
        // picked came from this list.
        candidates.erase(std::find(candidates.begin(), candidates.end(), picked));
      }
      // The first grade that passes ends the slot, even if no card was found for it.
      break;
    }
  }
  // Mixes the cards so that their order no longer follows the concept's slots; UpdateDeck takes
  // over this order.
  ListExtensions::Shuffle(RandomStream::Battle, ownCards_);
}

// Tries the wanted grade, then the next lower ones, wrapping from 1 to the highest: from grade 2
// the order is 2, 1, 4, 3. The deck type is never relaxed, and gradesLeft ends the recursion when
// no grade has a fitting card.
CardData* PvPEnemyUserData::RecussiveRandomCard(const std::vector<CardData*>& candidates, int grade,
                                                eCardDeckType deckType, int gradesLeft) const {
  if (gradesLeft <= 0) return nullptr;
  CardData* found = ListExtensions::Random(RandomStream::Battle, candidates, [&](const CardData* card) {
    const TableCardData* row = card->TableCardData();
    return row && int(row->grade_type) == grade && (deckType == eCardDeckType::None || row->deck_type == deckType);
  });
  if (found) return found;
  const int lower = grade - 1 >= 1 ? grade - 1 : kGradeCount;
  return RecussiveRandomCard(candidates, lower, deckType, gradesLeft - 1);
}

// Appends keys without clearing, relying on OnIniticalize for an empty deck.
void PvPEnemyUserData::UpdateDeck() {
  for (const auto& card : ownCards_)
    ownDeck_.AddCardKey(card->Key);
}

void PvPEnemyUserData::UpdateSkin() {
  const PvPEnemyLevelRecord& row = tableEnemyLevelData ? *tableEnemyLevelData : NoEnemyRow();
  // Counts cards that receive a skin, not skins: every profile skin of such a card is copied, and
  // one of the copies is equipped.
  int remaining = RangeInclusive(0, row.skin_count_max);
  for (size_t i = 0; remaining > 0 && i < ownCards_.size(); ++i) {
    CardData& card = *ownCards_[i];
    // The profile's skins of the card; a key without a profile record has none to copy.
    const std::vector<SkinData*> profileSkins = card.GetSkinDataList();
    std::vector<SkinData*> copies;
    for (const SkinData* skin : profileSkins) {
      if (!skin) continue;
      std::unique_ptr<SkinData> copy = skin->Clone();
      copy->level = RangeInclusive(row.skin_min_level, row.skin_max_level);
      copy->isExist = true;
      // The raw pointer is taken before the move and stays good afterwards, since moving the
      // unique_ptr does not move the skin itself.
      copies.push_back(copy.get());
      ownSkins_.push_back(std::move(copy));
    }
    // The card now refers to the side's copies instead of the profile's skins, so the levels drawn
    // above stay out of the profile.
    card.ReplaceSkinDataList(copies);
    // A card without skins does not use up the allowance, and the random pick below needs a
    // non-empty list.
    if (copies.empty()) continue;
    card.EquipSkin(*ListExtensions::Random(RandomStream::Battle, copies));
    --remaining;
  }
}

void PvPEnemyUserData::SetArtifact(const ArtifactData& artifact) {
  // Has to run first, because it creates the artifactData whose level is set below.
  PlayerPvPUserData::SetArtifact(artifact);
  const PvPEnemyLevelRecord& row = tableEnemyLevelData ? *tableEnemyLevelData : NoEnemyRow();
  // The lower limit also covers the empty fallback row, whose draw could fall below the smallest
  // artifact level.
  artifactData->level = std::max(kMinArtifactLevel, RangeInclusive(row.artifact_min_level, row.artifact_max_level));
}

}  // namespace qm
