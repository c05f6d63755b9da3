// Reward cards: the small card's amount, received look, notice dot and the
// order a press is answered in; the item card's faces by reward type.
#include <gtest/gtest.h>

#include "data/card_data.h"
#include "app/resource_manager.h"
#include "data/resource_sprites.h"
#include "data/reward_data.h"
#include "foundation/number_format.h"
#include "ui/widgets/ui_reward_card.h"
#include "widget_fixture.h"

namespace qm::testing {
namespace {

class RewardCardTest : public WidgetTest {
 protected:
  // The base set-up has to run first: it starts a new profile, and bestArena is then set on that
  // profile.
  void SetUp() override {
    WidgetTest::SetUp();
    Data::User().bestArena = 1;
  }
  // Each call makes a separate widget. The reward is passed by address and comes back by address
  // in OnRewardCardClick, so the caller must keep it alive for as long as the card is used.
  UIRewardSmallCard& Small(RewardData& reward) {
    auto& card = MakeWidget<UIRewardSmallCard>("ui/widgets/UIRewardSmallCard");
    card.OnEnter(&reward);
    return card;
  }
  // Goes through the Button component, so the card's own press handling decides the answer,
  // including for a card whose button was turned off with SetButtonEnable.
  void Press(UIRewardSmallCard& card) { card.gameObject().GetComponent<Button>()->Click(); }
};

TEST_F(RewardCardTest, AmountTextIsTheFlooredAmountExceptForBoostersAndNoAds) {
  struct Case {
    eRewardType type;
    float amount;
    std::string text;
  };
  // 2.9 becomes "x2", so the fraction is cut and not rounded, and 1500 gets no thousands
  // separator. The trophy booster has amount 3 to show that its text stays empty because of its
  // type, not because the amount is 1.
  const Case cases[] = {{eRewardType::Gold, 1500, "x1500"},
                        {eRewardType::Gem, 2.9f, "x2"},
                        {eRewardType::ExpBooster, 1, ""},
                        {eRewardType::TrophyTradeBooster, 3, ""},
                        {eRewardType::NoAds, 1, ""}};
  for (const Case& c : cases) {
    RewardData reward(c.type, c.amount, "");
    UIRewardSmallCard& card = Small(reward);
    EXPECT_EQ(TextOf(card, "Count"), c.text) << EnumName(c.type);
    EXPECT_EQ(SpriteOf(card, "Icon"), ResourceSprites::SpriteIconName(reward));
  }
}

TEST_F(RewardCardTest, ReceivedLookOnlyWhileAllowed) {
  RewardData reward(eRewardType::Gem, 10, "", eRewardCondition::Arena);
  reward.isRewarded = true;
  // The reward is already received here, but a new card does not allow the received look yet. That
  // is why the mark stays hidden and the background is still something other than the normal one.
  UIRewardSmallCard& card = Small(reward);
  EXPECT_FALSE(Shown(card, "Rewarded"));
  EXPECT_FALSE(Shown(card, "Notice/Dot"));
  EXPECT_NE(SpriteOf(card, "Bg"), "Img_CardBg_Normal");

  card.SetRewardedActive(true);
  EXPECT_TRUE(Shown(card, "Rewarded"));
  // The icon effect stands at 1 for a received reward. The unreceived one further down keeps 0
  // although its card allows the look too, so the factor needs both the flag and the reward's
  // state.
  EXPECT_FLOAT_EQ(card.EffectIcon->factor(), 1);
  EXPECT_EQ(SpriteOf(card, "Bg"), "Img_CardBg_Normal");
  EXPECT_EQ(SpriteOf(card, "Outline"), "Img_CardFrame_Normal");
  EXPECT_EQ(card.ImageBG->color(), Color::White());
  EXPECT_EQ(card.ImageOutline->color(), Color::White());
  Press(card);
  // Names() does not clear the list, so this also proves that neither entering the card nor
  // switching the look sent a message.
  EXPECT_EQ(Names(), (std::vector<std::string>{"OnToastMessage"}));
  EXPECT_EQ(LastToast(), Text("Localize_Toast_3"));

  // A dot for an unreceived reward, only once the card allows it.
  RewardData open(eRewardType::Gem, 10, "", eRewardCondition::Arena);
  UIRewardSmallCard& dotted = Small(open);
  dotted.SetRewardedActive(true);
  // Allowing the received look is not enough for the dot, which also needs its own switch.
  EXPECT_FALSE(Shown(dotted, "Notice/Dot"));
  dotted.SetNoticeIconActive(true);
  EXPECT_TRUE(Shown(dotted, "Notice/Dot"));
  EXPECT_FLOAT_EQ(dotted.EffectIcon->factor(), 0);
  // The notice switch is still on here; withdrawing the received look alone takes the dot away.
  dotted.SetRewardedActive(false);
  EXPECT_FALSE(Shown(dotted, "Notice/Dot"));
}

TEST_F(RewardCardTest, PressOrder) {
  struct Case {
    std::string name;
    // "received" goes into the reward and "enabled" into the button, while "press" and "click"
    // tell whether that callback is registered.
    bool arena, received, enabled, press, click;
    std::vector<std::string> sent;  // messages, callbacks as "press" and "click"
  };
  // The rows give the precedence. A press callback answers even when the button is off and the
  // reward received. Without one, a disabled button swallows the press. A received reward or a
  // missing arena condition gives a toast even though a click callback is set. Only then does the
  // click callback run, and OnRewardCardClick is sent when there is none.
  const Case cases[] = {
      {"press callback first", true, true, false, true, true, {"press"}},
      {"disabled button", true, false, false, false, true, {}},
      {"received", true, true, true, false, true, {"OnToastMessage:" + Text("Localize_Toast_3")}},
      {"open with a click callback", true, false, true, false, true, {"click"}},
      {"open", true, false, true, false, false, {"OnRewardCardClick"}},
      {"no arena condition", false, false, true, false, true, {"OnToastMessage:" + Format(Text("Localize_Toast_25"), 1)}},
  };
  for (const Case& c : cases) {
    RewardData reward(eRewardType::Gold, 100, "", c.arena ? eRewardCondition::Arena : eRewardCondition::None);
    reward.isRewarded = c.received;
    UIRewardSmallCard& card = Small(reward);
    std::vector<std::string> seen;
    // Callbacks and the button state are set after Small(), because entering a card clears the
    // callbacks and enables the button again.
    if (c.press) card.SetPressCallback([&](UIBaseRewardCard& pressed) {
      EXPECT_EQ(&pressed, &card);
      seen.push_back("press");
    });
    if (c.click) card.SetClickCallback([&](UIBaseRewardCard&) { seen.push_back("click"); });
    card.SetButtonEnable(c.enabled);
    // Drops whatever was sent before the press, so that only its answer is compared.
    Take();
    Press(card);
    for (const auto& e : Take()) {
      std::string line = e.msg;
      // The toast's text is added to the line because two rows answer with the same message and
      // differ only in the text.
      if (e.msg == "OnToastMessage") line += ":" + Cast<ToastParam>(e.params)->item1.text;
      if (e.msg == "OnRewardCardClick") {
        // Compares addresses: the message must carry the very reward the card was entered with,
        // not an equal copy.
        EXPECT_EQ(Cast<RewardData*>(e.params)->item1, &reward);
      }
      seen.push_back(line);
    }
    // The whole list is compared, so a second answer to the same press fails as well as a wrong
    // one.
    EXPECT_EQ(seen, c.sent) << c.name;
  }
}

TEST_F(RewardCardTest, EntryClearsCallbacksAndEnablesTheButtonButKeepsTheFlags) {
  RewardData reward(eRewardType::Gold, 5, "", eRewardCondition::Arena);
  UIRewardSmallCard& card = Small(reward);
  int presses = 0;
  card.SetPressCallback([&](UIBaseRewardCard&) { ++presses; });
  card.SetButtonEnable(false);
  card.SetRewardedActive(true);
  // Entering the same card again is what resets it. The old press callback must not run, while the
  // permission for the received look survives. The reward itself is not received, so the press
  // ends in the ordinary click message.
  card.OnEnter(&reward);
  EXPECT_TRUE(card.isButtonEnable);
  EXPECT_TRUE(card.isRewardedActive);
  Press(card);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"OnRewardCardClick"}));
  card.OnPlayOpen();  // no open animation in this template: nothing happens
}

TEST_F(RewardCardTest, ItemCardShowsTheItemsOwnFaceOrTheIconFace) {
  CardData& owned = *Data::Game().GetCardData("Card_10001");
  auto& item = MakeWidget<UIRewardItemCardWithCount>("ui/widgets/UIRewardItemCardWithCount");
  // One widget is entered three times in this test, so each later step also checks that the face
  // of the step before is gone.
  RewardData card(eRewardType::Card, 3, owned.Key);
  item.OnEnter(&card);
  EXPECT_TRUE(Shown(item, "Card/UICard"));
  EXPECT_FALSE(Shown(item, "Goods"));
  // The card face is shown without its trophy counter and progress bar; the reward count stands in
  // the item card's own label.
  EXPECT_FALSE(Shown(item, "Card/UICard/Trophy"));
  EXPECT_FALSE(Shown(item, "Card/UICard/Progress/UICardProgress"));
  EXPECT_EQ(SpriteOf(item, "Card/UICard/Icon"), owned.TableCardData()->sprite_name);
  EXPECT_EQ(TextOf(item, "Count"), "X 3");

  // A card the profile lacks: the card face must not keep the last card.
  RewardData missing(eRewardType::Card, 1, "Card_Never");
  item.OnEnter(&missing);
  EXPECT_FALSE(Shown(item, "Card/UICard"));
  EXPECT_TRUE(Shown(item, "Goods"));

  RewardData gold(eRewardType::Gold, 2500.5f, "");
  item.OnEnter(&gold);
  for (const char* face : {"Card/UICard", "Rune/UIArtifact", "Building/UIBuilding", "Skin/UISkin", "Buff/UIBuff"})
    EXPECT_FALSE(Shown(item, face)) << face;
  EXPECT_TRUE(Shown(item, "Goods"));
  EXPECT_EQ(SpriteOf(item, "Goods/Icon"), ResourceSprites::SpriteIconName(gold));
  EXPECT_EQ(item.ImageBG->color(), ResourceSprites::GetColorBGSmall(gold));
  // This card keeps the fraction, 2500.5, where the small card would floor it, and it writes a
  // capital X and a space.
  EXPECT_EQ(TextOf(item, "Count"), "X 2500.5");
}

TEST_F(RewardCardTest, ItemCardFacesForEachItemKind) {
  GameData& game = Data::Game();
  struct Case {
    eRewardType type;
    std::string key;
    std::string face;
  };
  // The keys are taken from the first record of each list, so the new profile must hold at least
  // one of each kind.
  const std::string skinKey = Data::User().skinDataList.front()->Key;
  const std::string buffKey = Data::User().buffDataList.front()->Key;
  const std::string runeKey = Data::User().artifactDataList.front()->Key;
  const std::string buildingKey = game.BuildingDataList.front()->Key;
  const Case cases[] = {{eRewardType::Artifact, runeKey, "Rune/UIArtifact"},
                        {eRewardType::Skin, skinKey, "Skin/UISkin"},
                        {eRewardType::Buff, buffKey, "Buff/UIBuff"},
                        {eRewardType::Building, buildingKey, "Building/UIBuilding"}};
  for (const Case& c : cases) {
    auto& item = MakeWidget<UIRewardItemCard>("ui/widgets/UIRewardItemCard");
    RewardData reward(c.type, 1, c.key);
    item.OnEnter(&reward);
    EXPECT_TRUE(Shown(item, c.face)) << c.key;
    EXPECT_FALSE(Shown(item, "Goods")) << c.key;
  }
  auto& skin = MakeWidget<UIRewardItemCard>("ui/widgets/UIRewardItemCard");
  RewardData reward(eRewardType::Skin, 1, skinKey);
  // The skin is marked as not owned before the card is entered. As a reward it must still look
  // normal, without lock frame or grey material, and must not take clicks itself.
  game.GetSkinData(skinKey)->isExist = false;
  skin.OnEnter(&reward);
  EXPECT_FALSE(skin.Skin->isClickEnable);
  EXPECT_FALSE(Shown(skin, "Skin/UISkin/LockFrame"));
  EXPECT_EQ(Child<Image>(skin, "Skin/UISkin/Icon")->materialName(), "Default") << "rewards are not drawn grey";
}

}  // namespace
}  // namespace qm::testing
