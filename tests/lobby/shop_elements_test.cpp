// The shop's elements and section frames as a player meets them: price
// buttons by price type, package cards by gift count, the sale countdown,
// the info actions, and the frames' taps on the scripted payment step.
#include <gtest/gtest.h>

#include "app/timer_manager.h"
#include "engine/assets/resources.h"
#include "engine/ui/rect_transform.h"
#include "shop_fixture.h"
#include "ui/ui_alert_popup.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm::lobbytest {
namespace {

// These tests check shop widgets in two ways. Some build a single element or frame with Make, feed
// it rows and prices, and read back its rects, texts and active flags. Others take a frame from
// the live list with Section and tap it, then follow the confirm alert to the resulting toast,
// payment or reveal. Both need OpenShop first, because Make parents its object to the open shop
// view and Section scrolls that view. The message log is shared through a test, so it is cleared
// before a tap whose messages are counted.
class ShopElementsTest : public ShopFixture {
 protected:
  template <class T>
  T& Make(const std::string& templ) {
    GameObject* object = engine.FindService<Resources>()->Instantiate("ui/shop/" + templ, &ShopView().transform());
    EXPECT_NE(object, nullptr);
    T* element = object ? object->GetComponent<T>() : nullptr;
    EXPECT_NE(element, nullptr);
    return *element;
  }
  // The reference cast throws std::bad_cast if the transform is not a RectTransform, so a wrong
  // component fails the test instead of yielding a made-up position.
  static Vector2 At(Component* c) { return dynamic_cast<RectTransform&>(c->transform()).anchoredPosition(); }
  static Vector2 Size(Component* c) { return dynamic_cast<RectTransform&>(c->transform()).sizeDelta(); }
  // Works on a copy of the first arena row, so the shared table stays as loaded. Both lists get n
  // entries, which leaves the gift count as the one thing that varies between rows.
  TableShopData RowWithGifts(int n) {
    TableShopData row = *Game().ShopMenuArenaPackageData.shopDataList.front()->TableShopData();
    row.gift_key_list = std::vector<std::string>(size_t(n), "Gift_Gem");
    row.amount_min_list = std::vector<float>(size_t(n), 10.f);
    return row;
  }
};

TEST_F(ShopElementsTest, ThePriceButtonDrawsEachPriceType) {
  OpenShop();
  AddText("Localize_Common_28", "Free");
  auto& element = Make<UIShopElementCard>("UIShopElementCard");
  element.Initialize();
  struct Case {
    ePriceType type;
    float price;
    const char* text;
    bool free;  // the cash, ad and free pair
    const char* face;
    float coinSize;  // 0: coin hidden
    Vector2 labelAt;
  };
  // Gem 12.2 must read "13", so a fractional gem price is rounded up, while Cash keeps its two
  // decimals. A visible coin pushes the label right of centre, by 43.6 for the 60 coin and by 50
  // for the 80 one. None prints the same text as Cash but on the other label.
  const Case cases[] = {
      {ePriceType::None, 4.99f, "$ 4.99", false, "Img_Button_Green", 0, {0, 0}},
      {ePriceType::Cash, 4.99f, "$ 4.99", true, "Img_Button_Green", 0, {0, 0}},
      {ePriceType::Gem, 12.2f, "13", false, "Img_Button_Blue", 60, {43.6f, 0}},
      {ePriceType::Gold, 500, "500", false, "Img_Button_Yellow", 60, {43.6f, 0}},
      {ePriceType::SkinScroll, 3, "3", false, "Img_Button_Green", 60, {43.6f, 0}},
      {ePriceType::Ads, 0, "", true, "Img_Button_Green", 80, {50, 0}},
      {ePriceType::Free, 0, "Free", true, "Img_Button_Green", 0, {0, 0}},
  };
  // One element serves all the cases without a new Initialize, so SetPrice has to undo what the
  // previous type left. Free, for example, follows Ads and must hide the 80 coin and bring the
  // label back from x 50 to 0.
  for (const Case& c : cases) {
    element.SetPrice(c.type, c.price, "UnknownProduct");
    // The element carries two label and coin pairs. The type decides which pair is in use, and the
    // label of the other has to be off or two prices would show at once.
    Label* shown = c.free ? element.TextPriceFree.get() : element.TextPrice.get();
    Label* hidden = c.free ? element.TextPrice.get() : element.TextPriceFree.get();
    qm::Image* coin = c.free ? element.ImageCoinFree.get() : element.ImageCoin.get();
    EXPECT_TRUE(shown->gameObject().activeSelf()) << int(c.type);
    EXPECT_FALSE(hidden->gameObject().activeSelf()) << int(c.type);
    EXPECT_EQ(shown->text(), c.text) << int(c.type);
    EXPECT_EQ(At(shown), c.labelAt) << int(c.type);
    EXPECT_EQ(element.ImageButton->spriteName(), c.face) << int(c.type);
    EXPECT_EQ(coin->gameObject().activeSelf(), c.coinSize > 0) << int(c.type);
    if (c.coinSize > 0) {
      EXPECT_EQ(Size(coin), (Vector2{c.coinSize, c.coinSize})) << int(c.type);
    }
  }
}

TEST_F(ShopElementsTest, PackageCardsTakeTheLayoutOfTheirCountAndFiveShowFour) {
  OpenShop();
  auto& element = Make<UIShopElementPackage>("UIShopElementPackage");
  // Both vectors are indexed by card slot, so entry 0 belongs to RewardCard[0].
  struct Case {
    int gifts;
    std::vector<float> x, scale;
  };
  const Case cases[] = {
      {1, {0}, {0.9f}},
      {2, {-110, 110}, {0.9f, 0.9f}},
      {3, {-160, 20, 180}, {0.9f, 0.7f, 0.7f}},
      {4, {-240, -80, 80, 240}, {0.7f, 0.7f, 0.7f, 0.7f}},
      {5, {-240, -80, 80, 240}, {0.7f, 0.7f, 0.7f, 0.7f}},  // left where four put them
  };
  // The order of the cases matters: the element is shared, and five gifts expect the positions and
  // scales that four gave it, so the four-gift case must run directly before.
  for (const Case& c : cases) {
    element.Initialize();
    element.SetReward(RowWithGifts(c.gifts));
    int shown = 0;
    for (size_t i = 0; i < element.RewardCard.size(); ++i) {
      UIRewardSmallCard* card = element.RewardCard[i].get();
      ASSERT_NE(card, nullptr);
      // Hidden slots are passed over because the vectors hold values for the shown cards alone:
      // one gift has a single x and a single scale.
      if (!card->gameObject().activeSelf()) continue;
      ++shown;
      EXPECT_FLOAT_EQ(At(card).x, c.x[i]) << c.gifts << " gifts, card " << i;
      EXPECT_FLOAT_EQ(card->transform().localScale().x, c.scale[i]) << c.gifts << " gifts, card " << i;
    }
    // Five gifts give min(5, 4) = 4 cards.
    EXPECT_EQ(shown, std::min(c.gifts, 4)) << c.gifts << " gifts";
  }
}

TEST_F(ShopElementsTest, AnEndedSaleArmsNoTimerAndExitStopsARunningOne) {
  OpenShop();
  auto& element = Make<UIShopElementPackage>("UIShopElementPackage");
  ShopPeriodPackageData* offer = Game().ShopMenuPeriodPackageData().shopDataList.front().get();
  // A row with no sale length would have no countdown to test.
  ASSERT_GT(offer->TableShopData()->purchase_time_day, 0);
  element.Initialize();
  // Starting the sale thirty days back puts its end in the past, provided the row's sale length is
  // shorter than that.
  offer->startTime = SerializeDateTime(UtilTime::Now() - TimeSpan::FromDays(30));
  element.SetRemainTime(*offer);
  EXPECT_FALSE(element.GoRemainTime->activeSelf());
  EXPECT_FALSE(TimerManager::Instance().IsTimer(element.TimerKey()));
  // The same element is now given a running sale, so the countdown hidden a moment ago has to come
  // back.
  offer->startTime = SerializeDateTime(UtilTime::Now());
  element.SetRemainTime(*offer);
  EXPECT_TRUE(element.GoRemainTime->activeSelf());
  EXPECT_TRUE(TimerManager::Instance().IsTimer(element.TimerKey()));
  EXPECT_NE(element.TextRmainTime->text().find(':'), std::string::npos) << element.TextRmainTime->text();
  // OnExit must remove the timer registered under this key, or it would outlive the element's time
  // on screen.
  element.OnExit();
  EXPECT_FALSE(TimerManager::Instance().IsTimer(element.TimerKey()));
}

TEST_F(ShopElementsTest, AnInfoActionWinsOverTheBoxDetailsAndOnlyABoxCardShowsItsButton) {
  OpenShop();
  auto& package = Make<UIShopElementPackage>("UIShopElementPackage");
  package.Initialize();
  package.SetReward(*Game().ShopMenuArenaPackageData.shopDataList.front()->TableShopData());  // gems, a box, cards
  EXPECT_TRUE(package.GoInfoButton->activeSelf());
  messages.clear();
  // No callback is set yet, so the button falls back to the box's contents.
  Tap(package.GoInfoButton.get()->GetComponent<qm::Button>());
  EXPECT_EQ(Count(EventName::OnPopover), 1) << "the box's contents";
  int infos = 0;
  package.SetInfoCallback([&] { ++infos; });
  // The first tap's popover is dropped from the log, so the zero below speaks for the second tap
  // alone.
  messages.clear();
  Tap(package.GoInfoButton.get()->GetComponent<qm::Button>());
  EXPECT_EQ(infos, 1);
  EXPECT_EQ(Count(EventName::OnPopover), 0);

  auto& box = Make<UIShopElementCard>("UIShopElementCard");
  box.Initialize();
  // A card box and a gold pack go through the same element class, so the reward itself decides
  // whether the button shows.
  box.SetReward(*Game().ShopMenuCardBoxData.shopDataList.front()->TableShopData());
  EXPECT_TRUE(box.GoInfoButton->activeSelf());
  auto& gold = Make<UIShopElementCard>("UIShopElementCard");
  gold.Initialize();
  gold.SetReward(*Game().ShopMenuGoldData.shopDataList.front()->TableShopData());
  EXPECT_FALSE(gold.GoInfoButton->activeSelf());
}

TEST_F(ShopElementsTest, AGemPricedGoldPackWithoutGemsToastsAndABoxLeadsToTheShop) {
  // The gems are taken away before the shop opens, so the purchase fails on funds and not on
  // anything set up later.
  OpenShop([this] { User().gem = 0; });
  messages.clear();
  UIShopFrame* gold = Section<UIShopFrame>(eShopType::Gold);
  ASSERT_NE(gold, nullptr);
  const int goldBefore = User().gold;
  TapPrice(gold->ElementAt<UIBaseShopElement>(0));
  // The payment asks first; confirming finds no gems.
  auto* alert = dynamic_cast<UIAlertPopupState*>(lobby->Popup);
  ASSERT_NE(alert, nullptr);
  alert->View()->OnConfirmClick();
  engine.Step();
  EXPECT_EQ(Count(EventName::OnToast), 1) << "the gold frame reports the shortfall with a toast";
  EXPECT_EQ(User().gold, goldBefore);
  EXPECT_EQ(Count(EventName::OnShopGoldPurchase), 0);

  UIShopBoxFrame* boxes = Section<UIShopBoxFrame>(eShopType::CardBox);
  ASSERT_NE(boxes, nullptr);
  // Clears the gold pack's toast, which would otherwise break the zero expected for the box.
  messages.clear();
  TapPrice(boxes->ElementAt<UIBaseShopElement>(0));
  // The popup is read again because this tap opened a new alert.
  alert = dynamic_cast<UIAlertPopupState*>(lobby->Popup);
  ASSERT_NE(alert, nullptr);
  alert->View()->OnConfirmClick();
  engine.Step();
  EXPECT_EQ(Count(EventName::OnToast), 0) << "no toast for a box";
  // One alert is the question confirmed above, the second is the shortfall.
  EXPECT_GE(Count(EventName::OpenAlertPopup), 2) << "the shortfall alert that leads to the shop";
}

TEST_F(ShopElementsTest, ADailySlotPaysRowPriceTimesAmountAndATakenSlotToastsWithoutPaying) {
  OpenShop([this] { User().gold = 100000; });
  AddText("Localize_Toast_8", "Already purchased today.");
  ShopMenuDailyData& daily = Game().ShopMenuDailyData();
  UIShopDailyFrame* frame = Section<UIShopDailyFrame>(eShopType::Daily);
  ASSERT_NE(frame, nullptr);
  // 99 means not found, and the assertion after the loop catches it. With several gold slots the
  // last one wins, since the loop does not stop at a match.
  size_t goldSlot = 99;
  for (size_t i = 0; i < daily.shopDataList.size(); ++i)
    if (daily.shopDataList[i]->TableShopData() && daily.shopDataList[i]->TableShopData()->price_type == ePriceType::Gold)
      goldSlot = i;
  ASSERT_LT(goldSlot, daily.shopDataList.size());
  ShopDailyData& slot = *daily.shopDataList[goldSlot];
  // A fixed amount makes the total predictable: a row price of 100 would cost 500.
  slot.rewardData.amount = 5;
  const float rowPrice = slot.TableShopData()->price;
  // The slot was changed behind the view's back, so it has to be redrawn before its price text is
  // read.
  ShopView().OnRefresh();
  engine.Step();
  // The frame is looked up again after the refresh instead of trusting the earlier cell pointer.
  frame = Section<UIShopDailyFrame>(eShopType::Daily);
  UIShopElementDaily* element = frame->ElementAt<UIShopElementDaily>(goldSlot);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->TextPrice->text(), std::to_string(int(rowPrice * 5)));
  const int gold = User().gold;
  TapPrice(element);
  auto* alert = dynamic_cast<UIAlertPopupState*>(lobby->Popup);
  ASSERT_NE(alert, nullptr);
  alert->View()->OnConfirmClick();
  engine.Step();
  EXPECT_EQ(User().gold, gold - int(rowPrice * 5));
  EXPECT_TRUE(slot.rewardData.isRewarded);
  ASSERT_FALSE(reveals.empty());
  EXPECT_EQ(reveals.back().record, "LogEvent_Watch_AD_RV_GoldMultiply_Shop_Daily");
  // The reveal has to be closed before the slot is tapped a second time.
  CloseTopPopup();

  messages.clear();
  frame = Section<UIShopDailyFrame>(eShopType::Daily);
  TapPrice(frame->ElementAt<UIShopElementDaily>(goldSlot));
  EXPECT_EQ(toasts.back(), "Already purchased today.");
  // The refusal comes before the confirm question, so no alert may open.
  EXPECT_EQ(Count(EventName::OpenAlertPopup), 0) << "no payment";
}

TEST_F(ShopElementsTest, OnlyBuyableBoostersAmongTheFirstThreeAreDrawnAndTheTradeOneNever) {
  OpenShop();
  auto& menu = Game().ShopMenuGrowthBoosterPackageData();
  auto& frame = Make<UIShopGrowthBoosterPackageFrame>("UIShopGrowthBoosterPackageFrame");
  // This frame is built outside the list, so nothing else enters it and the test passes the menu
  // in itself.
  frame.OnEnter(&menu);
  int shown = 0;
  for (auto& slot : frame.UIShopElements)
    if (slot.get() && slot->gameObject().activeSelf()) ++shown;
  ASSERT_TRUE(frame.ShopGrowthBoosterPackageDataList);
  for (ShopGrowthBoosterPackageData* entry : *frame.ShopGrowthBoosterPackageDataList)
    EXPECT_FALSE(entry->IsRewardType(eRewardType::TrophyTradeBooster));
  // The number of slots drawn must equal the number of entries the frame kept, so none is dropped
  // or left over from the template.
  EXPECT_EQ(size_t(shown), frame.ShopGrowthBoosterPackageDataList->size());
  EXPECT_LE(shown, 3);
}

}  // namespace
}  // namespace qm::lobbytest
