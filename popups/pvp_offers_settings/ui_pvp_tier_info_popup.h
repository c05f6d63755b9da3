// The PvP tier information popup: one tier's name and the gold each win in
// that tier pays, opened from a tier row of the PvP tier road.
#pragma once

#include <memory>
#include <string_view>

#include "data/reward_data.h"
#include "engine/ui/label.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

struct PvPData;
class UIRewardSmallCard;

class UIPvPTierInfoPopupModel : public PopupModel {
 public:
  qm::PvPData* PvPData = nullptr;  // the profile's tier record; not owned
  // Made on the first entry and reused; its amount is the tier's gold per win.
  std::unique_ptr<RewardData> RewardGold;

  using PopupModel::OnEnter;
  void OnEnter(qm::PvPData* tier);
};

class UIPvPTierInfoPopupView : public UIBasePopupView<UIPvPTierInfoPopupModel> {
 public:
  Ref<Label> TextTier;
  Ref<UIRewardSmallCard> RewardCard;

  void OnEnter(UIPvPTierInfoPopupModel& model) override;
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  PvPViewFields fields_;
};

class UIPvPTierInfoPopupState : public UIPopupSubState<UIPvPTierInfoPopupModel, UIPvPTierInfoPopupView> {
 public:
  std::string_view PopupName() const override { return "UIPvPTierInfoPopup"; }
  // Other parameters than one tier keep the tier shown before.
  void OnEnterModel() override;
};

}  // namespace qm
