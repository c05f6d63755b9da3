/*
 * Runs the PvP hub: the view draws the player's standing and the state plays what the last battle
 * brought. Both work on one shared goods record that holds the values shown (prev) and the values
 * to reach, and the crown counter runs from one to the other. OnPvPTrophy and OnPvPStar copy the
 * profile into that record, so whoever sends them decides when the counters move. CheckResult then
 * takes one path: the season's end, a new tier, or crown and star flights. The season's end is a
 * chain of popups, each step started by the close callback of the one before.
 */
#include "popups/pvp_offers_settings/ui_challenge_pvp_popup.h"

#include "app/alert_popup_param.h"
#include "app/effect_manager.h"
#include "app/localize_manager.h"
#include "app/timer_manager.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/granted_reward.h"
#include "data/pvp_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "foundation/util_wait.h"
#include "popups/pvp_offers_settings/ui_pvp_season_popups.h"
#include "services/game_service_manager.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/log_parameter.h"
#include "ui/ui_popover.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"
#include "ui/widgets/ui_battle_list.h"
#include "ui/widgets/ui_battle_pass.h"
#include "ui/widgets/ui_card.h"

namespace qm {

namespace {

constexpr int kFlightDivisions = 10;

void Toast(std::string_view key) {
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(key)));
}

// An unbound target gives the origin, so callers may pass an empty reference when there is no
// view.
Vector3 WorldOf(const Ref<Transform>& target) { return target ? target->position() : Vector3{}; }

bool Registered(std::string_view state) { return UIPopupRegistry::Current().Find(std::string(state)) != nullptr; }

void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

}  // namespace

// --- Model

void UIChallengePvPPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // The record is a shared instance that the model only points to, so the values shown last
  // survive from one opening to the next.
  Goods = &UIChallengePvPPopupGoods::Instance();
  UserData& user = Data::User();
  // The flag makes this a one-time step: later openings leave pvpSeason alone even when
  // user.season has moved on.
  if (!user.isStartPvP) {
    user.pvpSeason = user.season;
    user.isStartPvP = true;
  }
}

// --- View

bool UIChallengePvPPopupView::LoadFields(const Fields& fields) {
  // These names must match the ones Awake binds; a new control has to be added in both places.
  fields_.Read(fields, {"GoInfoButton", "TextSeason", "ImageTrophy", "TextTrophy", "ImageBattlePassStar",
                        "BattlePassProgress", "PvPProgress", "ImagePvPTire", "TextPvPTire", "GoPvPBestTier",
                        "TextCastleHP", "TextTurretAtk", "TextPvPTicket", "TextPvPTicketTimer", "GoContinueWin",
                        "TextContinueWin", "TextContinueWinBonus", "NoticePvPButtonBattlePass", "ButtonPvP",
                        "ButtonDeck", "ButtonPvPTicket", "ButtonPvPTire", "ButtonBattlePass", "ButtonUserInfo",
                        "ButtonPvPLeaderboard", "ButtonPvPInfo", "ButtonPvPDeckInfo", "ButtonClose"});
  fields_.ReadList(fields, "CardSmalls");
  return UIBasePopupView<UIChallengePvPPopupModel>::LoadFields(fields);
}

void UIChallengePvPPopupView::Awake() {
  UIBasePopupView<UIChallengePvPPopupModel>::Awake();
  GoInfoButton = fields_.Bind<Transform>(*this, "GoInfoButton");
  TextSeason = fields_.Bind<Label>(*this, "TextSeason");
  ImageTrophy = fields_.Bind<Transform>(*this, "ImageTrophy");
  TextTrophy = fields_.Bind<Label>(*this, "TextTrophy");
  ImageBattlePassStar = fields_.Bind<Transform>(*this, "ImageBattlePassStar");
  BattlePassProgress = fields_.Bind<UIBattlePassProgress>(*this, "BattlePassProgress");
  PvPProgress = fields_.Bind<UIPvPProgress>(*this, "PvPProgress");
  ImagePvPTire = fields_.Bind<Image>(*this, "ImagePvPTire");
  TextPvPTire = fields_.Bind<Label>(*this, "TextPvPTire");
  GoPvPBestTier = fields_.Bind<Transform>(*this, "GoPvPBestTier");
  TextCastleHP = fields_.Bind<Label>(*this, "TextCastleHP");
  TextTurretAtk = fields_.Bind<Label>(*this, "TextTurretAtk");
  TextPvPTicket = fields_.Bind<Label>(*this, "TextPvPTicket");
  TextPvPTicketTimer = fields_.Bind<Label>(*this, "TextPvPTicketTimer");
  GoContinueWin = fields_.Bind<Transform>(*this, "GoContinueWin");
  TextContinueWin = fields_.Bind<Label>(*this, "TextContinueWin");
  TextContinueWinBonus = fields_.Bind<Label>(*this, "TextContinueWinBonus");
  NoticePvPButtonBattlePass = fields_.Bind<UINoticeButton>(*this, "NoticePvPButtonBattlePass");
  CardSmalls = fields_.BindList<UICardSmall>(*this, "CardSmalls");
  using V = UIChallengePvPPopupView;
  fields_.BindClicks<V>(*this, {{&ButtonPvP, "ButtonPvP", &V::OnPvPClick},
                                {&ButtonDeck, "ButtonDeck", &V::OnDeckClick},
                                {&ButtonPvPTicket, "ButtonPvPTicket", &V::OnPvPTicketClick},
                                {&ButtonPvPTire, "ButtonPvPTire", &V::OnPvPTireClick},
                                {&ButtonBattlePass, "ButtonBattlePass", &V::OnBattlePassClick},
                                {&ButtonUserInfo, "ButtonUserInfo", &V::OnUserInfoClick},
                                {&ButtonPvPLeaderboard, "ButtonPvPLeaderboard", &V::OnPvPLeaderboardClick},
                                {&ButtonPvPInfo, "ButtonPvPInfo", &V::OnPvPInfoClick},
                                {&ButtonPvPDeckInfo, "ButtonPvPDeckInfo", &V::OnPvPDeckInfoClick}});
  // Bound apart from the others because its click has no member handler. It only asks for the
  // close, which the state's IsPossibleClose may refuse.
  ButtonClose = fields_.Bind<Button>(*this, "ButtonClose");
  if (Button* close = ButtonClose.Get()) close->onClick().AddListener([] { UIStateManager::Send(EventName::ClosePopup); });
}

void UIChallengePvPPopupView::OnEnter(UIChallengePvPPopupModel& model) {
  UIBasePopupView<UIChallengePvPPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIChallengePvPPopupView::OnExit() {
  // The timer lives in the manager under its key, not in the view, so it would go on ticking after
  // the hub had gone.
  TimerManager::Instance().StopTimer(TicketTimerKey);
  // A killed count leaves prevPvPTrophy at the last number shown, and the next count starts from
  // there.
  if (trophyTweener.IsActive()) trophyTweener.Kill();
}

void UIChallengePvPPopupView::OnDestroy() {
  if (trophyTweener.IsActive()) trophyTweener.Kill();
}

void UIChallengePvPPopupView::OnRefresh() {
  if (!Model || !Model->Goods) return;
  GameData& game = Data::Game();
  UserData& user = game.User();
  PvPData* tier = game.GetCurrentPvPData();
  const TablePvPTierData* row = tier ? tier->TablePvPTierData() : nullptr;
  // Without a tier row nothing below is redrawn, and the ticket timer is not restarted either.
  if (!row) return;
  if (Image* image = ImagePvPTire.Get()) image->SetSprite(row->sprite_name);
  SetText(TextPvPTire, LocalizeManager::Localize(row->name_key));
  // The mark needs at least one crown, so a new player with 0 of 0 does not get it. With a best of
  // 120 it shows at 120 and hides at 119.
  SetShown(GoPvPBestTier, user.bestPvPTrophy >= 1 && user.pvpTrophy >= user.bestPvPTrophy);
  if (UIPvPProgress* progress = PvPProgress.Get()) progress->OnEnter(tier);
  if (UINoticeButton* notice = NoticePvPButtonBattlePass.Get()) notice->OnRenewal();
  OnRefreshTropy();
  OnRefreshStar();
  if (const TablePvPLevelData* level = TableData::GetTablePvPLevelData(user.pvpTrophy)) {
    SetText(TextCastleHP, Format("{0}", level->castle_hp));
    SetText(TextTurretAtk, Format("{0}", level->turret_atk));
  }
  SetText(TextSeason, LocalizeManager::Localize("Localize_Common_34") + Format(" {0}", user.pvpSeason));
  // Hidden first, so a streak that has ended since the last refresh does not stay on screen.
  SetShown(GoContinueWin, false);
  if (const int streak = user.GetPvPContinueWin(); streak > 0) {
    SetShown(GoContinueWin, true);
    SetText(TextContinueWin, Format(LocalizeManager::Localize("Localize_Common_274"), streak));
    const int perWin = TableData::GetDefineInt("DefineValue_PVP_CONTINUE_WIN_ADD_CROWN");
    // The streak counts one higher here: a streak of 3 at 2 crowns per win shows +8.
    SetText(TextContinueWinBonus, Format("+{0}", (streak + 1) * perWin));
  }
  PvPDeckPool& pool = game.PvPMineDeckPool();
  const std::vector<std::string>& keys = pool.deck.keyList;
  // The shorter list sets the end: surplus keys are not shown, and surplus cards keep what they
  // had.
  for (size_t i = 0; i < CardSmalls.size() && i < keys.size(); ++i) {
    UICardSmall* card = CardSmalls[i].Get();
    if (!card) continue;
    card->SetSkinView(true);
    card->OnEnter(game.GetCardData(keys[i]));
  }
  SetText(TextPvPTicket, Format("{0}/{1}", user.pvpTicket.GetTicket(game), user.pvpTicket.GetPvPTicketMax(game)));
  RefreshTicketTimer();
}

// Restarts the countdown to the next ticket. When it completes, OnRefresh runs and comes back
// here, so the countdown repeats by itself until the tickets are full.
void UIChallengePvPPopupView::RefreshTicketTimer() {
  TimerManager& timers = TimerManager::Instance();
  // Each refresh passes through here, so the earlier timer goes first; with full tickets none
  // replaces it.
  timers.StopTimer(TicketTimerKey);
  GameData& game = Data::Game();
  PvPTicket& ticket = game.User().pvpTicket;
  if (ticket.IsMaxPvPTicket(game)) {
    SetText(TextPvPTicketTimer, "");
    return;
  }
  // The manager may call back after the view has been destroyed, so the callbacks hold a reference
  // they can test instead of a bare this.
  Ref<UIChallengePvPPopupView> self(this);
  timers.SetTimerRealtime(TicketTimerKey, UtilTime::Now(), ticket.GetRemainTime(game), 10)
      .AddEvent(TimerEvent(std::function<void(double)>([self](double) {
        // The tick's own argument is ignored; the time left is read from the ticket again, so the
        // text follows the profile.
        UIChallengePvPPopupView* view = self.Get();
        if (!view) return;
        GameData& g = Data::Game();
        SetText(view->TextPvPTicketTimer,
                TimeSpanExtensions::ToStringColon(g.User().pvpTicket.GetRemainTime(g), eTimeSpanFlag::Minute | eTimeSpanFlag::Second));
      })))
      .SetComplete(TimerCallback(std::function<void()>([self] {
        // A new ticket has come: the whole hub again, a moment later.
        Util::WaitFrame([self] {
          if (UIChallengePvPPopupView* view = self.Get(); view && view->Model) view->OnRefresh();
        }, 2);
      })))
      .OnBuild();
}

// Counts the crowns from the number shown to the record's number. Each step writes the number
// back, so a refresh in mid-count goes on from there: from 100 to 130, interrupted at 112, the
// next count starts at 112.
void UIChallengePvPPopupView::OnRefreshTropy() {
  if (!Model || !Model->Goods) return;
  UIChallengePvPPopupGoods* goods = Model->Goods;
  Ref<UIChallengePvPPopupView> self(this);
  trophyTweener = UIManager::TweenGoods(trophyTweener, goods->prevPvPTrophy, goods->pvpTrophy, [self, goods](int v) {
    // Written before the view is tested, because IsPossibleClose waits for this value to reach
    // pvpTrophy.
    goods->prevPvPTrophy = v;
    if (UIChallengePvPPopupView* view = self.Get()) SetText(view->TextTrophy, Format("{0}", v));
  });
  // The count belongs to this view and ends with it.
  if (trophyTweener.IsActive()) trophyTweener.SetTarget(*this);
}

void UIChallengePvPPopupView::OnRefreshStar() {
  if (!Model || !Model->Goods) return;
  if (UIBattlePassProgress* bar = BattlePassProgress.Get()) bar->OnRefresh(*Model->Goods);
}

void UIChallengePvPPopupView::OnPvPClick() {
  GameData& game = Data::Game();
  PvPTicket& ticket = game.User().pvpTicket;
  // Tested before the ticket is spent, so being offline costs the player nothing.
  if (Engine::Get().device().reachability == NetworkReachability::NotReachable) {
    UIStateManager::Send(EventName::OpenAlertPopup, AlertPopupParam::Create()
                                                        .SetDescription(LocalizeManager::Localize("Localize_Common_39"))
                                                        .SetButtonType({ePopupButtonType::Confirm}));
    return;
  }
  // An empty purse leads to the ticket shop instead of the search.
  if (ticket.GetTicket(game) <= 0) {
    Toast("Localize_Toast_72");
    UIStateManager::Send(EventName::OpenPvPTicketShopPopup);
    return;
  }
  ticket.SubTicket(game, 1);
  std::unique_ptr<LogData> log = LogData::Create("LogEvent_Spend_Currency_PvPTicket_Sum");
  // Read after the spend, so the log carries the balance left: 2 when the player had 3.
  log->SetParameters(LogParameter<>::Create("LogParameter_ParameterValue", ticket.GetTicket(game)));
  LogManager::SendEvent(log.get());
  game.OnEnter_PvP();
  UIStateManager::Send(EventName::OpenPvPFindOpponentPopup);
}

void UIChallengePvPPopupView::OnDeckClick() {
  Ref<UIChallengePvPPopupView> self(this);
  // The deck may have changed by the time that popup closes, so the hub is redrawn. The view may
  // be gone or without a model by then, hence both tests.
  UIStateManager::Send(EventName::OpenPvPDeckPopup, PopupCallback().SetCloseCallback([self] {
    if (UIChallengePvPPopupView* view = self.Get(); view && view->Model) view->OnRefresh();
  }));
}

void UIChallengePvPPopupView::OnPvPTicketClick() { UIStateManager::Send(EventName::OpenPvPTicketShopPopup); }
void UIChallengePvPPopupView::OnPvPTireClick() { UIStateManager::Send(EventName::OpenPvPListPopup); }
void UIChallengePvPPopupView::OnBattlePassClick() { UIStateManager::Send(EventName::OpenPvPBattlePassPopup); }
void UIChallengePvPPopupView::OnUserInfoClick() { UIStateManager::Send(EventName::OpenUserInfoPopup); }

void UIChallengePvPPopupView::OnPvPLeaderboardClick() {
  // The leaderboard opens only from the sign-in's answer; a refused sign-in does nothing.
  GameServiceManager::Instance().LoginToAction([](bool signedIn) {
    if (signedIn) GameServiceManager::Instance().OpenLeaderboard("HighestCrown");
  });
}

void UIChallengePvPPopupView::OnPvPInfoClick() {
  UIStateManager::Send(EventName::OpenContentsInfoPopup, eContentsInfoType::PvP, WorldOf(GoInfoButton));
}

void UIChallengePvPPopupView::OnPvPDeckInfoClick() {
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeManager::Localize("Localize_ToolTip_29")));
}

// --- State

void UIChallengePvPPopupState::OnEnter() {
  UIPopupSubState<UIChallengePvPPopupModel, UIChallengePvPPopupView>::OnEnter();
  // The state serves more than one opening, so a release forced in the last one must not unlock
  // this one.
  lockReleased_ = false;
  StopTasks();
  // Deferred, so the hub has finished opening before CheckResult puts another popup over it.
  resultCheck_ = Util::WaitFrame([this] {
    // The handle is dropped before the work starts, so StopTasks does not later stop a task that
    // has already run. The other two tasks do the same.
    resultCheck_ = {};
    CheckResult();
  });
  NoticeIconManager& notices = NoticeIconManager::Instance();
  notices.OnRenewalNotice(eNoticeIconType::PvPBattlePass);
  notices.OnRenewalNotice(eNoticeIconType::PvPTierReward);
  notices.OnRenewalNotice(eNoticeIconType::NewPvPDeck);
}

void UIChallengePvPPopupState::OnExit() {
  // The tasks capture this state, so they are stopped before anything else is taken down.
  StopTasks();
  // Brings the shared record up to the profile even when the result was cut short. It is sent
  // before the base exit, while the state still has its model to work on.
  UIStateManager::Send(EventName::OnPvPTrophy);
  UIStateManager::Send(EventName::OnPvPStar);
  UIPopupSubState<UIChallengePvPPopupModel, UIChallengePvPPopupView>::OnExit();
  UIStateManager::Send(EventName::OnRefreshLobbyArenaTopUI);
  UIStateManager::Send(EventName::OnCheckTutorial);
  // The new deck mark stays up for the whole visit and drops as the player leaves.
  Data::User().pvpDeckPool.isDailyNewDeck = false;
}

// Clears each handle after stopping it, so calling this twice, or with nothing running, does no
// harm.
void UIChallengePvPPopupState::StopTasks() {
  TaskScheduler& tasks = Engine::Get().tasks();
  for (TaskHandle* task : {&resultCheck_, &resultWait_, &lockBound_}) {
    if (task->valid()) tasks.Stop(*task);
    *task = {};
  }
}

// Refuses while a battle result is pending or the crown count is unfinished, for example 118 shown
// of 130. The stars are not waited for, a missing record does not lock the hub, and a forced
// release overrides both tests.
bool UIChallengePvPPopupState::IsPossibleClose() {
  if (lockReleased_) return true;
  if (Data::Game().PvPResultType != eDungeonResultType::None) return false;
  const UIChallengePvPPopupGoods* goods = Model ? Model->Goods : nullptr;
  return !goods || goods->pvpTrophy == goods->prevPvPTrophy;
}

void UIChallengePvPPopupState::ReleaseCloseLock() {
  lockBound_ = {};
  // When the result has finished in time, nothing is forced and lockReleased_ stays false.
  if (IsPossibleClose()) return;
  Log::Warning("The PvP hub's result did not finish within its bound; its counters take the profile's values");
  GameData& game = Data::Game();
  game.PvPResultType = eDungeonResultType::None;
  if (UIChallengePvPPopupGoods* goods = Model ? Model->Goods : nullptr) {
    // The record must take the profile's values first; copying to prev before that would settle
    // the counters on the old numbers.
    goods->OnRefresh();
    goods->prevPvPTrophy = goods->pvpTrophy;
    goods->prevPvPStar = goods->pvpStar;
  }
  // From here until the next opening the hub can be closed, whatever the counters do afterwards.
  lockReleased_ = true;
  if (UIChallengePvPPopupView* view = View()) view->OnRefresh();
}

void UIChallengePvPPopupState::CheckResult() {
  GameData& game = Data::Game();
  // However the result plays, the hub opens again for the player within the bound.
  lockBound_ = Util::WaitSecond([this] { ReleaseCloseLock(); }, kCloseLockBoundSeconds, TaskSegment::Unscaled);
  // The season's end goes before a battle result: the pending result is dropped and no crowns or
  // stars fly.
  if (game.User().IsPvPSeasonOut()) {
    // Drawn before the reset, while the old tier can still be read, and captured by value, so the
    // gift shown in the result popup is the one granted when it closes.
    const RewardData gift = PvPSeasonHandOver::DrawGift();
    UIStateManager::Send(EventName::OpenPvPSeasonResultPopup, PvPSeasonGift{gift},
                         PopupCallback().SetCloseCallback([gift] { PvPSeasonHandOver::Run(gift); }));
    game.PvPResultType = eDungeonResultType::None;
    return;
  }
  if (game.PvPResultType == eDungeonResultType::None) return;
  // PvPResultType stays set during this second, which keeps the hub from closing before the result
  // plays.
  resultWait_ = Util::WaitSecond([this] {
    resultWait_ = {};
    // A new tier has already moved the counters and cleared the result, so the flights and the
    // offer check are skipped.
    if (CheckNewTier()) return;
    ShowTrophyEffect();
    ShowStarEffect();
    GameData& g = Data::Game();
    // Sent before the result is cleared on the next line, since the event carries it.
    UIStateManager::Send(EventName::OnCheckBattleResultOffer, g.PvPResultType);
    g.PvPResultType = eDungeonResultType::None;
  }, 1.f);
}

// Announces a tier higher than any reached before, then settles the result itself because the
// caller returns at once.
bool UIChallengePvPPopupState::CheckNewTier() {
  GameData& game = Data::Game();
  UserData& user = game.User();
  const int index = game.GetCurrentPvPIndex();
  // The index counts from 0 and bestPvPTier from 1. At index 3 a best of 4 stops here, while a
  // best of 3 goes on and becomes 4.
  if (user.bestPvPTier >= index + 1) return false;
  // Without flights to trigger them, the counters are moved directly.
  UIStateManager::Send(EventName::OnPvPStar);
  UIStateManager::Send(EventName::OnPvPTrophy);
  // The amounts waiting to fly are dropped, or a later opening would play them.
  game.PvPStar = game.PvPTropy = 0;
  user.bestPvPTier = index + 1;
  UIStateManager::Send(EventName::OpenPvPListPopup);
  // Sent after the list has been opened, so there is a list to scroll.
  UIStateManager::Send(EventName::OnPvPListCurrentTierScroll);
  Toast("Localize_Toast_73");
  // Cleared here because the caller skips its own clearing; otherwise the hub would stay shut
  // until the bound ran out.
  game.PvPResultType = eDungeonResultType::None;
  std::unique_ptr<LogData> log = LogData::Create("LogEvent_Achieve_PvPTier");
  log->SetNumber(user.bestPvPTier);
  LogManager::SendEvent(log.get());
  return true;
}

void UIChallengePvPPopupState::ShowTrophyEffect() {
  GameData& game = Data::Game();
  // A loss or an unchanged count has nothing to fly, so the counter goes straight to the profile's
  // value.
  if (game.PvPTropy <= 0) {
    UIStateManager::Send(EventName::OnPvPTrophy);
    return;
  }
  UIChallengePvPPopupView* view = View();
  EffectManager::Instance().ShowEffectGoods("EffectMove_Crown", {}, WorldOf(view ? view->ImageTrophy : Ref<Transform>()),
                                            game.PvPTropy, kFlightDivisions,
                                            [](int) {
                                              // Sent from the flight's callback, so the counter
                                              // does not move before the crowns do.
                                              UIStateManager::Send(EventName::OnPvPTrophy);
                                              PlayUISound("Sound_SFX_UI_22");
                                            },
                                            -1);
  // Cleared so that the next opening does not fly the same crowns again.
  game.PvPTropy = 0;
}

void UIChallengePvPPopupState::ShowStarEffect() {
  GameData& game = Data::Game();
  if (game.PvPStar <= 0) {
    UIStateManager::Send(EventName::OnPvPStar);
    return;
  }
  UIChallengePvPPopupView* view = View();
  // Worked out now, because the view may be gone when the delayed flight starts.
  const Vector3 target = WorldOf(view ? view->ImageBattlePassStar : Ref<Transform>());
  // Not tied to this state: the stars land even when the hub has closed meanwhile.
  Util::WaitSecond([target] {
    GameData& g = Data::Game();
    // Read when the delay ends, not when it was set: if the amount has been cleared meanwhile,
    // nothing flies.
    const int stars = g.PvPStar;
    if (stars > 0)
      EffectManager::Instance().ShowEffectGoods("EffectMove_PvPStar", {}, target, stars, kFlightDivisions, [](int) {
        UIStateManager::Send(EventName::OnPvPStar);
        PlayUISound("Sound_SFX_UI_23");
      });
    g.PvPStar = 0;
  }, 1.f);
}

void UIChallengePvPPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIChallengePvPPopupModel, UIChallengePvPPopupView>::OnEvent(msg);
  const std::string& m = msg.Msg;
  UIChallengePvPPopupView* view = View();
  UIChallengePvPPopupGoods* goods = Model ? Model->Goods : nullptr;
  // The base class has seen the event by now; without a record there is nothing more to update.
  if (!goods) return;
  if (m == EventName::OnRefreshPvPPopup || m == EventName::OnPvPTicketBuy) {
    if (view) view->OnRefresh();
  } else if (m == EventName::OnPvPTrophy) {
    // Only the target moves. prevPvPTrophy keeps the old number, and the gap between the two is
    // what the view counts through.
    goods->pvpTrophy = Data::User().pvpTrophy;
    if (view) view->OnRefreshTropy();
  } else if (m == EventName::OnPvPStar) {
    // The pass tier, stars and reward mark are all set before the bar is redrawn from the record.
    goods->pvpBattlePassTier = Data::PvPBattlePass().Tier();
    goods->pvpStar = Data::PvPBattlePass().ViewStar();
    goods->pvpBattlePassReward =
        Data::Game().GetNoticeIconMark(eNoticeIconType::PvPBattlePass) != eNoticeMarkType::None;
    if (view) view->OnRefreshStar();
  } else if (m == EventName::OnPvPClearStar) {
    // Both values drop together, so the star record has no gap left to count down after a season
    // reset.
    goods->prevPvPStar = goods->pvpStar = 0;
    goods->pvpBattlePassReward = true;
    if (view) view->OnRefresh();
  }
}

// --- Season hand-over

RewardData PvPSeasonHandOver::DrawGift() {
  // The tier held as the season ends, the tier whose gift the season pays.
  PvPData* tier = Data::Game().GetCurrentPvPData();
  const TablePvPTierData* row = tier ? tier->TablePvPTierData() : nullptr;
  // Without a tier row the gift is an empty reward, which Run recognises by its None type and does
  // not grant.
  RewardData gift = row ? RewardData(row->season_gift_key, row->season_gift_amount, eRewardCondition::Arena) : RewardData();
  gift.SetRewardTiming(eRewardTiming::PvPSeasonReward);
  return gift;
}

namespace {

// The last step of the hand-over, reached with or without the start popup. The counters take the
// new season's values before the hub is redrawn.
void Welcome() {
  UIStateManager::Send(EventName::OnPvPTrophy);
  UIStateManager::Send(EventName::OnPvPStar);
  UIStateManager::Send(EventName::OnRefreshPvPPopup);
  Toast("Localize_Common_44");
}

// Carries the crowns from before the reset to the start popup, since the profile no longer has to
// hold them.
void OpenSeasonStart(int prevTrophy) {
  // The welcome hangs on the popup's close callback; a popup that never opens would never close,
  // and the hand-over would stop here.
  if (!Registered("UIPvPSeasonStartPopupState")) {
    Log::WarnOnce("pvp.season.start", "No season start popup; the new season is welcomed at once");
    Welcome();
    return;
  }
  UIStateManager::Send(EventName::OpenPvPSeasonStartPopup, UIPvPSeasonStartPopupModel::Param{prevTrophy},
                       PopupCallback().SetCloseCallback([] { Welcome(); }));
}

}  // namespace

// Resets the season, grants the gift, saves, and only then shows anything. Closing the game during
// the popups therefore loses neither the reset nor the gift.
void PvPSeasonHandOver::Run(const RewardData& drawn) {
  GameData& game = Data::Game();
  // Read before StartSeasonPvP, which begins the new season.
  const int prevTrophy = game.User().pvpTrophy;
  RewardData gift = drawn;
  // The reset and the gift in one step, so one save holds both.
  game.StartSeasonPvP();
  const bool hasGift = gift.rewardType != eRewardType::None;
  if (hasGift) game.AddReward(gift);
  game.SaveNow();
  // Sent after the save, so the hub clears its stars only once the reset is stored.
  UIStateManager::Send(EventName::OnPvPClearStar);
  if (!hasGift) {
    OpenSeasonStart(prevTrophy);
    return;
  }
  // The gift is already in the profile, so a missing reward popup costs only the reveal and the
  // chain moves on.
  if (!Registered("UIRewardPopupState")) {
    Log::Warning("No reward popup to show the season gift; it was granted and saved");
    OpenSeasonStart(prevTrophy);
    return;
  }
  // Wrapped as GrantedReward because AddReward has already run. The start popup waits for this one
  // to close.
  UIStateManager::Send(EventName::OpenRewardPopup, GrantedReward{gift}, std::shared_ptr<LogData>(),
                       PopupCallback().SetCloseCallback([prevTrophy] { OpenSeasonStart(prevTrophy); }));
}

}  // namespace qm
