/*
 * Shows the attendance days and hands out their rewards, first for the claim and then for the
 * video bonus. A day's buttons only send messages; the popup state matches the pointer they carry
 * to the profile's own entry, repeats the checks, marks the entry and opens the reward popup. The
 * days are drawn from the marks on the entries, so a grant has to change the entry before the
 * redraw that follows it. Both grants use the entry's drawn reward, the same one the day's card
 * displays.
 */
#include "popups/progress/ui_attendance_reward_popup.h"

#include <array>
#include <memory>

#include "app/localize_manager.h"
#include "data/attendance_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/localize_names.h"
#include "data/table_data.h"
#include "data/table_progress.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "popups/progress/progression_view.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/purchase_manager.h"
#include "ui/notice_icon.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/notice_dot.h"
#include "ui/widgets/widget_messages.h"

namespace qm {
namespace {

constexpr std::string_view kGoldMultiplyRecord = "LogEvent_Watch_AD_RV_GoldMultiply_Attendance";

// The day's reward as shown, for the reward popup; the gold-multiply video
// it offers carries the attendance record.
void OpenReward(AttendanceData& entry) {
  // The message takes a clone by move, so the entry keeps its drawn reward for the card and for a
  // later bonus.
  RewardData reward = entry.DrawnRewardData().Clone();
  std::shared_ptr<LogData> record = LogData::Create(kGoldMultiplyRecord);
  UIStateManager::Send(EventName::OpenRewardPopup, std::move(reward), std::move(record));
}

}  // namespace

AttendanceData* UIAttendanceRewardPopupModel::FindEntry(const AttendanceData* entry) {
  if (!entry) return nullptr;
  // Compares addresses without reading through the pointer passed in, so a pointer that no longer
  // leads to a day is turned down rather than followed. The match is returned from the profile's
  // list, which also makes it writable for the caller.
  for (AttendanceData& day : Data::Game().AttendanceDataList())
    if (&day == entry) return &day;
  return nullptr;
}

bool UIAttendanceRewardPopupModel::CanClaim(const AttendanceData& entry) {
  // Refusing an entry without a row lets OnClaim read the row's day with no check of its own. The
  // warning uses the same key as the one in OnRefresh, so the two share a single report per entry.
  if (!entry.TableAttendanceData()) {
    Log::WarnOnce("attendance.row." + entry.Key, "Attendance entry " + entry.Key + " has no row");
    return false;
  }
  return entry.IsPastPresentRewardDay() && !entry.isRewarded && Data::Game().IsPrevAttendanceRewarded(entry);
}

bool UIAttendanceRewardPopupModel::CanTakeBonus(const AttendanceData& entry) {
  // The claim has to come first, hence isRewarded is required here where CanClaim forbids it. An
  // entry without a row is refused silently.
  return entry.TableAttendanceData() && entry.isRewarded && entry.IsAdsReward() &&
         Data::Game().IsPrevAttendanceRewarded(entry);
}

// --- one day ---

bool UIAttendanceRewardElement::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextDay", TextDay);
  ReadSlot(fields, "RewardCard", RewardCard);
  ReadSlot(fields, "GoReward", GoReward);
  ReadSlot(fields, "GoAdsReward", GoAdsReward);
  ReadSlot(fields, "GoDone", GoDone);
  ReadSlot(fields, "NoticeIcon", NoticeIcon);
  ReadSlot(fields, "ImageBG", ImageBG);
  ReadSlot(fields, "GoRewardIconGroup", GoRewardIconGroup);
  ReadSlot(fields, "GoSpeedLine", GoSpeedLine);
  ReadSlot(fields, "GoParticle", GoParticle);
  ReadSlot(fields, "GoTextBox", GoTextBox);
  ReadSlot(fields, "ButtonReward", ButtonReward);
  ReadSlot(fields, "ButtonAdsReward", ButtonAdsReward);
  return fields.ok();
}

void UIAttendanceRewardElement::Awake() {
  UIWidget::Awake();
  if (Button* b = ButtonReward.get()) b->onClick().AddListener([this] { OnRewardClick(); });
  if (Button* b = ButtonAdsReward.get()) b->onClick().AddListener([this] { OnAdsRewardClick(); });
}

void UIAttendanceRewardElement::OnEnter(qm::AttendanceData* entry) {
  AttendanceData = entry;
  OnRefresh();
}

void UIAttendanceRewardElement::OnRefresh() {
  qm::AttendanceData* entry = AttendanceData;
  // With no entry the widget keeps what it last drew; the view hides such an element before
  // passing it null.
  if (!entry) return;
  const TableAttendanceData* row = entry->TableAttendanceData();
  if (!row) Log::WarnOnce("attendance.row." + entry->Key, "Attendance entry " + entry->Key + " has no row");
  SetLabel(TextDay, row ? Format(LocalizeManager::Localize("Localize_Common_173"), row->day) : std::string());
  if (UIRewardSmallCard* card = RewardCard.get()) {
    SetShown(card, row != nullptr);
    card->SetRewardedActive(false);
    card->OnEnter(&entry->DrawnRewardData());
    // A press on the card only pops up the reward's name; claiming is left to the day's own
    // buttons.
    card->SetButtonEnable(false);
    card->SetPressCallback([](UIBaseRewardCard& pressed) {
      if (pressed.RewardData) WidgetMessages::Popover(LocalizeNames::LocalizeName(*pressed.RewardData));
    });
  }
  // An element is redrawn after each claim, so all three states are cleared first and at most one
  // is turned on below. A day still to come, or one without a row, shows none of them.
  GoReward.SetActive(false);
  GoAdsReward.SetActive(false);
  GoDone.SetActive(false);
  Color background = kClosedColor;
  float iconY = -40;
  if (row && entry->IsPastPresentRewardDay()) {
    // A day that has come moves its icons from -40 to 20, whether or not it is taken. A finished
    // day therefore has raised icons but keeps the closed colour.
    iconY = 20;
    if (!entry->isRewarded) {
      GoReward.SetActive(true);
      background = kOpenColor;
    } else if (entry->IsAdsReward()) {
      GoAdsReward.SetActive(true);
      background = kOpenColor;
      // Reported on each redraw that finds the bonus open, not once per popup. The record is owned
      // by this block and freed at its end.
      std::unique_ptr<LogData> impression = LogData::Create("LogEvent_Encounter_AD_RV_AttendanceReward");
      LogManager::SendEventADImpression(impression.get());
    } else {
      GoDone.SetActive(true);
    }
  }
  if (qm::Image* bg = ImageBG.get()) bg->SetColor(background);
  if (GameObject* group = GoRewardIconGroup.get()) group->transform().SetLocalPosition(Vector3{0, iconY, 0});
  SetNotice(NoticeIcon, entry->IsReward());
  // The day number comes from the table row, not from the element's position, so an entry without
  // a row never gets the last day's decorations.
  const bool lastDay = row && row->day == 7;
  GoSpeedLine.SetActive(lastDay);
  GoParticle.SetActive(lastDay);
  GoTextBox.SetActive(lastDay);
}

void UIAttendanceRewardElement::OnRewardClick() {
  // A taken day is ignored without a word, while one pressed out of order gets a toast. Whether
  // the day has come is not asked here: the button is shown only then, and CanClaim asks again.
  if (!AttendanceData || AttendanceData->isRewarded) return;
  if (!Data::Game().IsPrevAttendanceRewarded(*AttendanceData)) {
    WidgetMessages::Toast("Localize_Toast_18");
    return;
  }
  UIStateManager::Send(EventName::OnAttendanceRewardClick, AttendanceData);
}

void UIAttendanceRewardElement::OnAdsRewardClick() {
  if (!AttendanceData) return;
  if (!Data::Game().IsPrevAttendanceRewarded(*AttendanceData)) {
    WidgetMessages::Toast("Localize_Toast_18");
    return;
  }
  // The callback may run after this element has been given another day or is gone, so it captures
  // the entry rather than the element. The state then looks the pointer up in the calendar before
  // using it.
  qm::AttendanceData* entry = AttendanceData;
  PurchaseManager::Instance().OnAdsPurchase(
      [entry](eResult result) {
        // Any other result sends nothing, so the bonus stays open for another try.
        if (result == eResult::Success) UIStateManager::Send(EventName::OnAttendanceAdsRewardClick, entry);
      },
      LogData::Create("LogEvent_Watch_AD_RV_AttendanceReward"));
}

// --- the view ---

bool UIAttendanceRewardPopupView::LoadFields(const Fields& fields) {
  ReadSlots(fields, "Elements", Elements);
  ReadSlot(fields, "TextBubble", TextBubble);
  ReadSlot(fields, "ButtonClose", ButtonClose);
  return UIBasePopupView<UIAttendanceRewardPopupModel>::LoadFields(fields);
}

void UIAttendanceRewardPopupView::Awake() {
  UIBasePopupView<UIAttendanceRewardPopupModel>::Awake();
  ResolveSlots();
  if (Button* close = ButtonClose.get()) close->onClick().AddListener([] { UIStateManager::Send(EventName::ClosePopup); });
}

void UIAttendanceRewardPopupView::OnEnter(UIAttendanceRewardPopupModel& model) {
  UIBasePopupView<UIAttendanceRewardPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIAttendanceRewardPopupView::OnRefresh() {
  auto& list = Data::Game().AttendanceDataList();
  for (size_t i = 0; i < Elements.size(); ++i) {
    UIAttendanceRewardElement* element = Elements[i].get();
    if (!element) continue;
    const bool shown = i < list.size();
    SetShown(element, shown);
    // Element i shows entry i of the profile's list. A spare element is given null as well as
    // being hidden, which makes both of its click handlers return at once.
    element->OnEnter(shown ? &list[i] : nullptr);
  }
  static const std::array<std::string, 4> kBubbles = {"Localize_Common_169", "Localize_Common_170",
                                                      "Localize_Common_171", "Localize_Common_172"};
  // A line is drawn at random on every refresh, so the bubble may change after a claim as well as
  // on opening.
  SetLabel(TextBubble, LocalizeManager::LocalizeRandom(kBubbles));
}

// --- the state ---

void UIAttendanceRewardPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIAttendanceRewardPopupModel, UIAttendanceRewardPopupView>::OnEvent(msg);
  if (msg.Msg == EventName::OnNewDay) {
    // The calendar is brought up to date before the redraw, which would otherwise show the entries
    // as they stood on the day before.
    Data::Game().CheckAttendanceData();
    Refresh();
    return;
  }
  const bool claim = msg.Msg == EventName::OnAttendanceRewardClick;
  if (!claim && msg.Msg != EventName::OnAttendanceAdsRewardClick) return;
  // The message may come from anywhere: only the profile's own days, with
  // the checks their buttons made.
  AttendanceData* entry =
      IsType<AttendanceData*>(msg.InParams) ? UIAttendanceRewardPopupModel::FindEntry(Cast<AttendanceData*>(msg.InParams)->item1)
                                            : nullptr;
  // Null here means either a parameter of another type or a pointer that is not in the profile's
  // calendar; both end the same way.
  if (!entry) {
    Log::Info("Attendance: a claim for no day of the calendar is ignored");
    return;
  }
  if (claim) {
    OnClaim(*entry);
  } else {
    OnBonus(*entry);
  }
}

void UIAttendanceRewardPopupState::OnClaim(AttendanceData& entry) {
  if (!UIAttendanceRewardPopupModel::CanClaim(entry)) {
    Log::Info("Attendance " + entry.Key + " cannot be claimed now");
    return;
  }
  // Set before the reward popup opens, so a second claim message for the same day fails CanClaim
  // instead of opening the reward again. It is also what lets the next day pass its check on the
  // days before it.
  entry.isRewarded = true;
  SendNumberEvent("LogEvent_Get_AttendanceReward", entry.TableAttendanceData()->day);
  OpenReward(entry);
  Refresh();
}

void UIAttendanceRewardPopupState::OnBonus(AttendanceData& entry) {
  if (!UIAttendanceRewardPopupModel::CanTakeBonus(entry)) {
    Log::Info("Attendance " + entry.Key + ": no video bonus open");
    return;
  }
  // The bonus is recorded in this count alone; isRewarded stays true from the claim.
  entry.adsRewardCount += 1;
  OpenReward(entry);
  Refresh();
}

void UIAttendanceRewardPopupState::Refresh() {
  // Without a view the change to the entry still stands, and the view's OnEnter draws it the next
  // time the popup opens.
  if (View()) View()->OnRefresh();
}

void UIAttendanceRewardPopupState::OnExit() {
  UIPopupSubState<UIAttendanceRewardPopupModel, UIAttendanceRewardPopupView>::OnExit();
  // The marks are renewed once on leaving, after the base has closed the popup, so they reflect
  // all claims and bonuses taken while it was open.
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::Attendance);
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::ArenaTab);
  UIStateManager::Send(EventName::OnRefreshLobbyArena);
}

}  // namespace qm
