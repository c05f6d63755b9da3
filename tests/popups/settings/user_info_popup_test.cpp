// The user info popup on its shipped template and tables: the label table
// with its fallbacks (a nameless profile, no PvP tier yet, no PvP level row),
// the level-based strength, cards found, bought boosters in their list
// positions with their tooltips, a markup name drawn as typed, and the rename
// button gated by the challenge tab's lock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/localize_manager.h"
#include "data/pvp_data.h"
#include "data/shop_data.h"
#include "data/table_ladder.h"
#include "data/table_shop.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "popups/pvp_offers_settings/ui_nick_name_popup.h"
#include "popups/pvp_offers_settings/ui_user_info_popup.h"
#include "settings_popup_fixture.h"
#include "ui/widgets/ui_emblem.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm::settingstest {
namespace {

// Opens the user info popup over a prepared profile and compares its labels, sprites and booster
// cards with values worked out from the same tables. A test starts the game, edits the user data
// or the shop records, then calls Open, which sends the event and waits before returning the top
// state. To see changed data, most tests close the popup and open it again, since the labels are
// checked as of an opening. The rename test is different: it keeps one popup open and expects it
// to follow the changes.
class UserInfoPopupTest : public SettingsPopupTest {
 protected:
  UIUserInfoPopupState* Open() {
    UIStateManager::Send(EventName::OpenUserInfoPopup);
    StepReal(0.8);
    return Top<UIUserInfoPopupState>();
  }
  void CloseTop() {
    UIStateManager::Send(EventName::ClosePopup);
    StepReal(0.8);
  }
  static std::string TierSprite(int index) {
    const PvPData* tier = Data::Game().GetPvPData(index);
    return tier && tier->TablePvPTierData() ? tier->TablePvPTierData()->sprite_name : "<none>";
  }
};

TEST_F(UserInfoPopupTest, EveryLabelShowsItsProfileValueWithTheFallbacksOfANewPlayer) {
  Start();
  UserData& user = User();
  user.nickName.clear();
  user.level = 1;
  user.bestPvPSeasonTier = 0;  // no PvP yet
  user.bestPvPTier = 0;
  user.bestArena = 0;  // outside the list: the current arena
  user.bestTrophy = 42, user.bestPvPSeasonTrophy = 7, user.bestPvPTrophy = 130;
  user.win = 3, user.pvpWin = 2, user.pvpTrophy = 150;
  UIUserInfoPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  UIUserInfoPopupView& view = *popup->View();

  const PvPData* current = Game().GetCurrentPvPData();
  ASSERT_NE(current, nullptr);
  const std::string currentTier = current->TablePvPTierData()->sprite_name;
  const TableArenaData* arena = Game().GetCurrentArenaData()->TableArenaData();
  // 150 is the pvpTrophy set above; the row found for it supplies the expected PvP castle HP and
  // turret attack.
  const TablePvPLevelData* pvpLevel = TableData::GetTablePvPLevelData(150);
  ASSERT_NE(pvpLevel, nullptr);
  // The shown texts are copied into the rows here, before the popup closes. The loop uses EXPECT,
  // so one run reports every wrong label by its name.
  const struct {
    const char* what;
    std::string shown, expected;
  } rows[] = {
      {"name", Text(view.TextNickName), "Nameless Commander"},
      {"season tier", SpriteName(view.ImageCurSeasonBestTire), currentTier},
      {"all-time tier", SpriteName(view.ImageAllSeasonBestTire), currentTier},
      {"season crowns", Text(view.TextCurSeasonBestPvPTrophy), "7"},
      {"all-time crowns", Text(view.TextAllSeasonBestPvPTrophy), "130"},
      {"arena sprite", SpriteName(view.ImageArena), arena->sprite_name},
      {"arena name", Text(view.TextBestArena), LocalizeManager::Localize(arena->name_key)},
      {"best trophies", Text(view.TextBestTrophy), "42"},
      {"level", Text(view.TextUserLevel), "1"},
      {"castle HP at level 1", Text(view.TextCastleHP), "1000"},
      {"turret attack at level 1", Text(view.TextTurretAtk), "20"},
      {"PvP castle HP", Text(view.TextPvPCastleHP), Format("{0}", pvpLevel->castle_hp)},
      {"PvP turret attack", Text(view.TextPvPTurretAtk), Format("{0}", pvpLevel->turret_atk)},
      {"wins", Text(view.TextWin), "3"},
      {"PvP wins", Text(view.TextPvPWin), "2"},
      {"cards found", Text(view.TextFindCard),
       Format("{0}/{1}", user.GetOpenCardCount(), int(user.cardDataList.size()))},
  };
  for (const auto& row : rows) EXPECT_EQ(row.shown, row.expected) << row.what;
  // The expected text above went through Format as well, so this checks separately that the slash
  // reached the label.
  EXPECT_NE(Text(view.TextFindCard).find('/'), std::string::npos);
  // Before the packages' arena, none of them can be bought, yet none was.
  EXPECT_TRUE(Shown(view.GoNotBooster)) << "nothing bought yet";
  EXPECT_FALSE(Shown(view.GoBooster));
  CloseTop();

  // A later opening: a tier reached this season, an older best, level 6.
  user.nickName = "Hawk";
  // Stored tiers count from 1 and 0 means none, while GetPvPData counts from 0. Tier 2 therefore
  // has to show the sprite of index 1, and the all-time tier 4 that of index 3.
  user.bestPvPSeasonTier = 2;
  user.bestPvPTier = 4;
  user.level = 6;
  popup = Open();
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(Text(popup->View()->TextNickName), "Hawk");
  EXPECT_EQ(SpriteName(popup->View()->ImageCurSeasonBestTire), TierSprite(1));
  EXPECT_EQ(SpriteName(popup->View()->ImageAllSeasonBestTire), TierSprite(3));
  EXPECT_EQ(Text(popup->View()->TextCastleHP), "1250") << "1000 + 5 x 50";
  EXPECT_EQ(Text(popup->View()->TextTurretAtk), "30") << "20 + 5 x 2";
}

TEST_F(UserInfoPopupTest, AFractionalTurretAttackKeepsItsFractionAndCastleHPIsTruncated) {
  // Each pair is a text to find in the shipped table file and its replacement, so the first half
  // has to match the file letter for letter, including the spelling of the key. The edits lower
  // the attack gained per level from 2 to 0.25 and raise the base HP from 1000 to 1000.75.
  Start({{"\"DefineValue_TURRET_ATK_INCRACE\": {\"_tblSchema\": \"DefineValue\", \"value\": 2}",
          "\"DefineValue_TURRET_ATK_INCRACE\": {\"_tblSchema\": \"DefineValue\", \"value\": 0.25}"},
         {"\"DefineValue_USER_HP\": {\"_tblSchema\": \"DefineValue\", \"value\": 1000}",
          "\"DefineValue_USER_HP\": {\"_tblSchema\": \"DefineValue\", \"value\": 1000.75}"}});
  User().level = 1;
  UIUserInfoPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  // 1000.75 has to be cut, since rounding would show 1001. Level 1 adds no growth, so the fraction
  // comes from the base value alone.
  EXPECT_EQ(Text(popup->View()->TextCastleHP), "1000");
  CloseTop();
  User().level = 3;
  popup = Open();
  ASSERT_TRUE(popup && popup->View());
  // Level 3 is two steps above level 1: 20 + 2 x 0.25 = 20.5.
  EXPECT_EQ(Text(popup->View()->TextTurretAtk), "20.5");
}

TEST_F(UserInfoPopupTest, WithoutAPvPLevelRowBothPvPLabelsAreEmptiedNotLeftFromTheLastOpening) {
  // The shipped tables without any PvP level row.
  std::ifstream in(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
  std::string line;
  std::vector<std::pair<std::string, std::string>> edits;
  // getline drops the line end, so it is added back to the search text; replacing line and line
  // end with nothing removes the row without leaving a blank line.
  while (std::getline(in, line))
    if (line.find("\"_tblSchema\": \"PvPLevel\"") != std::string::npos) edits.emplace_back(line + "\n", "");
  ASSERT_FALSE(edits.empty());
  Start(edits);
  // Confirms that the edits took effect; with a row still present, the labels would be filled and
  // the test would not reach the missing-row case.
  ASSERT_EQ(TableData::GetTablePvPLevelData(0), nullptr);
  UIUserInfoPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  // What an earlier opening left on the pooled view.
  popup->View()->TextPvPCastleHP->SetText("1500");
  popup->View()->TextPvPTurretAtk->SetText("25");
  CloseTop();
  popup = Open();
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(Text(popup->View()->TextPvPCastleHP), "");
  EXPECT_EQ(Text(popup->View()->TextPvPTurretAtk), "");
  EXPECT_EQ(Text(popup->View()->TextCastleHP), "1000") << "the rest still draws";
}

TEST_F(UserInfoPopupTest, BoughtBoostersKeepTheirListPositionsAndExplainThemselves) {
  Start();
  GameData& game = Game();
  // The popup lists the no-ads entries first, so this count is the offset of the first growth
  // booster among the cards.
  const size_t noAds = game.ShopMenuNoAdsPackageData().shopDataList.size();
  auto& growth = game.ShopMenuGrowthBoosterPackageData().shopDataList;
  ASSERT_GE(growth.size(), 2u);
  // Only the second growth booster was bought.
  ShopGrowthBoosterPackageData& second = *growth[1];
  // Setting the count to the table's limit uses the booster up, which the next line confirms
  // through CanPurchase.
  second.userPurchaseCount = second.TableShopData()->purchase_count;
  ASSERT_FALSE(second.CanPurchase());

  UIUserInfoPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  UIUserInfoPopupView& view = *popup->View();
  EXPECT_EQ(popup->Model->ShopDataList.size(), noAds + growth.size()) << "no-ads entries, then the growth boosters";
  EXPECT_TRUE(Shown(view.GoBooster));
  EXPECT_FALSE(Shown(view.GoNotBooster));
  ASSERT_GT(view.BoosterCards.size(), noAds + 1);
  // Cards are not closed up to fill gaps: with two no-ads entries, the second growth booster
  // stands at card 3 and cards 0 to 2 stay hidden.
  for (size_t k = 0; k < view.BoosterCards.size(); ++k)
    EXPECT_EQ(Shown(view.BoosterCards[k]), k == noAds + 1) << "card " << k;
  UIRewardSmallCard& card = *view.BoosterCards[noAds + 1].Get();
  ASSERT_NE(card.RewardData, nullptr);
  EXPECT_EQ(card.RewardData->amount, 1.f);
  // A card without a count label and a card with a hidden one both pass.
  const Label* count = card.TextCount.get();
  EXPECT_FALSE(count && count->gameObject().activeInHierarchy()) << "no amount shown";

  // Its tap explains the booster in a tooltip.
  messages.clear();
  Tap(card);
  EXPECT_EQ(Count(EventName::OnPopover), 1);
  SaveShot(Frame(), "user_info_booster");
}

TEST_F(UserInfoPopupTest, AMarkupNameIsDrawnAsTypedWithoutItsColour) {
  Start();
  User().nickName = "<color=#FF0000>x</color>";
  UIUserInfoPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  Label& name = *popup->View()->TextNickName.Get();
  EXPECT_FALSE(name.richText());
  EXPECT_EQ(name.text(), "<color=#FF0000>x</color>");
  const Framebuffer& frame = Shot("user_info_markup_name");
  // Corner 0 is the bottom left and corner 2 the top right, with y growing upwards, while frame
  // rows count down from the top. In a frame 1000 high, a label from y 900 to 950 covers rows 50
  // to 99.
  const auto corners = name.rectTransform()->GetWorldCorners();
  int red = 0;
  for (int y = frame.height() - int(corners[2].y); y < frame.height() - int(corners[0].y); ++y)
    for (int x = int(corners[0].x); x < int(corners[2].x); ++x) {
      const Rgba8 p = frame.GetPixel(x, y);
      // The limits are wider than pure 255,0,0 so that softened glyph edges would count as red
      // too.
      red += (p.r > 180 && p.g < 90 && p.b < 90) ? 1 : 0;
    }
  EXPECT_EQ(red, 0);
}

TEST_F(UserInfoPopupTest, RenameOnlyToastsWhileTheChallengeTabIsLockedThenOpensTheNicknamePopupAndRedraws) {
  Start();
  GlobalData::Data().IsContentLock = true;
  User().level = 1;
  User().nickName = "Hawk";
  // Makes sure the flag and level 1 really lock the tab, so a changed unlock rule fails here and
  // not at the toast.
  ASSERT_TRUE(Game().IsLockContents(eLockContentsType::ChallangeTab));
  UIUserInfoPopupState* popup = Open();
  ASSERT_TRUE(popup && popup->View());
  UIUserInfoPopupView& view = *popup->View();
  toasts.clear();
  Tap(view.ButtonNickNameChange);
  EXPECT_EQ(toasts, std::vector<std::string>{"Unlock the Challenge to change your name."});
  EXPECT_EQ(Top<UIUserInfoPopupState>(), popup) << "no nickname popup";

  // The level changes while the popup stays open, so the lock has to be read when the button is
  // tapped, not when the popup was drawn.
  User().level = 10;
  ASSERT_FALSE(Game().IsLockContents(eLockContentsType::ChallangeTab));
  toasts.clear();
  Tap(view.ButtonNickNameChange);
  StepReal(0.8);
  UINickNamePopupState* nick = Top<UINickNamePopupState>();
  ASSERT_TRUE(nick && nick->View());
  EXPECT_TRUE(toasts.empty());
  nick->View()->InputField->SetText("Falcon");
  Tap(nick->View()->ButtonConfirm);
  StepReal(0.8);
  // The same state object has to be on top again; the name below is then read from the view
  // fetched before the rename, which shows a redraw without a reopening.
  EXPECT_EQ(Top<UIUserInfoPopupState>(), popup);
  EXPECT_EQ(Text(view.TextNickName), "Falcon") << "redrawn after the rename";
}

}  // namespace
}  // namespace qm::settingstest
