/*
 * Builds the player's side of a PvP battle from the profile and checks what it takes over. Level,
 * name, emblem and trophies are read when the side is constructed, so the tests set the profile
 * first. The card and skin lists and the deck are shared by pointer, while the artifact becomes
 * the side's own copy.
 */
#include "battle/flow/pvp_mine_user_data.h"

#include "battle_sides_fixture.h"

namespace qm::testing {
namespace {

TEST_F(SidesTest, PlayersPvPSideTakesTheLevelRowAndTheProfile) {
  user().level = 7;
  user().nickName = "Quill";
  user().emblemKey = "Emblem_7";
  user().pvpTrophy = 40;  // PvPLevel_1: castle 1500.9, turrets 25.5
  PvPMineUserData side(game());
  ASSERT_NE(side.tableLevelData, nullptr);
  EXPECT_EQ(side.tableLevelData->Key, "PvPLevel_1");
  EXPECT_EQ(side.teamType, eTeamType::Mine);
  EXPECT_EQ(side.level, 7);
  EXPECT_EQ(side.nickName, "Quill");
  EXPECT_EQ(side.emblemkey, "Emblem_7");
  EXPECT_EQ(side.pvpTrophy, 40);
  EXPECT_EQ(side.castleHP, 1500);  // truncated
  // 25.5 must become 25; rounding would give 26.
  EXPECT_EQ(side.turretAtk, 25);
  EXPECT_EQ(side.artifactData, nullptr);
  // Shared, not copied: the daily pool's deck and the profile's lists.
  EXPECT_EQ(side.cardDataList, &user().cardDataList);
  EXPECT_EQ(side.skinDataList, &user().skinDataList);
  EXPECT_EQ(side.deckData, &game().PvPDeck());
}

struct ArtifactCase {
  const char* name;
  const char* key;
  bool owned;
  int profileLevel;
  int battleLevel;
};

const ArtifactCase kArtifactCases[] = {
    {"owned at 7 is raised", "Rune_UserHP", true, 7, 10}, {"owned at 10", "Rune_UserHP", true, 10, 10},
    {"owned at 12 stays", "Rune_UserHP", true, 12, 12},   {"held but not owned", "Rune_UserHP", false, 15, 10},
    {"not in the profile", "Rune_Unknown", false, 0, 10},
};

TEST_F(SidesTest, PlayersPvPArtifactIsAnOwnedCopyOfAtLeastLevel10) {
  for (const ArtifactCase& c : kArtifactCases) {
    SCOPED_TRACE(c.name);
    ArtifactData chosen(c.key);
    // The profile has no record for Rune_Unknown, so the lookup gives null and the case's profile
    // values go unused. The side must still produce an artifact, at level 10.
    if (ArtifactData* profile = game().GetArtifactData(c.key)) {
      profile->isExist = c.owned;
      profile->level = c.profileLevel;
    }
    PvPMineUserData side(game());
    side.SetArtifact(chosen);
    ASSERT_NE(side.artifactData, nullptr);
    EXPECT_EQ(side.artifactData->Key, c.key);
    EXPECT_EQ(side.artifactData->level, c.battleLevel);
    EXPECT_TRUE(side.artifactData->isExist);
    EXPECT_NE(side.artifactData.get(), game().GetArtifactData(c.key));
    // Reads through the const base type, which must return the raised copy rather than the
    // profile's artifact.
    const PlayerUserData& asSide = side;  // how the battle units read it
    EXPECT_EQ(asSide.GetChosenArtifactData(), side.artifactData.get());
    if (const ArtifactData* profile = game().GetArtifactData(c.key)) {
      EXPECT_EQ(profile->level, c.profileLevel);  // the profile's record is left alone
      EXPECT_EQ(profile->isExist, c.owned);
    }
  }
}

}  // namespace
}  // namespace qm::testing
