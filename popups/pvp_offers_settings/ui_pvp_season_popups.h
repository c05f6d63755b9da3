// The two popups around a PvP season's end: the season result (the ended
// season's and the all-time best crowns with their tiers, an estimated rank,
// the new-record mark and the season gift) and the season start (the crowns
// before the reset, the new season's tier and crowns). A tap during the
// opening speeds it up; a tap after it closes the popup.
#pragma once

#include <string_view>

#include "data/reward_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UIRewardSmallCard;
struct PvPData;

// The season gift as the hub drew it for the grant, so the card shows what is granted.
struct PvPSeasonGift {
  RewardData reward;
};

class UIPvPSeasonResultPopupModel : public PopupModel {
 public:
  qm::RewardData RewardData;  // the season gift shown

  // Without a gift from the opener, the gift of the tier held now.
  void OnEnter(PopupCallback callback) override;
  void OnEnter(const qm::RewardData& gift, PopupCallback callback);
  // The rank estimate of a crown count: 100 less the rate for every full
  // 50 crowns, truncated; not held to 0..100 (the text is).
  static float GetRankPercent(int trophy);
  // The ended season's tier: the season's best, or the tier held now.
  static PvPData* SeasonTier();
};

// The frame tap both popups share: faster during the opening, else a close.
template <class TModel>
class UIPvPSeasonPopupView : public UIBasePopupView<TModel> {
 public:
  Ref<Button> ButtonFrame;
  void OnFrameClick();
};

class UIPvPSeasonResultPopupView : public UIPvPSeasonPopupView<UIPvPSeasonResultPopupModel> {
 public:
  Ref<Label> TextSeason;
  Ref<Label> TextAllSeasonTrophy, TextAllSeasonTireName, TextAllSeasonRank;
  Ref<Image> ImageAllSeasonTire;
  Ref<Label> TextCurSeasonTrophy, TextCurSeasonTireName, TextCurSeasonRank;
  Ref<Image> ImageCurSeasonTire;
  Ref<UIRewardSmallCard> RewardCard;
  Ref<Transform> GoNewRecode;

  void OnEnter(UIPvPSeasonResultPopupModel& model) override;
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  PvPViewFields fields_;
};

class UIPvPSeasonResultPopupState
    : public UIPopupSubState<UIPvPSeasonResultPopupModel, UIPvPSeasonResultPopupView> {
 public:
  std::string_view PopupName() const override { return "UIPvPSeasonResultPopup"; }
  // (PvPSeasonGift, PopupCallback) shows that gift; a PopupCallback alone the current tier's.
  void OnEnterModel() override;
};

class UIPvPSeasonStartPopupModel : public PopupModel {
 public:
  struct Param {
    int prevPvPTrophy = 0;  // the crowns just before the reset
  };
  Param param;
};

class UIPvPSeasonStartPopupView : public UIPvPSeasonPopupView<UIPvPSeasonStartPopupModel> {
 public:
  Ref<Label> TextPrevCrown, TextCurCrown;
  Ref<Image> ImageCurTire;

  void OnEnter(UIPvPSeasonStartPopupModel& model) override;
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  PvPViewFields fields_;
};

class UIPvPSeasonStartPopupState : public UIPopupSubState<UIPvPSeasonStartPopupModel, UIPvPSeasonStartPopupView> {
 public:
  std::string_view PopupName() const override { return "UIPvPSeasonStartPopup"; }
  // Only (Param, PopupCallback) counts; anything else keeps the last Param, with no callback.
  void OnEnterModel() override;
};

}  // namespace qm
