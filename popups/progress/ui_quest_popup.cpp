/*
 * Runs the daily quest popup on top of the player's quest data, whose task and chest lists are
 * shared by address between rows, messages and state. A row never changes a task: it checks the
 * press, asks for confirmation or payment, then sends a message carrying the task's pointer. The
 * state receives it, finds the task in the current list again, checks it again, changes the data
 * and redraws the view. Timers started by a redraw point into the view, so its OnExit has to stop
 * them. A counter of openings lets a late reward callback tell whether its popup is still on
 * screen.
 */
#include "popups/progress/ui_quest_popup.h"

#include <algorithm>
#include <cmath>

#include "app/alert_popup_param.h"
#include "app/effect_manager.h"
#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "app/timer_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/quest_data.h"
#include "data/resource_sprites.h"
#include "data/table_data.h"
#include "data/table_progress.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "popups/progress/progression_view.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/purchase_manager.h"
#include "ui/notice_icon.h"
#include "ui/ui_manager.h"
#include "ui/ui_popover.h"
#include "ui/ui_scene_views.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"
#include "ui/widgets/widget_messages.h"

namespace qm {
namespace {

constexpr int kTimerFrames = 10;
// Countdowns show hours, minutes and seconds; no day part is asked for, as none of them runs past
// the daily reset.
constexpr int kColonMask = eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second;

QuestData& Quests() { return Data::Game().QuestData(); }

// Finds the first experience reward when `exp` is true, otherwise the first reward of any other
// type. Rows and claims both use it, so what is drawn is what is granted. The result points into
// the task's own list and is null when there is no such reward.
const RewardData* FirstReward(const QuestTaskData& task, bool exp) {
  for (const RewardData& reward : task.rewardDataList)
    if ((reward.rewardType == eRewardType::Exp) == exp) return &reward;
  return nullptr;
}

// Ends a confirmed or paid swap: the toast goes out first, then the message that makes the state
// do the swap. The const_cast is needed because OnEvent tests the parameter for exactly
// QuestTaskData*, and a const pointer would not match.
void Swapped(const QuestTaskData* task, std::string_view message) {
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize("Localize_Toast_6")));
  UIStateManager::Send(message, const_cast<QuestTaskData*>(task));
}

// A tick that comes after the deadline would give a negative span, so it is drawn as zero.
void SetTimerText(const Slot<Label>& label, TimeSpan left) {
  SetLabel(label, TimeSpanExtensions::ToStringColon(left < TimeSpan(0) ? TimeSpan(0) : left, kColonMask));
}

}  // namespace

// --- the model ---

void UIQuestPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // The quest data is brought up to date on entry and not in the view's OnRefresh, so a redraw
  // shows the lists as they stand.
  Quests().Reflash();
}

// Compares addresses and never reads through `task`, so a pointer kept by an alert or a message
// may be passed even if its task has since gone.
QuestTaskData* UIQuestPopupModel::FindTask(const QuestTaskData* task) {
  for (QuestTaskData& t : Quests().taskDataList)
    if (&t == task) return &t;
  return nullptr;
}

// Looks for a table row open at the user's level whose key is not among today's tasks. The
// replaced task's own row is in that list, so it is ruled out with the rest. With five rows open
// and all five in the list the answer is false; with a sixth open it is true.
bool UIQuestPopupModel::HasOtherTask(const QuestTaskData& task) {
  const std::vector<QuestTaskData>& tasks = Quests().taskDataList;
  const int level = Data::User().level;
  for (const TableQuestTaskData& row : TableData::GetTableQuestTaskDictionary()) {
    // At level 4 a row with condition_level 5 is skipped, while one with 4 counts.
    if (row.condition_level > level) continue;
    if (std::none_of(tasks.begin(), tasks.end(), [&](const QuestTaskData& t) { return t.Key == row.Key; })) return true;
  }
  (void)task;
  return false;
}

// --- a task row ---

bool UIQuestTaskFrame::LoadFields(const Fields& fields) {
  ReadSlot(fields, "GoQuestFrame", GoQuestFrame);
  ReadSlot(fields, "TextQuestDesc", TextQuestDesc);
  ReadSlot(fields, "ImageProgress", ImageProgress);
  ReadSlot(fields, "TextProgress", TextProgress);
  ReadSlot(fields, "ImageButton", ImageButton);
  ReadSlot(fields, "ImageRewardExpIcon", ImageRewardExpIcon);
  ReadSlot(fields, "TextRewardExpAmount", TextRewardExpAmount);
  ReadSlot(fields, "GoReflashNotAvailable", GoReflashNotAvailable);
  ReadSlot(fields, "GoReflashButtonAds", GoReflashButtonAds);
  ReadSlot(fields, "GoReflashButtonGem", GoReflashButtonGem);
  ReadSlot(fields, "ImageRewardItemIcon", ImageRewardItemIcon);
  ReadSlot(fields, "TextRewardAmount", TextRewardAmount);
  ReadSlot(fields, "TextImmediateReflashPrice", TextImmediateReflashPrice);
  ReadSlot(fields, "NoticeIcon", NoticeIcon);
  ReadSlot(fields, "AnimationDone", AnimationDone);
  ReadSlot(fields, "ButtonReward", ButtonReward);
  ReadSlot(fields, "ButtonChange", ButtonChange);
  ReadSlot(fields, "ButtonReflashAds", ButtonReflashAds);
  ReadSlot(fields, "ButtonReflashGem", ButtonReflashGem);
  // The result covers all the reads above, so it has to be asked for last.
  return fields.ok();
}

void UIQuestTaskFrame::Awake() {
  UIWidget::Awake();
  if (Button* b = ButtonReward.get()) b->onClick().AddListener([this] { OnRewardClick(); });
  if (Button* b = ButtonChange.get()) b->onClick().AddListener([this] { OnTaskChangeClick(); });
  // The video and gem buttons share one handler, which picks the payment from the task's
  // reflashPriceType and not from the button pressed.
  if (Button* b = ButtonReflashAds.get()) b->onClick().AddListener([this] { OnTaskReflashClick(); });
  if (Button* b = ButtonReflashGem.get()) b->onClick().AddListener([this] { OnTaskReflashClick(); });
}

// The row keeps the pointer without owning it. The view hands it over anew on each redraw, and
// FrameOf later finds the row by it.
void UIQuestTaskFrame::OnEnter(qm::QuestTaskData* task) {
  QuestTaskData = task;
  OnRefresh();
}

// Draws one of two faces: an open task with its progress and rewards, or a claimed one with the
// done animation and the button for its re-roll price.
void UIQuestTaskFrame::OnRefresh() {
  const qm::QuestTaskData* task = QuestTaskData;
  if (!task) return;
  const bool taken = task->isReward;
  GoQuestFrame.SetActive(!taken);
  if (AnimationPlayer* done = AnimationDone.get()) {
    done->gameObject().SetActive(taken);
    // A task already claimed shows the last frame at once. An animation started by PlayDone is
    // left to run, otherwise the next redraw would cut it short.
    if (taken && !done->IsPlaying()) done->SetAnimationFrameMax();
  }
  if (UINoticeIcon* notice = NoticeIcon.get()) notice->OnRenewal(task->GetNoticeIconMark() != eNoticeMarkType::None);
  // At most one of these three is shown, and only on a claimed task: no re-roll, re-roll for a
  // video, or re-roll for gems.
  GoReflashNotAvailable.SetActive(taken && task->reflashPriceType == ePriceType::None);
  GoReflashButtonAds.SetActive(taken && task->reflashPriceType == ePriceType::Ads);
  GoReflashButtonGem.SetActive(taken && task->reflashPriceType == ePriceType::Gem);
  if (taken) {
    if (task->reflashPriceType == ePriceType::Gem) SetLabel(TextImmediateReflashPrice, std::to_string(Quests().GetTaskReflashCost()));
    // The labels below belong to the open face, which is hidden by now, so they keep their old
    // contents.
    return;
  }
  const TableQuestTaskData* row = task->TableQuestTaskData();
  if (!row) Log::WarnOnce("quest.task." + task->Key, "Quest task " + task->Key + " has no row");
  // The localized text takes the checked name as its first argument and the target value as its
  // second. Without a row the description is empty, while progress and rewards are still drawn
  // from the task.
  SetLabel(TextQuestDesc, row ? Format(LocalizeManager::Localize(row->desc_key), task->GetCheckName(), task->destinationValue)
                              : std::string());
  // 3 of 10 fills 0.3 of the bar. A target of zero gives an empty bar instead of a division by
  // zero.
  if (qm::Image* fill = ImageProgress.get())
    fill->SetFillAmount(task->destinationValue > 0 ? float(task->currentValue) / float(task->destinationValue) : 0.f);
  SetLabel(TextProgress, Format("{0}/{1}", task->currentValue, task->destinationValue));
  const RewardData* item = FirstReward(*task, false);
  const RewardData* exp = FirstReward(*task, true);
  if (qm::Image* icon = ImageRewardItemIcon.get()) icon->SetSprite(item ? ResourceSprites::GetSpriteIcon(*item) : nullptr);
  // Amounts are rounded down for display: 2.7 reads "x2". A task with no item reward gets an empty
  // label and no icon.
  SetLabel(TextRewardAmount, item ? Format("x{0}", int(std::floor(item->amount))) : std::string());
  if (qm::Image* icon = ImageRewardExpIcon.get()) icon->SetSprite(ResourceManager::GetSprite("UI_Gift_UserLevel"));
  SetLabel(TextRewardExpAmount, Format("+{0}", exp ? int(std::floor(exp->amount)) : 0));
  // The colour follows achievement alone. A finished task whose arena condition is not met is
  // yellow too, and its press is answered with the arena toast.
  if (qm::Image* button = ImageButton.get())
    button->SetSprite(ResourceManager::GetSprite(task->IsAchieve() ? eButtonSprite::Yellow : eButtonSprite::Gray));
}

// Progress is checked before the arena, so an unfinished task gets the progress toast even when
// its arena is missing as well. Only a task that passes both is sent to the state, which does the
// claim.
void UIQuestTaskFrame::OnRewardClick() {
  const qm::QuestTaskData* task = QuestTaskData;
  if (!task || task->isReward) return;
  if (!task->IsAchieve()) {
    WidgetMessages::Toast("Localize_Common_25");
  } else if (!task->IsRewardArena()) {
    WidgetMessages::Toast("Localize_Toast_25", task->GetRewardArena());
  } else {
    UIStateManager::Send(EventName::QuestTaskReward, QuestTaskData);
  }
}

// Offers to swap a task not yet claimed. The day's first change needs a plain confirmation; later
// ones go through an alert with a gem price.
void UIQuestTaskFrame::OnTaskChangeClick() {
  const qm::QuestTaskData* task = QuestTaskData;
  if (!task || task->isReward) return;
  QuestData& quests = Quests();
  const int cost = quests.GetTaskChangeCost();
  AlertPopupParam alert = AlertPopupParam::Create();
  if (quests.IsFirstTaskChange()) {
    alert = alert.SetDescription(Format(LocalizeManager::Localize("Localize_Common_23"), cost))
                .SetButtonType({ePopupButtonType::ConfirmOrCancel})
                .SetConfirmCallback([task] { Swapped(task, EventName::QuestTaskReflash); });
  } else {
    alert = alert.SetDescription(Format(LocalizeManager::Localize("Localize_Common_24"), cost))
                .SetButtonType({ePopupButtonType::PurchaseOrClose})
                .SetPurchase(eCoinType::Gem, float(cost))
                .SetPurchaseCallback([task, cost] {
                  // Nothing to swap to: no gems are taken for nothing.
                  const qm::QuestTaskData* live = UIQuestPopupModel::FindTask(task);
                  // The alert may stay open while the list changes, so the task is looked up again
                  // at the moment of purchase, before any gems are spent.
                  if (!live || !UIQuestPopupModel::HasOtherTask(*live)) {
                    WidgetMessages::Toast("Localize_Quest_NoOtherTask");
                    return;
                  }
                  PurchaseManager::Instance().OnGemPurchase(
                      float(cost),
                      [task](eResult result) {
                        // The swap message waits for the purchase result; a failed or cancelled
                        // purchase leaves the task as it was.
                        if (result == eResult::Success) Swapped(task, EventName::QuestTaskReflash);
                      },
                      LogData::Create("LogEvent_Spend_Currency_Gem_QuestChange"), ePurchaseLackType::GoToShop);
                });
  }
  UIStateManager::Send(EventName::OpenAlertPopup, std::move(alert));
}

// Re-rolls a claimed task, the counterpart of OnTaskChangeClick. A task whose price type is
// neither Ads nor Gem falls through without doing anything.
void UIQuestTaskFrame::OnTaskReflashClick() {
  const qm::QuestTaskData* task = QuestTaskData;
  if (!task || !task->isReward) return;
  // Checked before either kind of payment, so no video is watched and no price is offered when
  // there is no task to swap in.
  if (!UIQuestPopupModel::HasOtherTask(*task)) {
    WidgetMessages::Toast("Localize_Quest_NoOtherTask");
    return;
  }
  if (task->reflashPriceType == ePriceType::Ads) {
    PurchaseManager::Instance().OnAdsPurchase(
        [task](eResult result) {
          if (result == eResult::Success) Swapped(task, EventName::QuestTaskImmediateReflash);
        },
        LogData::Create("LogEvent_Watch_AD_RV_Quest_Refresh"));
  } else if (task->reflashPriceType == ePriceType::Gem) {
    // The price is read once and captured, so the alert's text, its button and the purchase all
    // use the same number.
    const int cost = Quests().GetTaskReflashCost();
    AlertPopupParam alert = AlertPopupParam::Create()
                                .SetDescription(Format(LocalizeManager::Localize("Localize_Common_24"), cost))
                                .SetButtonType({ePopupButtonType::PurchaseOrClose})
                                .SetPurchase(eCoinType::Gem, float(cost))
                                .SetPurchaseCallback([task, cost] {
                                  PurchaseManager::Instance().OnGemPurchase(
                                      float(cost),
                                      [task](eResult result) {
                                        if (result == eResult::Success) Swapped(task, EventName::QuestTaskImmediateReflash);
                                      },
                                      LogData::Create("LogEvent_Spend_Currency_Gem_QuestRefresh"), ePurchaseLackType::GoToShop);
                                });
    UIStateManager::Send(EventName::OpenAlertPopup, std::move(alert));
  }
}

void UIQuestTaskFrame::PlayDone() {
  if (AnimationPlayer* done = AnimationDone.get()) {
    done->gameObject().SetActive(true);
    // The refresh after a claim may have left the animation on its last frame, so it is rewound
    // before playing.
    done->SetAnimationFrame(0);
    done->OnPlay();
  }
}

// --- the view ---

bool UIQuestPopupView::LoadFields(const Fields& fields) {
  ReadSlots(fields, "CardRewards", CardRewards);
  ReadSlots(fields, "GoLocks", GoLocks);
  ReadSlots(fields, "TextLockRemainTimes", TextLockRemainTimes);
  ReadSlots(fields, "TaskFrames", TaskFrames);
  ReadSlot(fields, "TextTimer", TextTimer);
  ReadSlot(fields, "OffsetInfoButton", OffsetInfoButton);
  ReadSlot(fields, "ButtonInfo", ButtonInfo);
  ReadSlot(fields, "ButtonClose", ButtonClose);
  return UIBasePopupView<UIQuestPopupModel>::LoadFields(fields);
}

void UIQuestPopupView::Awake() {
  UIBasePopupView<UIQuestPopupModel>::Awake();
  // The slots have to be resolved before the get() calls below, or the buttons would get no
  // listeners.
  ResolveSlots();
  if (Button* info = ButtonInfo.get()) info->onClick().AddListener([this] { OnInfoClick(); });
  if (Button* close = ButtonClose.get()) close->onClick().AddListener([] { UIStateManager::Send(EventName::ClosePopup); });
}

void UIQuestPopupView::OnEnter(UIQuestPopupModel& model) {
  UIBasePopupView<UIQuestPopupModel>::OnEnter(model);
  OpenHelpOnFirstShow(eContentsInfoType::Quest, gameObject(), [this] { OnInfoClick(); });
  OnRefresh();
}

// The timer callbacks hold `this` and pointers to the view's label slots, so all three timers are
// stopped before the base exit.
void UIQuestPopupView::OnExit() {
  TimerManager& timers = TimerManager::Instance();
  timers.StopTimer(kDailyReward2);
  timers.StopTimer(kDailyReward3);
  timers.StopTimer(kQuestTimer);
  UIBasePopupView<UIQuestPopupModel>::OnExit();
}

void UIQuestPopupView::OnInfoClick() { SendContentsInfo(eContentsInfoType::Quest, OffsetInfoButton.get()); }

// Gives the row showing `task`, or null when no row does. Empty slots are skipped, and the pointer
// is compared without being read.
UIQuestTaskFrame* UIQuestPopupView::FrameOf(const QuestTaskData* task) const {
  for (const Slot<UIQuestTaskFrame>& frame : TaskFrames)
    if (frame && frame->QuestTaskData == task) return frame.get();
  return nullptr;
}

// Redraws everything from the quest data and sets the timers again under their fixed keys. It runs
// on entry, after each claim or swap, on a new day and when a chest's countdown ends.
void UIQuestPopupView::OnRefresh() {
  if (!Model) return;
  QuestData& quests = Quests();
  TimerManager& timers = TimerManager::Instance();
  // The timer keeps the address of this member, not of a local, so it stays valid as long as the
  // view does.
  const Slot<Label>* timerText = &TextTimer;
  timers.SetTimerRealtime(kQuestTimer, UtilTime::Now(), Data::User().GetRemainDayTime(), kTimerFrames)
      .AddEvent(TimerEvent(std::function<void(double)>([timerText](double) { SetTimerText(*timerText, Data::User().GetRemainDayTime()); })))
      .OnBuild();
  // Drawn at once, so the label does not wait for the timer's first tick.
  SetTimerText(TextTimer, Data::User().GetRemainDayTime());
  for (size_t i = 0; i < CardRewards.size(); ++i) {
    UIRewardSmallCard* card = CardRewards[i].get();
    if (!card) continue;
    // Cards without a chest are hidden; task rows below follow the same rule. With three cards and
    // two chests, the third card disappears.
    const bool shown = i < quests.rewardDataList.size();
    SetShown(card, shown);
    if (!shown) continue;
    card->OnEnter(&quests.rewardDataList[i]);
    card->SetRewardedActive(true);
    card->SetNoticeIconActive(true);
  }
  for (size_t i = 0; i < TaskFrames.size(); ++i) {
    UIQuestTaskFrame* frame = TaskFrames[i].get();
    if (!frame) continue;
    const bool shown = i < quests.taskDataList.size();
    SetShown(frame, shown);
    if (shown) frame->OnEnter(&quests.taskDataList[i]);
  }
  // Must follow the card loop: that loop turns on every shown card's notice, and these calls turn
  // it off again for chests still locked. The hours count back from midnight, so 12 opens at 12:00
  // and 6 at 18:00.
  StartLockTimer(0, kDailyReward2, 12);
  StartLockTimer(1, kDailyReward3, 6);
}

// Shows or removes the lock of one chest and runs its countdown. At 09:00 with `hours` 12, 15
// hours of the day remain, which leaves 3 until opening. At 12:00 nothing is left and the chest is
// open.
void UIQuestPopupView::StartLockTimer(size_t lock, std::string_view key, int hours) {
  const TimeSpan left = Data::User().GetRemainDayTime(TimeSpan(int64_t(hours) * kTicksPerHour));
  const bool locked = left > TimeSpan(0);
  if (lock < GoLocks.size()) GoLocks[lock].SetActive(locked);
  // The first chest has no lock, so lock 0 belongs to card 1 and lock 1 to card 2. The check
  // against the size covers a popup with fewer cards.
  UIRewardSmallCard* card = lock + 1 < CardRewards.size() ? CardRewards[lock + 1].get() : nullptr;
  if (card) card->SetNoticeIconActive(!locked);
  if (!locked) {
    // This branch is also reached from the timer's own completion, through OnRefresh, and ends the
    // chain there.
    TimerManager::Instance().StopTimer(key);
    return;
  }
  // The pointer goes into the timer callback, so TextLockRemainTimes must not be resized while the
  // countdown runs.
  const Slot<Label>* text = lock < TextLockRemainTimes.size() ? &TextLockRemainTimes[lock] : nullptr;
  if (text) SetTimerText(*text, left);
  TimerManager::Instance()
      .SetTimerRealtime(key, UtilTime::Now(), left, kTimerFrames)
      .AddEvent(TimerEvent(std::function<void(double)>([text, hours](double) {
        // The time left is computed from the clock on each tick, not counted down, so missed ticks
        // add no drift.
        if (text) SetTimerText(*text, Data::User().GetRemainDayTime(TimeSpan(int64_t(hours) * kTicksPerHour)));
      })))
      // The chest opens where it stands: the view draws the new state.
      .SetComplete(TimerCallback(std::function<void()>([this] { OnRefresh(); })))
      .OnBuild();
}

// --- the state ---

void UIQuestPopupState::OnEnter() {
  // Entry and exit both advance the counter, so each opening has a number of its own. If a claim
  // is made in opening 1, closing makes it 2 and reopening 3, and the claim's late callback no
  // longer matches.
  ++*opening_;
  UIPopupSubState<UIQuestPopupModel, UIQuestPopupView>::OnEnter();
  const auto& tasks = Quests().taskDataList;
  // One impression is sent per opening, however many tasks offer a video re-roll.
  if (std::any_of(tasks.begin(), tasks.end(), [](const QuestTaskData& t) { return t.reflashPriceType == ePriceType::Ads; })) {
    std::unique_ptr<LogData> impression = LogData::Create("LogEvent_Encounter_AD_RV_Popup_Chance");
    LogManager::SendEventADImpression(impression.get());
  }
}

void UIQuestPopupState::Refresh() {
  if (View()) View()->OnRefresh();
}

void UIQuestPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIQuestPopupModel, UIQuestPopupView>::OnEvent(msg);
  const std::string& m = msg.Msg;
  if (m == EventName::OnNewDay) {
    Refresh();
    return;
  }
  if (m == EventName::OnRewardCardClick) {
    // Other cards send this message too, so the pointer is matched against today's chests in
    // OnChestReward.
    if (IsType<RewardData*>(msg.InParams)) OnChestReward(Cast<RewardData*>(msg.InParams)->item1);
    return;
  }
  if (m != EventName::QuestTaskReflash && m != EventName::QuestTaskImmediateReflash && m != EventName::QuestTaskReward) return;
  // A parameter of another type and a pointer that is not in today's list both end as null, and
  // the message is dropped.
  QuestTaskData* task = IsType<QuestTaskData*>(msg.InParams) ? UIQuestPopupModel::FindTask(Cast<QuestTaskData*>(msg.InParams)->item1) : nullptr;
  if (!task) return;
  QuestData& quests = Quests();
  if (m == EventName::QuestTaskReward) {
    OnTaskReward(*task);
    return;
  }
  // A change is of a task not yet claimed, a re-roll of a claimed one; each
  // counts only when another task took its place.
  if ((m == EventName::QuestTaskReflash) == task->isReward) return;
  // Reflash rewrites the task in place, so the old key has to be copied first to tell whether the
  // swap took effect.
  const std::string before = task->Key;
  task->Reflash();
  // Only changes of unclaimed tasks add to changeCount; re-rolls of claimed ones leave it alone.
  if (quests.taskDataList[size_t(task - quests.taskDataList.data())].Key != before && m == EventName::QuestTaskReflash)
    ++quests.changeCount;
  Data::SaveData(1);
  Refresh();
  UIStateManager::Send(EventName::OnRefreshGoods);
}

void UIQuestPopupState::OnTaskReward(QuestTaskData& task) {
  // The row's checks again: a message from anywhere claims only a finished, untaken task.
  if (task.isReward || !task.IsAchieve() || !task.IsRewardArena()) return;
  QuestData& quests = Quests();
  // Marked before any popup opens, so a second claim message for the same task stops at the check
  // above.
  task.isReward = true;
  ++quests.taskClearRewardCount;
  GameData::SendEvent("LogEvent_Clear_QuestTask", quests.taskClearRewardCount);
  // The experience is the player's from the claim on; the flight only shows it.
  const RewardData* expReward = FirstReward(task, true);
  // The fraction is dropped: 12.9 grants 12. A task without an experience reward gives 0, which
  // also skips the flight later.
  const int exp = expReward ? int(std::trunc(expReward->amount)) : 0;
  if (exp > 0) Data::User().AddExp(exp);
  const RewardData* item = FirstReward(task, false);
  QuestTaskData* claimed = &task;
  // The callback can outlive this state, so it holds the counter weakly, along with the number of
  // the current opening.
  std::weak_ptr<int> alive = opening_;
  const int opening = *opening_;
  // Runs when the reward popup closes, or directly when the task has no item. It plays the row's
  // done animation if the popup is still open, then flies the experience to the level badge.
  PopupCallback callback = PopupCallback().SetCloseCallback([this, alive, opening, claimed, exp] {
    const std::shared_ptr<int> now = alive.lock();
    // The order matters: View() is a call on `this`, so it may only be made once the counter is
    // known to be alive and unchanged.
    const bool open = now && *now == opening && View();
    if (open)
      if (UIQuestTaskFrame* frame = View()->FrameOf(claimed)) frame->PlayDone();
    UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
    const bool tutorial = Data::Game().GetStartTutorialType() != eTutorialType::None;
    // During a tutorial the quest popup closes itself here. This stands before the experience
    // check, so it also happens for a task that grants none.
    if (tutorial && open) SelfRemove(false);
    if (exp <= 0) return;  // nothing to fly, and nothing holds the screen
    // Locked only once a flight is certain, because the unlock sits in that flight's callback.
    if (tutorial && manager) manager->SetLockScreen(true);
    UILobbyView* lobby = manager ? manager->GetUILobbyView() : nullptr;
    // Without a lobby view or badge the experience flies to the origin, so the callback and its
    // unlock still have an effect to come from.
    const Component* badge = lobby ? lobby->UserLevelImage() : nullptr;
    EffectManager::Instance().ShowEffectGoods("EffectMove_Exp", {0, 0, 0}, badge ? badge->transform().position() : Vector3{0, 0, 0},
                                              4, exp, [](int) {
                                                // The level display is told to update when the
                                                // experience arrives, though the points were added
                                                // at the claim.
                                                UIStateManager::Send(EventName::OnUserLevel);
                                                PlayUISound("Sound_SFX_UI_25");
                                                if (UIManager* m = UIManager::IsValid() ? UIManager::Instance() : nullptr)
                                                  m->SetLockScreen(false);
                                              });
  });
  if (item) {
    // The timing is set on a copy, so the task's own reward entry stays unchanged.
    RewardData reward = *item;
    reward.SetRewardTiming(eRewardTiming::QuestAchieve);
    UIStateManager::Send(EventName::OpenRewardPopup, std::move(reward),
                         std::shared_ptr<LogData>(LogData::Create("LogEvent_Watch_AD_RV_GoldMultiply_Quest")), std::move(callback));
  } else {
    Data::SaveData(0);
    // With no reward popup to close, the closing steps are run here. The Refresh that follows
    // leaves the animation they started running.
    if (callback.onCloseCallback) callback.onCloseCallback();
  }
  Refresh();
  UIStateManager::Send(EventName::OnRefreshGoods);
}

// Claims a daily chest for a pressed card. The card's pointer is only compared with the addresses
// of today's chests; with no match nothing happens.
void UIQuestPopupState::OnChestReward(const RewardData* asked) {
  QuestData& quests = Quests();
  // Only one of today's chests, untaken, whose hour has come: another
  // popup's card press is no chest.
  for (size_t i = 0; i < quests.rewardDataList.size(); ++i) {
    RewardData& chest = quests.rewardDataList[i];
    if (&chest != asked) continue;
    // The hour is checked here as well, since a lock drawn over the card does not stop the message
    // from arriving.
    if (chest.isRewarded || !QuestData::IsDailyRewardPassTime(int(i))) return;
    GameData::SendEvent("LogEvent_Get_QuestFreeReward", int(i) + 1);
    // Copied before the chest is marked, so the reward handed to the popup does not carry the
    // claimed flag.
    RewardData reward = chest;
    reward.SetRewardTiming(eRewardTiming::QuestFree);
    chest.isRewarded = true;
    UIStateManager::Send(EventName::OpenRewardPopup, std::move(reward),
                         std::shared_ptr<LogData>(LogData::Create("LogEvent_Watch_AD_RV_GoldMultiply_Quest")));
    Refresh();
    return;
  }
}

void UIQuestPopupState::OnExit() {
  // Makes callbacks of this opening see the popup as closed, even if the same state is entered
  // again later.
  ++*opening_;
  UIPopupSubState<UIQuestPopupModel, UIQuestPopupView>::OnExit();
  // Claims and swaps made here can change both marks, so they are renewed once on leaving, and the
  // lobby's arena is redrawn.
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::Quest);
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::ArenaTab);
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

}  // namespace qm
