/*
 * Drives the arena home tab: the model holds the numbers on show, the view draws them, and the
 * state turns messages and tab changes into view calls. Values come from the shared game data;
 * UILobbyArenaTabModel keeps a current and a previous copy of some of them, so a counter can run
 * from the old number to the new one. Entering the tab fills the view and then, unless a season
 * end or a PvP result takes over, schedules the post-battle chain. Delayed callbacks look the view
 * up again instead of holding it, since it can be gone by the time they run.
 */
#include "lobby/ui_lobby_arena.h"

#include "app/effect_manager.h"
#include "app/localize_manager.h"
#include "app/popup_callback.h"
#include "app/resource_manager.h"
#include "app/timer_manager.h"
#include "data/arena_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/shop_data.h"
#include "data/shop_menu_data.h"
#include "data/table_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "foundation/util_wait.h"
#include "lobby/ui_lobby_state.h"
#include "lobby/ui_lobby_view.h"
#include "services/game_service_manager.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "ui/notice_icon.h"
#include "ui/ui_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"
#include "ui/widgets/ui_battle_list.h"
#include "ui/widgets/ui_battle_pass.h"
#include "ui/zv_button.h"

namespace qm {

// ---------------------------------------------------------------- model

void UILobbyArenaTabModel::Init() {
  // Current and previous values are set equal, so a refresh right after this has no difference to
  // count through. The constructor calls this too, so user data has to be readable before the
  // first Instance().
  GameData& game = Data::Game();
  tire = game.User().battlePassData.Tier();
  star = game.User().battlePassData.ViewStar();
  trophy = game.User().trophy;
  prevTier = tire, prevStar = star, prevTrophy = trophy;
  battlePassReward = prevBattlePassReward = game.GetNoticeIconMark(eNoticeIconType::BattlePass) != eNoticeMarkType::None;
}

void UILobbyArenaTabModel::OnNewDay() {
  // The prev values, trophies and tier are left alone; a later refresh can still see what changed.
  GameData& game = Data::Game();
  star = game.User().battlePassData.ViewStar();
  battlePassReward = game.GetNoticeIconMark(eNoticeIconType::BattlePass) != eNoticeMarkType::None;
}

// ---------------------------------------------------------------- view

namespace {

// The position in this list is the contract: LoadFields stores each path at the same index, Awake
// binds in this order, and the click handlers use fixed indices. Inserting or moving a name means
// changing Awake with it, and the length has to stay equal to kPaths (24, indices 0 to 23).
constexpr const char* kNames[] = {
    "TextScore", "TextSeason", "TextPigBankGold", "TextFreeCardPackCoolTime", "ImageTrophy", "ImageBattlePassStar",
    "BattlePassProgress", "ArenaFrame", "ArenaProgress", "NoticeButtonLevelQuest", "NoticeButtonBattlePass",
    "NoticeButtonQuest", "NoticeButtonFreeCardPack", "NoticeButtonAttendance", "NoticeButtonGuideQuest",
    "GoPigBankButton", "GoArenaPackageButton", "GoBestTrophy", "GoBattleFinger", "ImageMoreButton", "ImagePvPButton",
    "ButtonBattle", "ButtonPvP", "ButtonMore"};

UILobbyMainView* LobbyView() {
  // Yields null when the UI manager is gone or its lobby view is of another type, so callers have
  // to test the result.
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  return manager ? dynamic_cast<UILobbyMainView*>(manager->GetUILobbyView()) : nullptr;
}

UILobbyArenaView* ArenaView() { return LobbyView() ? LobbyView()->ArenaView.Get() : nullptr; }

void Show(Ref<Transform>& object, bool on) {
  // An unbound reference is skipped, so a layout without the object still works.
  if (Transform* t = object.Get()) t->gameObject().SetActive(on);
}

// A missing target gives the zero vector, so an effect still gets a position to fly to.
Vector3 WorldOf(Transform* target) { return target ? target->position() : Vector3{}; }

void SendLockToast(eLockContentsType content) { UILobbyState::ToastWhenLocked(content); }

}  // namespace

bool UILobbyArenaView::LoadFields(const Fields& fields) {
  // Only the paths are kept here; Awake turns them into references, so the fields have to be
  // loaded before it runs.
  for (int i = 0; i < kPaths; ++i) paths_[i] = fields.String(kNames[i]);
  return IUIBaseView<UILobbyArenaTabModel>::LoadFields(fields);
}

void UILobbyArenaView::Awake() {
  IUIBaseView<UILobbyArenaTabModel>::Awake();
  // i walks kNames in step with the assignments below, so each line must bind the member whose
  // name stands at that index.
  int i = 0;
  TextScore = BindPath<Label>(*this, paths_[i], kNames[i]), ++i;
  TextSeason = BindPath<Label>(*this, paths_[i], kNames[i]), ++i;
  TextPigBankGold = BindPath<Label>(*this, paths_[i], kNames[i]), ++i;
  TextFreeCardPackCoolTime = BindPath<Label>(*this, paths_[i], kNames[i]), ++i;
  ImageTrophy = BindPath<RectTransform>(*this, paths_[i], kNames[i]), ++i;
  ImageBattlePassStar = BindPath<RectTransform>(*this, paths_[i], kNames[i]), ++i;
  BattlePassProgress = BindPath<UIBattlePassProgress>(*this, paths_[i], kNames[i]), ++i;
  ArenaFrame = BindPath<UIArenaFrame>(*this, paths_[i], kNames[i]), ++i;
  ArenaProgress = BindPath<UIArenaProgress>(*this, paths_[i], kNames[i]), ++i;
  for (Ref<UINoticeButton>* button : {&NoticeButtonLevelQuest, &NoticeButtonBattlePass, &NoticeButtonQuest,
                                      &NoticeButtonFreeCardPack, &NoticeButtonAttendance, &NoticeButtonGuideQuest})
    *button = BindPath<UINoticeButton>(*this, paths_[i], kNames[i]), ++i;
  for (Ref<Transform>* object : {&GoPigBankButton, &GoArenaPackageButton, &GoBestTrophy, &GoBattleFinger})
    *object = BindPath<Transform>(*this, paths_[i], kNames[i]), ++i;
  ImageMoreButton = BindPath<Image>(*this, paths_[i], kNames[i]), ++i;
  ImagePvPButton = BindPath<Image>(*this, paths_[i], kNames[i]), ++i;
  // The buttons are in this view's own tree and die with it.
  auto bind = [this](int index, void (UILobbyArenaView::*handler)()) {
    // A button that is not found gets no listener and raises no error here. The listener holds a
    // raw this, which is sound only because the button does not outlive the view.
    if (Ref<ButtonEx> button = BindPath<ButtonEx>(*this, paths_[index], kNames[index]); button.Get())
      button->onClick().AddListener([this, handler] { (this->*handler)(); });
  };
  // The notice buttons open their popups (9: level quest, 10: pass, 11: quest, 13: attendance, 14: guide);
  // the free pack's button carries its own message.
  bind(9, &UILobbyArenaView::OnLevelQuestClick);
  bind(10, &UILobbyArenaView::OnBattlePassClick);
  bind(11, &UILobbyArenaView::OnQuestClick);
  bind(13, &UILobbyArenaView::OnAttendanceButtonClick);
  bind(14, &UILobbyArenaView::OnGuideClick);
  bind(21, &UILobbyArenaView::OnStartBattleClick);
  bind(22, &UILobbyArenaView::OnStartPvPClick);
  bind(23, &UILobbyArenaView::OnAnimationMoreButtonClick);
}

void UILobbyArenaView::OnEnter(UILobbyArenaTabModel& model) {
  IUIBaseView<UILobbyArenaTabModel>::OnEnter(model);
  gameObject().SetActive(true);
  // OnRefresh returns early without a Model, so the base OnEnter, which is handed the model, comes
  // first.
  OnRefresh();
  OnReflashTopUI(true);
  InitMoreButton();
}

void UILobbyArenaView::OnExit() {
  IUIBaseView<UILobbyArenaTabModel>::OnExit();
  // The timer is registered under a global key rather than owned by the view, so leaving the tab
  // has to stop it explicitly.
  TimerManager::Instance().StopTimer(KeyFreeCardPackTimer);
}

void UILobbyArenaView::OnRefresh() {
  if (!Model) return;
  GameData& game = Data::Game();
  const UserData& user = game.User();
  ArenaData* arena = game.GetCurrentArenaData();
  // Shown while the player stands at their record. The test for at least 1 keeps it hidden for a
  // new player, whose 0 trophies would equal a best of 0.
  Show(GoBestTrophy, user.bestTrophy >= 1 && user.trophy >= user.bestTrophy);
  if (Label* season = TextSeason.Get()) season->SetText(Format(LocalizeManager::Localize("Localize_Common_34") + " {0}", user.season));
  if (UIBattlePassProgress* pass = BattlePassProgress.Get()) pass->OnRefresh(*static_cast<UILobbyArenaModel*>(Model));
  // Without a current arena the banner and the trophy road keep what they showed before.
  if (arena) {
    if (UIArenaFrame* frame = ArenaFrame.Get()) frame->OnEnter(*arena);
    if (UIArenaProgress* progress = ArenaProgress.Get()) progress->OnEnter(arena);
  }
  OnReflashTropy();
  // Needs both the trophy count from the define table and a package that can still be bought; a
  // player exactly at the threshold already sees it.
  Show(GoArenaPackageButton, TableData::GetDefineValue("DefineValue_BM_ARENAPACKAGE_SHOTCUT_OPEN_TROPHY") <= float(user.trophy) &&
                                 game.ShopMenuArenaPackageData.CanPurchase());
  if (ShopPigBankData* bank = game.ShopMenuPigBankeData().GetShopData(); bank && TextPigBankGold.Get())
    TextPigBankGold->SetText(bank->IsMaxGold() ? std::string("MAX") : std::to_string(bank->gold));
  // Visibility follows the presence of a current guide quest and is settled before the renewal
  // loop below reaches the same button.
  if (UINoticeButton* guide = NoticeButtonGuideQuest.Get()) guide->gameObject().SetActive(game.CurrentGuideData() != nullptr);
  for (UINoticeButton* button : {NoticeButtonLevelQuest.Get(), NoticeButtonBattlePass.Get(), NoticeButtonQuest.Get(),
                                 NoticeButtonFreeCardPack.Get(), NoticeButtonAttendance.Get(), NoticeButtonGuideQuest.Get()})
    if (button) button->OnRenewal();
  // Read after the renewal loop, so IsNotice reflects the state just renewed. With no notice both
  // flags are dropped together, and the next reward counts as new again; otherwise the previous
  // flag catches up with the current one.
  if (UINoticeButton* pass = NoticeButtonBattlePass.Get(); pass && !pass->IsNotice()) {
    Model->battlePassReward = Model->prevBattlePassReward = false;
  } else if (Model->battlePassReward && Model->battlePassReward != Model->prevBattlePassReward) {
    Model->prevBattlePassReward = Model->battlePassReward;
  }
  // The hint is for beginners, so the comparison runs the other way round from the package's: with
  // a threshold of 100, a best of 100 still shows the finger and 101 hides it. It also waits for
  // the GuideQuestStart tutorial to be complete and for no tutorial to be running.
  Show(GoBattleFinger, TableData::GetDefineValue("DefineValue_INDICATOR_BATTLE_FINGER_TROPHY") >= float(user.bestTrophy) &&
                           game.IsTutorialComplete(eTutorialType::GuideQuestStart) && !game.IsTutorial());
  // Gray is only a look; the button still takes clicks, and OnStartPvPClick answers a locked one
  // with a toast.
  if (Image* pvp = ImagePvPButton.Get())
    pvp->SetSprite(ResourceManager::GetSprite(game.IsLockContents(eLockContentsType::ChallangeTab) ? eButtonSprite::Gray
                                                                                                   : eButtonSprite::Purple));
  OnReflashFreeCardPack();
}

void UILobbyArenaView::InitMoreButton() {
  // Sets the flag and the icon together, so the next click on the button opens instead of closing.
  // Runs on entering the tab and whenever a popup closes.
  isMoreShown = false;
  if (Image* image = ImageMoreButton.Get()) image->SetSprite("Img_Icon_Hamburger");
}

void UILobbyArenaView::OnAnimationMoreButtonClick() {
  isMoreShown = !isMoreShown;
  if (Image* image = ImageMoreButton.Get()) image->SetSprite(isMoreShown ? "Img_Icon_Hamburger_1" : "Img_Icon_Hamburger");
}

void UILobbyArenaView::OnReflashTropy() {
  if (!Model) return;
  // Each step writes the number on screen back into prevTrophy, so a call made midway continues
  // from there. Counting from 100 to 130 and interrupted at 115 by a new total of 150, the next
  // count runs from 115 to 150.
  trophyTweener = UIManager::TweenGoods(trophyTweener, Model->prevTrophy, Model->trophy, [this](int v) {
    if (Model) Model->prevTrophy = v;
    if (Label* score = TextScore.Get()) score->SetText(Format("{0}", v));
  });
  // The count belongs to this view and ends with it.
  trophyTweener.SetTarget(*this);
}

void UILobbyArenaView::OnReflashFreeCardPack() {
  UserData& user = Data::User();
  // Two cases: a pack ready to collect clears the countdown text, otherwise a realtime timer for
  // the remaining time keeps the text up to date.
  if (user.IsFreeCardPackReward()) {
    if (Label* text = TextFreeCardPackCoolTime.Get()) text->SetText("");
  } else {
    const TimeSpan remain = user.GetFreeCardPackRemainTime();
    TimerManager::Instance()
        .SetTimerRealtime(KeyFreeCardPackTimer, UtilTime::Now(), remain, 10)
        .AddEvent(TimerEvent(std::function<void(double)>([](double) {
          // Looked up at each refresh: the timer may outlive a view that went with its scene.
          UILobbyArenaView* view = ArenaView();
          // The remaining time is asked from the user data again at each tick instead of being
          // taken from the callback's argument, so the text follows the same source that decides
          // whether the pack is ready.
          if (Label* text = view ? view->TextFreeCardPackCoolTime.Get() : nullptr)
            text->SetText(TimeSpanExtensions::ToStringColon(Data::User().GetFreeCardPackRemainTime(),
                                                            eTimeSpanFlag::Hour | eTimeSpanFlag::Minute));
        })))
        .SetComplete(TimerCallback(std::function<void()>([] {
          UILobbyArenaView* view = ArenaView();
          if (Label* text = view ? view->TextFreeCardPackCoolTime.Get() : nullptr) text->SetText("");
          // Listeners hear about the reward even when the view is gone; only the text and the
          // restart need it.
          UIStateManager::Send(EventName::OnFreeCardPackRewardState);
          // Runs the whole method again: a pack now ready takes the first branch, and one that is
          // not yet ready gets a new timer for what is left.
          if (view) view->OnReflashFreeCardPack();
        })))
        .OnBuild();
  }
  // Both branches end here, so the pack's mark and the arena tab's mark are renewed whether or not
  // a pack is waiting.
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::FreeCardPack);
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::ArenaTab);
}

void UILobbyArenaView::OnStartBattleClick() { UIStateManager::Send("OpenBattleFindInvaderPopup"); }

void UILobbyArenaView::OnStartPvPClick() {
  // The lock is tested before the name, so a player who cannot enter is not asked for a nickname
  // first. Without a name, the PvP popup opens from the nickname popup's confirm callback.
  if (Data::Game().IsLockContents(eLockContentsType::ChallangeTab)) {
    SendLockToast(eLockContentsType::ChallangeTab);
  } else if (Data::User().nickName.empty()) {
    UIStateManager::Send(EventName::OpenNickNamePopup,
                         PopupCallback().SetConfirmCallback([] { UIStateManager::Send("OpenChallengePvPPopup"); }));
  } else {
    UIStateManager::Send("OpenChallengePvPPopup");
  }
}

void UILobbyArenaView::OnQuestClick() {
  // ToastWhenLocked returns true when it has shown the lock toast, so the popup opens only on
  // false.
  if (!UILobbyState::ToastWhenLocked(eLockContentsType::Quest)) UIStateManager::Send("OpenQuestPopup");
}

void UILobbyArenaView::OnBattlePassClick() {
  if (!UILobbyState::ToastWhenLocked(eLockContentsType::BattlePass)) UIStateManager::Send("OpenBattlePassPopup");
}

void UILobbyArenaView::OnLevelQuestClick() { UIStateManager::Send(EventName::OpenLevelQuestPopup); }

void UILobbyArenaView::OnAttendanceButtonClick() { UIStateManager::Send(EventName::OpenAttendanceRewardPopup); }

void UILobbyArenaView::OnGuideClick() { UIStateManager::Send(EventName::OpenGuideQuestPopup); }

// ---------------------------------------------------------------- state

UILobbyArenaView* UILobbyArenaState::View() const { return ArenaView(); }

Transform* UILobbyArenaState::OwnerView() {
  UILobbyArenaView* view = View();
  // Null without a view; UILobbyState::OnStateMove then skips the slide for this tab.
  return view ? &view->transform() : nullptr;
}

void UILobbyArenaState::OnEnter() {
  UISubState_Base::OnEnter();
  // The model is a singleton, so the shown values survive leaving and entering the tab again.
  if (!Model) Model = &UILobbyArenaTabModel::Instance();
  if (UILobbyArenaView* view = View()) view->OnEnter(*Model);
  GameData& game = Data::Game();
  // The season flow runs first and enters the tab again at its end.
  if (game.User().IsSeasonOut()) return;
  // A PvP result sends the player back to the PvP popup. The arena result is dropped and the chain
  // is not scheduled, so nothing else opens over that popup.
  if (game.PvPResultType != eDungeonResultType::None) {
    UIStateManager::Send("OpenChallengePvPPopup");
    game.ArenaResultType = eDungeonResultType::None;
    return;
  }
  // The chain is a static function, so the delayed call holds no pointer to a state that may be
  // removed within that second.
  Util::WaitSecond(&UILobbyArenaState::RunPostBattleChain, kChainDelay);
}

void UILobbyArenaState::OnExit() {
  UISubState_Base::OnExit();
  if (UILobbyArenaView* view = View()) view->OnExit();
}

void UILobbyArenaState::OnActive() {
  UISubState_Base::OnActive();
  if (UILobbyArenaView* view = View()) view->OnActive();
}

void UILobbyArenaState::OnInactive() {
  UISubState_Base::OnInactive();
  if (UILobbyArenaView* view = View()) view->OnInactive();
}

void UILobbyArenaState::OnEvent(EventMessage& msg) {
  UISubState_Base::OnEvent(msg);
  UILobbyArenaView* view = View();
  const std::string& m = msg.Msg;
  if (m == EventName::ClosePopup) {
    // Popups cover the tab, so the menu icon returns to its closed form once one is gone.
    if (view) view->InitMoreButton();
  } else if (m == EventName::OnRefreshLobbyArenaTopUI) {
    if (view) view->OnReflashTopUI(false);
  } else if (m == EventName::OnRefreshLobbyArena || m == EventName::OnStar || m == EventName::OnTrophy ||
             m == EventName::OnClearStar) {
    // The numbers for stars and trophies are written into the shared model by
    // UILobbyState::OnEvent on the same messages; a refresh that ran before it would still draw
    // the old ones.
    if (view) view->OnRefresh();
  } else if (m == EventName::OnForceReflashGoods) {
    // Init levels the previous values with the current ones, so a forced refresh puts the totals
    // up without counting to them.
    if (Model) Model->Init();
    if (view) view->OnRefresh();
  } else if (m == EventName::OnNewDay) {
    if (Model) Model->OnNewDay();
    if (view) view->OnRefresh();
  }
}

void UILobbyArenaState::RunPostBattleChain() {
  // A new arena ends the chain: its check has already used up the gains, so there is nothing left
  // to fly.
  if (CheckNewArenaOpen()) return;
  // The four calls return at once and play on their own delays: trophies after 0.5 seconds, stars
  // after 1, experience after 2 and piggy gold after 0. The checks below therefore run before the
  // flights have landed.
  ShowTrophyEffect();
  ShowStarEffect();
  ShowExpEffect();
  ShowPigGoldEffect();
  if (CheckTutorialOpen()) return;
  CheckArenaResultPopupOpen(Data::Game().ArenaResultType);
}

bool UILobbyArenaState::CheckNewArenaOpen() {
  GameData& game = Data::Game();
  UserData& user = game.User();
  const int index = game.GetCurrentArenaIndex();
  // index counts from 0 and bestArena from 1. At index 2 a player with bestArena 2 goes on and
  // gets 3, while one who already has 3 stops here, so falling back and climbing again does not
  // announce an arena twice.
  if (user.bestArena >= index + 1) return false;
  // These messages bring the counters to their final values directly, in place of the flights that
  // are cancelled on the next step.
  UIStateManager::Send(EventName::OnTrophy);
  UIStateManager::Send(EventName::OnStar);
  UIStateManager::Send(EventName::OnUserLevel);
  game.ArenaTropy = game.ArenaStar = game.ArenaExp = game.ArenaCardTropy = game.ArenaPigGold = 0;
  user.bestArena = index + 1;
  // Reports each arena reached so far, not just the new one, so a report missed earlier is made up
  // for. With bestArena 4 it sends numbers 2, 3 and 4; the first arena has none.
  for (int n = 2; n <= 6; ++n)
    if (user.bestArena >= n) GameServiceManager::Instance().ReportAchievement("AchieveArena" + std::to_string(n), 1.0);
  UIStateManager::Send("OpenArenaListPopup");
  UIStateManager::Send("OnArenaListCurrentArenaScroll");
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(kNewArenaToast)));
  // Clears the result as well, so a later entry does not bring up a promotion offer for this
  // battle.
  game.ArenaResultType = eDungeonResultType::None;
  std::unique_ptr<LogData> log = LogData::Create("LogEvent_Achieve_Arena");
  log->SetNumber(user.bestArena);
  LogManager::SendEvent(log.get());
  return true;
}

void UILobbyArenaState::ShowTrophyEffect() {
  GameData& game = Data::Game();
  // Arena and card trophies share one flight: 30 and 5 fly as 35.
  const int amount = game.ArenaTropy + game.ArenaCardTropy;
  if (game.ArenaTropy <= 0) {
    // With nothing to fly, the counter is still told to refresh; otherwise that message waits for
    // the flight to arrive.
    UIStateManager::Send(EventName::OnTrophy);
    return;
  }
  // Cleared before the delay, with the sum captured by the callback, so running the chain again in
  // that half second cannot fly the same trophies twice.
  game.ArenaTropy = game.ArenaCardTropy = 0;
  Util::WaitSecond([amount] {
    UILobbyArenaView* view = ArenaView();
    EffectManager::Instance().ShowEffectGoods("EffectMove_Trophy", {}, WorldOf(view ? view->ImageTrophy.Get() : nullptr),
                                              amount, 10, [](int) {
                                                UIStateManager::Send(EventName::OnTrophy);
                                                PlayUISound("Sound_SFX_UI_22");
                                              });
  }, 0.5f);
}

void UILobbyArenaState::ShowStarEffect() {
  GameData& game = Data::Game();
  if (game.ArenaStar <= 0) {
    UIStateManager::Send(EventName::OnStar);
    return;
  }
  Util::WaitSecond([] {
    GameData& g = Data::Game();
    const int amount = g.ArenaStar;
    // Read and cleared inside the callback, so the amount stays in the game data until the flight
    // starts.
    g.ArenaStar = 0;
    UILobbyArenaView* view = ArenaView();
    EffectManager::Instance().ShowEffectGoods("EffectMove_Star", {}, WorldOf(view ? view->ImageBattlePassStar.Get() : nullptr),
                                              amount, 10, [](int) {
                                                UIStateManager::Send(EventName::OnStar);
                                                PlayUISound("Sound_SFX_UI_23");
                                              });
  }, 1.0f);
}

void UILobbyArenaState::ShowExpEffect() {
  GameData& game = Data::Game();
  if (game.ArenaExp <= 0) {
    UIStateManager::Send(EventName::OnUserLevel);
    return;
  }
  // Held until the first part arrives: a due tutorial or a level-up must not be tapped past.
  if (game.GetStartTutorialType() != eTutorialType::None || game.User().exp < game.ArenaExp)
    if (UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr) manager->SetLockScreen(true);
  Util::WaitSecond([] {
    GameData& g = Data::Game();
    const int amount = g.ArenaExp;
    // The amount has to stay set until now: CheckTutorialOpen runs before this callback and
    // compares it with the user's experience to detect a level-up.
    g.ArenaExp = 0;
    // The target is the level icon in the lobby shell, not in this tab, so the main view is looked
    // up here.
    UILobbyMainView* lobby = LobbyView();
    EffectManager::Instance().ShowEffectGoods("EffectMove_Exp", {}, WorldOf(lobby ? lobby->ImageUserLevel.Get() : nullptr),
                                              amount, 5, [](int) {
                                                // OnUserLevel updates the shell's level and
                                                // experience and from there leads to the level-up
                                                // popup, so the popup waits for the flight.
                                                UIStateManager::Send(EventName::OnUserLevel);
                                                PlayUISound("Sound_SFX_UI_25");
                                                // Unlocks without asking whether this flight set the
                                                // lock. The manager is checked again because two
                                                // seconds and a flight lie between.
                                                if (UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr)
                                                  manager->SetLockScreen(false);
                                              });
  }, 2.0f);
}

void UILobbyArenaState::ShowPigGoldEffect() {
  GameData& game = Data::Game();
  // No refresh message is sent in either case: the piggy bank's text is written by OnRefresh
  // straight from the shop data, and this flight is only for show.
  if (game.ArenaPigGold <= 0) return;
  Util::WaitSecond([] {
    GameData& g = Data::Game();
    const int amount = g.ArenaPigGold;
    g.ArenaPigGold = 0;
    UILobbyArenaView* view = ArenaView();
    EffectManager::Instance().ShowEffectGoods("EffectMove_Coin", {}, WorldOf(view ? view->GoPigBankButton.Get() : nullptr),
                                              amount, 3, [](int) { PlayUISound("Sound_SFX_UI_25"); });
  }, 0.0f);
}

bool UILobbyArenaState::CheckTutorialOpen() {
  GameData& game = Data::Game();
  const eTutorialType type = game.GetStartTutorialType();
  // False lets the chain go on to the promotion offer; true from this method means a tutorial is
  // due and ends the chain.
  if (game.IsTutorial() || type == eTutorialType::None) return false;
  // A due tutorial takes the place of the promotion offer, so the result is used up here, even if
  // the tutorial itself starts later.
  game.ArenaResultType = eDungeonResultType::None;
  // A pending level-up opens its popup first; its closing asks for the tutorial again.
  if (game.ArenaExp > 0 && game.User().exp < game.ArenaExp) return true;
  // Reached when the gain did not cross a level. Experience of 40 after a gain of 25 starts the
  // tutorial now; 10 after a gain of 25 means the count began again at a new level, and the method
  // has already returned above.
  UIStateManager::Send(EventName::OnStartTutorial, type);
  return true;
}

}  // namespace qm
