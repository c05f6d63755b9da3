// The attendance popup: the seven days of the attendance cycle with their
// rewards, claimed in day order once each day has come, and one video bonus
// (a copy of today's reward) after today's claim. What a day shows is what
// its claim and its bonus grant.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/notice_icon.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_reward_card.h"
#include "ui/widgets/widget.h"

namespace qm {

struct AttendanceData;

class UIAttendanceRewardPopupModel : public PopupModel {
 public:
  // The profile's entry at that address; null for any other pointer.
  static AttendanceData* FindEntry(const AttendanceData* entry);
  // What the day's buttons checked: the day has come, is not taken, every
  // earlier day is, and its row is there.
  static bool CanClaim(const AttendanceData& entry);
  // Today's entry, taken, its one video bonus still open.
  static bool CanTakeBonus(const AttendanceData& entry);
};

// One day of the calendar.
class UIAttendanceRewardElement : public UIWidget {
 public:
  static constexpr Color kOpenColor = Color::FromRgba8(255, 200, 30);
  static constexpr Color kClosedColor = Color::FromRgba8(113, 65, 37);

  qm::AttendanceData* AttendanceData = nullptr;
  Slot<Label> TextDay;
  Slot<UIRewardSmallCard> RewardCard;
  Slot<GameObject> GoReward, GoAdsReward, GoDone;
  Slot<UINoticeIcon> NoticeIcon;
  Slot<qm::Image> ImageBG;
  Slot<GameObject> GoRewardIconGroup, GoSpeedLine, GoParticle, GoTextBox;
  Slot<Button> ButtonReward, ButtonAdsReward;

  void OnEnter(qm::AttendanceData* entry);
  void OnRefresh();
  void OnRewardClick();
  void OnAdsRewardClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

class UIAttendanceRewardPopupView : public UIWidgetOf<UIBasePopupView<UIAttendanceRewardPopupModel>> {
 public:
  std::vector<Slot<UIAttendanceRewardElement>> Elements;
  Slot<Label> TextBubble;
  Slot<Button> ButtonClose;

  void OnEnter(UIAttendanceRewardPopupModel& model) override;
  void OnRefresh() override;

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

// "OpenAttendanceRewardPopup": no parameters.
class UIAttendanceRewardPopupState
    : public UIPopupSubState<UIAttendanceRewardPopupModel, UIAttendanceRewardPopupView> {
 public:
  std::string popupName = "UIAttendanceRewardPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEvent(EventMessage& msg) override;
  // Then the attendance and arena-tab marks, and the arena redraws.
  void OnExit() override;

 private:
  void OnClaim(AttendanceData& entry);
  void OnBonus(AttendanceData& entry);
  void Refresh();
};

}  // namespace qm
