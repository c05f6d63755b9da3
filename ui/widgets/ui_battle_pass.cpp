/*
 * Draws a battle pass: the star bar and the rows with a free and a premium reward per tier. The
 * bar is either set at once from the pass or counted up by a tween that records its progress in
 * the caller's model. A row's OnEnter stores the pass and the tier and builds both rewards,
 * OnRefresh then derives the marks and the countdown from the pass, and the click methods test the
 * state again before sending a claim message. A row hooked to the tier timer must be unhooked
 * before it serves another tier.
 */
#include "ui/widgets/ui_battle_pass.h"

#include "app/localize_manager.h"
#include "app/timer_manager.h"
#include "data/battle_pass_data.h"
#include "data/data.h"
#include "data/table_data.h"
#include "data/table_progress.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "ui/short_texts.h"
#include "ui/ui_manager.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/notice_dot.h"
#include "ui/widgets/widget_messages.h"

namespace qm {

// --- UIBattlePassProgress

void UIBattlePassProgress::Marks(const BaseBattlePassData& pass) {
  // The star and the MAX mark exclude each other. They follow IsRewardedMaxTier, while the bar's
  // text follows IsMaxStar, so the two can change at different moments.
  const bool all = pass.IsRewardedMaxTier();
  GoStar.SetActive(!all);
  GoMax.SetActive(all);
}

// A tier is drawn as ten stars: 7 gives the text 7/10 and a fill of 0.7. The value is not clamped
// here.
void UIBattlePassProgress::ShowStars(int stars) {
  if (Label* range = TextStarRange.get()) range->SetText(Format("{0}/{1}", stars, 10));
  if (qm::Image* fill = ImageFill.get()) fill->SetFillAmount(float(stars) / 10.0f);
}

void UIBattlePassProgress::OnRefresh(const BaseBattlePassData& pass) {
  Marks(pass);
  if (Label* tier = TextTier.get()) tier->SetText(std::to_string(pass.Tier()));
  if (pass.IsMaxStar()) {
    // At the cap of the open tiers the bar reads MAX over an empty fill.
    if (Label* range = TextStarRange.get()) range->SetText(ShortTexts::Max());
    if (qm::Image* fill = ImageFill.get()) fill->SetFillAmount(0);
    // Leaving here keeps ShowStars from writing a star count over the MAX text.
    return;
  }
  ShowStars(pass.ViewStar());
}

// Only the stars are animated; the tier number changes at once. The count runs from *shown to star
// and writes each value back, so a refresh halfway through 3 to 7 goes on from the number on
// screen. The caller's int must stay valid while the tween runs.
TweenOf<int> UIBattlePassProgress::Count(const BaseBattlePassData& pass, TweenOf<int> tween, int tier, int star,
                                         int* shown) {
  Marks(pass);
  if (Label* text = TextTier.get()) text->SetText(std::to_string(tier));
  if (pass.IsMaxStar()) {
    if (Label* range = TextStarRange.get()) range->SetText(ShortTexts::Max());
    if (qm::Image* fill = ImageFill.get()) fill->SetFillAmount(0);
    // The caller assigns the result to its handle, so the tween passed in is returned unchanged to
    // keep that handle.
    return tween;
  }
  Ref<UIBattlePassProgress> self(this);
  // The bar is checked before *shown is written, so a step that arrives after the bar is gone
  // touches neither.
  TweenOf<int> count = UIManager::TweenGoods(tween, *shown, star, [self, shown](int v) {
    UIBattlePassProgress* bar = self.Get();
    if (!bar) return;
    *shown = v;
    bar->ShowStars(v);
  });
  // The count writes into the caller's record only while this bar lives.
  if (count.IsActive()) count.SetTarget(*this);
  return count;
}

// The returned handle is stored because the next refresh passes it back in and OnDestroy needs it
// to end the count.
void UIBattlePassProgress::OnRefresh(UILobbyArenaModel& model) {
  starTweener = Count(Data::BattlePass(), starTweener, model.tire, model.star, &model.prevStar);
}

// PvP keeps its own handle, so a count on one pass does not replace the handle of the other.
void UIBattlePassProgress::OnRefresh(UIChallengePvPPopupGoods& goods) {
  pvpStarTweener = Count(Data::PvPBattlePass(), pvpStarTweener, goods.pvpBattlePassTier, goods.pvpStar, &goods.prevPvPStar);
}

// The step callbacks hold a bare pointer into the caller's model, so running counts are ended
// together with the bar.
void UIBattlePassProgress::OnDestroy() {
  if (starTweener.IsActive()) starTweener.Kill();
  if (pvpStarTweener.IsActive()) pvpStarTweener.Kill();
}

bool UIBattlePassProgress::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextTier", TextTier);
  ReadSlot(fields, "TextStarRange", TextStarRange);
  ReadSlot(fields, "ImageFill", ImageFill);
  ReadSlot(fields, "GoStar", GoStar);
  ReadSlot(fields, "GoMax", GoMax);
  return fields.ok();
}

// --- Tier rows

void UIBaseBattlePassRewardFrame::OnEnter(BaseBattlePassData* pass, int index) {
  // A cell re-entered for another tier must not keep the countdown of the last one.
  Unhook();
  BattlePassData = pass;
  // List positions start at 0 and tiers at 1: index 0 is tier 1.
  num = index + 1;
  if (!ShowForRecord(pass)) return;
  {
    // The rewards are built before OnRefresh, which sets their isRewarded flags and passes their
    // addresses to the cards.
    const BattlePassRewardInfo info = pass->GetBattlePassRewardInfo(num);
    FreeRewardData = RewardDraws::Pass(Kind(), num, false, info.freeGiftKey, info.freeAmount);
    PremiumRewardData = RewardDraws::Pass(Kind(), num, true, info.premiumGiftKey, info.premiumAmount);
  }
  OnRefresh();
}

// The card is given the reward's address, so callers pass the row's own members and not
// temporaries. A press comes back through the row's virtual click methods, with premium choosing
// which one; the Ref covers a card that outlives its row.
void UIBaseBattlePassRewardFrame::SetUpCard(UIRewardSmallCard* card, qm::RewardData& reward, bool premium) {
  if (!card) return;
  card->SetRewardedActive(true);
  card->SetNoticeIconActive(false);
  card->OnEnter(&reward);
  card->SetButtonEnable(false);
  Ref<UIBaseBattlePassRewardFrame> self(this);
  card->SetPressCallback([self, premium](UIBaseRewardCard&) {
    if (UIBaseBattlePassRewardFrame* row = self.Get()) premium ? row->OnPrimiumRewardClick() : row->OnFreeRewardClick();
  });
}

void UIBaseBattlePassRewardFrame::OnRefresh() {
  BaseBattlePassData* pass = BattlePassData;
  if (!pass) return;
  const int n = num;
  const bool premium = pass->IsPremiumIsPurchased();
  // Buying premium makes a tier available even if it is not open yet. Having reached it is a
  // separate test, needed for claiming.
  const bool available = premium || pass->IsOpenTier(n);
  const bool reached = pass->IsRewardTier(n);
  // Switched off first because the cell may have shown the current tier before; the last step
  // plays it again if this row qualifies.
  if (AnimationPlayer* current = AnimationCurrent.get()) current->gameObject().SetActive(false);
  if (Label* text = TextNum.get()) text->SetText(std::to_string(n));
  // IsRewardFree and IsRewardPremium are true while the reward is still unclaimed, hence the
  // negation.
  FreeRewardData.isRewarded = !pass->IsRewardFree(n);
  PremiumRewardData.isRewarded = !pass->IsRewardPremium(n);
  GoTableAvailable.SetActive(available);
  GoTableNotAvailable.SetActive(!available);

  const bool freeClaimable = reached && pass->IsRewardFree(n);
  // The dot marks a claimable reward, while the indicator also needs IsPrevRewardFree to be false.
  // If that is false for tier 2 and true for tier 3, both rows get the dot but only tier 2 gets
  // the indicator.
  GoFreeIndicator.SetActive(freeClaimable && !pass->IsPrevRewardFree(n));
  SetNotice(NoticeIconFree, freeClaimable);
  SetUpCard(FreeRewardCard.get(), FreeRewardData, false);

  // The premium side follows the same scheme, with the purchase as an extra condition.
  const bool premiumClaimable = reached && pass->IsRewardPremium(n) && premium;
  SetNotice(NoticeIconPremium, premiumClaimable);
  GoPremiumIndicator.SetActive(premiumClaimable && !pass->IsPrevRewardPremium(n));
  GoPremiumLock.SetActive(!premium);
  SetUpCard(PremiumRewardCard.get(), PremiumRewardData, true);

  TimerManager& timers = TimerManager::Instance();
  if (premium) {
    GoPrevTierTimeFrame.SetActive(false);
    // The row's event is removed while the timer can still be looked up by its key; after that the
    // timer is stopped, as a bought pass shows no countdown.
    Unhook();
    timers.StopTimer(TimerTireKey);
  } else if (n == pass->MaxTier() + 1) {
    // OnRefresh can run repeatedly for the same row, so the old event is removed before it is
    // added again. The countdown belongs to the first tier past MaxTier: with MaxTier 12 that is
    // row 13.
    Unhook();
    TimerRealtime& timer = timers.SetTimerRealtime(TimerTireKey, UtilTime::Now(), Data::User().GetRemainDayTime(), 10);
    timer.SetLoop(eTimerLoopType::Loop, -1);
    timer.AddEvent(TimerEvent::Of(this, &UIBaseBattlePassRewardFrame::OnNextTierTimer));
    hooked_ = true;
    timer.OnBuild();
    GoPrevTierTimeFrame.SetActive(true);
  } else {
    // Other rows remove their own event and leave the timer alone, since the row with the
    // countdown may be using it.
    Unhook();
    GoPrevTierTimeFrame.SetActive(false);
  }

  if (pass->IsCurrentReward(n) && available)
    if (AnimationPlayer* current = AnimationCurrent.get()) current->OnPlayActive();
}

// The elapsed argument is ignored: the remaining time is read anew on each tick, so the text does
// not build up an error.
void UIBaseBattlePassRewardFrame::OnNextTierTimer(double) {
  if (Label* text = TextNextTireTime.get())
    text->SetText(TimeSpanExtensions::ToStringColon(Data::User().GetRemainDayTime(),
                                                    eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second));
}

// The flag makes repeated calls harmless. The timer may already have been stopped, so the lookup
// can return null. The event is matched by the same object and method that were used to add it.
void UIBaseBattlePassRewardFrame::Unhook() {
  if (!hooked_) return;
  hooked_ = false;
  if (Timer* timer = TimerManager::Instance().GetTimer(TimerTireKey))
    timer->RemoveEvent(TimerEvent::Of(this, &UIBaseBattlePassRewardFrame::OnNextTierTimer));
}

// The order of the tests picks the message: already claimed, tier not reached, an earlier reward
// still open, then the arena condition where TestsArena asks for it. The earlier-reward case sends
// a message as well as the toast.
void UIBaseBattlePassRewardFrame::FreeClick() {
  BaseBattlePassData* pass = BattlePassData;
  if (!pass) return;
  const int n = num;
  if (!pass->IsRewardFree(n)) {
    WidgetMessages::Toast("Localize_Toast_3");
  } else if (!pass->IsRewardTier(n)) {
    WidgetMessages::Toast("Localize_Toast_21");
  } else if (pass->IsPrevRewardFree(n)) {
    UIStateManager::Send("OnBattlePassPrevRewardFree");
    WidgetMessages::Toast("Localize_Toast_18");
  } else if (!TestsArena() || FreeRewardData.IsRewardArena()) {
    UIStateManager::Send("OnBattlePassRewardFree", &FreeRewardData, n);
  } else {
    WidgetMessages::Toast("Localize_Toast_25", FreeRewardData.GetRewardArena());
  }
}

// Here the purchase is tested before the tier, so a player without premium gets NoPremiumToast
// even on a tier not reached yet.
void UIBaseBattlePassRewardFrame::PremiumClick() {
  BaseBattlePassData* pass = BattlePassData;
  if (!pass) return;
  const int n = num;
  if (!pass->IsRewardPremium(n)) {
    WidgetMessages::Toast("Localize_Toast_3");
  } else if (!pass->IsPremiumIsPurchased()) {
    WidgetMessages::Toast(NoPremiumToast());
  } else if (!pass->IsRewardTier(n)) {
    WidgetMessages::Toast("Localize_Toast_21");
  } else if (pass->IsPrevRewardPremium(n)) {
    UIStateManager::Send("OnBattlePassPrevRewardPremium");
    WidgetMessages::Toast("Localize_Toast_18");
  } else if (!TestsArena() || PremiumRewardData.IsRewardArena()) {
    UIStateManager::Send("OnBattlePassRewardPremium", &PremiumRewardData, n);
  } else {
    WidgetMessages::Toast("Localize_Toast_25", PremiumRewardData.GetRewardArena());
  }
}

bool UIBaseBattlePassRewardFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextNum", TextNum);
  ReadSlot(fields, "FreeRewardCard", FreeRewardCard);
  ReadSlot(fields, "PremiumRewardCard", PremiumRewardCard);
  ReadSlot(fields, "GoFreeIndicator", GoFreeIndicator);
  ReadSlot(fields, "GoPremiumIndicator", GoPremiumIndicator);
  ReadSlot(fields, "GoPremiumLock", GoPremiumLock);
  ReadSlot(fields, "GoTableAvailable", GoTableAvailable);
  ReadSlot(fields, "GoTableNotAvailable", GoTableNotAvailable);
  ReadSlot(fields, "NoticeIconFree", NoticeIconFree);
  ReadSlot(fields, "NoticeIconPremium", NoticeIconPremium);
  ReadSlot(fields, "GoPrevTierTimeFrame", GoPrevTierTimeFrame);
  ReadSlot(fields, "TextNextTireTime", TextNextTireTime);
  ReadSlot(fields, "AnimationCurrent", AnimationCurrent);
  return fields.ok();
}

// The base draws the row first. The note belongs to the last tier and is switched on or off on
// each refresh, because a reused cell may have shown it before.
void UIPvPBattlePassRewardFrame::OnRefresh() {
  UIBaseBattlePassRewardFrame::OnRefresh();
  Label* note = TextSkinScroll.get();
  if (!note || !BattlePassData) return;
  const bool last = num == BattlePassData->GetBattlePassCount();
  note->gameObject().SetActive(last);
  if (!last) return;
  const TablePvPBattlePassData* row = TableData::GetTablePvPBattlePassDataWithNumber(num);
  // The amount is taken from the table row for this tier number; without such a row the text shows
  // 0.
  note->SetText(Format(LocalizeManager::Localize("Localize_Common_305"), row ? row->premium_amount : 0));
}

bool UIPvPBattlePassRewardFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextSkinScroll", TextSkinScroll);
  return UIBaseBattlePassRewardFrame::LoadFields(fields);
}

}  // namespace qm
