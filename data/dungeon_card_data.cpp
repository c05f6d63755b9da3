/*
 * Deals a side's hand from a shuffled queue of deck keys. Entering a battle clears everything,
 * builds the queue, moves the ignored keys back and then fills the slots. From then on a shot
 * card's key returns to the end of the queue while a refresh takes keys from its front, so the
 * deck keeps cycling.
 */
#include "data/dungeon_card_data.h"

#include <algorithm>

#include "data/card_data.h"
#include "data/deck_data.h"
#include "data/player_user_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "engine/core/random.h"
#include "foundation/collection_extensions.h"
#include "foundation/util_chance.h"

namespace qm {

namespace {

void RemoveFirst(std::vector<std::string>& list, const std::string& key) {
  auto it = std::find(list.begin(), list.end(), key);
  if (it != list.end()) list.erase(it);
}

}  // namespace

DungeonCardData::DungeonCardData(PlayerUserData& side) : puData(&side) { OnEnter(); }

void DungeonCardData::OnEnter() {
  OnClearCastleDeckAll();
  OnRefreshCastleCardList();
  RechangeCardIgnore();
  OnRefreshCastleDeck();
}

void DungeonCardData::OnClearCastleDeckAll() {
  Cards.fill(nullptr);
  CardKeyList.clear();
}

void DungeonCardData::OnRefreshCastleCardList() {
  if (!CardKeyList.empty()) return;
  const std::vector<std::string>* deck = puData->deckData ? &puData->deckData->keyList : nullptr;
  // Without a key to copy or draw the fill below could never end.
  if (!deck || deck->empty()) return;
  const int count = TruncToInt(TableData::GetDefineValue("DefineValue_CARD_HAND_LIST_COUNT"));
  const int deckLength = int(deck->size());
  // At the top of each pass i equals the queue's length. With a count of 8 and a deck of 5, the
  // first pass copies 5 keys and sets i to 4, the next three add one random key each, and the loop
  // ends at 8.
  for (int i = 0; i < count; ++i) {
    if (int(CardKeyList.size()) + deckLength > count) {
      CardKeyList.push_back(ListExtensions::Random(RandomStream::Battle, *deck));
    } else {
      CardKeyList.insert(CardKeyList.end(), deck->begin(), deck->end());
      i = int(CardKeyList.size()) - 1;
    }
  }
  ListExtensions::Shuffle(RandomStream::Battle, CardKeyList);
}

void DungeonCardData::RechangeCardIgnore() {
  const std::vector<std::string>* ignore = TableData::GetDefineNameList("DefineNameList_LAUNCH_FIRST_CARD_IGNORE");
  if (!ignore) return;
  for (const std::string& key : *ignore) {
    for (size_t place = 0; place < 2; ++place) {
      if (place >= CardKeyList.size() || CardKeyList[place] != key) continue;
      const int lengthAfter = int(CardKeyList.size()) - 1;
      // Places 2 to length - 2 exist only from four keys left after the removal.
      if (lengthAfter - 2 < 2) continue;
      RemoveFirst(CardKeyList, key);
      // With 8 keys queued, 7 are left after the removal, and the key goes back at a place from 2
      // to 5.
      const int at = Util::Rng(RandomStream::Battle).Range(2, lengthAfter - 1);
      CardKeyList.insert(CardKeyList.begin() + at, key);
    }
  }
}

void DungeonCardData::OnRefreshCastleDeck() {
  OnRefreshCastleCardList();
  for (CardData*& slot : Cards) {
    if (slot || CardKeyList.empty()) continue;
    // The key is copied because the erase below destroys the queue's own string.
    const std::string key = CardKeyList.front();
    CardKeyList.erase(CardKeyList.begin());
    slot = nullptr;
    if (!puData->cardDataList) continue;
    for (const auto& card : *puData->cardDataList) {
      if (card && card->Key == key) {
        slot = card.get();
        break;
      }
    }
  }
}

void DungeonCardData::OnShotCastleDeck(const CardData* card) {
  if (!card) return;
  for (CardData*& slot : Cards) {
    // Compared by address, so another card with the same key does not empty the slot.
    if (slot == card) {
      slot = nullptr;
      break;
    }
  }
  CardKeyList.push_back(card->Key);
}

}  // namespace qm
