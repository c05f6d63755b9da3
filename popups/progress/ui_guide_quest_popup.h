// The guide quest popup: the current goal of the guide chain with its
// progress and reward, the claim once the goal is complete or else a button
// to the place where it is worked on, and a bar counting the goals left to
// the next legendary card bundle. A claim moves the chain on at once (the
// reward popup commits the reward and the step together); when the reward
// closes the popup shows the next goal, or after the last one closes and
// starts the chain's finishing tutorial.
#pragma once

#include <memory>
#include <string>

#include "data/reward_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_reward_card.h"
#include "ui/widgets/widget.h"

namespace qm {

struct GuideData;

class UIGuideQuestPopupModel : public PopupModel {
 public:
  qm::GuideData* GuideData = nullptr;  // null once the chain is done
  qm::RewardData RewardData;           // the goal's reward, drawn at each reload
  bool isClaiming = false;             // a claimed reward is on show; no second claim

  void OnEnter(PopupCallback callback) override;
  void OnReflashData();
  int GetCurrentNum() const;
  // The index of the chain's first legendary-bundle goal when it is not after
  // the current goal, else 1.
  int GetStartLegendNum() const;
  // The index of the first legendary-bundle goal from `startNum` on; 0 for none.
  int GetEndLegendNum(int startNum) const;
};

class UIGuideQuestPopupView : public UIWidgetOf<UIBasePopupView<UIGuideQuestPopupModel>> {
 public:
  Slot<Label> TextDesc, TextProgress, TextLegendRemainCount;
  Slot<UIRewardSmallCard> RewardCard;
  Slot<qm::Image> ImageProgress, ImageLegendRemainProgress;
  Slot<GameObject> GoTransitionButton, GoRewardButton, GoLegendRemain, goPopup;
  Slot<Button> ButtonReward, ButtonTransition, ButtonClose;

  void OnEnter(UIGuideQuestPopupModel& model) override;
  void OnRefresh() override;
  void OnRewardClick();
  void OnTransitionClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

// "OpenGuideQuestPopup": no parameters, or a PopupCallback.
class UIGuideQuestPopupState : public UIPopupSubState<UIGuideQuestPopupModel, UIGuideQuestPopupView> {
 public:
  std::string popupName = "UIGuideQuestPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEnter() override;
  void OnEvent(EventMessage& msg) override;
  void OnExit() override;

 private:
  void OnClaim();
  // Counts openings and goes with the state, so a reward closing late can tell.
  std::shared_ptr<int> opening_ = std::make_shared<int>(0);
};

}  // namespace qm
