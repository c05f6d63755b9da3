/*
 * Resolves a battle side's cards by key, with deck positions going through the same search.
 */
#include "data/player_user_data.h"

#include "data/game_data.h"

namespace qm {

CardData* PlayerUserData::GetCardData(std::string_view key) const {
  if (cardDataList) {
    for (const auto& card : *cardDataList) {
      if (card && card->Key == key) return card.get();
    }
  }
  // Also reached when the side has no list; the returned pointer stays owned by its container.
  auto side = game_.SideCardDic.find(std::string(key));
  return side != game_.SideCardDic.end() ? side->second.get() : nullptr;
}

CardData* PlayerUserData::GetDeckCardData(int index) const {
  if (!deckData || index < 0 || index >= deckData->Count()) return nullptr;
  return GetCardData(deckData->Item(index));
}

}  // namespace qm
