/*
 * Runs the lobby shell: it owns the choice of tab, slides between tabs and copies gold, gems,
 * level and experience from the user data into the models. Nearly all of it is reached through
 * messages in OnEvent, which check locks, update a model and then refresh the view.
 * SetLobbySubState, SetCurState and OnStateMove form one path: find or add the tab, remember the
 * old one, then slide both. The old tab stays a live sub state until its slide completes, so
 * prevState_ and the tweens have to be kept in step.
 */
#include "lobby/ui_lobby_state.h"

#include "app/event_state_manager.h"
#include "app/localize_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "lobby/ui_lobby_arena.h"
#include "lobby/ui_lobby_challenge.h"
#include "lobby/ui_lobby_view.h"
#include "ui/notice_icon.h"
#include "ui/ui_manager.h"
#include "ui/ui_popover.h"
#include "ui/ui_toast.h"

namespace qm {

void UILobbyModel::Init() {
  const UserData& user = Data::User();
  gold = user.gold;
  gem = user.gem;
  level = user.level;
  exp = user.exp;
  // Starting at the present level keeps the popup for levels gained from now on; the level the
  // player came in with is not announced.
  levelPopup = level;
  prevGold = gold, prevGem = gem, prevLevel = level, prevExp = exp;
}

// ---------------------------------------------------------------- tabs

void UILobbyTabState::OnEnter() {
  UISubState_Base::OnEnter();
  // The panel is switched on here and off in OnExit, so both tabs are visible for as long as the
  // old one is still a sub state.
  if (RectTransform* panel = Panel()) panel->gameObject().SetActive(true);
}

void UILobbyTabState::OnExit() {
  UISubState_Base::OnExit();
  if (RectTransform* panel = Panel()) panel->gameObject().SetActive(false);
}

// The same panel serves as the moving part of a slide and as the target under which its tweens are
// killed.
Transform* UILobbyTabState::OwnerView() { return Panel(); }

namespace {
UILobbyMainView* LobbyView() {
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  return manager ? dynamic_cast<UILobbyMainView*>(manager->GetUILobbyView()) : nullptr;
}
}  // namespace


// ---------------------------------------------------------------- shell

UILobbyState::UILobbyState()
    : SubStateTypes{UIStateType::Of<UILobbyShopState>(), UIStateType::Of<UILobbyCardState>(),
                    UIStateType::Of<UILobbyArenaState>(), UIStateType::Of<UILobbyTavrendelState>(),
                    UIStateType::Of<UILobbyChallengeState>()} {}

UILobbyMainView* UILobbyState::View() const { return LobbyView(); }

void UILobbyState::OnEnter() {
  UISubState_Base::OnEnter();
  // Toasts, popovers and tutorials are added before the first tab is requested below, since
  // opening a tab can already call for them. OnExit removes the same three.
  if (Owner) {
    Owner->AddSubStateImmediately<UIToastState>();
    Owner->AddSubStateImmediately<UIPopoverState>();
    Owner->AddSubStateImmediately<UITutorialState>();
  }
  // The model has to be in place before the messages below: the OnGold branch returns without one.
  if (!Model) Model = &UILobbyModel::Instance();
  if (UILobbyMainView* view = View()) view->OnEnter(*Model);
  // The first tab is opened through the same message as a later tab change, so the lock check
  // applies here too.
  UIStateManager::Send(EventName::OnArenaTab);
  UIStateManager::Send(EventName::OnGold);
}

void UILobbyState::OnExit() {
  UISubState_Base::OnExit();
  // A slide still running would remove its old tab after the shell is gone.
  TweenSystem& tweens = Engine::Get().Service<TweenSystem>();
  // The panels are asked from the states, so this has to come before the states are removed.
  for (UISubState_Base* tab : {curState_, prevState_})
    if (tab && tab->OwnerView()) tweens.KillTarget(*tab->OwnerView());
  if (Owner && curState_) Owner->SetRemoveSubStateImmediately(curState_);
  curState_ = nullptr;
  if (Owner && prevState_ && prevState_ != curState_) Owner->SetRemoveSubStateImmediately(prevState_);
  prevState_ = nullptr;
  if (Owner) {
    Owner->SetRemoveSubStateImmediately(UIStateType::Of<UIToastState>());
    Owner->SetRemoveSubStateImmediately(UIStateType::Of<UIPopoverState>());
    Owner->SetRemoveSubStateImmediately(UIStateType::Of<UITutorialState>());
  }
}

bool UILobbyState::ToastWhenLocked(eLockContentsType content) {
  GameData& game = Data::Game();
  // False means unlocked and nothing shown; true means the toast is out and the caller should
  // stop. Callers use it as both test and answer.
  if (!game.IsLockContents(content)) return false;
  const std::string text = Format(LocalizeManager::Localize(kLockToast), game.GetLockContentsLevel(content));
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(text));
  return true;
}

void UILobbyState::OnTabRequest(eLockContentsType content, UIStateType type, bool toast) {
  // Both ways refuse a locked tab, but only with toast set is the player told why. The card tab is
  // the one that asks for silence.
  if (toast ? ToastWhenLocked(content) : Data::Game().IsLockContents(content)) return;
  SetLobbySubState(type);
}

void UILobbyState::OnEvent(EventMessage& msg) {
  GameData& game = Data::Game();
  const std::string& m = msg.Msg;
  if (m == EventName::OnArenaTab) {
    if (game.IsLockContents(eLockContentsType::ArenaTab)) return;
    SetLobbySubState<UILobbyArenaState>();
    // Set once the arena tab is really current. Until then ArenaModel is null and the star and
    // trophy branches below skip their work.
    if (dynamic_cast<UILobbyArenaState*>(curState_)) ArenaModel = &UILobbyArenaTabModel::Instance();
  } else if (m == EventName::OnCardTab) {
    OnTabRequest(eLockContentsType::CardTab, UIStateType::Of<UILobbyCardState>(), false);
  } else if (m == EventName::OnShopTab) {
    OnTabRequest(eLockContentsType::ShopTab, UIStateType::Of<UILobbyShopState>(), true);
  } else if (m == EventName::OnTavrendelTab) {
    OnTabRequest(eLockContentsType::TavredelTab, UIStateType::Of<UILobbyTavrendelState>(), true);
  } else if (m == EventName::OnChallengeTab) {
    OnTabRequest(eLockContentsType::ChallangeTab, UIStateType::Of<UILobbyChallengeState>(), true);
  } else if (m == EventName::OnForceArenaTab) {
    if (game.IsLockContents(eLockContentsType::ArenaTab)) return;
    // SetLobbySubState returns early for the tab already open, so entering again has to be done
    // directly; this is what lets the arena tab refill itself and schedule its post-battle chain
    // again.
    if (auto* arena = dynamic_cast<UILobbyArenaState*>(curState_))
      arena->OnEnter();
    else
      SetLobbySubState<UILobbyArenaState>();
  } else if (m == EventName::OnRestore) {
    UIStateManager::Send(EventName::OnRefreshGoods);
  } else if (m == EventName::OnRefreshGoods || m == EventName::OnNewDay) {
    if (m == EventName::OnNewDay) NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::Attendance);
    if (!Model) return;
    Model->gold = game.User().gold;
    Model->gem = game.User().gem;
    if (UILobbyMainView* view = View()) view->OnRefesh();
  } else if (m == EventName::OnForceReflashGoods) {
    if (!Model) return;
    Model->Init();
    if (UILobbyMainView* view = View()) view->OnRefesh();
  } else if (m == EventName::OnGold || m == EventName::OnGem) {
    if (!Model) return;
    const bool gold = m == EventName::OnGold;
    (gold ? Model->gold : Model->gem) = gold ? game.User().gold : game.User().gem;
    if (UILobbyMainView* view = View()) gold ? view->OnReflashGold() : view->OnReflashGem();
  } else if (m == EventName::OnUserLevel) {
    if (!Model) return;
    // Must be compared before level is overwritten below. Going from level 4 with 80 experience to
    // level 5 with 10, the old 80 belongs to another level, so the previous value restarts at 0
    // and the change runs upwards from 0 to 10.
    if (Model->level < game.User().level) Model->prevExp = 0;
    Model->exp = game.User().exp;
    Model->level = game.User().level;
    if (UILobbyMainView* view = View()) {
      view->OnReflashExp();
      view->OnReflashLevel();
    }
    // Asked after the model and the view are up to date, so the popup does not come ahead of the
    // new level.
    EventStateManager::Send(EventName::OnCheckLevelUp);
  } else if (m == EventName::OnCheckLevelUp) {
    OnCheckLevelUp();
  } else if (m == EventName::OnCheckTutorial) {
    OnCheckTutorial();
  } else if (m == EventName::OnClearStar) {
    if (!ArenaModel) return;
    // Zeroing both values leaves no difference to count down through; the reward flag goes up
    // because a cleared bar stands for a tier that was reached.
    ArenaModel->prevStar = 0;
    ArenaModel->star = 0;
    ArenaModel->battlePassReward = true;
  } else if (m == EventName::OnStar) {
    if (!ArenaModel) return;
    // prevStar is not touched, so the difference to the new count remains visible to whoever draws
    // it.
    ArenaModel->tire = game.User().battlePassData.Tier();
    ArenaModel->star = game.User().battlePassData.ViewStar();
    ArenaModel->battlePassReward = game.GetNoticeIconMark(eNoticeIconType::BattlePass) != eNoticeMarkType::None;
  } else if (m == EventName::OnTrophy) {
    if (ArenaModel) ArenaModel->trophy = game.User().trophy;
  }
}

void UILobbyState::SetLobbySubState(UIStateType type) {
  // Asking for the open tab changes nothing, so repeated taps do not restart a slide.
  if (curState_ && type.Matches(*curState_)) return;
  if (!Owner) return;
  // A tab of this type can still be on its way out. Going from arena to card and quickly back
  // finds the old arena state here; it is entered again and reused, and a second one is not added.
  if (UISubState_Base* sliding = AsUISubState(Owner->SubFSM ? Owner->SubFSM->GetCurrState(type) : nullptr)) {
    SetCurState(sliding);
    sliding->OnEnter();
    if (auto* tab = dynamic_cast<UILobbyTabState*>(sliding)) tab->OnReset();
    // The arena state is not a UILobbyTabState, so the cast above misses it and it needs its own.
    if (auto* arena = dynamic_cast<UILobbyArenaState*>(sliding)) arena->OnReset();
  } else {
    SetCurState(Owner->AddSubStateImmediately(type));
  }
  if (UILobbyMainView* view = View()) {
    view->OnRefesh();
    view->OnReflashTab(curState_);
  }
  NoticeIconManager::Instance().OnRenewalNoticeAll();
}

void UILobbyState::SetCurState(UISubState_Base* value) {
  // The first tab has no predecessor: prevState_ is null, and it appears without a slide.
  if (curState_) {
    prevState_ = curState_;
    curState_ = value;
    OnStateMove(value, prevState_);
  } else {
    curState_ = value;
    if (prevState_) OnStateMove(value, prevState_);
  }
  // Called after the slide has been set up and also when there was none, so the new tab becomes
  // active either way.
  if (value) value->OnActive();
}

void UILobbyState::OnStateMove(UISubState_Base* current, UISubState_Base* prev) {
  if (!current || !prev) return;
  auto* next = dynamic_cast<RectTransform*>(current->OwnerView());
  auto* old = dynamic_cast<RectTransform*>(prev->OwnerView());
  if (!next || !old) return;
  bool fromLeft = false;
  // SubStateTypes holds the tabs from left to right, and whichever of the two is met first lies
  // further left. From card to arena, card is found first and the new tab comes from the right;
  // from arena to card, the new tab is found first and comes from the left.
  for (const UIStateType& type : SubStateTypes) {
    if (type.IsExactly(*current)) {
      fromLeft = true;
      break;
    }
    if (type.IsExactly(*prev)) break;
  }
  const float start = fromLeft ? -kSlideShift : kSlideShift;
  const float shift = fromLeft ? kSlideShift : -kSlideShift;
  // Both panels get exact starting places, because an interrupted slide may have left them partway
  // and the tween ends are worked out from these anchors. With a shift of 1 and a move to the
  // right, next goes from 1..2 to 0..1 while old goes from 0..1 to -1..0.
  old->SetAnchors({0, 0}, {1, 1});
  next->SetAnchors({start, 0}, {start + 1, 1});
  TweenSystem& tweens = Engine::Get().Service<TweenSystem>();
  // Ends earlier slides of these two panels. Left alive, they would write the same anchors, and
  // the completion of the old one would remove a tab the player has just returned to.
  tweens.KillTarget(*next);
  tweens.KillTarget(*old);
  auto anchorTween = [&tweens, shift](RectTransform& panel, bool min) {
    const Vector2 from = min ? panel.anchorMin() : panel.anchorMax();
    RectTransform* p = &panel;
    return tweens
        .To<Vector2>(panel, [p, min] { return min ? p->anchorMin() : p->anchorMax(); },
                     [p, min](Vector2 v) {
                       if (min) {
                         p->SetAnchorMin(v);
                         // Zero offsets keep the panel's edges exactly on its anchors, so moving
                         // the anchors moves the whole panel at its full size.
                         p->SetOffsetMin({0, 0});
                       } else {
                         p->SetAnchorMax(v);
                         p->SetOffsetMax({0, 0});
                       }
                     },
                     Vector2{from.x + shift, from.y}, kSlideSeconds);
  };
  anchorTween(*next, true);
  anchorTween(*next, false);
  anchorTween(*old, true);
  // One of the four tweens carries the completion, and they all last equally long, so the old tab
  // is removed a single time.
  anchorTween(*old, false).OnComplete([this, prev] {
    NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::RuneTab);
    if (Owner) Owner->SetRemoveSubStateImmediately(prev);
    // prevState_ may have moved on: after arena to card to shop in quick succession it is card
    // when arena's slide ends, and clearing it then would lose track of card.
    if (prevState_ == prev) prevState_ = nullptr;
    // Tutorials wait for the end of the slide, when the new tab stands in its place.
    OnCheckTutorial();
  });
}

void UILobbyState::OnCheckLevelUp() {
  if (!Model) return;
  const int level = Data::User().level;
  // levelPopup is the highest level already announced. Jumping from 3 to 5 opens one popup, and
  // the value is raised before the message goes out, so a second check for level 5 stops here.
  if (Model->levelPopup >= level) return;
  Model->levelPopup = level;
  UIStateManager::Send("OpenUserLevelUpPpoup");
}

void UILobbyState::OnCheckTutorial() {
  GameData& game = Data::Game();
  if (game.IsTutorial()) return;
  const eTutorialType type = game.GetStartTutorialType();
  if (type == eTutorialType::None) return;
  // These four start only while the arena tab is current; on another tab the method returns, and
  // the check after a later slide to the arena tab picks them up. Other types start on whatever
  // tab is open.
  const bool onArenaTab = type == eTutorialType::LevelQuest || type == eTutorialType::BattlePass ||
                          type == eTutorialType::Quest || type == eTutorialType::GuideQuestStart;
  if (onArenaTab && !dynamic_cast<UILobbyArenaState*>(curState_)) return;
  UIStateManager::Send(EventName::OnRefreshLobbyArenaTopUI);
  UIStateManager::Send(EventName::OnStartTutorial, type);
}

}  // namespace qm
