/*
 * Checks when the conditions of the AI castle hold and which action follows from them. A long
 * table puts the conditions one by one on a freshly reset field and compares the answer with the
 * expected one, often just on and just beyond a limit. The later tests go through GetActionType,
 * which takes a card's unit, looks at the conditions in its data row and gives an action of one
 * that holds, or None. That choice is random, so the last test draws many times from a seeded
 * stream and compares the shares.
 */
#include "battle/flow/ai/castle_ai_condition_data.h"

#include <functional>
#include <map>

#include "castle_ai_fixture.h"
#include "data/dungeon_data.h"

namespace qm::testing {
namespace {

using C = eAIPvPConditionType;
using A = eAIPvPActionType;

class CastleAIConditionTest : public CastleAITest {
 public:
  // The rows used by this file's cards and cases. "EnemyUnit_Nowhere" is not a known action, so
  // that condition is kept with an empty action list, as a later test asserts.
  std::vector<std::pair<std::string, std::string>> Rows() const override {
    return {
        {"PvPAction_SlingCheck", R"("is_sling_unit_check": true)"},
        {"PvPAction_OnlyNone", R"("EnemyUnit_None": "EnemyCastle")"},
        {"PvPAction_BadName", R"("MineUnit_Exist": "EnemyUnit_Nowhere")"},
        // With one counting unit on each side, 1, 3 and 4 hold and 2 does not.
        {"PvPAction_Many",
         R"("EnemyUnit_Exist": ["EnemyUnit_Random", "EnemyUnit_MaxHP"], "EnemyUnit_None": "EnemyCastle",)"
         R"( "MineUnit_Exist": "MineUnit_Random", "MineUnit_Deck_DEF_MEL_Exist": "MineUnit_MaxHP")"},
    };
  }

  // Castle HP is kept in two places, the castle's actor model and the battle, and both are reset.
  // The cases for a full castle and for 30 % change the model, while the 10 % comparison changes
  // the battle's value. Resetting only one would let a case leak into the next.
  void ResetField() {
    actors().Clear();
    playerCastle->ActorModel()->SetHP(1000);
    aiCastle->ActorModel()->SetHP(1000);
    battle().SetCastleHP(kPlayer, 1000);
    battle().SetCastleHP(kAI, 1000);
    battle().PlayRemainTime = 180;
  }
  // The counter moves x through -3 to 2 and then round again, so that six units in a row get
  // different places. ResetField leaves the counter alone, as the conditions tested here do not
  // look at the position.
  UnitCharacter* Player(const std::string& card = "Card_Melee", float share = 1) {
    return Unit(card, {float(next_++ % 6) - 3, -2}, kPlayer, share);
  }
  UnitCharacter* Own(const std::string& card, float share = 1) {
    return Unit(card, {float(next_++ % 6) - 3, 2}, kAI, share);
  }
  UnitCharacter* SlidingPlayer() {
    UnitCharacter* unit = Player();
    SetSliding(*unit, true);
    return unit;
  }

  int next_ = 0;
};

// A case passes when the condition's answer equals the flag. The row matters only to cases about
// sliding units, so the others keep the plain one.
struct ConditionCase {
  const char* name;
  C type;
  std::function<void(CastleAIConditionTest&)> field;
  bool holds;
  const char* row = "PvPAction_Plain";
};

TEST_F(CastleAIConditionTest, EachConditionHoldsExactlyOnItsSituation) {
  using T = CastleAIConditionTest;
  // Limits are tested in pairs. A full opposing castle holds with 140 s left but not with 139.9 s.
  // The AI's own castle holds at 300 of 1,000 HP but not at 301, and the names ending in Greater
  // and Less give the same answers there.
  const std::vector<ConditionCase> cases = {
      {"none always", C::None, [](T&) {}, true},
      {"opposing unit", C::EnemyUnit_Exist, [](T& t) { t.Player(); }, true},
      {"no unit", C::EnemyUnit_Exist, [](T&) {}, false},
      {"own unit is not opposing", C::EnemyUnit_Exist, [](T& t) { t.Own("Card_Melee"); }, false},
      {"invincible uncounted", C::EnemyUnit_Exist, [](T& t) { SetInvincible(*t.Player()); }, false},
      {"ghost uncounted", C::EnemyUnit_Exist, [](T& t) { SetGhost(*t.Player()); }, false},
      {"sliding uncounted", C::EnemyUnit_Exist, [](T& t) { t.SlidingPlayer(); }, false},
      {"sliding counted with the check", C::EnemyUnit_Exist, [](T& t) { t.SlidingPlayer(); }, true,
       "PvPAction_SlingCheck"},
      {"none opposing", C::EnemyUnit_None, [](T& t) { t.Own("Card_Melee"); }, true},
      {"none opposing but one", C::EnemyUnit_None, [](T& t) { t.Player(); }, false},
      {"none opposing, one sliding", C::EnemyUnit_None, [](T& t) { t.SlidingPlayer(); }, true},
      {"own unit", C::MineUnit_Exist, [](T& t) { t.Own("Card_Support"); }, true},
      {"only opposing", C::MineUnit_Exist, [](T& t) { t.Player(); }, false},
      {"own defence", C::MineUnit_Deck_DEF_MEL_Exist, [](T& t) { t.Own("Card_Defence"); }, true},
      {"own melee", C::MineUnit_Deck_DEF_MEL_Exist, [](T& t) { t.Own("Card_Melee"); }, true},
      {"own long only", C::MineUnit_Deck_DEF_MEL_Exist, [](T& t) { t.Own("Card_Long"); }, false},
      {"invincible own melee", C::MineUnit_Deck_DEF_MEL_Exist, [](T& t) { SetInvincible(*t.Own("Card_Melee")); },
       false},
      {"opposing melee only", C::MineUnit_Deck_DEF_MEL_Exist, [](T& t) { t.Player("Card_Melee"); }, false},
      {"castle full at 140 s", C::EnemyCastle_HPFull_And_Timer, [](T& t) { t.battle().PlayRemainTime = 140; }, true},
      {"castle full at 139.9 s", C::EnemyCastle_HPFull_And_Timer,
       [](T& t) { t.battle().PlayRemainTime = 139.9f; }, false},
      {"castle hit at 180 s", C::EnemyCastle_HPFull_And_Timer,
       [](T& t) { t.playerCastle->ActorModel()->SetHP(999); }, false},
      {"own castle full", C::EnemyCastle_HPFull_And_Timer, [](T& t) { t.aiCastle->ActorModel()->SetHP(10); }, true},
      {"own castle at 30 %", C::MineCastle_HP30_And_MineCastleHP_Greater,
       [](T& t) { t.aiCastle->ActorModel()->SetHP(300); }, true},
      {"own castle at 30.1 %", C::MineCastle_HP30_And_MineCastleHP_Greater,
       [](T& t) { t.aiCastle->ActorModel()->SetHP(301); }, false},
      {"opposing castle low", C::MineCastle_HP30_And_MineCastleHP_Greater,
       [](T& t) { t.playerCastle->ActorModel()->SetHP(100); }, false},
      {"own castle at 30 %, other name", C::MineCastle_HP30_And_MineCastleHP_Less,
       [](T& t) { t.aiCastle->ActorModel()->SetHP(300); }, true},
      {"own castle at 30.1 %, other name", C::MineCastle_HP30_And_MineCastleHP_Less,
       [](T& t) { t.aiCastle->ActorModel()->SetHP(301); }, false},
      {"opposing and a sliding own long", C::EnemyUnit_Exist_And_MineUnit_DEF_MEL_LONG_Exist,
       [](T& t) {
         // A sliding unit of the AI's own still counts here, though a sliding opposing unit does
         // not count without the check in the row.
         t.Player();
         SetSliding(*t.Own("Card_Long"), true);
       },
       true},
      {"opposing and own support", C::EnemyUnit_Exist_And_MineUnit_DEF_MEL_LONG_Exist,
       [](T& t) {
         t.Player();
         t.Own("Card_Support");
       },
       false},
      {"own long without opposing", C::EnemyUnit_Exist_And_MineUnit_DEF_MEL_LONG_Exist,
       [](T& t) { t.Own("Card_Long"); }, false},
      {"three opposing", C::EnemyUnit_Count_3,
       [](T& t) {
         for (int i = 0; i < 3; ++i) t.Player();
       },
       true},
      {"two opposing and a sliding one", C::EnemyUnit_Count_3,
       [](T& t) {
         // Three units stand on the field but the sliding one is left out, so the count is 2.
         t.Player();
         t.Player();
         t.SlidingPlayer();
       },
       false},
      {"two defence and a melee", C::MineUnit_Count_3_DEF_MEL_LONG,
       [](T& t) {
         // The kinds are counted together: two defence and one melee make the 3 needed.
         t.Own("Card_Defence");
         t.Own("Card_Defence");
         t.Own("Card_Melee");
       },
       true},
      {"two own units", C::MineUnit_Count_3_DEF_MEL_LONG,
       [](T& t) {
         t.Own("Card_Defence");
         t.Own("Card_Melee");
       },
       false},
      {"two defence and a support", C::MineUnit_Count_3_DEF_MEL_LONG,
       [](T& t) {
         // Support cards do not count towards the 3, so this field has only 2.
         t.Own("Card_Defence");
         t.Own("Card_Defence");
         t.Own("Card_Support");
       },
       false},
      {"long at .5/.69/.7", C::MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater,
       [](T& t) {
         // One unit at 0.7 is enough and the limit itself is included; the other two may be
         // weaker.
         for (float s : {0.5f, 0.69f, 0.7f}) t.Own("Card_Long", s);
       },
       true},
      {"long at .5/.6/.69", C::MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater,
       [](T& t) {
         // The count of 3 is met, but the best share, 0.69, is just below the limit.
         for (float s : {0.5f, 0.6f, 0.69f}) t.Own("Card_Long", s);
       },
       false},
      {"two long and a healthy support", C::MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater,
       [](T& t) {
         // The support unit is at full health but is not one of the counted kinds, so it helps
         // neither the count nor the health part.
         t.Own("Card_Long", 0.5f);
         t.Own("Card_Long", 0.5f);
         t.Own("Card_Support", 1);
       },
       false},
      {"healthy own long and opposing", C::MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist,
       [](T& t) {
         // Unlike the conditions that need three units, a single healthy one is enough here,
         // provided an opposing unit is there as well.
         t.Own("Card_Long", 0.7f);
         t.Player();
       },
       true},
      {"weak own long and opposing", C::MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist,
       [](T& t) {
         t.Own("Card_Long", 0.69f);
         t.Player();
       },
       false},
      {"healthy own long alone", C::MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist,
       [](T& t) { t.Own("Card_Long", 1); }, false},
      {"healthy own support and opposing", C::MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist,
       [](T& t) {
         // Both sides have a unit and the AI's is healthy, but support is not one of the kinds
         // asked for.
         t.Own("Card_Support", 1);
         t.Player();
       },
       false},
      {"30 s, 1,000 vs 905", C::MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent,
       [](T& t) {
         // The gap is 95, which is 9.5 % of 1,000 and so below 10 %. Measured against the smaller
         // value, 905, it would be about 10.5 % and the case would fail.
         t.battle().PlayRemainTime = 30;
         t.battle().SetCastleHP(kAI, 905);
       },
       true},
      {"30 s, 905 vs 1,000", C::MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent,
       [](T& t) {
         // The same gap the other way round: it does not matter which castle is behind.
         t.battle().PlayRemainTime = 30;
         t.battle().SetCastleHP(kPlayer, 905);
       },
       true},
      {"30 s, 1,000 vs 900", C::MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent,
       [](T& t) {
         // A gap of 100 is exactly 10 %, which no longer counts as close.
         t.battle().PlayRemainTime = 30;
         t.battle().SetCastleHP(kAI, 900);
       },
       false},
      {"30.1 s, 1,000 vs 905", C::MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent,
       [](T& t) {
         // The gap is fine but the time is not: 30 s is the last moment that counts.
         t.battle().PlayRemainTime = 30.1f;
         t.battle().SetCastleHP(kAI, 905);
       },
       false},
      {"both castles empty", C::MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent,
       [](T& t) {
         // With both castles at 0 there is nothing to take a percentage of, and the answer must be
         // no.
         t.battle().PlayRemainTime = 10;
         t.battle().SetCastleHP(kAI, 0);
         t.battle().SetCastleHP(kPlayer, 0);
       },
       false},
  };
  // Shared by all the cases, so a condition must not carry its answer from one field to the next.
  CastleAIConditionData conditions(kAI);
  for (const ConditionCase& c : cases) {
    ResetField();
    c.field(*this);
    CastleAIConditionData::ConditionData& condition = conditions.Condition(c.type);
    // The row has to be set before the question, because it says whether sliding units count.
    condition.SetPvPActionData(Row(c.row));
    EXPECT_EQ(condition.IsCondition(), c.holds) << c.name;
  }
}

// The player's unit would satisfy this condition with a row. With a null row it is not counted,
// and the call must still answer.
TEST_F(CastleAIConditionTest, WithoutTheRowNoUnitCounts) {
  CastleAIConditionData conditions(kAI);
  Player();
  CastleAIConditionData::ConditionData& exist = conditions.Condition(C::EnemyUnit_Exist);
  exist.SetPvPActionData(nullptr);
  EXPECT_FALSE(exist.IsCondition());
}

TEST_F(CastleAIConditionTest, TheAnswerIsNoneWithoutAHoldingConditionOrAValidAction) {
  CastleAIConditionData conditions(kAI);
  // These cards are units on the AI's side of the field, so they count as own units themselves.
  // That is why MineUnit_Exist holds further down without another unit being added.
  UnitCharacter* onlyNone = Own("Card_PvPAction_OnlyNone");
  UnitCharacter* badName = Own("Card_PvPAction_BadName");
  UnitCharacter* noRow = Own("Card_NoRow");
  UnitCharacter* plain = Own("Card_Melee");

  EXPECT_EQ(conditions.GetActionType(onlyNone), A::EnemyCastle) << "no opposing unit yet";
  UnitCharacter* player = Player();
  EXPECT_EQ(conditions.GetActionType(onlyNone), A::None) << "a counting player unit";
  SetSliding(*player, true);
  EXPECT_EQ(conditions.GetActionType(onlyNone), A::EnemyCastle) << "a sliding unit does not count";

  const TablePvPActionData* bad = Row("PvPAction_BadName");
  ASSERT_NE(bad, nullptr);
  // Asserted before the lookup below, since at() throws when the key is missing.
  ASSERT_EQ(bad->action_dict.count(C::MineUnit_Exist), 1u);
  EXPECT_TRUE(bad->action_dict.at(C::MineUnit_Exist).empty());
  EXPECT_EQ(conditions.GetActionType(badName), A::None);
  // The list shows which conditions the last GetActionType call looked at, so it must be read
  // before the next call.
  ASSERT_EQ(conditions.conditionDataList.size(), 1u);
  EXPECT_EQ(conditions.conditionDataList[0]->conditionType, C::MineUnit_Exist) << "the empty entry is still asked";
  EXPECT_TRUE(conditions.conditionDataList[0]->IsCondition());

  EXPECT_EQ(conditions.GetActionType(noRow), A::None);
  // The list is emptied for a card without a row, so nothing remains from the card asked before.
  EXPECT_TRUE(conditions.conditionDataList.empty());
  EXPECT_EQ(conditions.GetActionType(plain), A::None) << "a row without conditions";
  EXPECT_EQ(conditions.GetActionType(nullptr), A::None);
}

// A condition is drawn first, then one of its actions. Three conditions hold, so each gets 1/3,
// and the one with two actions splits its part into 1/6 each. In 6,000 draws that is 2,000 for
// each single action and 1,000 for each of the pair.
TEST_F(CastleAIConditionTest, EveryHoldingConditionAndEveryActionOfItIsEquallyLikely) {
  CastleAIConditionData conditions(kAI);
  // The card's own unit is the one on the AI's side and the next line adds one for the player,
  // which gives the field the row was written for.
  UnitCharacter* card = Own("Card_PvPAction_Many");
  Player();
  // A fixed seed makes the counts the same on each run, so the test cannot fail by chance now and
  // then.
  engine.random(RandomStream::Battle).SetSeed(2024);
  std::map<A, int> counts;
  const int draws = 6000;
  for (int i = 0; i < draws; ++i) ++counts[conditions.GetActionType(card)];
  // 1 holds (two actions), 3 and 4 hold (one each), 2 does not.
  EXPECT_EQ(counts.count(A::EnemyCastle), 0u);
  EXPECT_EQ(counts.count(A::None), 0u);
  // The tolerance is 200 draws. The usual spread around 2,000 is about 37, so a wrong weighting
  // stands out clearly from chance.
  EXPECT_NEAR(counts[A::MineUnit_Random], draws / 3, draws / 30);
  EXPECT_NEAR(counts[A::MineUnit_MaxHP], draws / 3, draws / 30);
  EXPECT_NEAR(counts[A::EnemyUnit_Random], draws / 6, draws / 30);
  EXPECT_NEAR(counts[A::EnemyUnit_MaxHP], draws / 6, draws / 30);
}

}  // namespace
}  // namespace qm::testing
