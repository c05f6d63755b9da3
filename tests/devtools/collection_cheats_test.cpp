// The collection and popup cheats on a live game with the shipped tables: a
// card, artifact, skin, building or buff owned and levelled within its
// bounds, keys without rows refused by name, copies and card trophies, and
// the popups opened only by their messages with the right parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/artifact_data.h"
#include "data/building_data.h"
#include "data/buff_data.h"
#include "data/card_data.h"
#include "data/reward_data.h"
#include "data/skin_data.h"
#include "devtools/cheat_system.h"
#include "devtools/console.h"
#include "foundation/event_name.h"
#include "cheat_fixture.h"

namespace qm::lobbytest {
namespace {

// Keeps the reward of every "OpenRewardPopup" and "OpenAdRewardChancePopup".
class RewardCatch : public UISubState_Base {
 public:
  // The hub creates the sub-state by its type alone, so the fixture hands over its list through
  // this static instead of a constructor. While it is null nothing is kept.
  static inline std::vector<std::pair<std::string, RewardData>>* into = nullptr;
  void OnEvent(EventMessage& msg) override {
    // The filter is the parameter's type, not the message's name: an event that carries anything
    // but a RewardData is passed over, and the name is stored beside a copy of the reward for the
    // tests to check.
    if (into && IsType<RewardData>(msg.InParams)) into->emplace_back(msg.Msg, Cast<RewardData>(msg.InParams)->item1);
  }
};

class CollectionCheatsTest : public CheatFixture {
 protected:
  void SetUp() override {
    CheatFixture::SetUp();
    RecordUI();
    RewardCatch::into = &rewards;
    hub->AddSubStateImmediately<RewardCatch>();
  }
  // The list is a member of the fixture and dies with it, so the static must not keep pointing
  // there.
  void TearDown() override { RewardCatch::into = nullptr; }
  CardData* UnownedCard() {
    for (auto& card : User().cardDataList)
      if (!card->isExist) return card.get();
    return nullptr;
  }
  std::vector<std::pair<std::string, RewardData>> rewards;
};

TEST_F(CollectionCheatsTest, OneCardIsOwnedAndLevelledWithinItsBounds) {
  CardData* card = UnownedCard();
  ASSERT_NE(card, nullptr);
  const std::string key = card->Key;
  Type("OpenCard " + key);
  EXPECT_TRUE(card->isExist);
  struct Case {
    int asked, expected;
  };
  // The level asked for is raised to the card's grade level and then cut to its maximum: with a
  // grade level of 10 and a maximum of 50, asking 5 gives 10, 1 gives 10 and 999 gives 50. The
  // rows run on one card, so a level is set outright and can go down as well as up.
  const Case cases[] = {{5, std::min(std::max(5, card->GetGradeLevel()), card->GetMaxLevel())},
                        {1, std::max(1, card->GetGradeLevel())},
                        {999, card->GetMaxLevel()}};
  for (const Case& c : cases) {
    Type("OpenCard " + key + " " + std::to_string(c.asked));
    EXPECT_EQ(card->level, c.expected) << c.asked;
  }
  const int level = card->level;
  Type("OpenCard " + key + " 0");  // only grants
  EXPECT_EQ(card->level, level);

  // Counts are taken first because a refused key must not leave a new record behind. OpenBuff is
  // typed without a word, which is reported as an empty key.
  const size_t records = User().cardDataList.size(), artifacts = User().artifactDataList.size();
  Type("OpenCard Card_Nothing 5");
  Type("OpenArtifact Rune_Nothing 2");
  Type("OpenSkin Skin_Nothing");
  Type("OpenBuilding ../x");
  Type("OpenBuff");
  EXPECT_EQ(User().cardDataList.size(), records);
  EXPECT_EQ(User().artifactDataList.size(), artifacts);
  for (const char* line : {"OpenCard: no table row for the key 'Card_Nothing'",
                           "OpenArtifact: no table row for the key 'Rune_Nothing'",
                           "OpenSkin: no table row for the key 'Skin_Nothing'",
                           "OpenBuilding: no table row for the key '../x'", "OpenBuff: no table row for the key ''"})
    EXPECT_TRUE(Printed(line)) << line;
}

TEST_F(CollectionCheatsTest, AllOfAKindGainALevelOrReachTheirMaximum) {
  std::vector<int> before;
  for (auto& a : User().artifactDataList) before.push_back(a->isExist ? a->level : 0);
  // Zero means one level more for what is already owned, held to the maximum: level 3 becomes 4,
  // and a full one stays.
  Type("OpenArtifactAll 0");
  for (size_t i = 0; i < before.size(); ++i) {
    ArtifactData& a = *User().artifactDataList[i];
    EXPECT_TRUE(a.isExist) << a.Key;
    if (before[i] > 0) {
      EXPECT_EQ(a.level, std::min(before[i] + 1, a.GetMaxLevel())) << a.Key;
    }
  }
  for (const char* line : {"OpenArtifactAll 999", "OpenCardAll 999", "OpenSkinAll 999", "OpenBuildingAll 999",
                           "OpenBuffAll 999"})
    Type(line);
  for (auto& a : User().artifactDataList) EXPECT_EQ(a->level, a->GetMaxLevel()) << a->Key;
  for (auto& c : User().cardDataList) {
    EXPECT_TRUE(c->isExist) << c->Key;
    EXPECT_EQ(c->level, c->GetMaxLevel()) << c->Key;  // never past the level table
  }
  for (auto& s : User().skinDataList) EXPECT_EQ(s->level, s->GetMaxLevel()) << s->Key;
  for (BuildingData* b : Game().BuildingDataList) EXPECT_EQ(b->level, b->GetMaxLevel()) << b->Key;
  for (auto& b : User().buffDataList) EXPECT_EQ(b->level, b->GetMaxLevel()) << b->Key;
}

TEST_F(CollectionCheatsTest, CopiesAndCardTrophiesStayInRange) {
  CardData& card = *User().cardDataList.front();
  card.cardCount = 4;
  struct Case {
    const char* words;
    int count;
  };
  // Each row adds to the last count, from the 4 set above: 4 + 3 = 7, 7 - 100 stops at 0, and the
  // largest int is reached from there. Adding 5 more must hold at that value instead of wrapping
  // to a negative count. The row without a number runs at that ceiling, so it shows only that the
  // count is not lowered.
  const Case cases[] = {{" 3", 7}, {" -100", 0}, {" 2147483647", 2147483647}, {" 5", 2147483647}, {"", 2147483647}};
  for (const Case& c : cases) {
    Type("AddCard " + card.Key + c.words);
    EXPECT_EQ(card.cardCount, c.count) << c.words;
  }
  Type("CardTrophy " + card.Key + " 7");
  EXPECT_EQ(card.trophy, 7);
  Type("CardTrophy " + card.Key + " -7");
  EXPECT_EQ(card.trophy, 7);
  Type("CardTrophyAll 4");
  for (auto& c : User().cardDataList) EXPECT_EQ(c->trophy, 4);
  Type("CardTrophyAll -1");
  EXPECT_EQ(card.trophy, 4);
  const size_t records = User().cardDataList.size();
  Type("AddCard Card_Nothing 3");
  Type("CardTrophy Card_Nothing 3");
  EXPECT_EQ(User().cardDataList.size(), records);
  EXPECT_TRUE(Printed("AddCard: no card record for the key 'Card_Nothing'"));
  EXPECT_TRUE(Printed("CardTrophy: no card record for the key 'Card_Nothing'"));
}

TEST_F(CollectionCheatsTest, PopupsOpenOnlyByTheirMessages) {
  Type("OpenPopup OpenOptionPopup");
  Type("OpenPopup ../x");
  Type("OpenPopup");
  // OpenPopup passes its word on as the message name as it stands, even a path or nothing at all.
  EXPECT_EQ(messages, (std::vector<std::string>{"OpenOptionPopup", "../x", ""}));
  messages.clear();
  Type("OpenClearPopup");
  EXPECT_EQ(messages, std::vector<std::string>{"OpenGameClearPopup"});

  const TableGiftData* gift = nullptr;
  for (const TableGiftData& row : TableData::GetTableGiftDictionary()) {
    gift = &row;
    break;
  }
  ASSERT_NE(gift, nullptr);
  Type("RewardItem " + gift->Key + " 0");
  Type("RewardItem " + gift->Key + " 3");
  Type("RewardItem Gift_Nothing 2");
  ASSERT_EQ(rewards.size(), 3u);
  // An amount of 0 is taken as 1, so the first reward is compared with one built for 1. The
  // unknown key still sends its message, with a reward of type None, which is why three are
  // caught.
  const RewardData expected(std::string_view(gift->Key), 1, eRewardCondition::Arena);
  EXPECT_EQ(rewards[0].first, "OpenRewardPopup");
  EXPECT_EQ(rewards[0].second.rewardType, expected.rewardType);
  EXPECT_EQ(rewards[0].second.key, expected.key);
  EXPECT_FLOAT_EQ(rewards[0].second.amount, expected.amount);
  EXPECT_FLOAT_EQ(rewards[1].second.amount, RewardData(std::string_view(gift->Key), 3, eRewardCondition::Arena).amount);
  EXPECT_EQ(rewards[2].second.rewardType, eRewardType::None);
  EXPECT_TRUE(Printed("RewardItem: no gift row for the key 'Gift_Nothing'"));

  rewards.clear();
  Type("OpenAdChancePopup ignored words");
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].first, "OpenAdRewardChancePopup");
  EXPECT_EQ(rewards[0].second.rewardType, eRewardType::Gold);
  const TableArenaData* row = Game().GetCurrentArenaData()->TableArenaData();
  // The gold is the current arena's reward times the rate from the define table, both read here
  // from the tables, so new balance values do not break the test.
  EXPECT_FLOAT_EQ(rewards[0].second.amount,
                  row->reward_gold * TableData::GetDefineValue("DefineValue_BM_BATTLE_RESULT_ADCHANCE_GOLD_RATE"));
}

TEST_F(CollectionCheatsTest, TheTownCastleQuestSetsUpAMidGamePlayer) {
  Type("CompleteTavrendelCastleQuest");
  EXPECT_EQ(User().level, 8);
  EXPECT_GE(User().trophy, 500);
  // Level 30 is held to each record's own limits: a card with a maximum of 20 ends at 20. The
  // artifacts below have no grade level to respect, so only the maximum applies.
  for (auto& c : User().cardDataList) EXPECT_EQ(c->level, std::min(std::max(30, c->GetGradeLevel()), c->GetMaxLevel()));
  for (auto& a : User().artifactDataList) EXPECT_EQ(a->level, std::min(30, a->GetMaxLevel()));
}

}  // namespace
}  // namespace qm::lobbytest
