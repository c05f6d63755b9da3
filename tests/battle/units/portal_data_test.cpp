/*
 * Checks how a portal's record draws its monster kinds from the Monster table: filtered by arena
 * and group, shuffled, capped at six, and topped up from earlier arenas when too few fit. The
 * fixture loads a small table whose kinds are told apart by their keys, and the tests compare
 * those keys mostly as sets, because the order depends on the random stream. A group of 0 admits
 * both groups. A record keeps the list it has once filled, so a fresh draw needs a new record or a
 * cleared list.
 */
#include "battle/units/portal_data.h"

#include <algorithm>
#include <set>

#include "foundation/global_data.h"
#include "game_data_fixture.h"

namespace qm::testing {
namespace {

// Monster rows: arena 1 has six non-rush kinds (A1..A6, group 1 for A1..A3,
// group 2 for the rest) then two rush kinds (R1 group 1, R2 group 2); arena 2
// has eight kinds (B1..B8, group 1); arena 3 has two (C1 group 1, C2 group 2).
class PortalDataTest : public GameDataTest {
 protected:
  // A limit of -1 lies below a trophy count of 0, so the special rule for the first arena stays
  // off unless a test loads another limit.
  void SetUp() override { Load("-1"); }
  // A test may call this again to change the limit, which arrives as text because it is spliced
  // into the row's JSON. The monster rows are the same on every load.
  void Load(const std::string& rushLimit) {
    TableAsset asset = ProfileTables();
    asset.Row("DefineValue_FORCE_RUSH_MONSTER_TROPHY_LIMIT", "DefineValue", "\"value\": " + rushLimit);
    auto monster = [&](const std::string& key, int arena, int group, const char* type) {
      asset.Row(key, "Monster",
                "\"apper_arena\": " + std::to_string(arena) + ", \"group\": " + std::to_string(group) +
                    ", \"monster_type\": \"" + type + "\", \"cost\": 1");
    };
    for (int i = 1; i <= 6; ++i) monster("Monster_A" + std::to_string(i), 1, i <= 3 ? 1 : 2, "Melee");
    monster("Monster_R1", 1, 1, "Rush");
    monster("Monster_R2", 1, 2, "Rush");
    for (int i = 1; i <= 8; ++i) monster("Monster_B" + std::to_string(i), 2, 1, "Range");
    monster("Monster_C1", 3, 1, "Melee");
    monster("Monster_C2", 3, 2, "Melee");
    LoadTables(asset);
  }

  static std::vector<std::string> Keys(const std::vector<const TableMonsterData*>& rows) {
    std::vector<std::string> keys;
    for (const TableMonsterData* row : rows) keys.push_back(row->Key);
    return keys;
  }
  // A set drops order and repeats, so comparing its size with the list's reveals a kind drawn
  // twice.
  static std::set<std::string> Set(const std::vector<std::string>& keys) { return {keys.begin(), keys.end()}; }
  static bool Within(const std::vector<std::string>& keys, const std::set<std::string>& allowed) {
    return std::all_of(keys.begin(), keys.end(), [&](const std::string& k) { return allowed.count(k) > 0; });
  }
};

TEST_F(PortalDataTest, NewRecordHasNoKeyAnEmptyBlockAndNoKinds) {
  PortalData portal(eTeamType::Enemy);
  EXPECT_EQ(portal.Key, "");
  EXPECT_EQ(portal.TeamType, eTeamType::Enemy);
  ASSERT_NE(portal.Ability, nullptr);
  EXPECT_FLOAT_EQ(portal.Ability->GetStat(eStatType::Hp), 0);
  EXPECT_TRUE(portal.monsterList.empty());
}

TEST_F(PortalDataTest, ArenaKindsAreShuffledAndCappedAtSix) {
  const std::set<std::string> arena2{"Monster_B1", "Monster_B2", "Monster_B3", "Monster_B4",
                                     "Monster_B5", "Monster_B6", "Monster_B7", "Monster_B8"};
  // One draw shows six of the eight kinds. Collected over twenty seeds, all eight must turn up,
  // which fails if the cap takes the first six rows without shuffling.
  std::set<std::string> seen;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // Seeding before each draw makes every round repeatable and gives the rounds different
    // shuffles.
    engine.random().SetSeed(seed);
    PortalData portal(eTeamType::Enemy);
    const std::vector<std::string> keys = Keys(portal.GetMonsterList(2, 0));
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(Set(keys).size(), 6u);  // no kind twice
    EXPECT_TRUE(Within(keys, arena2));
    seen.insert(keys.begin(), keys.end());
  }
  EXPECT_EQ(seen, arena2);
}

TEST_F(PortalDataTest, ShortArenaIsToppedUpInFrontFromEarlierArenas) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine.random().SetSeed(seed);
    PortalData portal(eTeamType::Enemy);
    const std::vector<std::string> keys = Keys(portal.GetMonsterList(3, 1));
    ASSERT_EQ(keys.size(), 6u);
    // Group 1 of arena 3 is one kind, at the back; the five before it are
    // group 1 kinds of arenas 1 and 2.
    EXPECT_EQ(keys.back(), "Monster_C1");
    const std::vector<std::string> front(keys.begin(), keys.end() - 1);
    EXPECT_TRUE(Within(front, {"Monster_A1", "Monster_A2", "Monster_A3", "Monster_R1", "Monster_B1", "Monster_B2",
                               "Monster_B3", "Monster_B4", "Monster_B5", "Monster_B6", "Monster_B7", "Monster_B8"}));
    EXPECT_EQ(Set(front).size(), 5u);
  }
  // The first arena has no earlier one: its group 2 holds four kinds.
  PortalData portal(eTeamType::Enemy);
  // The result stays at four kinds: the list is neither padded with repeats nor filled from group
  // 1.
  EXPECT_EQ(Set(Keys(portal.GetMonsterList(1, 2))),
            (std::set<std::string>{"Monster_A4", "Monster_A5", "Monster_A6", "Monster_R2"}));
}

TEST_F(PortalDataTest, EarlyTrophiesInTheFirstArenaAdmitOnlyFourNonRushKinds) {
  struct Case {
    const char* limit;
    int trophy;
    int arena;
    bool forced;
  };
  const Case cases[] = {
      {"100", 0, 1, true},
      {"100", 100, 1, true},   // the limit itself still counts
      {"100", 101, 1, false},
      {"100", 0, 2, false},    // only the first arena
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.trophy) + " trophies, arena " + std::to_string(c.arena));
    Load(c.limit);
    Data::User().trophy = c.trophy;
    PortalData portal(eTeamType::Enemy);
    const std::set<std::string> keys = Set(Keys(portal.GetMonsterList(c.arena, 0)));
    if (c.forced) {
      // Four of the six non-rush kinds and both rush kinds make up the full six. A5 and A6 are
      // left out, while A4 and R2 show that group 0 lets group 2 in.
      EXPECT_EQ(keys, (std::set<std::string>{"Monster_A1", "Monster_A2", "Monster_A3", "Monster_A4", "Monster_R1",
                                             "Monster_R2"}));
    } else {
      // Arenas 1 and 2 each hold eight kinds, so the ordinary draw is cut to six in both.
      EXPECT_EQ(keys.size(), 6u);
    }
  }
}

TEST_F(PortalDataTest, FilledListIsKeptUntilItsOwnerClearsIt) {
  PortalData portal(eTeamType::Enemy);
  const std::vector<std::string> first = Keys(portal.GetMonsterList(2, 0));
  // Another arena and group are asked for, but the list is already filled, so the arguments have
  // no effect and even the order is the same.
  EXPECT_EQ(Keys(portal.GetMonsterList(3, 2)), first);
  portal.monsterList.clear();
  // C2 is the only group 2 kind of arena 3, so any fresh draw must contain it, whatever the
  // shuffle and the top-up give.
  EXPECT_EQ(Set(Keys(portal.GetMonsterList(3, 2))).count("Monster_C2"), 1u);
}

}  // namespace
}  // namespace qm::testing
