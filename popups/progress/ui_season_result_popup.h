// The season result popup: the season that ended, the arena and trophies
// reached then, the picture of the arena the player is in now, an estimate
// of the share of players ahead, and the season gift. It grants nothing: the
// opener's close action grants the gift it was given (SeasonResultParam).
// A tap during its opening speeds it up, the next closes it.
#pragma once

#include <string>

#include "data/season_result_param.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_reward_card.h"
#include "ui/widgets/widget.h"

namespace qm {

class UISeasonResultPopupModel : public PopupModel {
 public:
  SeasonResultParam Param;
  qm::RewardData RewardData;  // the gift shown

  using PopupModel::OnEnter;
  void OnEnter(const SeasonResultParam& param, PopupCallback callback);
  // The whole percent of players estimated ahead at `trophy`, held in 0..100.
  static int GetUserPercentile(int trophy);
};

class UISeasonResultPopupView : public UIWidgetOf<UIBasePopupView<UISeasonResultPopupModel>> {
 public:
  Slot<Label> TextSeason, TextArena, TextTrophy, TextUserPercentile;
  Slot<qm::Image> ImageArena;
  Slot<UIRewardSmallCard> RewardCard;
  Slot<Button> Frame;  // the whole body takes the taps

  void OnEnter(UISeasonResultPopupModel& model) override;
  void OnRefresh() override;
  void OnFrameClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

// "OpenSeasonResultPopup": EventParam<SeasonResultParam, PopupCallback> (the
// lobby's) or EventParam<SeasonResultParam>; other parameters show nothing.
class UISeasonResultPopupState : public UIPopupSubState<UISeasonResultPopupModel, UISeasonResultPopupView> {
 public:
  std::string popupName = "UISeasonResultPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEnterModel() override;
};

}  // namespace qm
