/*
 * Runs the three first-start popups on one pattern: LoadFields keeps the template's paths, Awake
 * turns them into references and tap handlers, and OnEnter draws from the model. What an opening
 * has to remember sits in the model, which view and state share, so a tap in the view decides what
 * the state allows or reports at closing. Terms and consent leave through the ClosePopup event,
 * while the prologue advances from page to page by animation callbacks and leaves through
 * OnGotoScene.
 */
#include "popups/pvp_offers_settings/first_start_popups.h"

#include "app/game_state_manager.h"
#include "app/link_helper.h"
#include "app/localize_manager.h"
#include "app/sound_manager.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "foundation/event_name.h"
#include "foundation/game_constants.h"
#include "foundation/number_format.h"
#include "services/log_data.h"
#include "popups/pvp_offers_settings/settings_popups.h"
#include "services/log_manager.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// The record stays owned here and is freed on return; SendEvent is only lent a raw pointer to it.
void SendLogEvent(std::string_view key) {
  std::unique_ptr<LogData> record = LogData::Create(key);
  LogManager::SendEvent(record.get());
}

// Binds a button's tap to a handler of the view; the button is in the
// view's own tree and dies with it.
template <class View>
void OnTap(const Ref<ButtonEx>& button, View* view, void (View::*handler)()) {
  // The lambda holds a bare view pointer, so the button must not outlive the view. An empty
  // reference gets no listener.
  if (ButtonEx* b = button.Get()) b->onClick().AddListener([view, handler] { (view->*handler)(); });
}

}  // namespace

// ---- Terms ----

bool UITermsPopupView::LoadFields(const Fields& fields) {
  // The slot order is a contract with Awake, which binds slots 0, 1 and 2 to the same three names.
  paths_[0] = fields.String("TextDetails");
  paths_[1] = fields.String("ButtonDetails");
  paths_[2] = fields.String("ButtonConfirm");
  return UIBasePopupView<UITermsPopupModel>::LoadFields(fields);
}

void UITermsPopupView::Awake() {
  UIBasePopupView<UITermsPopupModel>::Awake();
  TextDetails = BindPath<Label>(*this, paths_[0], "TextDetails");
  ButtonDetails = BindPath<ButtonEx>(*this, paths_[1], "ButtonDetails");
  ButtonConfirm = BindPath<ButtonEx>(*this, paths_[2], "ButtonConfirm");
  // Taps are wired here and not in OnEnter, since a view entered again would gain a second
  // listener on the same button.
  OnTap(ButtonDetails, this, &UITermsPopupView::OnDetailClick);
  OnTap(ButtonConfirm, this, &UITermsPopupView::OnConfirmClick);
}

void UITermsPopupView::OnEnter(UITermsPopupModel& model) {
  UIBasePopupView<UITermsPopupModel>::OnEnter(model);
  OnRefresh();
}

void UITermsPopupView::OnRefresh() {
  // The localized text replaces {0}, so "Privacy" would become "<u>Privacy</u>", underlined like a
  // link.
  if (Label* details = TextDetails.Get())
    details->SetText(Format(kDetailsFormat, {LocalizeManager::Localize("Localize_Common_231")}));
}

void UITermsPopupView::OnDetailClick() { LinkHelper::GoPrivacy(); }

void UITermsPopupView::OnConfirmClick() {
  // The flag also guards against a double tap: the first one sets it, so a repeat returns here and
  // cannot confirm twice. It has to be set before the close, because the state's IsPossibleClose
  // reads it.
  if (!Model || Model->IsPossibleClose) return;
  Model->IsPossibleClose = true;
  CloseThenConfirm(*Model);
}

// ---- Tracking consent ----

void UIATTPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // The texts are looked up only while ContentsModel is null, so a later opening of the same model
  // reuses the strings of the first.
  if (!ContentsModel)
    ContentsModel = std::make_unique<Zorvant::UIATTPopupContentsModel>(
        LocalizeManager::Localize("Localize_Common_327"), LocalizeManager::Localize("Localize_Common_328"),
        LocalizeManager::Localize("Localize_Common_329"), LocalizeManager::Localize("Localize_Common_330"),
        LocalizeManager::Localize("Localize_Common_331"), LocalizeManager::Localize("Localize_Common_339"));
}

void UIATTPopupState::OnEnterModel() {
  // The base call comes first because the model's OnEnter makes the ContentsModel used below.
  UIPopupSubState<UIATTPopupModel, UIATTPopupView>::OnEnterModel();
  if (!StateParams) return;
  // The page's confirm closes the popup, which runs the opener's close action.
  Model->ContentsModel->SetPopupCallback(
      Zorvant::PopupCallback::Create().SetConfirmCallback([] { UIStateManager::Send(EventName::ClosePopup); }));
}

bool UIATTPopupView::LoadFields(const Fields& fields) {
  contentsPath_ = fields.String("Contents");
  return UIBasePopupView<UIATTPopupModel>::LoadFields(fields);
}

void UIATTPopupView::Awake() {
  UIBasePopupView<UIATTPopupModel>::Awake();
  Contents = BindPath<Zorvant::UIATTPopupContents>(*this, contentsPath_, "Contents");
}

void UIATTPopupView::OnEnter(UIATTPopupModel& model) {
  UIBasePopupView<UIATTPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIATTPopupView::OnRefresh() {
  Zorvant::UIATTPopupContents* contents = Contents.Get();
  if (!contents || !Model || !Model->ContentsModel) return;
  // The page is entered on each refresh, not just at the opening, so it takes its model again
  // every time.
  contents->OnEnter(*Model->ContentsModel);
  contents->OnRefresh();
}

void UIATTPopupView::OnExit() {
  UIBasePopupView<UIATTPopupModel>::OnExit();
  // OnRefresh enters the page by hand, so it has to be left by hand too.
  if (Zorvant::UIATTPopupContents* contents = Contents.Get()) contents->OnExit();
}

// ---- Prologue ----

void UIProloguePopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // A flag left over from an earlier opening would make OnEnd return at once, and OnGotoScene
  // would not be sent.
  IsEnd = false;
  IsSkip = false;
  pageIndex = 0;
  // A run that keeps its preferences in memory saves nowhere.
  Preferences& prefs = Engine::Get().prefs();
  prefs.SetInt(std::string(PlayerPrefsName::PROLOGUE), 1);
  prefs.Save();
}

// Reached from the last page, the skip tap and the state's OnExit; the first caller wins. IsSkip
// must be set before the call, since it picks the event.
void UIProloguePopupModel::OnEnd() {
  if (IsEnd) return;
  // Set before anything is sent, so a popup exit set off by OnGotoScene finds the prologue ended
  // and does not count it as a skip.
  IsEnd = true;
  SendLogEvent(IsSkip ? "LogEvent_Prologue_Skip" : "LogEvent_Prologue_Finish");
  if (SoundManager::IsValid()) SoundManager::Instance().OnBGMFadeOut(1);
  GameStateManager::Send(EventName::OnGotoScene);
}

bool UIProloguePopupView::LoadFields(const Fields& fields) {
  pagePaths_ = fields.StringList("Pages");
  skipPath_ = fields.String("ButtonSkip");
  return UIBasePopupView<UIProloguePopupModel>::LoadFields(fields);
}

void UIProloguePopupView::Awake() {
  UIBasePopupView<UIProloguePopupModel>::Awake();
  AnimationPages.clear();
  // A page that binds to nothing still takes its place, so pageIndex keeps matching the template's
  // order.
  for (size_t i = 0; i < pagePaths_.size(); ++i)
    AnimationPages.push_back(BindPath<AnimationPlayer>(*this, pagePaths_[i], "Pages[" + std::to_string(i) + "]"));
  ButtonSkip = BindPath<ButtonEx>(*this, skipPath_, "ButtonSkip");
  OnTap(ButtonSkip, this, &UIProloguePopupView::OnSkipClick);
}

void UIProloguePopupView::OnEnter(UIProloguePopupModel& model) {
  UIBasePopupView<UIProloguePopupModel>::OnEnter(model);
  // The pages are hidden before OnRefresh, which may show the first one at once.
  for (const Ref<AnimationPlayer>& page : AnimationPages) SetShown(page, false);
  OnRefresh();
  SendLogEvent("LogEvent_Prologue_Start");
}

void UIProloguePopupView::OnExit() {
  UIBasePopupView<UIProloguePopupModel>::OnExit();
  // A pooled view must not finish a page of the last opening.
  for (const Ref<AnimationPlayer>& page : AnimationPages)
    if (AnimationPlayer* player = page.Get()) {
      // Cleared before the stop, so stopping the player cannot run the callback and advance the
      // page.
      player->endCallback = nullptr;
      player->OnStop();
    }
}

void UIProloguePopupView::OnRefresh() {
  if (!Model) return;
  const int index = Model->pageIndex;
  // With three pages, indexes 0 to 2 play and index 3 ends the prologue; an empty list ends it
  // straight away.
  if (index < 0 || index >= int(AnimationPages.size())) {
    Model->OnEnd();
    return;
  }
  // A skip leaves pageIndex on a real page, so without this check a later refresh would start that
  // page again.
  if (Model->IsEnd) return;
  AnimationPlayer* page = AnimationPages[size_t(index)].Get();
  if (!page) {
    // A page the template lacks is passed over.
    ++Model->pageIndex;
    // The recursion ends because pageIndex grows with each call and at last leaves the range.
    OnRefresh();
    return;
  }
  // Remembered so the callback can tell whether the view still shows the model this page was
  // started for.
  UIProloguePopupModel* model = Model;
  page->OnPlayActive([this, model, index] {
    SetShown(AnimationPages[size_t(index)], false);
    // A page still playing after the end finishes and stops there.
    if (Model != model || model->IsEnd) return;
    // Computed from the captured index, not incremented: a callback run twice for page 0 gives 1
    // both times and skips nothing.
    model->pageIndex = index + 1;
    OnRefresh();
  });
}

void UIProloguePopupView::OnSkipClick() {
  if (!Model || Model->IsEnd) return;
  Model->IsSkip = true;
  Model->OnEnd();
}

void UIProloguePopupState::OnEnterModel() {
  UIPopupSubState<UIProloguePopupModel, UIProloguePopupView>::OnEnterModel();
  if (SoundManager::IsValid()) SoundManager::Instance().OnPlay(kMusic);
}

void UIProloguePopupState::OnExit() {
  // After a normal end IsEnd is already true, so closing the popup then sends nothing more.
  if (Model && !Model->IsEnd) {
    Model->IsSkip = true;
    Model->OnEnd();
  }
  UIPopupSubState<UIProloguePopupModel, UIProloguePopupView>::OnExit();
}

// ---- Registration ----

void RegisterFirstStartPopups(UIPopupRegistry& registry) {
  registry.AddMissing<UITermsPopupState>("UITermsPopupState");
  registry.AddMissing<UIATTPopupState>("UIATTPopupState");
  registry.AddMissing<UIProloguePopupState>("UIProloguePopupState");
}

void RegisterFirstStartPopupComponents(ComponentRegistry& registry) {
  registry.Register<UITermsPopupView>("UITermsPopupView");
  registry.Register<UIATTPopupView>("UIATTPopupView");
  registry.Register<UIProloguePopupView>("UIProloguePopupView");
}

}  // namespace qm
