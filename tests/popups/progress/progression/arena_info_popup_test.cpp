// The arena information popup: the box kinds of a win with their chances by
// the card-pack booster, the experience with and without its booster (hidden
// at 0), the monsters or the empty-list text, and an arena from the road's
// row opening it.
#include <gtest/gtest.h>

#include "data/arena_data.h"
#include "data/shop_data.h"
#include "data/table_ladder.h"
#include "popups/progress/ui_arena_info_popup.h"
#include "progression_fixture.h"

namespace qm::progresstest {
namespace {

// Each test calls Start before these helpers, since they read the loaded game data. Boosters are
// set between a Close and the next Open, so a popup is opened with the state under test already in
// place.
class ArenaInfoPopupTest : public ProgressionTest {
 protected:
  UIArenaInfoPopupState* Open(ArenaData* arena) {
    // The arena goes as a plain pointer and one engine step lets the popup come up. A pointer from
    // here is not used again after Close; each opening takes a new one.
    UIStateManager::Send(EventName::OpenArenaInfoPopup, arena);
    engine.Step();
    return Top<UIArenaInfoPopupState>();
  }
  void Own(eRewardType booster) {
    // The purchase count alone marks the booster as owned, with no store or payment involved.
    // Nothing takes it back within a test, so cases without a booster must run first. The ASSERT
    // leaves this helper only, not the calling test.
    ShopGrowthBoosterPackageData* product = Game().ShopMenuGrowthBoosterPackageData().GetProduct(booster);
    ASSERT_NE(product, nullptr);
    product->userPurchaseCount = 1;
  }
  void Close(UIArenaInfoPopupState* popup) {
    popup->SelfRemove(true);
    StepReal(0.5);
  }
};

TEST_F(ArenaInfoPopupTest, TheBoxKindsOfAWinWithTheirChancesByTheCardPackBooster) {
  Start();
  ArenaData* arena = Game().GetArenaData(1);
  ASSERT_NE(arena, nullptr);
  // False comes first because Own is not undone.
  for (bool booster : {false, true}) {
    if (booster) Own(eRewardType::CardPackBooster);
    // Position matters: entry i is compared with card slot i. With the booster the wood box drops
    // out, bronze rises from 0.3 to 0.4, silver from 0.1 to 0.4, and gold joins at 0.2, so both
    // rows still add up to 1.
    const std::vector<std::pair<eRewardType, float>> expected =
        booster ? std::vector<std::pair<eRewardType, float>>{{eRewardType::BronzeBox, 0.4f}, {eRewardType::SilverBox, 0.4f}, {eRewardType::GoldBox, 0.2f}}
                : std::vector<std::pair<eRewardType, float>>{{eRewardType::WoodBox, 0.6f}, {eRewardType::BronzeBox, 0.3f}, {eRewardType::SilverBox, 0.1f}};
    UIArenaInfoPopupState* popup = Open(arena);
    ASSERT_NE(popup, nullptr);
    UIArenaInfoPopupView& view = *popup->View();
    // Arenas are indexed from 0 but titled from 1, so index 1 reads 2.
    EXPECT_EQ(TextOf(view.TextTitle), Text("Localize_Common_4") + " 2");
    ASSERT_GE(view.RewardSmallCards.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_TRUE(Shown(view.RewardSmallCards[i])) << i;
      ASSERT_NE(view.RewardSmallCards[i]->RewardData, nullptr);
      EXPECT_EQ(view.RewardSmallCards[i]->RewardData->rewardType, expected[i].first) << booster << i;
      EXPECT_FLOAT_EQ(popup->Model->GetRewardProbability(expected[i].first), expected[i].second);
      // A press shows the kind's chance.
      ClearMessages();
      // The callback is called directly with its own card. Messages are cleared just before, so
      // the count of 1 belongs to this press and not to an earlier slot's.
      view.RewardSmallCards[i]->onPressCallback(*view.RewardSmallCards[i].get());
      EXPECT_EQ(Count(EventName::OnPopover), 1);
    }
    // Both cases have three kinds, so slots from index 3 on must be hidden.
    for (size_t i = expected.size(); i < view.RewardSmallCards.size(); ++i) EXPECT_FALSE(Shown(view.RewardSmallCards[i]));
    // A kind the row lacks has no chance rather than another kind's.
    EXPECT_EQ(popup->Model->GetRewardProbability(eRewardType::DiamondBox), 0.f);
    Close(popup);
  }
}

TEST_F(ArenaInfoPopupTest, ExperienceShowsWithItsBoosterAndHidesAtZeroMonstersOrTheEmptyText) {
  // The edit works on the table's text, so the asserts below check that it emptied the second
  // arena's experience and left the first arena's above 0.
  Start({{"\"reward_exp\": 12,", "\"reward_exp\": 0,"}});
  ArenaData* first = Game().GetArenaData(0);
  ArenaData* second = Game().GetArenaData(1);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(second->TableArenaData()->reward_exp, 0);
  const int exp = first->TableArenaData()->reward_exp;
  ASSERT_GT(exp, 0);

  UIArenaInfoPopupState* popup = Open(first);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shown(popup->View()->RewardSmallCardExp));
  EXPECT_FLOAT_EQ(popup->Model->RewardExp.amount, float(exp));
  const size_t monsters = first->TableArenaData()->monster_key_list.size();
  ASSERT_GT(monsters, 0u);
  // The icons fill from the front: with two monsters, icons 0 and 1 are shown and the rest hidden.
  for (size_t i = 0; i < popup->View()->MonsterSmallIcons.size(); ++i)
    EXPECT_EQ(Shown(popup->View()->MonsterSmallIcons[i]), i < monsters) << i;
  EXPECT_TRUE(Shown(popup->View()->GoNoticeText));
  EXPECT_FALSE(Shown(popup->View()->GoNotCardText));
  Close(popup);

  Own(eRewardType::ExpBooster);
  popup = Open(first);
  // The rate is read from the table, so retuning it does not break the test; the unboosted amount
  // was checked above as the plain table value.
  EXPECT_FLOAT_EQ(popup->Model->RewardExp.amount, exp * TableData::GetDefineValue("DefineValue_GROWTH_EXP_BOOSTER_RATE"));
  Close(popup);

  popup = Open(second);
  // The booster is still owned here, and 0 times its rate is still 0, so owning it must not bring
  // the card back.
  EXPECT_FALSE(Shown(popup->View()->RewardSmallCardExp)) << "no experience, no card";
  Close(popup);
}

TEST_F(ArenaInfoPopupTest, AnArenaWithoutMonstersShowsTheEmptyListText) {
  // An arena number no monster row names.
  Start({{"\"Arena_1\": {\"_tblSchema\": \"Arena\", \"group\": 0, \"arena_num\": 1,",
          "\"Arena_1\": {\"_tblSchema\": \"Arena\", \"group\": 0, \"arena_num\": 99,"}});
  ArenaData* first = Game().GetArenaData(0);
  // Checks the setup: the row keeps its key and group, so index 0 still finds it, but its new
  // number matches no monsters.
  ASSERT_TRUE(first->TableArenaData()->monster_key_list.empty());
  UIArenaInfoPopupState* popup = Open(first);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(Shown(popup->View()->GoNoticeText));
  EXPECT_TRUE(Shown(popup->View()->GoNotCardText));
  for (const auto& icon : popup->View()->MonsterSmallIcons) EXPECT_FALSE(Shown(icon));
  // Parameters of another shape leave it as it was.
  popup->SelfRemove(true);
  StepReal(0.5);
  Send(EventName::OpenArenaInfoPopup, MakeParamSet(std::string("Arena_2")));
  engine.Step();
  ASSERT_NE(Top<UIArenaInfoPopupState>(), nullptr);
  // The popup opens even on a string, and its model still holds the arena of the previous opening,
  // so that field outlasts a close.
  EXPECT_EQ(Top<UIArenaInfoPopupState>()->Model->ArenaData, first);
}

}  // namespace
}  // namespace qm::progresstest
