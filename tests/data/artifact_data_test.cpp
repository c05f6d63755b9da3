/*
 * Checks how an artifact's ownership and level turn into its value, text, upgrade price, locks and
 * place in the inventory. Each test starts from a new profile, changes state through the artifact,
 * the workshop or the user, and reads the result back through the game data. Ability values also
 * depend on the user's level and on a global content lock. Upgrades depend on a key and a start
 * time held by the user, measured against the clock that Advance moves.
 */
#include <gtest/gtest.h>

#include "foundation/global_data.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

class ArtifactDataTest : public GameDataTest {
 protected:
  // The level is set after the profile is started, so it stands over whatever level the new
  // profile begins with.
  void SetUp() override {
    GameDataTest::SetUp();
    StartNewProfile(game);
    game.User().level = 10;  // every content open
  }
  // The framework builds a new fixture for each test, so levels and ownership set in one do not
  // reach the next.
  GameData game;
};

TEST_F(ArtifactDataTest, AbilityIsDefaultPlusIncreaseTimesLevelWhileOwnedAndTheTownIsOpen) {
  ArtifactData* hp = game.GetArtifactData("Rune_UserHP");
  // Passing a level does not get round ownership: owned, level 3 would give 0.25.
  EXPECT_FLOAT_EQ(hp->GetAbilityValue(3), 0);  // not owned
  EXPECT_EQ(hp->GetAbilityText(0), "0%");
  hp->SetExist();
  hp->SetLevel(3);
  EXPECT_FLOAT_EQ(hp->GetAbilityValue(), 0.1f + 0.05f * 3);
  // Level 0 gives 0, not the default part of 0.1.
  EXPECT_FLOAT_EQ(hp->GetAbilityValue(0), 0);
  EXPECT_FLOAT_EQ(hp->GetAbilityValue(12), 0.1f + 0.05f * 12);  // not capped by the level rows
  EXPECT_FLOAT_EQ(game.GetArtifactValue("Rune_UserHP"), 0.25f);
  // An explicit level replaces the owned level 3: 0.1 + 0.05 * 1 = 0.15.
  EXPECT_FLOAT_EQ(game.GetArtifactValue("Rune_UserHP", 1), 0.15f);
  EXPECT_FLOAT_EQ(game.GetArtifactValue("Rune_Absent"), 0);
  EXPECT_TRUE(game.IsArtifactAbility("Rune_UserHP"));
  game.User().level = 3;  // the town tab opens at 4
  EXPECT_FLOAT_EQ(game.GetArtifactValue("Rune_UserHP"), 0);
  // With the lock off the user's level no longer matters, so the same level 3 user gets 0.25
  // again.
  GlobalData::Data().IsContentLock = false;
  EXPECT_FLOAT_EQ(game.GetArtifactValue("Rune_UserHP"), 0.25f);
}

// The value is passed in, so the artifacts need not be owned. Rates are multiplied by 100 and lose
// their sign, durations end in "s", and the last rune shows a plain number. Trailing zeros are
// dropped.
TEST_F(ArtifactDataTest, ValueTextsBySortOfRune) {
  struct Case {
    const char* key;
    float value;
    const char* text;
  };
  // The first element names its type so that the list's type can be deduced; the others then need
  // only braces.
  for (Case c : {Case{"Rune_UserHP", -0.25f, "25%"}, {"Rune_UserHP", 0.12345f, "12.345%"}, {"Rune_UserHP", 0.5f, "50%"},
                 {"Rune_CharacterInvincible", 1.5f, "1.5s"}, {"Rune_CharacterInvincible", 2.0f, "2s"},
                 {"Rune_SlingKillToMpRecovery", 1.0f / 3.0f, "0.3333333"}}) {
    EXPECT_EQ(game.GetArtifactData(c.key)->GetValueText(c.value), c.text) << c.key << " " << c.value;
  }
}

// The upgrade takes 120 s from its start time. After 100 s, 20 s remain and cost 20 * 0.5 = 10
// gems; after 119.9 s, 0.1 s costs 0.05, which becomes 1.
TEST_F(ArtifactDataTest, OneUpgradeRunsOnTheClockAndCanBeFinishedForGems) {
  UserData& user = game.User();
  ArtifactData* hp = game.GetArtifactData("Rune_UserHP");
  hp->SetExist();
  EXPECT_FALSE(user.IsArtifactUpgrade());
  EXPECT_EQ(user.GetArtifactUpgradeRemainTime(), TimeSpan());
  EXPECT_EQ(user.GetArtifactUpgradeNoticeMarkType(), eNoticeMarkType::None);
  // Level 2 takes 120 s; at 0.5 gems a second the level row's own price is 60 gems.
  EXPECT_EQ(static_cast<ArtifactLevelData&>(*hp->GetNextLevelData()).CostGem(), 60);
  // Key and start time belong together: the key selects whose next level is being timed, the time
  // says since when.
  user.artifactUpgradeKey = hp->Key;
  user.artifactUpgradeTime = UtilTime::Now();
  EXPECT_TRUE(user.IsArtifactUpgrade(*hp));
  Advance(std::chrono::seconds(100));
  EXPECT_EQ(user.GetArtifactUpgradeRemainTime(), TimeSpan::FromSeconds(20));
  EXPECT_EQ(user.GetArtifactRemainTimeCost(hp), 10);
  Advance(std::chrono::milliseconds(19900));
  EXPECT_EQ(user.GetArtifactRemainTimeCost(hp), 1);  // a part of a gem rounds up
  EXPECT_EQ(user.GetArtifactUpgradeNoticeMarkType(), eNoticeMarkType::None);
  Advance(std::chrono::seconds(30));
  // 100 + 19.9 + 30 = 149.9 s have passed. The remainder is not clamped at zero, and the notice
  // appears once the time has run out.
  EXPECT_EQ(user.GetArtifactUpgradeRemainTime(), TimeSpan::FromSeconds(-29.9));
  EXPECT_EQ(user.GetArtifactUpgradeNoticeMarkType(), eNoticeMarkType::Notice);
  // Completion.
  user.artifactUpgradeKey.clear();
  // Adding an artifact that is already owned raises its level, here from 1 to 2.
  user.AddArtifact(hp->Key);
  EXPECT_EQ(hp->level, 2);
  hp->SetLevel(hp->GetMaxLevel());
  user.artifactUpgradeKey = hp->Key;
  EXPECT_EQ(user.GetArtifactUpgradeRemainTime(), TimeSpan());  // nothing left to upgrade
}

// The workshop's level sets both the unlock and the cap: level 1 caps this artifact at 2, level 2
// unlocks it and caps it at 3.
TEST_F(ArtifactDataTest, TheWorkshopUnlocksAndCapsArtifacts) {
  ArtifactData* invincible = game.GetArtifactData("Rune_CharacterInvincible");
  BuildingArtifactData* workshop = game.BuildingArtifactData();
  EXPECT_TRUE(invincible->IsBuildLock());  // needs workshop level 2; unbuilt it stands at 1
  EXPECT_TRUE(invincible->IsLock());
  EXPECT_EQ(invincible->GetBuildUpgradeMaxLevel(), 2);
  EXPECT_EQ(invincible->GetNextBuildLevel(), 1);  // the build itself is the next step
  workshop->SetExist();
  EXPECT_EQ(invincible->GetNextBuildLevel(), 2);
  // The list holds what the workshop's next level would unlock, not what is already open.
  EXPECT_THAT(workshop->GetUnlockArtifactDataList(), ::testing::ElementsAre(invincible));
  workshop->AddLevel(1);
  EXPECT_FALSE(invincible->IsBuildLock());
  EXPECT_EQ(invincible->GetBuildUpgradeMaxLevel(), 3);
  EXPECT_TRUE(workshop->GetUnlockArtifactDataList().empty());  // the last level unlocks nothing more
  // Level 3 meets the cap of workshop level 2.
  invincible->SetLevel(3);
  EXPECT_TRUE(invincible->IsBuildUpgradeMaxLevel());
}

TEST_F(ArtifactDataTest, InventoryOrderAndLookupByNumber) {
  UserData& user = game.User();
  ArtifactData* hp = game.GetArtifactData("Rune_UserHP");
  ArtifactData* mana = game.GetArtifactData("Rune_SlingKillToMpRecovery");
  ArtifactData* invincible = game.GetArtifactData("Rune_CharacterInvincible");
  // Sorts the user's own list in place, then copies its keys, so each call shows the order under
  // the current sort type and levels.
  auto order = [&] {
    game.SortArtifactInven();
    std::vector<std::string> keys;
    for (const auto& a : user.artifactDataList) keys.push_back(a->Key);
    return keys;
  };
  mana->SetExist();
  mana->SetLevel(1);
  hp->SetExist();
  hp->SetLevel(3);
  // Owned first; unlock level decides with the Open sort, level first with the Level sort.
  EXPECT_THAT(order(), ::testing::ElementsAre("Rune_UserHP", "Rune_SlingKillToMpRecovery", "Rune_CharacterInvincible"));
  // Swapping the levels leaves the Open order as it was; only after the toggle does mana's level 3
  // put it ahead of level 1. The unowned artifact stays last in both.
  mana->SetLevel(3);
  hp->SetLevel(1);
  EXPECT_THAT(order(), ::testing::ElementsAre("Rune_UserHP", "Rune_SlingKillToMpRecovery", "Rune_CharacterInvincible"));
  user.ToggleArtifactSort();
  EXPECT_THAT(order(), ::testing::ElementsAre("Rune_SlingKillToMpRecovery", "Rune_UserHP", "Rune_CharacterInvincible"));
  // A second toggle returns to the Open sort.
  user.ToggleArtifactSort();
  EXPECT_EQ(user.artifactSortType, eArtifactSortType::Open);
  EXPECT_EQ(game.GetArtifactData(2), invincible);
  // A number that matches no artifact gives null.
  EXPECT_EQ(game.GetArtifactData(7), nullptr);
}

}  // namespace
}  // namespace qm::testing
