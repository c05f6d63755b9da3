// The options popup: music, sound effects, vibration and push switches
// written to the saved options at once, the game-service sign-in and
// sign-out, the cloud save and load, the language popup, the support mail,
// the credits and the app version. Its texts follow a language change.
#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class Sprite;

class UIOptionPopupModel : public PopupModel {};

class UIOptionPopupView : public UIBasePopupView<UIOptionPopupModel> {
 public:
  static constexpr std::string_view kPushOffPref = "OptionPushOff";
  static constexpr float kServiceOverlaySeconds = 20;
  static constexpr float kCloudOverlaySeconds = 10;

  Ref<Image> ImageBGM, ImageSFX, ImageVibration, ImagePush;
  Ref<Image> ImageGameServiceIcon, ImageGameServiceButton;
  Ref<Label> TextVersion, TextGameCenter;
  Ref<Transform> GoRestoreButton;

  void OnEnter(UIOptionPopupModel& model) override;
  void OnRefresh() override;

  void OnBGMClick();
  void OnSFXClick();
  void OnVibrationClick();
  void OnPushClick();
  void OnGameServiceClick();
  void OnRestoreClick();
  void OnCloudSaveClick();
  void OnCloudLoadClick();
  void OnLocalizeClick();
  void OnCSClick();
  void OnCreditClick();

  static const Sprite* GetSpriteToggle(bool isOn);
  // The game-service button: Green while signed in, else Gray.
  void OnRenewalLogInOut();
  static void OpenCloudSavePopup();
  static void OpenCloudLoadPopup();

  // The template references above, and a path per handler's button
  // ("ButtonBGM", "ButtonSFX", "ButtonVibration", "ButtonPush",
  // "ButtonGameService", "ButtonRestore", "ButtonCloudSave",
  // "ButtonCloudLoad", "ButtonLocalize", "ButtonCS", "ButtonCredit").
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  // Signs in when needed, synchronises the cloud, then `open` (only when the cloud answered).
  void OpenCloudAfterSync(void (*open)(), bool refreshFirst);
  PvPViewFields fields_;
};

class UIOptionPopupState : public UIPopupSubState<UIOptionPopupModel, UIOptionPopupView> {
 public:
  std::string_view PopupName() const override { return "UIOptionPopup"; }
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
