/*
 * Turns battle messages into updates of the battle display. A message first goes through the
 * common handler, which maps its name to calls on the HUD, and then the arena or PvP form adds
 * what its own view has, such as the portal's or the enemy castle's HP. Payloads are checked for
 * their types before they are read, while the HP and time shown are fetched from the dungeon data
 * by the view. The companion sub-states added on entry are remembered in a list, so that leaving
 * removes those and no others.
 */
#include "battle/flow/ui/ui_dungeon_state.h"

#include <string>

#include "app/base_effect.h"
#include "app/effect_manager.h"
#include "app/localize_manager.h"
#include "battle/flow/ui/ui_banner_effects.h"
#include "data/artifact_data.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/option_data.h"
#include "data/table_collection.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/haptics.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "foundation/util_wait.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "ui/ui_manager.h"
#include "ui/ui_popover.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"
#include "ui/widgets/ui_artifact.h"

namespace qm {
namespace {

constexpr std::string_view kManaArrivalSound = "Sound_SFX_Action_49";
constexpr std::string_view kArenaStartText = "Localize_Common_55";
constexpr std::string_view kPvPStartText = "Localize_Common_260";
constexpr float kPvPBannerDelay = 0.5f;

// Gives null when the message does not carry these types, so a caller can test and read in one
// step.
template <class... Ts>
const EventParam<Ts...>* Params(const EventMessage& msg) {
  return IsType<Ts...>(msg.InParams) ? Cast<Ts...>(msg.InParams) : nullptr;
}

// A missing or mistyped flag reads as false, so such a message switches the shot colliders off.
bool BoolParam(const EventMessage& msg) {
  const auto* p = Params<bool>(msg);
  return p && p->item1;
}

// The world position of the side's mana anchor now; the origin for a side without one.
Vector3 ManaTarget(const UIDungeonHud& hud, eTeamType team) {
  // The last branch is a temporary, so the whole expression yields a copy, and binding it to a
  // const reference keeps that copy alive to the end of the function.
  const Ref<RectTransform>& anchor = team == eTeamType::Mine    ? hud.rectMineMpOffset
                                     : team == eTeamType::Enemy ? hud.rectEnemyMpOffset
                                                                : Ref<RectTransform>();
  if (RectTransform* rect = anchor.Get()) return rect->transform().position();
  return {};
}

void FlyMana(const UIDungeonHud& hud, eTeamType team, float amount, Vector3 start) {
  // Team and amount are captured by value and the dungeon is looked up on arrival, because the
  // battle may be over by then. The mana is added before OnMana goes out, so a listener already
  // reads the new total.
  auto arrive = [team, amount](int) {
    if (DungeonData* dungeon = Data::Dungeon()) dungeon->AddCastleMP(team, amount);
    PlayUISound(kManaArrivalSound);
    UIStateManager::Send(EventName::OnMana, team);
  };
  EffectManager::Instance().ShowEffectGoods(EffectName::EffectMove_Mana, start, ManaTarget(hud, team), 1, 1, arrive);
}

}  // namespace

namespace {
template <class S>
void AddCompanion(UIStateManager& hub, std::vector<UISubState_Base*>& added) {
  if (hub.GetSubState<S>()) return;
  // A sub-state the hub could not add is not recorded, so the removal loop meets no null entries.
  if (S* state = hub.AddSubStateImmediately<S>()) added.push_back(state);
}
}  // namespace

void UIDungeonStateCommon::AddCompanions(UIStateManager* hub, std::vector<UISubState_Base*>& added) {
  // Cleared even without a hub, so a later removal cannot act on pointers from an earlier stay.
  added.clear();
  if (!hub) return;
  AddCompanion<UIToastState>(*hub, added);
  AddCompanion<UITutorialState>(*hub, added);
  AddCompanion<UIPopoverState>(*hub, added);
}

void UIDungeonStateCommon::RemoveCompanions(UIStateManager* hub, std::vector<UISubState_Base*>& added) {
  if (hub)
    for (UISubState_Base* state : added) hub->RemoveSubState(state);
  // The hub has dropped these sub-states, so the pointers must not be kept past this point.
  added.clear();
}

void UIDungeonStateCommon::OnSlingHit() {
  if (Data::Option().isVibration) Engine::Get().Service<Haptics>().PlaySoftImpact();
}

void UIDungeonStateCommon::ShowStartBanner(std::string_view textKey) {
  Transform* root = UIManager::IsValid() ? UIManager::Instance()->UIEffectRoot() : nullptr;
  auto* banner = root ? EffectManager::Instance().ShowEffect<UIGameStartEffect>("UIGameStartEffect", *root)
                     : nullptr;
  // A missing UI root and a missing effect end the same way: one warning, and the battle goes on
  // without a banner.
  if (!banner) {
    Log::WarnOnce("UIDungeonState.StartBanner", "The battle display cannot show the start banner \"UIGameStartEffect\"");
    return;
  }
  // The text is set before the banner is activated, so it does not appear with wording from an
  // earlier use.
  banner->SetText(LocalizeManager::Localize(textKey));
  banner->gameObject().SetActive(true);
  banner->Play();
}

// One message takes one branch. A name not listed does nothing here and is left to the arena or
// PvP form, which sees the same message afterwards.
void UIDungeonStateCommon::OnEvent(UIDungeonHud& hud, const EventMessage& msg) {
  const std::string_view m = msg.Msg;
  if (m == EventName::OnCastleHP || m == EventName::OnCastleDamage) {
    // The payload is not needed: the HUD reads the current HP of the player's castle, whichever
    // side the message is about.
    hud.OnReflashHp();
  } else if (m == EventName::OnSuddenDeath) {
    hud.OnSuddenDeath();
  } else if (m == EventName::OnSuddenDeathCountDown) {
    hud.OnReflashCountDown();
  } else if (m == EventName::OnStartStage || m == EventName::CharacterShot || m == EventName::SkillShot) {
    hud.OnRefresh();
  } else if (m == EventName::OnTimeOver) {
    hud.OnTimeOver();
    hud.OnRefresh();
  } else if (m == EventName::ShotLeft) {
    // The number is the index into AnimationMPCosts: 0 for a left shot, 1 for a right one.
    hud.OnManaAnimation(0);
  } else if (m == EventName::ShotRight) {
    hud.OnManaAnimation(1);
  } else if (m == EventName::ShotColliderEnable) {
    hud.SetContorllerColliderEnable(BoolParam(msg));
  } else if (m == EventName::ShotColliderLeftEnable) {
    hud.SetContorllerColliderLeftEnable(BoolParam(msg));
  } else if (m == EventName::ShotColliderRightEnable) {
    hud.SetContorllerColliderRightEnable(BoolParam(msg));
  } else if (m == EventName::OnSlingInfoShow) {
    // The card and the haptic tap hang on the same check, so a message without an id and amount
    // gives neither.
    if (const auto* p = Params<std::string, float>(msg)) {
      hud.OnShowSlingInfo(p->item1, p->item2);
      OnSlingHit();
    }
  } else if (m == EventName::OnSlingInfoHide) {
    // The card sends this when its slide out has ended; handling it is what puts the card back in
    // the pool.
    if (const auto* p = Params<std::string>(msg)) hud.OnHideSlingInfo(p->item1);
  } else if (m == EventName::OnManaPotionEffect) {
    if (const auto* p = Params<eTeamType, float, Vector3>(msg))
      FlyMana(hud, p->item1, p->item2, p->item3);
    else
      Log::WarnOnce("UIDungeonState.ManaParams", "\"OnManaPotionEffect\" came without its team, amount and position");
  }
}

void UIDungeonArenaState::OnEvent(EventMessage& msg) {
  // The common handling goes first, so the HUD is already refreshed when the start banner appears.
  UIDungeonState::OnEvent(msg);
  UIDungeonArenaView* view = View();
  const std::string_view m = msg.Msg;
  if (m == EventName::OnStartStage) {
    // Needs no view, as the banner hangs under the UI effect root; it is left out while the battle
    // tutorial runs.
    if (!Data::Game().IsTutorial(eTutorialType::Battle)) UIDungeonStateCommon::ShowStartBanner(kArenaStartText);
  } else if (m == EventName::OnPortalHP) {
    if (view) view->OnRefreshPortalHP();
  } else if (m == EventName::OnSummonMonster) {
    if (view) view->OnRefresh();
  }
}

void UIDungeonPvPState::OnEvent(EventMessage& msg) {
  UIDungeonState::OnEvent(msg);
  UIDungeonPvPView* view = View();
  const std::string_view m = msg.Msg;
  if (m == EventName::OnStartStage) {
    if (view) {
      // The view hid both artifact icons on entry; the start of the stage is when they are
      // revealed and filled.
      if (AnimationPlayer* reveal = view->AnimationArtifact.Get()) reveal->OnPlay();
      view->OnReflashArtifact();
    }
    // The callback captures nothing, so it does not depend on this sub-state still being there
    // half a second later.
    Util::WaitSecond([] { UIDungeonStateCommon::ShowStartBanner(kPvPStartText); }, kPvPBannerDelay, TaskSegment::Scaled);
  } else if (m == EventName::OnCastleDamage || m == EventName::OnCastleHP) {
    const auto* team = Params<eTeamType>(msg);
    // The common handler has already redrawn the player's castle for this message, so only one
    // that names the enemy is of interest here.
    if (view && team && team->item1 == eTeamType::Enemy) view->OnReflashEmemyHP();
  } else if (m == EventName::OnPvPDungeonArtifactSelect) {
    const auto* p = Params<UIArtifact*>(msg);
    // The payload is the tapped icon. No icon, no artifact on it or no table row all lead to a
    // null row, and no popover opens.
    const ArtifactData* artifact = p && p->item1 ? p->item1->ArtifactData() : nullptr;
    const TableRuneData* row = artifact ? artifact->TableRuneData() : nullptr;
    if (!row) return;
    // The localised description is itself a format string, into which the artifact's ability text
    // is filled.
    std::string text = Format(LocalizeManager::Localize(row->desc_key), artifact->GetAbilityText());
    UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(std::move(text)));
  }
}

}  // namespace qm
