// The pass premium purchase popups: the store price of a pass's premium
// package, the time left in its season and (PvP pass) the limited skin of
// the premium track. A successful purchase closes the popup, grants every
// gift of the package and records the purchase in one save before the first
// reveal, then runs the opener's confirm action once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/date_time.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/widget.h"

namespace qm {

struct ShopPackageData;

// The generic model; its values are the arena pass's, which the PvP pass overrides.
class UIBaseBattlePassInfoPopupModel : public PopupModel {
 public:
  // The premium package while the premium track is not bought; null after.
  virtual ShopPackageData* BattlePassData() const;
  // The time left in the pass's own season.
  virtual TimeSpan SeasonRemainTime() const;
  // The record a successful purchase goes with: "OnBattlePassReflash" for the
  // pass popup, the shop's own action for its pass offer. Taken by the first success.
  std::shared_ptr<std::function<void()>> confirm;

  void OnEnter(PopupCallback callback) override;
};

class UIBattlePassInfoPopupModel : public UIBaseBattlePassInfoPopupModel {};

class UIPvPBattlePassInfoPopupModel : public UIBaseBattlePassInfoPopupModel {
 public:
  ShopPackageData* BattlePassData() const override;
  // The PvP season's, not the arena's.
  TimeSpan SeasonRemainTime() const override;
};

class UIBattlePassInfoPopupViewBase : public UIWidgetOf<UIBasePopupView<UIBaseBattlePassInfoPopupModel>> {
 public:
  // Its own countdown: the pass popup below keeps its "SeasonTimer".
  static constexpr std::string_view kSeasonTimer = "BattlePassInfoSeasonTimer";

  Slot<Label> TextPrice, TextSeasonTime;
  Slot<Button> ButtonPurchase, ButtonClose;

  void OnEnter(UIBaseBattlePassInfoPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  void OnPurchaseClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

class UIBattlePassInfoPopupView : public UIBattlePassInfoPopupViewBase {};

class UIPvPBattlePassInfoPopupView : public UIBattlePassInfoPopupViewBase {
 public:
  Slot<qm::Image> ImageSkin;
  Slot<Label> TextSkinName;

  // Also the season's limited skin.
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;
};

template <class TModel, class TView>
class UIBaseBattlePassInfoPopupState : public UIPopupSubState<UIBaseBattlePassInfoPopupModel, TView> {
 public:
  void OnEnterModel() override;
};

// "OpenBattlePassInfoPopup" with a PopupCallback.
class UIBattlePassInfoPopupState
    : public UIBaseBattlePassInfoPopupState<UIBattlePassInfoPopupModel, UIBattlePassInfoPopupView> {
 public:
  std::string popupName = "UIBattlePassInfoPopup";
  std::string_view PopupName() const override { return popupName; }
};

// "OpenPvPBattlePassInfoPopup" with a PopupCallback.
class UIPvPBattlePassInfoPopupState
    : public UIBaseBattlePassInfoPopupState<UIPvPBattlePassInfoPopupModel, UIPvPBattlePassInfoPopupView> {
 public:
  std::string popupName = "UIPvPBattlePassInfoPopup";
  std::string_view PopupName() const override { return popupName; }
};

}  // namespace qm
