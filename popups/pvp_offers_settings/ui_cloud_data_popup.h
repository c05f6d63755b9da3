// The cloud data popup: this device's profile beside the cloud copy, with a
// cool-down between two saves and between two loads and a warning when the
// side about to be overwritten is ahead, then the cloud save or load. The
// cloud copy is checked when the popup opens, and a load writes exactly the
// copy shown; a save or load that fails says so and changes nothing here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/date_time.h"
#include "popups/pvp_offers_settings/cloud_copy.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UserData;

enum class eCloudPopupType : int { Save = 0, Load = 1 };

inline constexpr std::string_view kCloudUserKey = "key_user";
// Toasts of the failures the game tells.
inline constexpr std::string_view kCloudSaveFailedToast = "Localize_Toast_CloudSaveFailed";
inline constexpr std::string_view kCloudLoadRefusedToast = "Localize_Toast_CloudLoadRefused";

// The cloud save: stamps the copy, uploads it under a 15 s overlay and, only
// when the store took it, stores the save time and says so. A profile that
// gives no text uploads nothing; a failure restores the profile's stamp.
void RunCloudSave();
// The cloud load of a checked copy under the transition: the profile is
// replaced (this device's kept aside), the screens are refreshed and the
// load time stored; a refusal tells the player nothing here changed.
void RunCloudLoad(std::string checkedText);

class UICloudDataPopupModel : public PopupModel {
 public:
  eCloudPopupType CloudPopupType = eCloudPopupType::Save;
  // The checked cloud copy (its user null when there is none or it was refused).
  CloudCopy Cloud;

  const UserData* CloudUserData() const { return Cloud.user.get(); }
  bool IsCloudData() const { return Cloud.user != nullptr; }
  using PopupModel::OnEnter;
  void OnEnter(eCloudPopupType type, PopupCallback callback);
  TimeSpan GetCloudRemainTime() const;
  bool IsCloudPassRemainTime() const;
  // The side about to be overwritten is ahead (level first, then current trophies).
  bool IsLagacyData() const;
};

class UICloudDataPopupView : public UIBasePopupView<UICloudDataPopupModel> {
 public:
  static constexpr std::string_view CloudTimer = "CloudTimer";

  struct CloudForm {
    Ref<Transform> Go;
    Ref<Label> TextTime, TextLevel, TextTrophy, TextGem, TextGold;
    void SetData(const UserData& user);
    void SetTime(DateTime time);
  };

  Ref<Label> TextTitle;
  CloudForm FormLocal, FormCloud;
  Ref<Transform> GoNotCloud, GoSaveArrow, GoLoadArrow;
  Ref<Label> TextConfirm;
  Ref<Image> ImageConfirmButton;

  void OnEnter(UICloudDataPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  void OnRenewalButton();
  void OnConfirmClick();
  void OnActionCloud();

  // The names above as paths ("FormLocal.TextLevel" for a column's label),
  // "ConfirmButton" (the confirm control).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  CloudForm BindForm(std::string_view name) const;
  PvPViewFields fields_;
};

class UICloudDataPopupState : public UIPopupSubState<UICloudDataPopupModel, UICloudDataPopupView> {
 public:
  std::string_view PopupName() const override { return "UICloudDataPopup"; }
  // (type, PopupCallback), a lone PopupCallback (Save), anything else: Save without actions.
  void OnEnterModel() override;
};

}  // namespace qm
