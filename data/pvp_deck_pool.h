// The player's PvP deck pool, saved in the profile: the day's pool of card
// keys, the PvP deck built from it and the day's refresh count. The PvP hub
// of the battle flow builds and refreshes it.
#pragma once

#include <string>
#include <vector>

#include "data/deck_data.h"
#include "foundation/date_time.h"

namespace qm {

struct PvPDeckPool {
  SerializeDateTime deckTime;  // the day of the current pool; 0 ticks until the first daily refresh
  std::vector<std::string> keyList;
  DeckData deck;
  int reflashCount = 0;
  bool isDailyNewDeck = false;  // a new daily pool the player has not seen yet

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
