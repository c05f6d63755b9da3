// The cheats on the collection: owning and levelling cards, artifacts,
// skins, buildings and buffs one by one or all of a kind, card copies and
// card trophies, and the popups a tester opens by their messages. A key the
// tables do not know is refused with a red line naming it, so no record
// without a row reaches the saved profile.
#pragma once

#include <string>

namespace qm::CollectionCheats {

void OpenCardAll(const std::string& arg);
void OpenArtifactAll(const std::string& arg);
void OpenSkinAll(const std::string& arg);
void OpenBuildingAll(const std::string& arg);
void OpenBuffAll(const std::string& arg);
void OpenCard(const std::string& arg);
void OpenArtifact(const std::string& arg);
void OpenSkin(const std::string& arg);
void OpenBuilding(const std::string& arg);
void OpenBuff(const std::string& arg);
void AddCard(const std::string& arg);
void CardTrophy(const std::string& arg);
void CardTrophyAll(const std::string& arg);
void CompleteTavrendelCastleQuest();

// The whole argument as a UI message without parameters: it opens only what
// a state answers to by that name.
void OpenPopup(const std::string& arg);
// A personal offer the player meets the condition of, drawn at random and
// counted as shown; none: nothing.
void OpenPromotionPopup(const std::string& arg);
void OpenAdChancePopup(const std::string& arg);
void OpenClearPopup(const std::string& arg);
void RewardItem(const std::string& arg);
// The personal offers sorted again: buyable first, then by priority.
void ShopPersonalReflash();

}  // namespace qm::CollectionCheats
