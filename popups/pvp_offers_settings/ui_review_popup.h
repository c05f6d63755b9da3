// The store-review popup: the tutorial character asks for a rating of one
// to N stars; more than two invite the player to the store page, fewer to
// the support mail, and the player may postpone the question (it comes back
// further up the trophy road) or refuse it for good.
#pragma once

#include <string_view>
#include <vector>

#include "data/profile_enums.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UICutsceneTalk;

class UIReviewPopupModel : public PopupModel {
 public:
  int stateNum = 1;  // the page of the branch shown, from 1
  int star = 0;      // the chosen rating; 0 before any
  eReviewState reviewState = eReviewState::Start;
  bool IsPossibleClose = true;

  void OnEnter(PopupCallback callback) override;
  // Never is ignored; any other branch starts again at its first page.
  void SetState(eReviewState state);
  void NextStateNum() { ++stateNum; }
  bool IsPositive() const { return star > 2; }
  bool IsNagative() const { return star < 3; }
};

class UIReviewPopupView : public UIBasePopupView<UIReviewPopupModel> {
 public:
  Ref<UICutsceneTalk> CutsceneTalk;
  Ref<Transform> GoSurvey, GoSelectOption;
  std::vector<Ref<Transform>> GoStars;  // the lit stars, one a rating step
  std::vector<Ref<Button>> ButtonStars;  // the k-th rates k + 1
  Ref<Image> ImageSubmissionButton;
  Ref<Button> ButtonSubmission, ButtonGood, ButtonNotNow, ButtonNever;

  void OnEnter(UIReviewPopupModel& model) override;
  void OnRefresh() override;
  // Shows the page of the model's branch and page number.
  void SetDisplay();
  void ReflashStar();
  void StartDisplay();
  void PositiveDisplay();
  void NegativeDisplay();

  void OnStarClick(int star);
  void OnSubmissionClick();
  void OnSelectOptionGoodClick();
  void OnSelectOptionNotNowClick();
  void OnSelectOptionNeverClick();

  // The fields above by name ("GoStars" and "ButtonStars" lists), plus the popup view's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  // The talk box on a tutorial row, or hidden (logged once) when the row is gone.
  void Talk(std::string_view key, bool isEnter);
  void Close();
  void SendChoice(std::string_view positiveEvent, std::string_view negativeEvent);
  PvPViewFields fields_;
};

class UIReviewPopupState : public UIPopupSubState<UIReviewPopupModel, UIReviewPopupView> {
 public:
  std::string_view PopupName() const override { return "UIReviewPopup"; }
  bool IsPossibleClose() override { return !Model || Model->IsPossibleClose; }
  // "OnReviewNextPage" and "OnTalkComplete" turn the page.
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
