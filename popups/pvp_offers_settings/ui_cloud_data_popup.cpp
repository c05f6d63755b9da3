/*
 * Shows this device's profile beside the cloud copy and runs the cloud save or load the player
 * confirms. The state passes the opening type to the model, which reads and checks the copy once,
 * and the view draws from the model until the popup closes. A confirm click passes the cool-down
 * check, the missing-copy check and, where one side is ahead, a warning before OnActionCloud
 * closes the popup and starts RunCloudSave or RunCloudLoad. The cool-downs rest on two times in
 * GlobalData, written only after a save or load succeeded. LoadFields must run before Awake, which
 * binds the paths it read.
 */
#include "popups/pvp_offers_settings/ui_cloud_data_popup.h"

#include <memory>

#include "app/alert_popup_param.h"
#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "app/timer_manager.h"
#include "app/ui_transition.h"
#include "data/cloud_restore.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/game_clock.h"
#include "foundation/global_data.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "services/game_service_manager.h"
#include "services/service_ui.h"
#include "ui/lock_contents_manager.h"
#include "ui/notice_icon.h"
#include "ui/ui_manager.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/shown_goods.h"
#include "ui/widgets/widget_messages.h"

namespace qm {

namespace {

constexpr float kCloudOverlaySeconds = 15;
constexpr int kCloudTimerFrames = 30;

// A reference that finds no object is skipped, so a template may leave out any of these parts.
void Show(const Ref<Transform>& part, bool shown) {
  if (Transform* t = part.Get()) t->gameObject().SetActive(shown);
}

// Under the cover of the transition, or at once without one.
void RestoreFromCloud(const std::string& text) {
  // A refusal leaves before the load time is written, so it starts no cool-down and sends no
  // refresh events.
  if (!RestoreProfileFromCloudText(text)) {
    WidgetMessages::Toast(kCloudLoadRefusedToast);
    return;
  }
  GlobalData::SetCloudLoadTime(UtilTime::Now());
  // Popups are cleared first, then the tab, goods, notices and locks are brought up to date,
  // because they may still show the replaced profile.
  UIStateManager::Send(EventName::ClearPopup);
  UIStateManager::Send(EventName::OnForceArenaTab);
  UIStateManager::Send(EventName::OnForceReflashGoods);
  UIChallengePvPPopupGoods::Instance().OnRefresh();
  NoticeIconManager::Instance().OnRenewalNoticeAll();
  LockContentsManager::Instance().CheckLockContentsAll();
  // The preferences are written last, once the load time is set and the refreshes have run.
  // Without an engine this step is skipped.
  if (Engine* engine = Engine::TryGet()) engine->prefs().Save();
}

}  // namespace

void RunCloudSave() {
  UserData& user = Data::User();
  // Kept by value because the upload reports back through a callback that may need it after this
  // function has returned.
  const SerializeDateTime before = user.cloudSaveTime;
  // The stamp goes in before the profile is turned into text, so the uploaded copy carries its own
  // save time. That is the time the cloud column shows at a later opening.
  user.cloudSaveTime = UtilTime::Now();
  const std::string text = Data::Game().SaveToCloudJson();
  if (text.empty()) {
    // An empty upload would overwrite a good copy with nothing.
    user.cloudSaveTime = before;
    WidgetMessages::Toast(kCloudSaveFailedToast);
    return;
  }
  // The overlay goes up before the upload starts, since the callback is what takes it down, on
  // success and failure alike.
  ServiceUI::ShowLoading(kCloudOverlaySeconds);
  GameServiceManager::Instance().SaveToCloud(kCloudUserKey, text, [before](bool ok) {
    ServiceUI::HideLoading();
    if (!ok) {
      // The profile is looked up again instead of using the reference taken above, so the old
      // stamp goes to the profile in use when the answer comes.
      Data::User().cloudSaveTime = before;
      WidgetMessages::Toast(kCloudSaveFailedToast);
      return;
    }
    // The cool-down counts from the moment the upload succeeded, not from the click. A failed
    // upload never gets here, so the player can try again at once.
    GlobalData::SetCloudSaveTime(UtilTime::Now());
    WidgetMessages::Toast("Localize_Toast_30");
  });
}

// Takes the text by value so that it can be moved into the fade-in callback, which may run after
// the popup and its model have let go of their copy. With no UI manager or no transition the
// restore runs directly.
void RunCloudLoad(std::string checkedText) {
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  UITransition* transition = manager ? manager->Transition.Get() : nullptr;
  if (!transition) {
    RestoreFromCloud(checkedText);
    return;
  }
  transition->Show(true)
      .SetFadeIn([text = std::move(checkedText)] { RestoreFromCloud(text); })
      .SetFadeWait(nullptr, 0.f)
      .SetFadeOut(nullptr);
}

// --- Model

void UICloudDataPopupModel::OnEnter(eCloudPopupType type, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  CloudPopupType = type;
  // Read once per opening; what is shown is what a load writes.
  Cloud = ReadCloudCopy(GameServiceManager::Instance().GetStringCloud(kCloudUserKey));
  if (!Cloud.refusal.empty()) Log::Warning("cloud copy refused: " + Cloud.refusal);
}

// The time left is the cool-down minus the time since the last action of the same kind. With a
// cool-down of 600 seconds and a save 200 seconds ago, 400 seconds remain; after 700 seconds the
// result is -100, which counts as passed. Saves and loads have separate lengths and times, so one
// does not hold up the other.
TimeSpan UICloudDataPopupModel::GetCloudRemainTime() const {
  const DateTime now = UtilTime::Now();
  switch (CloudPopupType) {
    case eCloudPopupType::Save:
      return TimeSpan::FromSeconds(TableData::GetDefineValue("DefineValue_CLOUD_SAVE_COOL_SECOND")) -
             (now - DateTime(GlobalData::CloudSaveTime()));
    case eCloudPopupType::Load:
      return TimeSpan::FromSeconds(TableData::GetDefineValue("DefineValue_CLOUD_LOAD_COOL_SECOND")) -
             (now - DateTime(GlobalData::CloudLoadTime()));
  }
  // Zero for a type outside the two cases, which IsCloudPassRemainTime reads as passed.
  return TimeSpan();
}

// Test mode skips the wait altogether. Both the button's look and the click check ask this method,
// so they follow the same rule.
bool UICloudDataPopupModel::IsCloudPassRemainTime() const {
  return GlobalData::IsTestMode() || GetCloudRemainTime().TotalSeconds() <= 0;
}

// Either value being ahead is enough. With level 10 and 500 trophies here against level 9 and 600
// in the cloud, a save warns because 500 < 600, and a load warns because 10 > 9. Equal values give
// no warning, and without a usable cloud copy there is nothing to compare.
bool UICloudDataPopupModel::IsLagacyData() const {
  const UserData* cloud = CloudUserData();
  if (!cloud) return false;
  const UserData& local = Data::User();
  switch (CloudPopupType) {
    case eCloudPopupType::Save:
      return local.level < cloud->level || local.trophy < cloud->trophy;
    case eCloudPopupType::Load:
      return local.level > cloud->level || local.trophy > cloud->trophy;
  }
  return false;
}

// --- State

void UICloudDataPopupState::OnEnterModel() {
  // The model is kept between openings, so each branch below must go through OnEnter to replace
  // the type, callback and cloud copy of the last one.
  if (!Model) Model = std::make_unique<UICloudDataPopupModel>();
  if (IsType<eCloudPopupType, PopupCallback>(StateParams)) {
    const auto* p = Cast<eCloudPopupType, PopupCallback>(StateParams);
    Model->OnEnter(p->item1, p->item2);
  } else if (IsType<PopupCallback>(StateParams)) {
    Model->OnEnter(eCloudPopupType::Save, Cast<PopupCallback>(StateParams)->item1);
  } else {
    Model->OnEnter(eCloudPopupType::Save, PopupCallback());
  }
}

// --- View

void UICloudDataPopupView::CloudForm::SetData(const UserData& user) {
  if (Label* t = TextLevel.Get()) t->SetText(std::to_string(user.level));
  if (Label* t = TextTrophy.Get()) t->SetText(std::to_string(user.bestTrophy));
  if (Label* t = TextGem.Get()) t->SetText(std::to_string(user.gem));
  if (Label* t = TextGold.Get()) t->SetText(std::to_string(user.gold));
  SetTime(DateTime(user.cloudSaveTime));
}

void UICloudDataPopupView::CloudForm::SetTime(DateTime time) {
  Label* text = TextTime.Get();
  if (!text) return;
  // Zero ticks stand for no save time, so the label is emptied instead of showing a date.
  // Otherwise month, day, hour and minute are padded to two digits, so month 3 reads 03.
  if (time.Ticks == 0) {
    text->SetText("");
    return;
  }
  text->SetText(Format("{0:0000}/{1:00}/{2:00} {3:00}:{4:00}", time.Year(), time.Month(), time.Day(), time.Hour(),
                       time.Minute()));
}

bool UICloudDataPopupView::LoadFields(const Fields& fields) {
  fields_.Read(fields, {"TextTitle", "GoNotCloud", "GoSaveArrow", "GoLoadArrow", "TextConfirm", "ImageConfirmButton",
                        "ConfirmButton"});
  // Builds the twelve column paths, such as "FormCloud.TextGem". The suffixes must match those in
  // BindForm, which looks the paths up by the same names.
  for (const char* form : {"FormLocal", "FormCloud"})
    for (const char* part : {".Go", ".TextTime", ".TextLevel", ".TextTrophy", ".TextGem", ".TextGold"})
      fields_.Read(fields, {std::string(form) + part});
  return UIBasePopupView<UICloudDataPopupModel>::LoadFields(fields);
}

UICloudDataPopupView::CloudForm UICloudDataPopupView::BindForm(std::string_view name) const {
  const std::string n(name);
  CloudForm form;
  form.Go = fields_.Bind<Transform>(*this, n + ".Go");
  form.TextTime = fields_.Bind<Label>(*this, n + ".TextTime");
  form.TextLevel = fields_.Bind<Label>(*this, n + ".TextLevel");
  form.TextTrophy = fields_.Bind<Label>(*this, n + ".TextTrophy");
  form.TextGem = fields_.Bind<Label>(*this, n + ".TextGem");
  form.TextGold = fields_.Bind<Label>(*this, n + ".TextGold");
  return form;
}

void UICloudDataPopupView::Awake() {
  UIBasePopupView<UICloudDataPopupModel>::Awake();
  TextTitle = fields_.Bind<Label>(*this, "TextTitle");
  FormLocal = BindForm("FormLocal");
  FormCloud = BindForm("FormCloud");
  GoNotCloud = fields_.Bind<Transform>(*this, "GoNotCloud");
  GoSaveArrow = fields_.Bind<Transform>(*this, "GoSaveArrow");
  GoLoadArrow = fields_.Bind<Transform>(*this, "GoLoadArrow");
  TextConfirm = fields_.Bind<Label>(*this, "TextConfirm");
  ImageConfirmButton = fields_.Bind<Image>(*this, "ImageConfirmButton");
  if (Button* confirm = fields_.Bind<Button>(*this, "ConfirmButton").Get())
    confirm->onClick().AddListener([this] { OnConfirmClick(); });
}

void UICloudDataPopupView::OnEnter(UICloudDataPopupModel& model) {
  UIBasePopupView<UICloudDataPopupModel>::OnEnter(model);
  OnRefresh();
}

void UICloudDataPopupView::OnExit() {
  UIBasePopupView<UICloudDataPopupModel>::OnExit();
  // The timer's callbacks hold this view, so it must not keep running after the popup has closed.
  TimerManager::Instance().StopTimer(CloudTimer);
}

void UICloudDataPopupView::OnRefresh() {
  if (!Model) return;
  const bool save = Model->CloudPopupType == eCloudPopupType::Save;
  Show(GoSaveArrow, save);
  Show(GoLoadArrow, !save);
  FormLocal.SetData(Data::User());
  // Must follow SetData, which writes the profile's last cloud save time into the same label. The
  // local column shows the current time instead.
  FormLocal.SetTime(UtilTime::Now());
  Show(FormCloud.Go, Model->IsCloudData());
  Show(GoNotCloud, !Model->IsCloudData());
  if (const UserData* cloud = Model->CloudUserData()) FormCloud.SetData(*cloud);
  if (Model->IsCloudPassRemainTime()) {
    OnRenewalButton();
  } else {
    // Needed only while a cool-down runs. Each tick and the completion call OnRenewalButton, which
    // works out the remaining time from the clock, so the tick's own value is ignored.
    TimerManager::Instance()
        .SetTimerRealtime(CloudTimer, UtilTime::Now(), Model->GetCloudRemainTime(), kCloudTimerFrames)
        .AddEvent(TimerEvent(std::function<void(double)>([this](double) { OnRenewalButton(); })))
        .AddComplete(TimerCallback(std::function<void()>([this] { OnRenewalButton(); })))
        .OnBuild();
  }
  if (Label* title = TextTitle.Get())
    title->SetText(LocalizeManager::Localize(save ? "Localize_Common_149" : "Localize_Common_155"));
}

void UICloudDataPopupView::OnRenewalButton() {
  if (!Model) return;
  const bool save = Model->CloudPopupType == eCloudPopupType::Save;
  // Taken once so that the text and the sprite below agree even if the cool-down ends between
  // them.
  const bool passed = Model->IsCloudPassRemainTime();
  if (Label* text = TextConfirm.Get()) {
    if (passed) {
      text->SetText(LocalizeManager::Localize(save ? "Localize_Common_152" : "Localize_Common_158"));
    } else {
      const std::string remain = TimeSpanExtensions::ToStringColon(Model->GetCloudRemainTime(), eTimeSpanFlag::Minute | eTimeSpanFlag::Second);
      text->SetText(Format(LocalizeManager::Localize(save ? "Localize_Common_153" : "Localize_Common_159"), remain));
    }
  }
  if (Image* button = ImageConfirmButton.Get())
    button->SetSprite(ResourceManager::GetSprite(passed ? eButtonSprite::Green : eButtonSprite::Gray));
}

void UICloudDataPopupView::OnConfirmClick() {
  // The gray sprite does not block clicks, so the cool-down is checked again here.
  if (!Model || !Model->IsCloudPassRemainTime()) return;
  if (Model->CloudPopupType == eCloudPopupType::Load && !Model->IsCloudData()) {
    // A damaged copy is refused here, before anything on this device changes.
    WidgetMessages::Toast(Model->Cloud.refusal.empty() ? std::string_view("Localize_Toast_27") : kCloudLoadRefusedToast);
    return;
  }
  // A save with no cloud copy also takes this path, since there is nothing ahead to overwrite.
  if (!Model->IsLagacyData()) {
    OnActionCloud();
    return;
  }
  const bool save = Model->CloudPopupType == eCloudPopupType::Save;
  ServiceUI::Alert(AlertPopupParam::Create()
                       .SetDescription(LocalizeManager::Localize(save ? "Localize_Common_154" : "Localize_Common_157"))
                       .SetButtonType({ePopupButtonType::ConfirmOrCancel})
                       .SetConfirmCallback([this] { OnActionCloud(); }));
}

void UICloudDataPopupView::OnActionCloud() {
  // Checked again because the alert's confirm callback can arrive well after the click that raised
  // it.
  if (!Model) return;
  // The popup runs its own action, so a load writes the copy it showed.
  const eCloudPopupType type = Model->CloudPopupType;
  std::string text = Model->Cloud.text;
  // The callback is moved out and cleared before the close event, so closing cannot run it through
  // the model and it runs once, at the end. Type and text are copied for the same reason: nothing
  // after the close reads Model.
  std::function<void()> confirm = std::move(Model->Callback.onConfirmCallback);
  Model->Callback.onConfirmCallback = nullptr;
  UIStateManager::Send(EventName::ClosePopup);
  if (type == eCloudPopupType::Save) {
    RunCloudSave();
  } else {
    RunCloudLoad(std::move(text));
  }
  // Runs once the action has been started, whatever its outcome: a failed upload or a refused copy
  // does not hold it back.
  if (confirm) confirm();
}

}  // namespace qm
