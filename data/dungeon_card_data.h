// A side's hand in the battle in progress: the queue of card keys the two
// sling slots are refilled from, and the cards in those slots. Its castle
// record owns it; the battle rules and the slots change it through the
// battle record.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qm {

class PlayerUserData;
struct CardData;

class DungeonCardData {
 public:
  static constexpr int kSlotCount = 2;
  using Slots = std::array<CardData*, kSlotCount>;

  // Builds the first hand of the side (OnEnter).
  explicit DungeonCardData(PlayerUserData& side);
  DungeonCardData(const DungeonCardData&) = delete;
  DungeonCardData& operator=(const DungeonCardData&) = delete;

  PlayerUserData* puData;
  std::vector<std::string> CardKeyList;
  // Index 0 is the left slot, 1 the right one; null while a slot is empty.
  // The cards belong to the side's card list.
  Slots Cards{};

  // Clear, build the queue, keep the listed cards out of the first two
  // places, fill the slots.
  void OnEnter();
  void OnClearCastleDeckAll();
  // Only when the queue is empty: whole copies of the deck while they fit in
  // "DefineValue_CARD_HAND_LIST_COUNT" keys, the rest random deck keys, then
  // shuffled. An empty deck leaves the queue empty.
  void OnRefreshCastleCardList();
  // Moves each key of "DefineNameList_LAUNCH_FIRST_CARD_IGNORE" found at the
  // queue's first or second place to a random place from 2 to the length - 2.
  // A queue too short for that range keeps the key where it is.
  void RechangeCardIgnore();
  // Each empty slot takes the queue's first key, holding the side's card of
  // that key (still empty when the side does not own it).
  void OnRefreshCastleDeck();
  // The first slot holding exactly this card is emptied; the card's key goes
  // to the end of the queue either way.
  void OnShotCastleDeck(const CardData* card);
};

}  // namespace qm
