/*
 * Backs the options popup with one view that reads its template paths, binds widgets and wires
 * buttons through a single name-to-handler table. LoadFields fills fields_, Awake binds from it,
 * and OnEnter then paints everything through OnRefresh, which also runs again on a language
 * change. The four switches flip a flag in the shared Data::Option() and repaint their own image,
 * and all but vibration pass the new value on to a manager. Sign-in, sign-out and the cloud
 * buttons finish in callbacks, which reach the view through a Ref and skip it when it is gone.
 */
#include "popups/pvp_offers_settings/ui_option_popup.h"

#include <string>

#include "app/link_helper.h"
#include "app/localize_manager.h"
#include "app/popup_callback.h"
#include "app/resource_manager.h"
#include "app/sound_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/option_data.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/global_data.h"
#include "foundation/number_format.h"
#include "popups/pvp_offers_settings/ui_cloud_data_popup.h"
#include "services/backend_manager.h"
#include "services/game_service_manager.h"
#include "services/iap_manager.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/service_ui.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/widget_messages.h"

namespace qm {

namespace {

using Handler = void (UIOptionPopupView::*)();

// Pairs a template field name with the member function its button runs.
struct ButtonOf {
  std::string_view field;
  Handler handler;
};

// LoadFields and Awake both walk this table, so a new row gets its path read and its click wired
// without other changes. The names must match the template's field names.
constexpr ButtonOf kButtons[] = {
    {"ButtonBGM", &UIOptionPopupView::OnBGMClick},
    {"ButtonSFX", &UIOptionPopupView::OnSFXClick},
    {"ButtonVibration", &UIOptionPopupView::OnVibrationClick},
    {"ButtonPush", &UIOptionPopupView::OnPushClick},
    {"ButtonGameService", &UIOptionPopupView::OnGameServiceClick},
    {"ButtonRestore", &UIOptionPopupView::OnRestoreClick},
    {"ButtonCloudSave", &UIOptionPopupView::OnCloudSaveClick},
    {"ButtonCloudLoad", &UIOptionPopupView::OnCloudLoadClick},
    {"ButtonLocalize", &UIOptionPopupView::OnLocalizeClick},
    {"ButtonCS", &UIOptionPopupView::OnCSClick},
    {"ButtonCredit", &UIOptionPopupView::OnCreditClick},
};

// The neutral names of the platform's game service in our own content.
constexpr std::string_view kGameServiceIcon = "Img_Icon_GameService";

// A template without this image is tolerated: the option still changes, only the picture is
// skipped.
void SetToggle(const Ref<Image>& image, bool isOn) {
  if (Image* i = image.Get()) i->SetSprite(UIOptionPopupView::GetSpriteToggle(isOn));
}

}  // namespace

// The base class handles the message first. The texts are then rebuilt only if a view exists, as
// the state can hear a language change without one.
void UIOptionPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UIOptionPopupModel, UIOptionPopupView>::OnEvent(msg);
  if (msg.Msg == EventName::OnLanguageChange)
    if (UIOptionPopupView* view = View()) view->OnRefresh();
}

// Reads the paths that Awake later binds by the same names, so a name added to one list must be
// added to the other. The buttons come from kButtons and need no entry here.
bool UIOptionPopupView::LoadFields(const Fields& fields) {
  fields_.Read(fields, {"ImageBGM", "ImageSFX", "ImageVibration", "ImagePush", "ImageGameServiceIcon",
                        "ImageGameServiceButton", "TextVersion", "TextGameCenter", "GoRestoreButton"});
  for (const ButtonOf& b : kButtons) fields_.Read(fields, {b.field});
  return UIBasePopupView<UIOptionPopupModel>::LoadFields(fields);
}

void UIOptionPopupView::Awake() {
  UIBasePopupView<UIOptionPopupModel>::Awake();
  ImageBGM = fields_.Bind<Image>(*this, "ImageBGM");
  ImageSFX = fields_.Bind<Image>(*this, "ImageSFX");
  ImageVibration = fields_.Bind<Image>(*this, "ImageVibration");
  ImagePush = fields_.Bind<Image>(*this, "ImagePush");
  ImageGameServiceIcon = fields_.Bind<Image>(*this, "ImageGameServiceIcon");
  ImageGameServiceButton = fields_.Bind<Image>(*this, "ImageGameServiceButton");
  TextVersion = fields_.Bind<Label>(*this, "TextVersion");
  TextGameCenter = fields_.Bind<Label>(*this, "TextGameCenter");
  GoRestoreButton = fields_.Bind<Transform>(*this, "GoRestoreButton");
  // The handler is copied into the listener, since the loop variable does not outlive its round. A
  // button that does not bind is passed over and the others still work.
  for (const ButtonOf& b : kButtons)
    if (Button* button = fields_.Bind<Button>(*this, b.field).Get())
      button->onClick().AddListener([this, handler = b.handler] { (this->*handler)(); });
}

void UIOptionPopupView::OnEnter(UIOptionPopupModel& model) {
  UIBasePopupView<UIOptionPopupModel>::OnEnter(model);
  OnRefresh();
}

// Repaints from the current options and sign-in state and changes neither, so it can be called as
// often as needed.
void UIOptionPopupView::OnRefresh() {
  if (Label* version = TextVersion.Get()) {
    version->SetText("");
    Engine* engine = Engine::TryGet();
    // Without an engine the version is an empty string, and the localized line is still shown
    // around it.
    const std::string appVersion = engine ? engine->device().appVersion : std::string();
    version->SetText(Format(LocalizeManager::Localize("Localize_Option_Version"), appVersion));
  }
  const OptionData& option = Data::Option();
  SetToggle(ImageBGM, option.isBGM);
  SetToggle(ImageSFX, option.isSFX);
  SetToggle(ImageVibration, option.isVibration);
  SetToggle(ImagePush, option.isNotification);
  if (Image* icon = ImageGameServiceIcon.Get()) icon->SetSprite(ResourceManager::GetSprite(kGameServiceIcon));
  if (Label* label = TextGameCenter.Get()) label->SetText(LocalizeManager::Localize("Localize_Common_182"));
  // Each refresh hides the restore object, so a template that has it active does not show it after
  // entering. OnRestoreClick stays wired to its button all the same.
  if (Transform* restore = GoRestoreButton.Get()) restore->gameObject().SetActive(false);
  OnRenewalLogInOut();
}

const Sprite* UIOptionPopupView::GetSpriteToggle(bool isOn) {
  return ResourceManager::GetSprite(isOn ? "Img_Btn_Toggle_On" : "Img_Btn_Toggle_Off");
}

void UIOptionPopupView::OnRenewalLogInOut() {
  if (Image* button = ImageGameServiceButton.Get())
    button->SetSprite(ResourceManager::GetSprite(GlobalData::IsServiceLogin() ? eButtonSprite::Green : eButtonSprite::Gray));
}

// The option says "on" while the sound manager takes "mute", hence the negation: with isBGM true,
// a click stores false, shows the off image and calls SetBGMMute(true). OnSFXClick works the same
// way.
void UIOptionPopupView::OnBGMClick() {
  OptionData& option = Data::Option();
  option.isBGM = !option.isBGM;
  SetToggle(ImageBGM, option.isBGM);
  SoundManager::Instance().SetBGMMute(!option.isBGM);
}

void UIOptionPopupView::OnSFXClick() {
  OptionData& option = Data::Option();
  option.isSFX = !option.isSFX;
  SetToggle(ImageSFX, option.isSFX);
  SoundManager::Instance().SetSFXMute(!option.isSFX);
}

void UIOptionPopupView::OnVibrationClick() {
  OptionData& option = Data::Option();
  option.isVibration = !option.isVibration;
  SetToggle(ImageVibration, option.isVibration);
}

// Besides flipping the option, this logs a switch-off once per stored preferences. The first one
// reads 0, sends the event and stores 1; the next reads 1 and sends nothing. Switching on never
// touches the count.
void UIOptionPopupView::OnPushClick() {
  OptionData& option = Data::Option();
  option.isNotification = !option.isNotification;
  SetToggle(ImagePush, option.isNotification);
  if (!option.isNotification) {
    if (Engine* engine = Engine::TryGet()) {
      Preferences& prefs = engine->prefs();
      // An unreadable count reads as 0, so at worst the switch-off is told once more.
      const int reported = prefs.GetInt(std::string(kPushOffPref), 0);
      if (reported <= 0) {
        LogManager::SendEvent(LogData::Create("LogEvent_Off_PushMessage").get());
        prefs.SetInt(std::string(kPushOffPref), reported + 1);
        // Saved at once, so the count is not left waiting for a later save that might not come.
        prefs.Save();
      }
    }
  }
  // Outside the branch on purpose: the backend has to hear of both directions, and also when there
  // is no engine to count with.
  BackendManager::Instance().ReflashNotificationEnable(option.isNotification);
}

// One button serves both directions, chosen by the sign-in state at the moment of the click. The
// answer may come after the popup has left, so the callbacks hold a Ref and ask it for the view
// again; the toast does not need the view and appears either way.
void UIOptionPopupView::OnGameServiceClick() {
  Ref<UIOptionPopupView> self(this);
  GameServiceManager& services = GameServiceManager::Instance();
  if (GlobalData::IsServiceLogin()) {
    services.LogOut([self](bool ok) {
      WidgetMessages::Toast(ok ? "Localize_Toast_36" : "Localize_Toast_37");
      // After a failed sign-out the button keeps its colour, because the state it shows has not
      // changed.
      if (ok)
        if (UIOptionPopupView* view = self.Get()) view->OnRenewalLogInOut();
    });
    return;
  }
  // The overlay goes up before the request, so that an answer arriving at once still finds it
  // there to hide. The seconds passed limit how long it stays if no answer comes.
  ServiceUI::ShowLoading(kServiceOverlaySeconds);
  services.LoginToAction([self](bool ok) {
    WidgetMessages::Toast(ok ? "Localize_Toast_34" : "Localize_Toast_35");
    if (ok)
      if (UIOptionPopupView* view = self.Get()) view->OnRenewalLogInOut();
    // Runs for success and failure alike, otherwise a refused sign-in would keep the screen
    // covered until the overlay runs out.
    ServiceUI::HideLoading();
  });
}

// The callback takes one product id at a time and captures nothing, so it does not depend on this
// popup still being open. The game data gets the product before the message goes out, so listeners
// to OnRestore act on data that already includes it.
void UIOptionPopupView::OnRestoreClick() {
  IAPManager::Instance().RestorePurchases([](const std::string& productId) {
    Data::Game().OnRestoreProduct(productId);
    UIStateManager::Send(EventName::OnRestore);
  });
}

// Chains sign-in, synchronisation and `open`. The sign-in result is ignored on purpose here: the
// synchronisation is tried in either case and its own result decides whether the popup opens.
// `refreshFirst` changes only whether the sign-in button is repainted before or after the second
// overlay call: before for load, after for save.
void UIOptionPopupView::OpenCloudAfterSync(void (*open)(), bool refreshFirst) {
  Ref<UIOptionPopupView> self(this);
  ServiceUI::ShowLoading(kCloudOverlaySeconds);
  GameServiceManager::Instance().LoginToAction([self, open, refreshFirst](bool) {
    auto renew = [self] {
      if (UIOptionPopupView* view = self.Get()) view->OnRenewalLogInOut();
    };
    if (refreshFirst) renew();
    // Asked for again with its own 10 seconds, because the sign-in step may have used up part or
    // all of the first span.
    ServiceUI::ShowLoading(kCloudOverlaySeconds);
    if (!refreshFirst) renew();
    GameServiceManager::Instance().Synchronise([open](bool ok) {
      // A failed synchronisation says nothing: the overlay runs out by itself.
      if (!ok) return;
      // Hidden before `open` runs, so the overlay does not stay over the popup that opens next.
      ServiceUI::HideLoading();
      open();
    });
  });
}

void UIOptionPopupView::OnCloudSaveClick() { OpenCloudAfterSync(&OpenCloudSavePopup, false); }
void UIOptionPopupView::OnCloudLoadClick() { OpenCloudAfterSync(&OpenCloudLoadPopup, true); }

// Static because OpenCloudAfterSync takes a plain function pointer, which also lets it run after
// this view is gone.
void UIOptionPopupView::OpenCloudSavePopup() {
  UIStateManager::Send(EventName::OpenCloudDataPopup, eCloudPopupType::Save, PopupCallback());
}

void UIOptionPopupView::OpenCloudLoadPopup() {
  UIStateManager::Send(EventName::OpenCloudDataPopup, eCloudPopupType::Load, PopupCallback());
}

void UIOptionPopupView::OnLocalizeClick() { UIStateManager::Send(EventName::OpenLocalizePopup); }
void UIOptionPopupView::OnCSClick() { LinkHelper::GoFeedback(); }
void UIOptionPopupView::OnCreditClick() { UIStateManager::Send(EventName::OpenCreditPopup); }

}  // namespace qm
