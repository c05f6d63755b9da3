// The start-up's check of the content before the profile is loaded against
// it: every row the game needs is there (see content_keys.h), every row a
// row names through a reference the code follows is there (a card's stat
// row, a unit's actions, a shop entry's gifts), every cost, price, amount
// and count of a row is a number from 0 up to what an int holds, and every
// tuning value lies in the range its key allows (limits, counts and times
// are not negative, probabilities and shares are within 0 to 1, anything
// narrowed to an integer fits one). A missing or dangling row and a row value
// out of range stop the start-up, since a battle or a purchase would go on
// with a hole or a negative price; a tuning value out of range is reported
// and held at the nearest bound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

class TableData;

struct TuningRange {
  double min = 0;
  double max = 0;
};

// The range a DefineValue key allows, by what its name says it holds.
TuningRange TuningRangeOf(std::string_view key);

struct ContentCheckResult {
  std::vector<std::string> missingKeys;  // required rows the asset lacks, in list order
  // "Card_10001.stat_key: Stat_1010001 is no Stat row", "Card_10001.cost: -1000 is below 0"
  std::vector<std::string> badRows;
  std::vector<std::string> heldValues;   // "key: value is outside min to max; bound is used"

  bool ok() const { return missingKeys.empty() && badRows.empty(); }
  // "the content lacks rows the game needs: A, B; rows hold what the game
  // cannot use: C" ("" when ok).
  std::string Message() const;
};

// Checks `tables` against `required` (RequiredContentKeys() by default) and
// the row references and amounts, and holds out-of-range tuning values in
// the table, logging each once.
ContentCheckResult CheckContent(TableData& tables, const std::vector<std::string>& required);
ContentCheckResult CheckContent(TableData& tables);

// The start-up's table step: loads the game's tables, then checks them.
// False with the reason in `error`: the game must not go on to the profile.
bool InitializeContent(std::string& error);

}  // namespace qm
