// The goods widgets: the count of UIIconAndText step by step and in time,
// the price tag by price type with the button it paints, the emblem picker
// cell and the booster button.
#include <gtest/gtest.h>

#include <cmath>

#include "app/popup_callback.h"
#include "data/shop_menu_data.h"
#include "engine/core/engine.h"
#include "ui/widgets/store_price.h"
#include "ui/widgets/ui_booster.h"
#include "ui/widgets/ui_emblem.h"
#include "ui/widgets/ui_icon_and_text.h"
#include "ui/widgets/ui_price.h"
#include "widget_fixture.h"

namespace qm::testing {
namespace {

// Checks the goods widgets through what they put on screen: label texts, sprites, visibility and
// the messages a click sends. The count tests start a count with Dramatic, which writes the first
// text at once, then step the engine frame by frame to watch the rest. The price and booster tests
// work through shared player, store and shop data, which is set before the widget draws or
// redraws. The store lookup outlives a single test, so the test that binds one also unbinds it.
struct Step {
  std::string text;
  double at;  // real seconds since the count began
};

class GoodsWidgetsTest : public WidgetTest {
 protected:
  // Every label change of a count, with its time, until the count ends.
  std::vector<Step> RunCount(UIIconAndText& widget, float start, float add) {
    std::vector<Step> seen;
    const double t0 = engine.time().unscaledTime;
    widget.Dramatic(start, add, "N0", TaskSegment::Unscaled);
    Label& label = *widget.Text.get();
    seen.push_back({label.text(), 0});
    // IsPlaying normally ends the loop; the limit of 200 frames only stops a count that would not
    // finish. The label is read after the step, so a text written in the count's last frame is
    // still recorded.
    for (int frame = 0; frame < 200 && widget.IsPlaying(); ++frame) {
      engine.Step();
      // Two steps that round to the same text would be kept as one entry, so the cases need steps
      // whose texts all differ.
      if (label.text() != seen.back().text) seen.push_back({label.text(), engine.time().unscaledTime - t0});
    }
    return seen;
  }
};

TEST_F(GoodsWidgetsTest, CountsInAtMostFifteenStepsThatEndExactly) {
  struct Case {
    float start, add;
    std::vector<std::string> texts;
    // Compared from the third entry on, because the first change comes after one frame and not
    // after a full delay. A case with a single change therefore has no gap to check.
    double gap;  // seconds between steps
  };
  // The expected texts are the exact running value, rounded only for display. For -20 in 15 steps
  // each step is -1.333, so 50 goes to 48.67 and 47.33, shown as 49 and 47, and ends on 30. Adding
  // 0.5 to 1000 ends on 1000.5, shown as 1,001.
  const Case cases[] = {
      {100, 30, {"100", "102", "104", "106", "108", "110", "112", "114", "116", "118", "120", "122", "124", "126", "128", "130"}, 0.5 / 15},
      {0, 2, {"0", "1", "2"}, 0.2},
      {50, -20, {"50", "49", "47", "46", "45", "43", "42", "41", "39", "38", "37", "35", "34", "33", "31", "30"}, 0.5 / 15},
      {1000, 0.5f, {"1,000", "1,001"}, 0.2},
  };
  for (const Case& c : cases) {
    auto& widget = MakeWidget<UIIconAndText>("ui/widgets/UIIconAndText");
    std::vector<Step> seen = RunCount(widget, c.start, c.add);
    std::vector<std::string> texts;
    for (const Step& s : seen) texts.push_back(s.text);
    EXPECT_EQ(texts, c.texts) << c.start << " by " << c.add;
    // Steps follow one another d apart (to the frame), the first one frame in.
    for (size_t i = 2; i < seen.size(); ++i)
      EXPECT_NEAR(seen[i].at - seen[i - 1].at, c.gap, 1.0 / 60 + 1e-6) << c.start << " by " << c.add << " step " << i;
    EXPECT_FALSE(widget.IsPlaying());
    EXPECT_TRUE(widget.isShow());
  }
}

TEST_F(GoodsWidgetsTest, StepCountAndDelayFollowTheCaps) {
  EXPECT_EQ(UIIconAndText::StepCount(30), 15);
  EXPECT_EQ(UIIconAndText::StepCount(2), 2);
  EXPECT_EQ(UIIconAndText::StepCount(-2.5f), 2);
  EXPECT_EQ(UIIconAndText::StepCount(-20), 15);
  EXPECT_EQ(UIIconAndText::StepCount(0), 0);
  EXPECT_FLOAT_EQ(UIIconAndText::StepDelay(1), 0.2f);
  EXPECT_FLOAT_EQ(UIIconAndText::StepDelay(3), 0.5f / 3);
}

// No steps are due here, yet the widget still counts as playing until the next frame, so a caller
// waiting on IsPlaying sees it end one frame later.
TEST_F(GoodsWidgetsTest, ACountOfZeroShowsTheStartAndEndsAfterOneFrame) {
  auto& widget = MakeWidget<UIIconAndText>("ui/widgets/UIIconAndText");
  widget.Dramatic(7, 0, "N0", TaskSegment::Unscaled);
  EXPECT_TRUE(widget.IsPlaying());
  EXPECT_EQ(widget.Text->text(), "7");
  engine.Step();
  EXPECT_FALSE(widget.IsPlaying());
  EXPECT_EQ(widget.Text->text(), "7");
}

TEST_F(GoodsWidgetsTest, ASecondCountStopsTheFirst) {
  auto& widget = MakeWidget<UIIconAndText>("ui/widgets/UIIconAndText");
  widget.Dramatic(0, 10, "N0", TaskSegment::Unscaled);
  engine.StepFrames(10);
  widget.Dramatic(500, 2, "N0", TaskSegment::Unscaled);
  // Read before any step: the second Dramatic has to write its start value itself, over whatever
  // the first count left.
  std::vector<std::string> texts{widget.Text->text()};
  for (int i = 0; i < 60; ++i) {
    engine.Step();
    if (widget.Text->text() != texts.back()) texts.push_back(widget.Text->text());
  }
  // Only the second count writes; the first would have put back 4..10.
  EXPECT_EQ(texts, (std::vector<std::string>{"500", "501", "502"}));
  EXPECT_FALSE(widget.IsPlaying());
}

TEST_F(GoodsWidgetsTest, PercentWidgetsAppendTheSign) {
  auto& widget = MakeWidget<UIIconAndText>("ui/widgets/UIIconAndText");
  // The sign is added to the formatted text and the value is not scaled: 12.5 stays 12.5.
  widget.isPercent = true;
  widget.SetFormat("0.#");
  widget.SetText(12.5f);
  EXPECT_EQ(widget.Text->text(), "12.5%");
}

// The balances sit exactly on a tested price, so 500 gold buys at 500 and turns the button gray at
// 501; gems do the same at 40 and 41. The bound lookup knows one product and answers with an empty
// string for others, which sends the tag back to the table price.
TEST_F(GoodsWidgetsTest, PriceTagByType) {
  Data::User().gold = 500;
  Data::User().gem = 40;
  StorePrice::Bind([](std::string_view key) { return key == "InApp_Known" ? std::string("US$ 4.99") : std::string(); });
  struct Case {
    ePriceType type;
    float price;
    std::string inapp;
    std::string label;     // of the pair used
    bool freePair;         // the pair for real money, ads and free goods
    std::string iconSprite;  // "" when the icon is hidden
    std::string button;
    float labelX;
  };
  // SkinScroll keeps its green button at 1500 although the player holds 500 gold, so the gold
  // balance does not gray it. None uses the ordinary pair but still writes a dollar price. Ads
  // leaves its label empty and centred at 0 beside the icon.
  const Case cases[] = {
      {ePriceType::Gold, 500, "", "500", false, "UI_Icon_Gold", "Img_Button_Yellow", 30},
      {ePriceType::Gold, 501, "", "501", false, "UI_Icon_Gold", "Img_Button_Gray", 30},
      {ePriceType::Gem, 40, "", "40", false, "UI_Icon_Gem", "Img_Button_Blue", 30},
      {ePriceType::Gem, 41, "", "41", false, "UI_Icon_Gem", "Img_Button_Gray", 30},
      {ePriceType::SkinScroll, 1500, "", "1500", false, "UI_Icon_Gold", "Img_Button_Green", 30},
      {ePriceType::Cash, 4.99f, "InApp_Known", "US$ 4.99", true, "", "Img_Button_Green", 30},
      {ePriceType::Cash, 4.99f, "InApp_Unknown", "$ 4.99", true, "", "Img_Button_Green", 30},
      {ePriceType::None, 2, "", "$ 2", false, "", "Img_Button_Green", 30},
      {ePriceType::Ads, 0, "", "", true, "UI_Icon_AD", "Img_Button_Green", 0},
      {ePriceType::Free, 0, "", Text("Localize_Common_28"), true, "", "Img_Button_Green", 30},
  };
  for (const Case& c : cases) {
    auto& price = MakeWidget<UIPrice>("ui/widgets/UIPrice");
    price.SetPrice(c.type, c.price, c.inapp);
    const std::string label = c.freePair ? "PriceFree" : "Price";
    const std::string icon = c.freePair ? "CoinFree" : "Coin";
    SCOPED_TRACE(std::string(EnumName(c.type)) + " " + std::to_string(c.price));
    EXPECT_EQ(TextOf(price, label), c.label);
    EXPECT_TRUE(Shown(price, label));
    // The pair not in use has to be hidden, or both labels would show on the same tag.
    EXPECT_FALSE(Shown(price, c.freePair ? "Price" : "PriceFree"));
    EXPECT_EQ(Shown(price, icon), !c.iconSprite.empty());
    if (!c.iconSprite.empty()) {
      EXPECT_EQ(SpriteOf(price, icon), c.iconSprite);
    }
    EXPECT_EQ(SpriteOf(price, "."), c.button);
    EXPECT_FLOAT_EQ(dynamic_cast<RectTransform&>(Child<Label>(price, label)->transform()).anchoredPosition().x, c.labelX);
  }
  // Without this the lambda would stay bound for later tests, and the next one expects no store at
  // all.
  StorePrice::Bind(nullptr);
}

TEST_F(GoodsWidgetsTest, WithoutAStoreEveryProductFallsBackToTheTablePrice) {
  EXPECT_EQ(StorePrice::GetProductsLocalizedPriceName("InApp_Anything"), "");
  auto& price = MakeWidget<UIPrice>("ui/widgets/UIPrice");
  price.SetPrice(ePriceType::Cash, 9.99f, "InApp_Anything");
  EXPECT_EQ(TextOf(price, "PriceFree"), "$ 9.99");
}

// Icon and label move apart by half the label's preferred width each, so the offsets follow the
// new text. A width of 80 would put the icon at -40 and the label at 40.
TEST_F(GoodsWidgetsTest, PriceTextCentresIconAndLabelAroundTheMiddle) {
  auto& price = MakeWidget<UIPrice>("ui/widgets/UIPrice");
  price.SetPrice(ePriceType::Gold, 10, "");
  price.SetPriceText("12,345");
  Label& label = *Child<Label>(price, "Price");
  const float w = label.GetPreferredWidth();
  // With a width of 0 both offsets would be 0 and the checks below would prove nothing.
  ASSERT_GT(w, 0);
  EXPECT_EQ(label.text(), "12,345");
  EXPECT_FLOAT_EQ(dynamic_cast<RectTransform&>(label.transform()).anchoredPosition().x, w / 2);
  EXPECT_FLOAT_EQ(dynamic_cast<RectTransform&>(Child<Image>(price, "Coin")->transform()).anchoredPosition().x, -w / 2);
}

TEST_F(GoodsWidgetsTest, PriceFrameClickRunsTheCallbackWhenSet) {
  auto& price = MakeWidget<UIPrice>("ui/widgets/UIPrice");
  price.OnFrameClick();  // nothing set: nothing happens
  int runs = 0;
  price.SetEvent([&] { ++runs; });
  price.OnFrameClick();
  EXPECT_EQ(runs, 1);
}

// The cell remembers the key from OnEnter, and OnSelect shows the mark only when its key is the
// same. An unknown key borrows the first row's picture.
TEST_F(GoodsWidgetsTest, EmblemFallsBackToTheFirstRowAndSelectsByKey) {
  auto& emblem = MakeWidget<UIEmblem>("ui/widgets/UIEmblem");
  emblem.OnEnter("Emblem_3");
  EXPECT_EQ(SpriteOf(emblem, "Emblem"), "Img_Emblem_03");
  EXPECT_FALSE(Shown(emblem, "Select"));
  emblem.OnSelect("Emblem_3");
  EXPECT_TRUE(Shown(emblem, "Select"));
  emblem.OnSelect("Emblem_4");
  EXPECT_FALSE(Shown(emblem, "Select"));
  emblem.OnEnter("Emblem_Missing");
  EXPECT_EQ(SpriteOf(emblem, "Emblem"), "Img_Emblem_01");
  emblem.gameObject().GetComponent<Button>()->Click();
  ASSERT_EQ(Names(), (std::vector<std::string>{"OnEmblemSelect"}));
  // The click reports the key that was asked for, not the key of the row whose picture stands in.
  EXPECT_EQ(Cast<std::string>(scene->received[0].params)->item1, "Emblem_Missing");
}

// The click hands the popup a reward type together with a callback; the button changes its look
// when that callback runs at the popup's close.
TEST_F(GoodsWidgetsTest, BoosterButtonHidesOnceBoughtAndReopensThePopupWithARefresh) {
  auto& button = MakeWidget<UIBoosterBuyButton>("ui/widgets/UIBoosterBuyButton");
  engine.Step();  // the first frame draws it
  EXPECT_TRUE(Shown(button, "Buy"));
  EXPECT_FALSE(Shown(button, "Owned"));
  Child<Button>(button, "Buy")->Click();
  ASSERT_EQ(Names(), (std::vector<std::string>{"OpenBoostPackagePopup"}));
  const auto* param = Cast<eRewardType, PopupCallback>(scene->received[0].params);
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(param->item1, eRewardType::ExpBooster);
  ShopGrowthBoosterPackageData* product = Data::Game().ShopMenuGrowthBoosterPackageData().GetProduct(eRewardType::ExpBooster);
  ASSERT_NE(product, nullptr);
  // Changes the shared product directly, so the button learns of the purchase only when it draws
  // again.
  product->userPurchaseCount = 1000;
  // The first call fetches the close callback and the second pair of brackets runs it. No engine
  // step follows, so the callback itself has to redraw the button.
  param->item2.OnCloseCallback()();
  EXPECT_FALSE(Shown(button, "Buy"));
  EXPECT_TRUE(Shown(button, "Owned"));
}

}  // namespace
}  // namespace qm::testing
