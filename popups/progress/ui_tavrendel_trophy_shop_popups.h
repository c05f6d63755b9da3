// The trophy shop: a share of the trophies traded for buff coins once the
// player holds at least the trophies of the last trade, through the
// confirmation (plain, or a video for double coins, with the trade booster
// sold beside it), the exchange effect on whose close the trade runs, the
// reward popup and the trophy variance popup.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/particle_system.h"
#include "lobby/shop/shop_elements.h"
#include "popups/progress/ui_tavrendel_building_popups.h"
#include "ui/widgets/ui_booster.h"
#include "ui/widgets/ui_skin.h"
#include "ui/widgets/widget.h"

namespace qm {

struct ShopGrowthBoosterPackageData;

class UITavrendelTrophyShopPopupView : public UIWidgetOf<UIBaseBuildingPopupView<UITavrendelTrophyShopPopupModel>> {
 public:
  Slot<GameObject> GoExchange, GoUnExchange;
  Slot<Label> TextTrophy, TextTradeTrophy, TextRewardBuffCoin, TextMinTrophy, TextBuffCoin;
  Slot<Image> ImageTradeButton;
  std::vector<Slot<UIBuff>> Buffs;
  Slot<Button> ButtonTrade, ButtonBuffCoinInfo;

  void OnEnter(UITavrendelTrophyShopPopupModel& model) override;
  void OnRefresh() override;
  // The confirmation when a trade is possible, else the toast with the trophies needed.
  void OnTradeClick();
  void OnBuffCoinInfoClick();

  // Adds "GoExchange", "TextTrophy", "TextTradeTrophy", "TextRewardBuffCoin",
  // "GoUnExchange", "TextMinTrophy", "ImageTradeButton", "TextBuffCoin",
  // "Buffs" (a list), "ButtonTrade", "ButtonBuffCoinInfo" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

// "OpenTavrendelTrophyShopPopup": no parameter beyond the PopupCallback.
class UITavrendelTrophyShopPopupState
    : public UITavrendelBuildingPopupStateOf<UITavrendelTrophyShopPopupModel, UITavrendelTrophyShopPopupView,
                                             UITavrendelTrophyShopUpgradeInfoPopupState> {
 public:
  UITavrendelTrophyShopPopupState() : alive_(std::make_shared<bool>(true)) {}

  std::string_view PopupName() const override { return "UITavrendelTrophyShopPopup"; }
  std::string_view UpgradeInfoMessage() const override { return EventName::OpenTavrendelTrophyShopUpgradeInfoPopup; }
  // The trade chain's children, the buff routes and the two trades.
  void OnEvent(EventMessage& msg) override;

 private:
  void OnTrophyExchangeProcess(bool isAds);
  // The trade itself, run as the effect popup closes.
  void Trade(bool isAds);
  void Refresh();

  // Tells a trade's close action whether this state is still there.
  std::shared_ptr<bool> alive_;
  // From the trade's start until its effect popup closed: a second trade
  // message meanwhile starts nothing.
  bool tradePending_ = false;
};

class UITrophyShopTradeConfirmPopupModel : public PopupModel {};

class UITrophyShopTradeConfirmPopupView : public UIWidgetOf<UIBasePopupView<UITrophyShopTradeConfirmPopupModel>> {
 public:
  // The panel's height without and with the booster offer beside it.
  static constexpr float kPanelLow = -100, kPanelHigh = 70;

  Slot<GameObject> GoPopup;
  Slot<Label> TextDesc, TextTradeTrophy, TextRewardBuffCoin, TextAdditionalReward;
  Slot<UIShopElementPackage> Element;
  Slot<UIBoosterIndicator> BoosterIndicator;
  Slot<Button> ButtonConfirm, ButtonAds;

  void OnEnter(UITrophyShopTradeConfirmPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  // The trade booster's package beside the panel while it can be bought.
  void OnReflashBoosterProduct();
  void OnConfirmClick();
  // A watched video closes the popup and trades for double coins; a failed one changes nothing.
  void OnAdsClick();

  // The package this opening offers; null when none can be bought.
  ShopGrowthBoosterPackageData* OfferedPackage() const { return offered_; }

  // "GoPopup", "TextDesc", "TextTradeTrophy", "TextRewardBuffCoin",
  // "TextAdditionalReward", "Element", "BoosterIndicator", "ButtonConfirm",
  // "ButtonAds" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void BuyBooster();
  ShopGrowthBoosterPackageData* offered_ = nullptr;
  // Its owner tells a late video answer that this opening has gone.
  std::shared_ptr<bool> opening_;
};

// "OpenTrophyShopTradeConfirmPopup": no parameter.
class UITrophyShopTradeConfirmPopupState
    : public UIPopupSubState<UITrophyShopTradeConfirmPopupModel, UITrophyShopTradeConfirmPopupView> {
 public:
  std::string_view PopupName() const override { return "UITrophyShopTradeConfirmPopup"; }
  void OnEnter() override;
  // The offered booster's purchase is granted here once; "OnRestore" redraws.
  void OnEvent(EventMessage& msg) override;
};

class UITavrendelTrophyExchangeEffectPopupModel : public PopupModel {
 public:
  bool IsPossibleClose = false;
  void OnEnter(PopupCallback callback) override {
    PopupModel::OnEnter(std::move(callback));
    IsPossibleClose = false;
  }
};

class UITavrendelTrophyExchangeEffectPopupView
    : public UIWidgetOf<UIBasePopupView<UITavrendelTrophyExchangeEffectPopupModel>> {
 public:
  static constexpr std::string_view keyCorExchangeEffect = "CorTrophyExchangeEffect";
  // The opening's frame (at 60 a second) where the particles start.
  static constexpr float kParticleFrame = 200;

  Slot<ParticleSystem> Particle;
  Slot<Button> ButtonSkip;

  void OnEnter(UITavrendelTrophyExchangeEffectPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override {}
  // Also the end of the opening: the popup may close, and closes.
  void OnSkipClick();

  // "Particle", "ButtonSkip" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

// "OpenTavrendelTrophyExchangeEffectPopup": (PopupCallback) whose close action trades.
class UITavrendelTrophyExchangeEffectPopupState
    : public UIPopupSubState<UITavrendelTrophyExchangeEffectPopupModel, UITavrendelTrophyExchangeEffectPopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelTrophyExchangeEffectPopup"; }
  void OnEnter() override;
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
};

class UITavrendelTrophyVariancePopupModel : public PopupModel {
 public:
  bool IsPossibleClose = false;
  int beforeTrophy = 0, afterTrophy = 0;
  int beforeArenaNum = 0, afterArenaNum = 0;

  using PopupModel::OnEnter;
  void OnEnter(int before, int after);
};

class UITavrendelTrophyVariancePopupView : public UIWidgetOf<UIBasePopupView<UITavrendelTrophyVariancePopupModel>> {
 public:
  static constexpr float kFastOpenScale = 10;

  Slot<Label> TextBeforeTrophy, TextBeforeArena, TextAfterTrophy, TextAfterArena;
  Slot<Button> ButtonFrame;

  void OnEnter(UITavrendelTrophyVariancePopupModel& model) override;
  void OnRefresh() override;
  // During the opening it speeds the animation up; afterwards it closes.
  void OnFrameClick();

  // "TextBeforeTrophy", "TextBeforeArena", "TextAfterTrophy",
  // "TextAfterArena", "ButtonFrame" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

// "OpenTavrendelTrophyVariancePopup": (int before, int after).
class UITavrendelTrophyVariancePopupState
    : public UIPopupSubState<UITavrendelTrophyVariancePopupModel, UITavrendelTrophyVariancePopupView> {
 public:
  std::string_view PopupName() const override { return "UITavrendelTrophyVariancePopup"; }
  void OnEnterModel() override;
  void OnEnter() override;
  bool IsPossibleClose() override { return Model && Model->IsPossibleClose; }
};

}  // namespace qm
