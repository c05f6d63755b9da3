// The player's PvP deck pool, saved in the profile: the day's pool of card
// keys, the PvP deck built from it and the day's manual refresh count. The
// live state hands it out through its daily check (GameData::PvPMineDeckPool);
// the PvP deck screen refreshes it and asks for a recommended deck.
#pragma once

#include <string>
#include <vector>

#include "data/deck_data.h"
#include "data/table_enums.h"
#include "foundation/date_time.h"

namespace qm {

class GameData;
struct CardData;

struct PvPDeckPool {
  SerializeDateTime deckTime;  // the day of the current pool; 0 ticks until the first daily refresh
  std::vector<std::string> keyList;  // up to 6 owned cards, one per daily deck type, then up to 6 others
  DeckData deck;
  int reflashCount = 0;  // manual refreshes today
  bool isDailyNewDeck = false;  // a new daily pool the player has not seen yet

  // The daily check, then the pool itself: an empty pool is built; a pool
  // of an earlier day of the game clock is rebuilt, stamped today, its
  // refresh count reset and the new-deck flag raised.
  PvPDeckPool& GetReflashDeckPool(GameData& game);
  // A new pool from a shuffle of the profile's cards, then the recommended deck.
  void ReflashDeckAll(GameData& game);
  // The deck rebuilt from the pool: per daily deck type, the owned pool card
  // of the highest value.
  void RecoomendDeckAll(GameData& game);
  // Manual refreshes are left today.
  bool CanReflashDeck() const;
  // The recommendation order: negative when a comes first (higher value).
  static int ComparerRecommend(const CardData& a, const CardData& b);
  // What a grade weighs in a card's value (grade value x level).
  static float GetGradeValue(eGradeType grade);

  template <class F>
  void Fields(F& f) {
    f("deckTime", deckTime);
    f("keyList", keyList);
    f("deck", deck);
    f("reflashCount", reflashCount);
    f("isDailyNewDeck", isDailyNewDeck);
  }
};

}  // namespace qm
