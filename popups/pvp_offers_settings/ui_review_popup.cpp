/*
 * Walks the player through a short dialogue asking for a star rating, then offers a follow-up that
 * depends on the answer. The model holds a state (start, positive or negative) and a page number
 * within it; SetDisplay draws that page. Finished talk lines and the choice buttons send events
 * that make the popup state advance the page and draw again, and running past a state's last page
 * closes the popup. The model's state drives the dialogue, while the state in the user data is
 * what outlasts it.
 */
#include "popups/pvp_offers_settings/ui_review_popup.h"

#include <cmath>
#include <string>

#include "app/link_helper.h"
#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "data/table_progress.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {
namespace {

// A negative number means the event carries none. The log is owned here and destroyed on return,
// right after it is sent.
void SendLog(std::string_view key, int number = -1) {
  std::unique_ptr<LogData> log = LogData::Create(key);
  if (!log) return;
  if (number >= 0) log->SetNumber(number);
  LogManager::SendEvent(log.get());
}

}  // namespace

void UIReviewPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  star = 0;
  stateNum = 1;
  IsPossibleClose = true;
  // Only a saved Positive resumes its own dialogue; any other saved value, Negative included,
  // starts again from the first question.
  reviewState = Data::User().reviewState == eReviewState::Positive ? eReviewState::Positive : eReviewState::Start;
}

void UIReviewPopupModel::SetState(eReviewState state) {
  // Never is a choice kept in the user data and has no pages to show, so the dialogue ignores it.
  // For other states the page goes back to 1, because each state numbers its own pages.
  if (state == eReviewState::Never) return;
  reviewState = state;
  stateNum = 1;
}

bool UIReviewPopupView::LoadFields(const Fields& fields) {
  fields_.Read(fields, {"CutsceneTalk", "GoSurvey", "GoSelectOption", "ImageSubmissionButton", "ButtonGood",
                        "ButtonNotNow", "ButtonNever"});
  fields_.ReadList(fields, "GoStars");
  fields_.ReadList(fields, "ButtonStars");
  return UIBasePopupView<UIReviewPopupModel>::LoadFields(fields);
}

void UIReviewPopupView::Awake() {
  UIBasePopupView<UIReviewPopupModel>::Awake();
  CutsceneTalk = fields_.Bind<UICutsceneTalk>(*this, "CutsceneTalk");
  GoSurvey = fields_.Bind<Transform>(*this, "GoSurvey");
  GoSelectOption = fields_.Bind<Transform>(*this, "GoSelectOption");
  GoStars = fields_.BindList<Transform>(*this, "GoStars");
  ImageSubmissionButton = fields_.Bind<Image>(*this, "ImageSubmissionButton");
  // The submit button is the image's own object.
  ButtonSubmission = fields_.Bind<Button>(*this, "ImageSubmissionButton");
  if (Button* b = ButtonSubmission.Get()) b->onClick().AddListener([this] { OnSubmissionClick(); });
  ButtonStars = fields_.BindList<Button>(*this, "ButtonStars");
  // The index is captured by value and turned into a rating from 1: the third button has k = 2 and
  // reports 3 stars.
  for (size_t k = 0; k < ButtonStars.size(); ++k)
    if (Button* b = ButtonStars[k].Get()) b->onClick().AddListener([this, k] { OnStarClick(int(k) + 1); });
  fields_.BindClicks(*this, {{&ButtonGood, "ButtonGood", &UIReviewPopupView::OnSelectOptionGoodClick},
                             {&ButtonNotNow, "ButtonNotNow", &UIReviewPopupView::OnSelectOptionNotNowClick},
                             {&ButtonNever, "ButtonNever", &UIReviewPopupView::OnSelectOptionNeverClick}});
}

void UIReviewPopupView::OnEnter(UIReviewPopupModel& model) {
  UIBasePopupView<UIReviewPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIReviewPopupView::OnRefresh() {
  if (!Model) return;
  // Gray marks that no star has been chosen yet; OnStarClick turns it green.
  if (Image* image = ImageSubmissionButton.Get()) image->SetSprite(ResourceManager::GetSprite(eButtonSprite::Gray));
  SetDisplay();
  ReflashStar();
}

void UIReviewPopupView::ReflashStar() {
  if (!Model) return;
  // With a rating of 3 the indexes 0, 1 and 2 are shown. A rating of 0 compares against -1 and
  // shows none, which works because k is cast to int; an unsigned comparison would show them all.
  for (size_t k = 0; k < GoStars.size(); ++k) SetShown(GoStars[k], int(k) <= Model->star - 1);
}

void UIReviewPopupView::SetDisplay() {
  if (!Model) return;
  // Both panels are hidden first, so a page need only switch on what it uses and nothing carries
  // over from the page before.
  SetShown(GoSurvey, false);
  SetShown(GoSelectOption, false);
  switch (Model->reviewState) {
    case eReviewState::Positive: PositiveDisplay(); break;
    case eReviewState::Negative: NegativeDisplay(); break;
    default: StartDisplay(); break;
  }
}

// Two spoken pages lead to the survey on page 3, where the submit button moves the dialogue on by
// changing the state, not the page.
void UIReviewPopupView::StartDisplay() {
  switch (Model->stateNum) {
    case 1: Talk("Tutorial_1000001", true); break;
    case 2: Talk("Tutorial_1000002", false); break;
    case 3:
      if (UICutsceneTalk* talk = CutsceneTalk.Get()) talk->SetActive(false);
      SetShown(GoSurvey, true);
      break;
    default: Close(); break;
  }
}

// The options appear together with the line on page 2. Postponing or refusing asks for the next
// page, whereas accepting closes the popup directly.
void UIReviewPopupView::PositiveDisplay() {
  switch (Model->stateNum) {
    case 1: Talk("Tutorial_1000006", true); break;
    case 2:
      Talk("Tutorial_1000007", false);
      SetShown(GoSelectOption, true);
      break;
    case 3: Talk("Tutorial_1000008", false); break;
    default: Close(); break;
  }
}

// Unlike the positive dialogue, the options have a page of their own: page 3 starts no new line
// and leaves the talk widget as page 2 set it, so the closing line is page 4.
void UIReviewPopupView::NegativeDisplay() {
  switch (Model->stateNum) {
    case 1: Talk("Tutorial_1000003", true); break;
    case 2: Talk("Tutorial_1000004", false); break;
    case 3: SetShown(GoSelectOption, true); break;
    case 4: Talk("Tutorial_1000005", false); break;
    default: Close(); break;
  }
}

// isEnter is true for the first page of each state and false for the later ones. A missing table
// row hides the talk widget, so the previous line does not stay on screen.
void UIReviewPopupView::Talk(std::string_view key, bool isEnter) {
  UICutsceneTalk* talk = CutsceneTalk.Get();
  if (!talk) return;
  const TableTutorialData* row = TableData::GetTableTutorialData(key);
  if (!row) {
    Log::WarnOnce("ReviewTalk:" + std::string(key), "Review: the tutorial row \"" + std::string(key) + "\" is missing");
    talk->SetActive(false);
    return;
  }
  talk->OnEnter(*row, isEnter);
}

// Reads Model without a check; its callers are reached through SetDisplay, which has already
// tested it.
void UIReviewPopupView::Close() {
  Model->IsPossibleClose = true;
  UIStateManager::Send(EventName::ClosePopup);
}

void UIReviewPopupView::OnStarClick(int star) {
  if (!Model) return;
  Model->star = star;
  ReflashStar();
  if (Image* image = ImageSubmissionButton.Get()) image->SetSprite(ResourceManager::GetSprite(eButtonSprite::Green));
  SendLog("LogEvent_Review_Star", star);
}

void UIReviewPopupView::OnSubmissionClick() {
  if (!Model) return;
  // Zero means no star was tapped: the player gets a toast and the survey stays open.
  if (Model->star == 0) {
    UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize("Localize_Toast_26")));
    return;
  }
  // SetState also resets the page, so the SetDisplay below opens the chosen dialogue at its first
  // line.
  Model->SetState(Model->IsPositive() ? eReviewState::Positive : eReviewState::Negative);
  SetDisplay();
}

// The caller must have checked Model, as the three option handlers do.
void UIReviewPopupView::SendChoice(std::string_view positiveEvent, std::string_view negativeEvent) {
  SendLog(Model->IsPositive() ? positiveEvent : negativeEvent);
}

void UIReviewPopupView::OnSelectOptionGoodClick() {
  if (!Model) return;
  const bool positive = Model->IsPositive();
  SendChoice("LogEvent_Review_Positive_GoStore", "LogEvent_Review_Negative_GoMail");
  if (positive)
    LinkHelper::GoStore();
  else
    LinkHelper::GoFeedback();
  Data::User().reviewState = eReviewState::Never;
  UIStateManager::Send(EventName::ClosePopup);
}

void UIReviewPopupView::OnSelectOptionNotNowClick() {
  if (!Model) return;
  SendChoice("LogEvent_Review_Positive_Postpone", "LogEvent_Review_Negative_Postpone");
  // Added to the stored threshold, so postponements pile up: from 1000 with a define of 200 it
  // becomes 1200, then 1400. The define is a float and is cut to a whole number of crowns.
  Data::User().reviewTrophy += int(std::trunc(TableData::GetDefineValue("DefineValue_REVIEW_POPUP_APPEAR_TROPHY_ADD")));
  // The popup stays open here; the event comes back to UIReviewPopupState::OnEvent, which moves on
  // to the closing line.
  UIStateManager::Send(EventName::OnReviewNextPage);
}

void UIReviewPopupView::OnSelectOptionNeverClick() {
  if (!Model) return;
  SendChoice("LogEvent_Review_Positive_Ignore", "LogEvent_Review_Negative_Ignore");
  Data::User().reviewState = eReviewState::Never;
  UIStateManager::Send(EventName::OnReviewNextPage);
}

// A finished line and a choice button both advance the dialogue in the same way; other events get
// no handling beyond the base call. Closing is left to SetDisplay, which does it when the new page
// number has no case.
void UIReviewPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIReviewPopupModel, UIReviewPopupView>::OnEvent(msg);
  if (msg.Msg != EventName::OnReviewNextPage && msg.Msg != EventName::OnTalkComplete) return;
  if (!Model) return;
  Model->NextStateNum();
  if (UIReviewPopupView* view = View()) view->SetDisplay();
}

}  // namespace qm
