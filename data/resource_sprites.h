// The pictures and colours of the game data's values: the icons of stats,
// prices, rewards and content locks, the frames of the four grades, and the
// backgrounds, outlines and tints of small reward cells, as sprites of the UI
// atlas (ResourceManager::GetSprite) or their names there.
#pragma once

#include <string>
#include <string_view>

#include "app/resource_manager.h"
#include "data/profile_enums.h"
#include "data/reward_data.h"
#include "data/table_enums.h"
#include "engine/core/math.h"

namespace qm {

class ResourceSprites {
 public:
  static const Sprite* GetSprite(eStatType type) { return ResourceManager::GetSprite(SpriteName(type)); }
  static const Sprite* GetSprite(ePriceType type) { return ResourceManager::GetSprite(SpriteName(type)); }
  static const Sprite* GetSprite(eRewardType type) { return ResourceManager::GetSprite(SpriteName(type)); }
  static const Sprite* GetSprite(eLockContentsType type) { return ResourceManager::GetSprite(SpriteName(type)); }
  static const Sprite* GetSpriteIcon(const RewardData& reward) { return ResourceManager::GetSprite(SpriteIconName(reward)); }
  static const Sprite* GetSpriteBGSmall(const RewardData& reward) { return ResourceManager::GetSprite(SpriteBGSmallName(reward)); }
  static const Sprite* GetSpriteOutlineSmall(const RewardData& reward) { return ResourceManager::GetSprite(SpriteOutlineSmallName(reward)); }
  static const Sprite* GetSpriteCardBG(eGradeType grade) { return ResourceManager::GetSprite(SpriteCardBGName(grade)); }
  static const Sprite* GetSpriteCardOutline(eGradeType grade) { return ResourceManager::GetSprite(SpriteCardOutlineName(grade)); }
  static const Sprite* GetSpriteRuneOutline(eGradeType grade) { return ResourceManager::GetSprite(SpriteRuneOutlineName(grade)); }
  static const Sprite* GetSpriteRuneBG(eGradeType) { return ResourceManager::GetSprite("Img_Artifact_Frame"); }
  static Color GetColorBGSmall(const RewardData& reward);
  static Color GetColorOutlineSmall(const RewardData& reward);
  static Color GetGradeColor(eGradeType grade);
  static Color GetRewardColor(const RewardData& reward);

  // The sprite names behind the lookups above; empty means no sprite.
  static std::string_view SpriteName(eStatType type);
  static std::string_view SpriteName(ePriceType type);
  static std::string_view SpriteName(eRewardType type);
  static std::string_view SpriteName(eLockContentsType type);
  static std::string SpriteIconName(const RewardData& reward);
  static std::string_view SpriteBGSmallName(const RewardData& reward);
  static std::string_view SpriteOutlineSmallName(const RewardData& reward);
  static std::string_view SpriteCardBGName(eGradeType grade);
  static std::string_view SpriteCardOutlineName(eGradeType grade);
  static std::string_view SpriteRuneOutlineName(eGradeType grade);
};

}  // namespace qm
