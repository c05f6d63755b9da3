// The castle's and the gem mine's popups: the store filling by the minute
// (gold) or the hour (gems) up to its cap, collected plainly or doubled by a
// video, with the upgrade section of every building popup below it.
#pragma once

#include <string>
#include <string_view>

#include "app/animation_player.h"
#include "data/profile_enums.h"
#include "data/reward_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_color_effect.h"
#include "popups/progress/ui_tavrendel_building_popups.h"

namespace qm {

// What tells the two mines apart.
struct MineKind {
  eRewardType reward;
  eNoticeIconType notice;
  const char* timerKey;
  const char* unitKey;     // the production unit after "/ "
  const char* emptyToast;  // nothing to collect yet
  // Template field names of the count, the cap and the collect button's face.
  const char* countField;
  const char* maxField;
  const char* rewardFaceField;
};

inline constexpr MineKind kCastleMine{eRewardType::Gold,      eNoticeIconType::Castle, "TavrendelCastleGoldMineTimer",
                                      "Localize_TimeSpan_3",   "Localize_Toast_51",     "TextMineGoldCount",
                                      "TextMaxGold",           "ImageRewardGold"};
inline constexpr MineKind kGemMine{eRewardType::Gem,      eNoticeIconType::GemMain, "TavrendelGemMineTimer",
                                   "Localize_TimeSpan_2", "Localize_Toast_52",      "TextMineGemCount",
                                   "TextMaxGem",          "ImageRewardGem"};

template <class TModel, const MineKind& K>
class UITavrendelMinePopupView : public UIBaseBuildingPopupView<TModel> {
 public:
  Ref<Label> TextMineCount, TextMineTime, TextTimePerGem, TextPer, TextMaxCount;
  Ref<Image> ImageMineFill, ImageReward;
  Ref<Transform> GoTime, NoticeRewardButton;
  Ref<AnimationPlayer> AnimationFlash;
  Ref<UiColorEffect> EffectFlash;
  Ref<Button> ButtonReward, ButtonAdsReward;

  void OnEnter(TModel& model) override;
  void OnExit() override;
  void OnRefresh() override;

  // "OnRewardMineClick" when something is stored, else the toast.
  void OnRewardClick();
  // A video first, then "OnRewardAdsMineClick"; nothing stored: the toast, no video.
  void OnAdsRewardClick();

  // Adds the mine's fields (paths): the kind's count, cap and face names,
  // "TextMineTime", "TextTimePerGem", "TextPer", "ImageMineFill", "GoTime",
  // "NoticeRewardButton", "AnimationFlash", "EffectFlash", "ButtonReward", "ButtonAdsReward".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  BuildingMineData* Mine() const;
  void OnMineTick(double elapsed);
  void DrawStore();
  static constexpr int kFieldCount = 13;
  std::string paths_[kFieldCount];
};

template <class TModel, class TView, class TInfoState, const MineKind& K>
class UITavrendelMinePopupState : public UITavrendelBuildingPopupStateOf<TModel, TView, TInfoState> {
 public:
  static constexpr const char* kOfferChance = "DefineValue_BM_GOODS_MINE_ADCHANGE_OPEN_PPROBABILITY";

  // The upgrade and upgrade-info messages of the base first, then the two collections.
  void OnEvent(EventMessage& msg) override;
  // The notice marks of the mine and the town tab are renewed.
  void OnExit() override;

 private:
  void Collect(bool video);
};

class UITavrendelCastlePopupView : public UITavrendelMinePopupView<UITavrendelCastlePopupModel, kCastleMine> {
 public:
  Ref<Label>& TextMineGoldCount = TextMineCount;
  Ref<Label>& TextMaxGold = TextMaxCount;
  Ref<Image>& ImageRewardGold = ImageReward;
  void OnGoldRewardClick() { OnRewardClick(); }
  void OnGoldAdsRewardClick() { OnAdsRewardClick(); }
};

class UITavrendelGemMinePopupView : public UITavrendelMinePopupView<UITavrendelGemMinePopupModel, kGemMine> {
 public:
  Ref<Label>& TextMineGemCount = TextMineCount;
  Ref<Label>& TextMaxGem = TextMaxCount;
  Ref<Image>& ImageRewardGem = ImageReward;
  void OnGemRewardClick() { OnRewardClick(); }
  void OnGemAdsRewardClick() { OnAdsRewardClick(); }
};

// "OpenTavrendelCastlePopup": no parameter beyond the PopupCallback.
class UITavrendelCastlePopupState
    : public UITavrendelMinePopupState<UITavrendelCastlePopupModel, UITavrendelCastlePopupView,
                                       UITavrendelCastleUpgradeInfoPopupState, kCastleMine> {
 public:
  std::string_view PopupName() const override { return "UITavrendelCastlePopup"; }
  std::string_view UpgradeInfoMessage() const override { return EventName::OpenTavrendelCastleUpgradeInfoPopup; }
};

// "OpenTavrendelGemMinePopup": no parameter beyond the PopupCallback.
class UITavrendelGemMinePopupState
    : public UITavrendelMinePopupState<UITavrendelGemMinePopupModel, UITavrendelGemMinePopupView,
                                       UITavrendelGemMineUpgradeInfoPopupState, kGemMine> {
 public:
  std::string_view PopupName() const override { return "UITavrendelGemMinePopup"; }
  std::string_view UpgradeInfoMessage() const override { return EventName::OpenTavrendelGemMineUpgradeInfoPopup; }
};

}  // namespace qm
