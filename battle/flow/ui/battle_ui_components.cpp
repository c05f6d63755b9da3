/*
 * Makes the battle's display, banner effect and popup view classes known to the component
 * registry, so that content can name them. Only the scene side is set up here; which popup opens
 * on which event is decided by the route table of DungeonUI_Running.
 */
#include "battle/flow/ui/battle_ui_components.h"

#include "battle/flow/ui/ui_banner_effects.h"
#include "battle/flow/ui/ui_battle_find_invader.h"
#include "battle/flow/ui/ui_battle_info_popups.h"
#include "battle/flow/ui/ui_dungeon_sling_info.h"
#include "battle/flow/ui/ui_game_clear_popup.h"
#include "battle/flow/ui/ui_game_failed_popup.h"
#include "battle/flow/ui/ui_game_pvp_result_popup.h"
#include "battle/flow/ui/ui_pvp_artifact_popup.h"
#include "battle/flow/ui/ui_dungeon_view.h"
#include "battle/flow/ui/ui_slider_multi.h"
#include "engine/assets/component_registry.h"

namespace qm {

void RegisterBattleUIComponents(ComponentRegistry& registry) {
  registry.Register<UISliderMulti>("UISliderMulti");
  registry.Register<UIDungeonSlingInfo>("UIDungeonSlingInfo");
  registry.Register<UIDungeonSlingInfoFrame>("UIDungeonSlingInfoFrame");
  registry.Register<UIDungeonArenaView>("UIDungeonArenaView");
  registry.Register<UIDungeonPvPView>("UIDungeonPvPView");
  registry.Register<UIGameStartEffect>("UIGameStartEffect");
  registry.Register<UIStageStartEffect>("UIStageStartEffect");
  registry.Register<UIWaveStartEffect>("UIWaveStartEffect");
  registry.Register<UIArenaStartEffect>("UIArenaStartEffect");
  registry.Register<UIGameAbilityDescEffect>("UIGameAbilityDescEffect");
  // From here through UIArenaMonsterInfoPopupView, each view has a state of the matching name in
  // that route table, so adding a popup of this kind takes an entry in both places.
  registry.Register<UIGameFailedPopupView>("UIGameFailedPopupView");
  registry.Register<UIGameClearPopupView>("UIGameClearPopupView");
  registry.Register<UIGamePvPWinPopupView>("UIGamePvPWinPopupView");
  registry.Register<UIGamePvPLosePopupView>("UIGamePvPLosePopupView");
  registry.Register<UIGamePvPSurrenderPopupView>("UIGamePvPSurrenderPopupView");
  registry.Register<UIGamePvPArtifactSelectPopupView>("UIGamePvPArtifactSelectPopupView");
  registry.Register<UIGamePvPArtifactSelectAfterPopupView>("UIGamePvPArtifactSelectAfterPopupView");
  // The spelling "Waitng" is part of the registered name, so correcting it here alone would cut
  // off content that uses it.
  registry.Register<UIPvPWaitngForPlayerPopupView>("UIPvPWaitngForPlayerPopupView");
  registry.Register<UIGamePausePopupView>("UIGamePausePopupView");
  registry.Register<UIGameResultPopupView>("UIGameResultPopupView");
  registry.Register<UIGameSpecialAbilityPopupView>("UIGameSpecialAbilityPopupView");
  registry.Register<UIGameWaveClearPopupView>("UIGameWaveClearPopupView");
  registry.Register<UIArenaMonsterInfoPopupView>("UIArenaMonsterInfoPopupView");
  // Unlike the popups above, this view has no entry in the route table.
  registry.Register<UIBattleFindInvaderView>("UIBattleFindInvaderView");
}

}  // namespace qm
