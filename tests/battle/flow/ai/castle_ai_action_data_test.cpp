/*
 * Sets up small fields of units for both sides and checks which actor the target choosers of the
 * AI castle give back. The first test asks the choosers one by one, each on a field where decoys
 * would win if a filter were missing. Because some choices are random, a chooser is asked many
 * times and the set of its answers is compared with the expected set. The later tests cover the
 * opposing castle's hit areas and the fallback taken when a choice finds no unit, which depends on
 * the card's data row. Units register in the order they are created, and ties depend on that
 * order.
 */
#include "battle/flow/ai/castle_ai_action_data.h"

#include <algorithm>
#include <functional>
#include <set>

#include "castle_ai_fixture.h"

namespace qm::testing {
namespace {

using A = eAIPvPActionType;

class CastleAIActionTest : public CastleAITest {
 public:
  // Two rows that differ only in the side they aim at, which is what decides the fallback in the
  // last test.
  std::vector<std::pair<std::string, std::string>> Rows() const override {
    return {{"PvPAction_Mine", R"("is_mine_target": true)"}, {"PvPAction_Theirs", R"("is_mine_target": false)"}};
  }

  // The share is the part of its full HP the unit starts with, 1 being full health.
  UnitCharacter* Player(const std::string& card, Vector2 at, float share = 1) { return Unit(card, at, kPlayer, share); }
  UnitCharacter* Own(const std::string& card, Vector2 at, float share = 1) { return Unit(card, at, kAI, share); }
  // Hands the unit back so that it can be wrapped in place inside a field's list.
  UnitCharacter* Invincible(UnitCharacter* unit) {
    SetInvincible(*unit);
    return unit;
  }

  // Every actor the chooser gives over enough draws to see each possible one.
  std::set<GameActor*> Picks(const CastleAIActionData::ActionData& chooser) {
    // A null answer goes into the set like an actor, so "finds nothing" can be compared too. With
    // two equally likely targets, the chance that 80 draws miss one of them is 2 in 2^80.
    std::set<GameActor*> picks;
    for (int i = 0; i < 80; ++i) picks.insert(chooser.GetTarget());
    return picks;
  }
};

struct ChooserCase {
  const char* name;
  A type;
  // The field; the test expects the actors at `picked` (indices into the
  // returned list) and no other.
  std::function<std::vector<GameActor*>(CastleAIActionTest&)> field;
  // An index of -1 stands for no target, a null pointer.
  std::vector<int> picked;
};

// The AI castle stands at y 5.5, so a unit's y-distance is 5.5 - y.
TEST_F(CastleAIActionTest, EachChooserPicksItsUnitAndTiesGoToTheFirstRegistered) {
  using T = CastleAIActionTest;
  // The elements of a braced list are evaluated from left to right, so the order in a field's list
  // is also the order of registration. Reordering a list changes which unit wins a tie and what
  // the picked indices mean.
  const std::vector<ChooserCase> cases = {
      {"opposing nearest", A::EnemyUnit_CastleNear,
       [](T& t) -> std::vector<GameActor*> {
         // The two units at y -1 tie at 6.5 and the first wins. The invincible one at 5.5 and the
         // AI's own at 1.5 are nearer but must be passed over.
         return {t.Invincible(t.Player("Card_Melee", {0, 0})), t.Player("Card_Melee", {-1, -1}),
                 t.Player("Card_Melee", {1, -1}), t.Player("Card_Melee", {2, -3}), t.Own("Card_Melee", {0, 4})};
       },
       {1}},
      {"opposing farthest", A::EnemyUnit_CastleFar,
       [](T& t) -> std::vector<GameActor*> {
         // The units at y -3 tie at 8.5. The invincible one at 10.5 and the AI's own at 9.5 are
         // farther but do not count.
         return {t.Invincible(t.Player("Card_Melee", {0, -5})), t.Player("Card_Melee", {-1, -3}),
                 t.Player("Card_Melee", {1, -3}), t.Player("Card_Melee", {2, -1}), t.Own("Card_Melee", {0, -4})};
       },
       {1}},
      {"opposing farthest ignores a unit level with the castle", A::EnemyUnit_CastleFar,
       [](T& t) -> std::vector<GameActor*> { return {t.Player("Card_Melee", {2, 5.5f})}; }, {-1}},
      {"opposing random", A::EnemyUnit_Random,
       [](T& t) -> std::vector<GameActor*> {
         return {t.Invincible(t.Player("Card_Melee", {0, 0})), t.Player("Card_Long", {1, 0}),
                 t.Player("Card_Melee", {2, 0}), t.Own("Card_Melee", {0, 3})};
       },
       {1, 2}},
      {"opposing long or eligible", A::EnemyUnit_DeckLong,
       [](T& t) -> std::vector<GameActor*> {
         // The two conditions are joined by "or": the invincible long unit passes by its card, the
         // support unit because it can be targeted. The invincible melee unit fails both.
         return {t.Invincible(t.Player("Card_Long", {0, 0})), t.Invincible(t.Player("Card_Melee", {1, 0})),
                 t.Player("Card_Support", {2, 0}), t.Own("Card_Long", {0, 3})};
       },
       {0, 2}},
      {"opposing support or eligible", A::EnemyUnit_DeckSupport,
       [](T& t) -> std::vector<GameActor*> {
         return {t.Invincible(t.Player("Card_Support", {0, 0})), t.Invincible(t.Player("Card_Melee", {1, 0})),
                 t.Player("Card_Long", {2, 0}), t.Own("Card_Support", {0, 3})};
       },
       {0, 2}},
      {"own nearest", A::MineUnit_CastleNear,
       [](T& t) -> std::vector<GameActor*> {
         // The tie is at 2.5, for y 3. Nearer are the invincible unit at 0.5 and the player's unit
         // at 1.5, and neither may win.
         return {t.Invincible(t.Own("Card_Melee", {0, 5})), t.Own("Card_Melee", {-1, 3}), t.Own("Card_Melee", {1, 3}),
                 t.Own("Card_Melee", {2, 1}), t.Player("Card_Melee", {0, 4})};
       },
       {1}},
      {"own farthest", A::MineUnit_CastleFar,
       [](T& t) -> std::vector<GameActor*> {
         // The tie is at 4.5, for y 1. The invincible unit at 7.5 and the player's unit at 10.5
         // are farther, and the unit at y 5.5 has distance 0.
         return {t.Invincible(t.Own("Card_Melee", {0, -2})), t.Own("Card_Melee", {-1, 1}), t.Own("Card_Melee", {1, 1}),
                 t.Own("Card_Melee", {2, 3}), t.Own("Card_Melee", {3, 5.5f}), t.Player("Card_Melee", {0, -5})};
       },
       {1}},
      {"own random", A::MineUnit_Random,
       [](T& t) -> std::vector<GameActor*> {
         // Created before the list is built, so the ghost is registered first and keeps index 0.
         UnitCharacter* ghost = t.Own("Card_Melee", {0, 0});
         SetGhost(*ghost);
         return {ghost, t.Own("Card_Long", {1, 0}), t.Own("Card_Support", {2, 0}), t.Player("Card_Melee", {0, -3})};
       },
       {1, 2}},
      {"own dearest card", A::MineUnit_MaxMP,
       [](T& t) -> std::vector<GameActor*> {
         return {t.Invincible(t.Own("Card_Dear", {0, 0})), t.Own("Card_Melee", {1, 0}), t.Own("Card_Dear", {2, 0}),
                 t.Own("Card_Dear2", {3, 0}), t.Player("Card_Dear", {0, -3})};
       },
       {2}},
      {"own free cards never", A::MineUnit_MaxMP,
       [](T& t) -> std::vector<GameActor*> { return {t.Own("Card_Free", {0, 0}), t.Own("Card_Free", {1, 0})}; }, {-1}},
      {"own weakest", A::MineUnit_MinHP,
       [](T& t) -> std::vector<GameActor*> {
         // The shares 0.1 and 0.05 are lower but belong to an invincible unit and to the player's
         // side, so the first of the two at 0.3 is expected.
         return {t.Invincible(t.Own("Card_Melee", {0, 0}, 0.1f)), t.Own("Card_Melee", {1, 0}, 0.5f),
                 t.Own("Card_Melee", {2, 0}, 0.3f), t.Own("Card_Melee", {3, 0}, 0.3f),
                 t.Player("Card_Melee", {0, -3}, 0.05f)};
       },
       {2}},
      {"own healthiest", A::MineUnit_MaxHP,
       [](T& t) -> std::vector<GameActor*> {
         return {t.Invincible(t.Own("Card_Melee", {0, 0}, 1)), t.Own("Card_Melee", {1, 0}, 0.5f),
                 t.Own("Card_Melee", {2, 0}, 0.8f), t.Own("Card_Melee", {3, 0}, 0.8f),
                 t.Player("Card_Melee", {0, -3}, 1)};
       },
       {2}},
      {"own at share 0 never", A::MineUnit_MaxHP,
       [](T& t) -> std::vector<GameActor*> { return {t.Own("Card_Melee", {0, 0}, 0)}; }, {-1}},
      {"opposing healthiest", A::EnemyUnit_MaxHP,
       [](T& t) -> std::vector<GameActor*> {
         return {t.Invincible(t.Player("Card_Melee", {0, 0}, 1)), t.Player("Card_Melee", {1, 0}, 0.5f),
                 t.Player("Card_Melee", {2, 0}, 0.8f), t.Player("Card_Melee", {3, 0}, 0.8f),
                 t.Own("Card_Melee", {0, 3}, 1)};
       },
       {2}},
      {"opposing at share 0 never", A::EnemyUnit_MaxHP,
       [](T& t) -> std::vector<GameActor*> { return {t.Player("Card_Melee", {0, 0}, 0)}; }, {-1}},
      {"own melee, long or defence", A::MineUnit_DeckMelLongDef,
       [](T& t) -> std::vector<GameActor*> {
         // Support and skill cards are left out by kind, and the melee unit because it is
         // invincible, which leaves the long and the defence unit.
         return {t.Own("Card_Support", {0, 0}), t.Own("Card_Skill", {1, 0}),
                 t.Invincible(t.Own("Card_Melee", {2, 0})), t.Own("Card_Long", {3, 0}),
                 t.Own("Card_Defence", {-1, 0}), t.Player("Card_Melee", {0, -3})};
       },
       {3, 4}},
  };
  // One object serves all the cases, so a chooser has to look at the field anew on each call.
  CastleAIActionData choosers(kAI);
  for (const ChooserCase& c : cases) {
    // Without this, units of earlier cases would still be candidates.
    actors().Clear();
    std::vector<GameActor*> field = c.field(*this);
    std::set<GameActor*> expected;
    for (int i : c.picked) expected.insert(i < 0 ? nullptr : field[size_t(i)]);
    EXPECT_EQ(Picks(*choosers.GetChooser(c.type)), expected) << c.name;
  }
}

TEST_F(CastleAIActionTest, TheOpposingCastleChooserDrawsAmongItsHitAreas) {
  CastleAIActionData choosers(kAI);
  const CastleAIActionData::ActionData& castle = *choosers.GetChooser(A::EnemyCastle);
  std::set<GameActor*> areas(playerCastleAreas.begin(), playerCastleAreas.end());
  EXPECT_EQ(Picks(castle), areas);
  for (GameActor* area : playerCastleAreas) engine.world().Destroy(area->gameObject());
  // The frame lets the destroyed areas go before the chooser is asked again.
  engine.StepFrames(1);
  EXPECT_EQ(castle.GetTarget(), nullptr);
}

// The units are added step by step, so each expectation shows how far the fallback had to go: the
// choice itself, then a unit on the side named by the row, then the castle's areas.
TEST_F(CastleAIActionTest, AChoiceThatFindsNothingFallsBackToTheCardsSideThenToTheCastle) {
  CastleAIActionData choosers(kAI);
  std::set<GameActor*> areas(playerCastleAreas.begin(), playerCastleAreas.end());
  // Enters the choice first, then hands over the row, and collects 40 draws. A null name stands
  // for a card without a row.
  auto targets = [&](A type, const char* row) {
    choosers.OnEnter(type);
    choosers.SetPvPActionData(row ? Row(row) : nullptr);
    std::set<GameActor*> picks;
    for (int i = 0; i < 40; ++i) picks.insert(choosers.GetTarget());
    return picks;
  };

  for (int type = 0; type <= 14; ++type)
    EXPECT_EQ(targets(A(type), "PvPAction_Theirs"), areas) << "no units, choice " << type;

  UnitCharacter* player = Player("Card_Melee", {0, -2});
  EXPECT_EQ(targets(A::MineUnit_Random, "PvPAction_Mine"), areas) << "own-side cards never fall to the player's units";
  // A free card is never the dearest, so this unit makes MineUnit_MaxMP find nothing while it can
  // still be reached through the fallback.
  UnitCharacter* own = Own("Card_Free", {0, 2});
  EXPECT_EQ(targets(A::None, "PvPAction_Mine"), std::set<GameActor*>{own});
  // The choice finds the player's unit itself, so the row, which names the AI's side, is not
  // consulted.
  EXPECT_EQ(targets(A::EnemyUnit_DeckSupport, "PvPAction_Mine"), std::set<GameActor*>{player});
  EXPECT_EQ(targets(A::None, "PvPAction_Theirs"), std::set<GameActor*>{player});
  EXPECT_EQ(targets(A::None, nullptr), std::set<GameActor*>{player}) << "no row reads as a damage card";
  EXPECT_EQ(targets(A::MineUnit_MaxMP, "PvPAction_Theirs"), std::set<GameActor*>{player}) << "only a free own card";
  EXPECT_EQ(targets(A::MineUnit_MaxMP, "PvPAction_Mine"), std::set<GameActor*>{own});
  EXPECT_EQ(targets(A::MineUnit_Random, "PvPAction_Theirs"), std::set<GameActor*>{own});

  actors().Clear();
  for (GameActor* area : playerCastleAreas) engine.world().Destroy(area->gameObject());
  engine.StepFrames(1);
  // With neither units nor castle areas left, the last step of the fallback gives null.
  EXPECT_EQ(targets(A::EnemyCastle, "PvPAction_Theirs"), std::set<GameActor*>{nullptr});
}

}  // namespace
}  // namespace qm::testing
