#include <gtest/gtest.h>

#include <type_traits>

#include "data/variable.h"
#include "engine/behaviour/blackboard.h"  // its own variables must not clash with ours
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

class BaseCardDataTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    StartNewProfile(game);
  }
  GameData game;
};

struct GrantCase {
  const char* name;
  bool owned;
  int level;
  int wantLevel;
  bool wantOwned;
  eNoticeMarkType wantMark;
};

// Each observed kind: a first grant makes it owned and New at its level;
// later grants raise one level up to the highest.
TEST_F(BaseCardDataTest, GrantTablePerObservedKind) {
  const GrantCase cases[] = {
      {"not owned", false, 1, 1, true, eNoticeMarkType::New},
      {"owned", true, 1, 2, true, eNoticeMarkType::None},
      {"owned at the highest level", true, 3, 3, true, eNoticeMarkType::None},
  };
  struct Kind {
    const char* key;
    void (UserData::*grant)(std::string_view);
    ObservedCardData* (*find)(GameData&, std::string_view);
  };
  const Kind kinds[] = {
      {"Rune_UserHP", &UserData::AddArtifact, [](GameData& g, std::string_view k) -> ObservedCardData* { return g.GetArtifactData(k); }},
      {"Skin_1001", &UserData::AddSkin, [](GameData& g, std::string_view k) -> ObservedCardData* { return g.GetSkinData(k); }},
      // Buffs top out at the trophy shop's last BuffMaxLevel (5).
      {"Buff_101006", &UserData::AddBuff, [](GameData& g, std::string_view k) -> ObservedCardData* { return g.GetBuffData(k); }},
  };
  for (const Kind& kind : kinds) {
    for (const GrantCase& c : cases) {
      SCOPED_TRACE(std::string(kind.key) + ", " + c.name);
      ObservedCardData* item = kind.find(game, kind.key);
      ASSERT_NE(item, nullptr);
      const int top = item->GetMaxLevel();
      item->isExist = c.owned;
      item->level = c.level == 3 ? top : c.level;
      item->markType = eNoticeMarkType::None;
      (game.User().*kind.grant)(kind.key);
      EXPECT_EQ(item->level, c.wantLevel == 3 ? top : c.wantLevel);
      EXPECT_EQ(item->isExist, c.wantOwned);
      EXPECT_EQ(item->markType, c.wantMark);
    }
  }
}

TEST_F(BaseCardDataTest, CardGrantsAddCopiesAndOwnOnTheFirstOnly) {
  UserData& user = game.User();
  CardData* card = game.GetCardData("Card_10003");
  ASSERT_FALSE(card->isExist);
  user.AddCard("Card_10003", 3);
  EXPECT_TRUE(card->isExist);
  EXPECT_TRUE(card->isNew);
  EXPECT_EQ(card->markType, eNoticeMarkType::New);
  EXPECT_EQ(card->cardCount, 3);
  EXPECT_EQ(card->accuCardCount, 3);
  EXPECT_EQ(card->level, 3);  // levels come from upgrades, not grants
  card->markType = eNoticeMarkType::None;
  user.AddCard("Card_10003", 2);
  EXPECT_EQ(card->cardCount, 5);
  EXPECT_EQ(card->accuCardCount, 5);
  EXPECT_EQ(card->markType, eNoticeMarkType::None);
}

TEST_F(BaseCardDataTest, KeysWithoutARecordSaveNothingUnlessTheTableHasTheRow) {
  UserData& user = game.User();
  const size_t cards = user.cardDataList.size(), artifacts = user.artifactDataList.size();
  user.AddCard("Card_99999", 4);
  user.AddArtifact("Rune_Nothing");
  user.AddSkin("Skin_Nothing");
  user.AddBuff("Buff_Nothing");
  user.AddBuidling("Tavrendel_Nothing");
  EXPECT_EQ(user.cardDataList.size(), cards);
  EXPECT_EQ(user.artifactDataList.size(), artifacts);
  // A key with a row and no record (a row added after the last start) gets
  // the record the grant rules describe: count - 1 copies, not owned.
  std::erase_if(user.cardDataList, [](const auto& c) { return c->Key == "Card_10003"; });
  game.CardDic.erase("Card_10003");
  user.AddCard("Card_10003", 4);
  ASSERT_EQ(user.cardDataList.size(), cards);
  EXPECT_EQ(user.cardDataList.back()->Key, "Card_10003");
  EXPECT_EQ(user.cardDataList.back()->cardCount, 3);
  EXPECT_FALSE(user.cardDataList.back()->isExist);
}

TEST_F(BaseCardDataTest, ObservedChangesMarkTheirCachesDirtyOnlyWhenTheyChange) {
  ArtifactData* artifact = game.GetArtifactData("Rune_UserHP");
  game.GetArtifactAtkRate();
  game.GetArtifactAverageLevel();
  ASSERT_FALSE(game.IsArtifactAtkDirty);
  ASSERT_FALSE(game.IsArtifactAverageLevelDirty);
  artifact->SetLevel(artifact->level);
  artifact->SetIsExist(artifact->isExist);
  EXPECT_FALSE(game.IsArtifactAtkDirty);
  artifact->SetLevel(artifact->level + 1);
  EXPECT_TRUE(game.IsArtifactAtkDirty);
  EXPECT_TRUE(game.IsArtifactAverageLevelDirty);
  game.GetArtifactAtkRate();
  artifact->SetLevel(1);  // lower marks too
  EXPECT_TRUE(game.IsArtifactAtkDirty);

  SkinData* skin = game.GetSkinData("Skin_1001");
  game.GetSkinHPRate();
  game.GetSkinAverageLevel();
  skin->SetExist();
  EXPECT_TRUE(game.IsSkinHPDirty);
  EXPECT_TRUE(game.IsSkinAverageLevelDirty);
  BuffData* buff = game.GetBuffData("Buff_101006");
  game.GetBuffAverageLevel();
  buff->AddLevel(1);
  EXPECT_TRUE(game.IsBuffAverageLevelDirty);
  // A direct write of the saved field is seen by the next observed write.
  buff->level = 4;
  game.GetBuffAverageLevel();
  buff->SetLevel(2);
  EXPECT_EQ(buff->level, 2);
  EXPECT_TRUE(game.IsBuffAverageLevelDirty);
}

TEST_F(BaseCardDataTest, CachedSumsAreRecomputedOnlyAfterAChange) {
  EXPECT_FLOAT_EQ(game.GetArtifactAverageLevel(), 0);  // none owned
  EXPECT_FLOAT_EQ(game.GetArtifactAtkRate(), 0);
  ArtifactData* hp = game.GetArtifactData("Rune_UserHP");
  ArtifactData* invincible = game.GetArtifactData("Rune_CharacterInvincible");
  hp->SetExist();
  hp->SetLevel(3);
  invincible->SetExist();
  EXPECT_FLOAT_EQ(game.GetArtifactAverageLevel(), 2);
  EXPECT_FLOAT_EQ(game.GetArtifactAtkRate(), 0.01f + 0.02f + 0.03f + 0.01f);  // rows 1..level of each
  hp->level = 1;  // behind the observer's back: the cache does not see it
  EXPECT_FLOAT_EQ(game.GetArtifactAverageLevel(), 2);
  EXPECT_EQ(game.GetArtifactExistenceCount(), 2);
  EXPECT_EQ(game.GetArtifactLevelUpCount(), 0);
}

TEST_F(BaseCardDataTest, LevelUpCountsIgnoreItemsNotOwnedAndNeverGoBelowTheStart) {
  CardData* normal = game.GetCardData("Card_10001");  // starts at 1
  CardData* rare = game.GetCardData("Card_10002");    // starts at 2
  CardData* unique = game.GetCardData("Card_10003");  // starts at 3, not owned
  normal->level = 4;
  rare->level = 1;  // below its start counts as none
  unique->level = 5;
  EXPECT_EQ(game.GetCardLevelUpCount(), 3);
  EXPECT_EQ(game.User().GetOpenCardCount(), 2);
}

static_assert(!std::is_same_v<Variable<int>, Blackboard::Variable>, "both variables read in one file");

TEST(VariableTest, CallsBackOnlyOnAChange) {
  std::vector<int> seen;
  Variable<int> value([&](int v) { seen.push_back(v); }, 3);
  value.SetValue(3);
  value.SetValue(4);
  value.SetValue(4);
  value.SetValue(1);
  EXPECT_EQ(seen, (std::vector<int>{4, 1}));
  EXPECT_EQ(int(value), 1);
  Variable<bool> quiet(nullptr, false);
  quiet.SetValue(true);  // no callback, no crash
  EXPECT_TRUE(quiet.GetValue());
}

}  // namespace
}  // namespace qm::testing
