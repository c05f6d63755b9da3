// The user info popup: the player's profile card (name and emblem, best
// arena and trophies, user level with the castle and turret strength it
// gives, PvP bests of this and all seasons, wins, cards found, and the
// permanent boosters bought). Its rename button opens the nickname popup
// once the challenge tab is unlocked.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "data/reward_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

struct ShopData;
class UIEmblem;
class UIRewardSmallCard;

class UIUserInfoPopupModel : public PopupModel {
 public:
  // The no-ads package entries, then the growth-booster ones; the profile's
  // records, not owned, rebuilt at every opening.
  std::vector<ShopData*> ShopDataList;

  void OnEnter(PopupCallback callback) override;
};

class UIUserInfoPopupView : public UIBasePopupView<UIUserInfoPopupModel> {
 public:
  Ref<Image> ImageArena, ImageCurSeasonBestTire, ImageAllSeasonBestTire;
  Ref<Label> TextBestArena, TextBestTrophy, TextNickName, TextCurSeasonBestPvPTrophy, TextAllSeasonBestPvPTrophy,
      TextUserLevel, TextCastleHP, TextTurretAtk, TextPvPCastleHP, TextPvPTurretAtk, TextWin, TextPvPWin,
      TextFindCard;
  Ref<UIEmblem> Emblem;
  Ref<Transform> GoBooster, GoNotBooster;
  std::vector<Ref<UIRewardSmallCard>> BoosterCards;
  Ref<Button> ButtonNickNameChange;

  void OnEnter(UIUserInfoPopupModel& model) override;
  void OnRefresh() override;
  void OnNickNameChangeClick();
  // The fields above by name ("BoosterCards" a list), plus the popup view's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void RefreshBoosters();
  PvPViewFields fields_;
  std::vector<std::unique_ptr<RewardData>> rewards_;
};

class UIUserInfoPopupState : public UIPopupSubState<UIUserInfoPopupModel, UIUserInfoPopupView> {
 public:
  std::string_view PopupName() const override { return "UIUserInfoPopup"; }
};

}  // namespace qm
