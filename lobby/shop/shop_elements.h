// The offers inside a shop section: the price button every offer has, the
// card of a plain good (gold, gems, skin scrolls, card boxes), a daily slot,
// a season-pass package and a package with up to four gift cards and a sale
// countdown. Elements only draw and report taps; the frame or popup that owns
// one decides what a tap pays and sends. Package popups of the collection and
// offer screens use the package element and the price button as the frames do.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/profile_enums.h"
#include "data/reward_data.h"
#include "data/table_enums.h"
#include "engine/core/math.h"
#include "engine/ui/ui_shine.h"
#include "ui/notice_icon.h"
#include "ui/widgets/ui_card_progress.h"
#include "ui/widgets/ui_reward_card.h"
#include "ui/widgets/widget.h"

namespace qm {

struct ShopPackageData;
struct TableShopData;

class UIBaseShopElement : public UIWidget {
 public:
  Slot<Label> TextPrice;
  Slot<qm::Image> ImageCoin;
  Slot<Label> TextPriceFree;
  Slot<qm::Image> ImageCoinFree;
  std::function<void()> CallbackEvent;
  Slot<qm::Image> ImageButton;

  // Every draw starts here: it resets what an earlier draw left.
  virtual void Initialize() {}
  virtual void OnExit() {}
  // The price button: label, coin and face by price type; `inappKey` names
  // the store product of a money price.
  void SetPrice(ePriceType priceType, float price, const std::string& inappKey);
  void SetEvent(std::function<void()> callback) { CallbackEvent = std::move(callback); }
  void OnFrameClick();

  // "TextPrice", "ImageCoin", "TextPriceFree", "ImageCoinFree", "ImageButton",
  // "Button" (paths; the price button, default this object's).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Slot<qm::Button> Button;
};

class UIShopElementBasic : public UIBaseShopElement {
 public:
  Slot<Label> TextName;
  Slot<GameObject> GoDisable;

  void Initialize() override;
  void SetName(const std::string& name);
  void SetDisable(bool disable) { GoDisable.SetActive(disable); }

  bool LoadFields(const Fields& fields) override;
};

// A plain good: name, icon, amount, arena line, first-purchase badge and,
// for a box, the info button that shows the box's contents.
class UIShopElementCard : public UIShopElementBasic {
 public:
  Slot<qm::Image> ImageIcon;
  Slot<GameObject> GoInfoButton;
  qm::RewardData rewardData;
  bool hasReward = false;  // rewardData holds the details behind the info button
  Slot<Label> TextArena, TextCount;
  Slot<GameObject> GoFirstBonus;  // optional

  void Initialize() override;
  void SetIcon(std::string_view spriteName);
  void SetArena(int arena);
  void SetCount(int count);
  void SetFirstBonus(bool active) { GoFirstBonus.SetActive(active); }
  void SetReward(const TableShopData& tableData);
  void OnInfoClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Slot<qm::Button> InfoButton;
};

// One daily slot: its reward card, the card-count bar of card and artifact
// goods, the free label and the notice mark.
class UIShopElementDaily : public UIShopElementBasic {
 public:
  Slot<UIRewardSmallCard> RewardCard;
  Slot<GameObject> GoFreeText;
  Slot<UICardProgress> Progress;
  Slot<UINoticeIcon> NoticeIcon;

  void Initialize() override;
  // The reward is the slot's own record, which must outlive the drawing.
  void SetReward(qm::RewardData& rewardData);
  void SetFreeActive(bool active) { GoFreeText.SetActive(active); }
  void SetNoticeIcon(eNoticeMarkType mark);

  bool LoadFields(const Fields& fields) override;
};

class UIShopElementBattlePass : public UIBaseShopElement {
 public:
  Slot<UiShine> EffectButton;
  Slot<Label> TextDesc;
  Slot<GameObject> GoWorth;
  Slot<Label> TextWorth;

  void Initialize() override;
  void SetReward(const TableShopData& tableData);

  bool LoadFields(const Fields& fields) override;
};

class UIShopElementPackage : public UIBaseShopElement {
 public:
  static constexpr int kCards = 4;
  static constexpr int kTimerRefreshFrames = 10;

  Slot<qm::Image> ImageProduct;
  std::vector<Slot<UIRewardSmallCard>> RewardCard;
  Slot<Label> TextName, TextSubName, TextPurchaseCount;
  Slot<GameObject> GoRemainTime;
  Slot<Label> TextRmainTime;
  Slot<Label> TextWorth;
  Slot<GameObject> GoInfoButton;
  Slot<UiShine> EffectButton;
  int rewardCardBoxIndex = -1;
  Slot<GameObject> GoWorth;
  Slot<GameObject> GoArenaBG;
  Slot<qm::Image> ImageArenaBG;
  Slot<GameObject> GoCommonBG;
  Slot<qm::Image> ImageCommonBG, ImageCommonGradient;
  Slot<GameObject> GoPromoObject;
  std::function<void()> onInfoCallback;

  void Initialize() override;
  void OnExit() override;
  void SetReward(const TableShopData& tableData);
  // The counts are not shown: the label is cleared.
  void SetPurchaseCount(int count = 0, int maxCount = 0);
  // The sale countdown on this element's own keyed timer; none once the window ended.
  void SetRemainTime(ShopPackageData& data);
  void OnInfoClick();
  void SetInfoCallback(std::function<void()> action);
  void SetProductImage(std::string_view spriteName);
  void SetArenaBG(int arena);
  void SetCommonBG(const std::vector<Color>& colorList);

  // The key of this element's countdown timer.
  std::string TimerKey() const;
  // The rewards the cards show, one per shown card (kept so the cards' records stay alive).
  const std::vector<qm::RewardData>& ShownRewards() const { return rewards_; }

  // The base paths plus "ImageProduct", "RewardCard" (a list of four),
  // "TextName", "TextSubName", "TextPurchaseCount", "GoRemainTime",
  // "TextRmainTime", "TextWorth", "GoInfoButton", "EffectButton", "GoWorth",
  // "GoArenaBG", "ImageArenaBG", "GoCommonBG", "ImageCommonBG",
  // "ImageCommonGradient", "GoPromoObject", "InfoButton".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ArrangeCards(size_t gifts);
  std::vector<qm::RewardData> rewards_;
  Slot<qm::Button> InfoButton;
  bool timerArmed_ = false;
};

}  // namespace qm
