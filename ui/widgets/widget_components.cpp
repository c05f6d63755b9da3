/*
 * Ties widget classes to the strings by which the component registry knows them. Everything
 * happens in one function that fills the registry it is given and keeps no state of its own.
 * Register takes the concrete class as a template argument, which is why the header of each widget
 * is included here.
 */
#include "ui/widgets/widget_components.h"

#include "engine/assets/component_registry.h"
#include "ui/notice_icon.h"
#include "ui/zv_button.h"
#include "ui/widgets/ui_ability.h"
#include "ui/widgets/ui_artifact.h"
#include "ui/widgets/ui_battle_list.h"
#include "ui/widgets/ui_battle_pass.h"
#include "ui/widgets/ui_booster.h"
#include "ui/widgets/ui_building.h"
#include "ui/widgets/ui_card.h"
#include "ui/widgets/ui_card_progress.h"
#include "ui/widgets/ui_skin.h"
#include "ui/widgets/ui_unit_small_icon.h"
#include "ui/widgets/ui_emblem.h"
#include "ui/widgets/ui_icon_and_text.h"
#include "ui/widgets/ui_level_quest_frame.h"
#include "ui/widgets/ui_price.h"
#include "ui/widgets/ui_raw_image_uv_animation.h"
#include "ui/widgets/ui_reward_card.h"
#include "ui/widgets/ui_video_player.h"

namespace qm {

// Two names, VideoPlayer and UINoticeIcon, are registered only if the registry lacks them, so an
// earlier registration of either one stays in force. The rest are registered unconditionally, so a
// second call on the same registry would repeat them.
void RegisterWidgetComponents(ComponentRegistry& registry) {
  // The card face presses through the game's button, so a tutorial can point at it.
  registry.Register<ButtonEx>("ButtonEx");
  // Here and below the string is separate from the class name, though the two match. Renaming a
  // class must leave its string alone, or templates that use the old name no longer find it.
  registry.Register<UIIconAndText>("UIIconAndText");
  registry.Register<UIPrice>("UIPrice");
  registry.Register<UIEmblem>("UIEmblem");
  registry.Register<UIBoosterBuyButton>("UIBoosterBuyButton");
  registry.Register<UIBoosterIndicator>("UIBoosterIndicator");
  registry.Register<UIAbility>("UIAbility");
  // The engine's video player has no name of its own in templates yet.
  if (!registry.HasComponent("VideoPlayer")) registry.Register<VideoPlayer>("VideoPlayer");
  // On waking, this widget looks for a VideoPlayer component on its own object when its slot is
  // still empty, so a template may need both names.
  registry.Register<UIVideoPlayer>("UIVideoPlayer");
  // The widgets' notice dots are the framework's notice marks.
  if (!registry.HasComponent("UINoticeIcon")) registry.Register<UINoticeIcon>("UINoticeIcon");
  registry.Register<UIRawImageUVAnimation>("UIRawImageUVAnimation");
  registry.Register<UIRawImageUVAnimationCloud>("UIRawImageUVAnimationCloud");
  registry.Register<UICardProgress>("UICardProgress");
  registry.Register<UICard>("UICard");
  registry.Register<UICardSmall>("UICardSmall");
  registry.Register<UIArtifact>("UIArtifact");
  registry.Register<UISkin>("UISkin");
  registry.Register<UISkinSmall>("UISkinSmall");
  registry.Register<UIBuff>("UIBuff");
  registry.Register<UISpecialAbilityCard>("UISpecialAbilityCard");
  registry.Register<UIBuilding>("UIBuilding");
  registry.Register<UIRewardItemCard>("UIRewardItemCard");
  registry.Register<UIRewardItemCardWithCount>("UIRewardItemCardWithCount");
  registry.Register<UIRewardSmallCard>("UIRewardSmallCard");
  // The common base UIBaseUnitSmallIcon has no name here, so a template picks one of these three
  // kinds. The boss kind adds no members to that base but still needs its own line to be usable by
  // name.
  registry.Register<UICharacterSmallIcon>("UICharacterSmallIcon");
  registry.Register<UIMonsterSmallIcon>("UIMonsterSmallIcon");
  registry.Register<UIBossMonsterSmallIcon>("UIBossMonsterSmallIcon");
  registry.Register<UIArenaFrame>("UIArenaFrame");
  registry.Register<UIArenaListFrame>("UIArenaListFrame");
  registry.Register<UIPvPListFrame>("UIPvPListFrame");
  registry.Register<UIArenaListRewardFrame>("UIArenaListRewardFrame");
  registry.Register<UIPvPListRewardFrame>("UIPvPListRewardFrame");
  registry.Register<UIArenaProgress>("UIArenaProgress");
  registry.Register<UIPvPProgress>("UIPvPProgress");
  registry.Register<UILevelQuestFrame>("UILevelQuestFrame");
  registry.Register<UIBattlePassProgress>("UIBattlePassProgress");
  registry.Register<UIBattlePassRewardFrame>("UIBattlePassRewardFrame");
  registry.Register<UIPvPBattlePassRewardFrame>("UIPvPBattlePassRewardFrame");
  registry.Register<UIBattlePassColumnFrame>("UIBattlePassColumnFrame");
  registry.Register<UIBattlePassRewardTimerFrame>("UIBattlePassRewardTimerFrame");
}

}  // namespace qm
