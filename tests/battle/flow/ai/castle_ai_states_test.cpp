#include "battle/flow/ai/castle_ai_states.h"

#include <cmath>

#include "app/reference.h"
#include "castle_ai_fixture.h"
#include "data/dungeon_data.h"
#include "foundation/util_geometry.h"
#include "foundation/util_wait.h"
#include "stand_in_slot.h"

namespace qm::testing {
namespace {

class CastleAIStatesTest : public CastleAITest {
 public:
  // Straight, Cushion and Lead carry a target rule that a player unit on the field satisfies. Mine
  // and Theirs carry none, so their cards are fired through Select's fallback, which opens at 5
  // mana or after 6 seconds.
  std::vector<std::pair<std::string, std::string>> Rows() const override {
    const std::string exist = R"("EnemyUnit_Exist": ["EnemyUnit_Random"])";
    return {
        {"PvPAction_Straight", R"("pvp_shot_addforce_rate": 0.2, )" + exist},
        {"PvPAction_Cushion", R"("is_cushion": true, )" + exist},
        {"PvPAction_Lead", R"("is_prediction_shot": true, )" + exist},
        {"PvPAction_Mine", R"("is_mine_target": true)"},
        {"PvPAction_Theirs", R"("is_mine_target": false)"},
    };
  }

  void SetUp() override {
    CastleAITest::SetUp();
    game().PVPUserEnemyData->teamType = kAI;
    castleObject = &engine.world().CreateObject("CastleAI");
    castle = &castleObject->AddComponent<DungeonCastleAI>();
  }

  // A fresh AI castle on an empty field, for the next case of a table.
  void Rebuild() {
    actors().Clear();
    // These pointers lead into slots the castle owns, so they are dropped before the castle is
    // destroyed. The frame that follows lets the old castle go before its successor is created.
    slots.clear();
    engine.world().Destroy(*castleObject);
    Frames(1);
    castleObject = &engine.world().CreateObject("CastleAI");
    castle = &castleObject->AddComponent<DungeonCastleAI>();
  }
  // The AI castle with one slot per entry of `at` (max distance `maxDistance`).
  void Enter(std::vector<Vector2> at, float maxDistance = 10) {
    // The raw pointers are taken before ownership moves to the castle; the slots live on the heap,
    // so the move leaves the pointers valid. Entries are appended to `slots`, which is why Rebuild
    // empties it before the next Enter.
    std::vector<std::unique_ptr<CastleAISlot>> owned;
    for (Vector2 p : at) {
      owned.push_back(std::make_unique<StandInSlot>(Vector3{p.x, p.y, 0}, maxDistance));
      slots.push_back(static_cast<StandInSlot*>(owned.back().get()));
    }
    castle->userData = game().PVPUserEnemyData.get();
    castle->SetSlots(std::move(owned));
  }
  // `cost` is what the slot asks for, separate from the cost in the card's table row. A test can
  // so make a card of cost 3 unpayable by passing 9.
  void Hold(int slot, const std::string& card, int cost = 3) {
    slots[size_t(slot)]->Hold(Character(card, {0, 0}, kAI), cost);
  }
  void SetMana(float mp) { battle().SetCastleMP(kAI, mp); }

  template <class S>
  S* Current() const {
    return castle->CtrlFSM ? dynamic_cast<S*>(castle->CtrlFSM->CurrentStatePtr()) : nullptr;
  }
  // Steps until `done` holds or `seconds` pass; false on the time limit.
  template <class F>
  bool RunUntil(F done, float seconds) {
    // Checks before each frame and once more after the last, so a condition met by the final frame
    // still counts.
    for (int i = 0; i < int(seconds / 0.02f + 0.5f); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  int Launches() const {
    int n = 0;
    for (StandInSlot* s : slots) n += int(s->launches.size());
    return n;
  }
  int Presses() const {
    int n = 0;
    for (StandInSlot* s : slots) n += int(s->presses.size());
    return n;
  }

  GameObject* castleObject = nullptr;
  DungeonCastleAI* castle = nullptr;
  // Not owned: the castle holds the slots, and these entries are good for as long as it does.
  std::vector<StandInSlot*> slots;
};

TEST_F(CastleAIStatesTest, TheFirstReleaseComesNoEarlierThanThreeSecondsAfterTheStart) {
  Enter({{-2, 4}, {2, 4}});
  Hold(0, "Card_PvPAction_Theirs");
  Hold(1, "Card_PvPAction_Theirs");
  // At 10 mana the fallback opens as soon as Select is reached, so the measured time holds the
  // start delay, the ready time and the drag, but no 6 second wait.
  SetMana(10);
  const float start = CastleAITime();
  castle->OnStartDungeon();
  Run(1.9f);
  EXPECT_EQ(castle->CtrlFSM, nullptr) << "nothing runs before the 2 s delay";
  ASSERT_TRUE(RunUntil([&] { return Launches() > 0; }, 5));
  // Both cards are alike and either may go first, so the slot that fired is looked up.
  StandInSlot* shot = slots[0]->launches.empty() ? slots[1] : slots[0];
  EXPECT_GE(shot->launches[0].time - start, 3.0f);
  EXPECT_LT(shot->launches[0].time - start, 4.0f + 0.5f);
  ASSERT_EQ(shot->presses.size(), 1u);
  // The drag lasts 0.5 s and the release comes with the following 0.02 s frame.
  EXPECT_NEAR(shot->launches[0].time - shot->presses[0], 0.52f, 0.03f) << "half a second of drag, then release";
  EXPECT_EQ(shot->StartPosition(), Vector2(shot->SlotPosition().x, shot->SlotPosition().y)) << "pressed at the slot";
  EXPECT_NE(Current<CastleAIState_Ready>(), nullptr);
  EXPECT_NEAR(battle().GetCastleMP(kAI), 7, 1e-4) << "the launch went through the slot and paid";

  // The second card follows without another start delay.
  ASSERT_TRUE(RunUntil([&] { return Launches() > 1; }, 4));
  castle->OnStopDungeon();
  EXPECT_EQ(castle->CtrlFSM, nullptr);
  Run(3);
  // One press for each of the two launches; three more seconds after the stop add none.
  EXPECT_EQ(Presses(), 2);
}

TEST_F(CastleAIStatesTest, AStopCancelsAPendingStartAndAShotMidDragLaunchesNothing) {
  Enter({{0, 4}});
  Hold(0, "Card_PvPAction_Theirs");
  SetMana(10);
  castle->OnStartDungeon();
  // One second falls inside the 2 s start delay. The three seconds after the stop would have
  // carried a start that was still pending well past its due time.
  Run(1);
  castle->OnStopDungeon();
  Run(3);
  EXPECT_EQ(castle->CtrlFSM, nullptr);
  EXPECT_EQ(Presses(), 0);

  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Presses() > 0; }, 5));
  // 0.3 s of the 0.5 s drag, so the slot is still held when the stop arrives.
  Run(0.3f);
  ASSERT_NE(Current<CastleAIState_Shot>(), nullptr);
  ASSERT_GT(slots[0]->pull.Magnitude(), 0.2f) << "a launchable pull is held";
  castle->OnStopDungeon();
  EXPECT_EQ(slots[0]->releases, 1) << "the slot is let go";
  EXPECT_TRUE(slots[0]->launches.empty());
  EXPECT_TRUE(slots[0]->IsShotActor()) << "the card stays in its slot";
  // Runs past the moment the drag would have ended, to show that the release is not repeated.
  Run(2);
  EXPECT_EQ(slots[0]->releases, 1);
}

TEST_F(CastleAIStatesTest, AtTimeScaleZeroTheAIStandsStill) {
  Enter({{0, 4}});
  Hold(0, "Card_PvPAction_Theirs");
  SetMana(10);
  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Presses() > 0; }, 5));
  // Five frames put the freeze about 0.1 s into the drag, with most of it still to come.
  Frames(5);
  Util::SetTimeScale(0);
  size_t drags = slots[0]->drags.size();
  Run(3);
  EXPECT_EQ(slots[0]->drags.size(), drags);
  EXPECT_EQ(slots[0]->releases, 0);
  Util::SetTimeScale(1);
  ASSERT_TRUE(RunUntil([&] { return Launches() > 0; }, 1));
  // Three seconds of frames passed in between, yet press and launch are still 0.52 s apart, so
  // these times follow the scaled clock.
  EXPECT_NEAR(slots[0]->launches[0].time - slots[0]->presses[0], 0.52f, 0.03f) << "the drag resumes where it stood";
}

TEST_F(CastleAIStatesTest, ReadyWaitsForItsManaUnlessAUnitHittingTheCastleIsUnderTurretFire) {
  Enter({{0, 4}});
  // The attacker satisfies this card's target rule, so Select can press at once after Ready is
  // left. With a Theirs card, 4 mana would mean a 6 second wait and the 0.5 s limit below would
  // fail.
  Hold(0, "Card_PvPAction_Straight");
  UnitCharacter* attacker = Unit("Card_Melee", {1, 3}, kPlayer);
  SetMana(4);
  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Current<CastleAIState_Ready>() != nullptr; }, 3));
  Frames(1);
  // The threshold is normally drawn at random. It is overwritten a frame after Ready began, so
  // that a draw made on entry does not replace it.
  Current<CastleAIState_Ready>()->mpStrategy->readyMP = 4.3f;
  Run(3);
  EXPECT_NE(Current<CastleAIState_Ready>(), nullptr) << "4 mana is short of 4.3";

  // A hit area of the AI castle stands for the castle.
  GameObject& area = engine.world().CreateObject("AIHitArea");
  area.transform().SetParent(&aiCastle->transform(), false);
  area.SetTag(std::string(Reference::TAG_DAMAGE_RECEIVER));
  auto& receiver = area.AddComponent<GameActorDamageReceiver>();
  receiver.Owner = aiCastle;
  // The attacker now targets the castle through a hit area, which is half of the exception. The
  // other half, a turret aiming at that attacker, is added below, so the first check proves that
  // one half is not enough.
  attacker->Target = &receiver;
  Run(1);
  EXPECT_NE(Current<CastleAIState_Ready>(), nullptr) << "no turret has the attacker as its target";

  StandInBoss& turret = MakeStandInBoss(engine, "Terret", {3, 4}, {1, 1}, 100);
  actors().AddTurret("turret", turret);
  turret.Target = attacker;
  ASSERT_TRUE(RunUntil([&] { return Presses() > 0; }, 0.5f)) << "left at its next check";
  actors().RemoveTurret("turret");
}

TEST_F(CastleAIStatesTest, SelectFallsBackAfterSixSecondsOrAtFiveManaAndNeverForcesAnUnpayableCard) {
  Enter({{-2, 4}, {2, 4}});
  Hold(0, "Card_PvPAction_Theirs");
  Hold(1, "Card_PvPAction_Theirs", 9);
  // Below 5 mana, so the fallback can open by time alone. The cost of 9 keeps the second slot out
  // of reach and leaves slot 0 as the one possible choice.
  SetMana(4);
  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Current<CastleAIState_Select>() != nullptr; }, 5));
  const float selected = CastleAITime();
  ASSERT_TRUE(RunUntil([&] { return Presses() > 0; }, 8));
  EXPECT_GT(CastleAITime() - selected, 6.f);
  // The 0.3 s of leeway covers the pause between two of Select's checks.
  EXPECT_LT(CastleAITime() - selected, 6.3f);
  EXPECT_EQ(slots[0]->presses.size(), 1u) << "the payable one";
  EXPECT_EQ(castle->actionType, eAIPvPActionType::None);
  ASSERT_TRUE(RunUntil([&] { return Launches() > 0; }, 1));

  // Both cards now unpayable: Select waits, then takes the first that can pay.
  Hold(0, "Card_PvPAction_Theirs", 6);
  SetMana(4);
  ASSERT_TRUE(RunUntil([&] { return Current<CastleAIState_Select>() != nullptr; }, 5));
  // Longer than the 6 second fallback, which shows that elapsed time alone does not force a card
  // nobody can pay for. The 6 mana set next pays for slot 0 at cost 6 but not for slot 1 at cost
  // 9.
  Run(8);
  EXPECT_EQ(Presses(), 1);
  SetMana(6);
  ASSERT_TRUE(RunUntil([&] { return Presses() > 1; }, 0.3f)) << "at 5 mana or more at its next check";
  EXPECT_EQ(slots[0]->presses.size(), 2u);
}

TEST_F(CastleAIStatesTest, TheFallbackPrefersDamageCardsAndFiresAnyCardWhenThereAreNone) {
  struct Case {
    const char* name;
    const char* left;
    int leftCost;
    const char* right;
    int rightCost;
    int launches;  // over 8 s at 5 mana
  };
  // A card aimed at the opponent comes first in the fallback even when it cannot be paid. In the
  // second case the cost of 9 therefore blocks everything, although the other card costs 3 and 5
  // mana is there.
  const Case cases[] = {
      {"own-unit cards only", "Card_PvPAction_Mine", 3, "Card_PvPAction_Mine", 3, 1},
      {"an unpayable damage card holds back an own-unit card", "Card_PvPAction_Mine", 3, "Card_PvPAction_Theirs", 9,
       0},
      {"cards without a behaviour row", "Card_NoRow", 3, "Card_NoRow", 3, 1},
  };
  for (const Case& c : cases) {
    Rebuild();
    Enter({{-2, 4}, {2, 4}});
    Hold(0, c.left, c.leftCost);
    Hold(1, c.right, c.rightCost);
    SetMana(5);
    castle->OnStartDungeon();
    // One launch at most: 5 mana pays for one card of 3.
    Run(8);
    EXPECT_EQ(Launches(), c.launches) << c.name;
  }
}

TEST_F(CastleAIStatesTest, TheDragPullsBackByTheAimDistanceTimesTheForceRateWithinTheMaximum) {
  struct Case {
    float maxDistance;
    Vector2 pull;
    int launches;
  };
  // The target stands 3 units straight down the field from the slot.
  const Case cases[] = {{10, {0, 3.6f}, 1}, {3, {0, 3}, 1}, {0, {0, 0}, 0}};
  for (const Case& c : cases) {
    Rebuild();
    Enter({{0, 4}}, c.maxDistance);
    Hold(0, "Card_PvPAction_Straight");
    Unit("Card_Melee", {0, 1}, kPlayer);
    SetMana(10);
    castle->OnStartDungeon();
    ASSERT_TRUE(RunUntil([&] { return slots[0]->releases > 0; }, 6)) << c.maxDistance;
    ASSERT_EQ(int(slots[0]->launches.size()), c.launches) << c.maxDistance;
    // Without a launch there is no launch record, so the pull the slot last held is read instead.
    Vector2 pull = c.launches ? slots[0]->launches[0].pull : slots[0]->pull;
    EXPECT_NEAR(pull.x, c.pull.x, 1e-3) << c.maxDistance;
    EXPECT_NEAR(pull.y, c.pull.y, 1e-3) << c.maxDistance;
    if (c.maxDistance == 0) {
      for (Vector3 d : slots[0]->drags) EXPECT_EQ(d, Vector3(0, 4, 0)) << "no pull: the finger stays on the press";
    }
  }
}

TEST_F(CastleAIStatesTest, TheAngleErrorTurnsTheAimAboutTheWorldOriginWithinTheSpread) {
  Enter({{0, 4}});
  Hold(0, "Card_PvPAction_Straight");
  Unit("Card_Melee", {0, 1}, kPlayer);
  SetMana(10);
  castle->randomAngle = 30;
  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Current<CastleAIState_Shot>() != nullptr; }, 5));
  Frames(2);
  CastleAIState_Shot& shot = *Current<CastleAIState_Shot>();
  EXPECT_GE(shot.randomAddAngle, 0.f);
  EXPECT_LE(shot.randomAddAngle, 30.f);
  Vector3 aim = shot._targetPosition;
  EXPECT_NEAR(aim.Magnitude(), 1, 1e-4) << "the target at (0, 1) keeps its distance from the origin";
  // The target at (0, 1) lies 90 degrees from the right-hand axis, so an error of 20 would put the
  // aim at 110. The length stays 1 because the turn is about the origin and not about the slot.
  EXPECT_NEAR(Util::Vector3AngleWith360(Vector3::Right(), aim), 90 + shot.randomAddAngle, 1e-2);

  shot.randomAddAngle = 0;
  EXPECT_EQ(shot.ConvertAngle({0, 1, 0}), Vector3(0, 1, 0)) << "no spread, no error";
}

TEST_F(CastleAIStatesTest, ABlockedShotBanksOffTheLeftWallFirstAndKeepsItsPointWhileADirectOneTracks) {
  // Slot at (0, 4), target at (0, -2), one of the AI's own units in between.
  Enter({{0, 4}});
  Hold(0, "Card_PvPAction_Cushion");
  UnitCharacter* target = Unit("Card_Melee", {0, -2}, kPlayer);
  UnitCharacter* blocker = Unit("Card_Melee", {0, 1}, kAI);
  SetMana(10);
  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Current<CastleAIState_Shot>() != nullptr; }, 5));
  Frames(2);
  CastleAIState_Shot& shot = *Current<CastleAIState_Shot>();
  ASSERT_TRUE(shot.isCushion);
  Vector3 bank = shot._targetPosition;
  EXPECT_NEAR(bank.x, -4, 0.01) << "the left-hand angles come first";
  EXPECT_LT(bank.y, 2.9f);
  // Moves the target mid-drag. A bank point is kept once found, unlike a direct aim, which is read
  // again each frame as the second half shows.
  target->SetPosition({1.5f, -3, 0});
  Frames(5);
  EXPECT_EQ(shot._targetPosition, bank) << "a found bank point stays";
  ASSERT_TRUE(RunUntil([&] { return Launches() > 0; }, 1));
  EXPECT_GT(slots[0]->launches[0].pull.x, 0) << "pulled back away from the left wall";

  // Without the blocker the next shot aims straight and follows its target.
  actors().RemoveCharacter(*blocker);
  engine.world().Destroy(blocker->gameObject());
  Hold(0, "Card_PvPAction_Cushion");
  ASSERT_TRUE(RunUntil([&] { return Current<CastleAIState_Shot>() != nullptr; }, 5));
  Frames(2);
  CastleAIState_Shot& direct = *Current<CastleAIState_Shot>();
  EXPECT_FALSE(direct.isCushion);
  EXPECT_EQ(direct._targetPosition, target->position());
  target->SetPosition({-1, -3, 0});
  Frames(1);
  EXPECT_EQ(direct._targetPosition, Vector3(-1, -3, 0));
}

TEST_F(CastleAIStatesTest, LeadingAddsTheTargetsVelocityOverTheFlightTime) {
  Enter({{0, 4}});
  Hold(0, "Card_PvPAction_Lead");
  UnitCharacter* target = Unit("Card_Melee", {0, 1}, kPlayer);
  target->SetVelocity({1, 0, 0});
  SetMana(10);
  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Current<CastleAIState_Shot>() != nullptr; }, 5));
  Frames(2);
  // 3 units at 4 units of pull per unit of drag: 0.75 s of flight.
  Vector3 aim = Current<CastleAIState_Shot>()->_targetPosition;
  // Speed 1 to the right over 3 / 4 = 0.75 s moves the aim 0.75 along x. The target has no
  // vertical speed, so y stays 1.
  EXPECT_NEAR(aim.x, 0.75f, 1e-4);
  EXPECT_NEAR(aim.y, 1, 1e-4);

  // A slot without a pull gives no flight time: the aim is the target itself.
  Rebuild();
  Enter({{0, 4}}, 0);
  Hold(0, "Card_PvPAction_Lead");
  target = Unit("Card_Melee", {0, 1}, kPlayer);
  target->SetVelocity({1, 0, 0});
  // No mana is set again: Rebuild does not touch it, and the first case ended before its release,
  // so nothing of the 10 was spent.
  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Current<CastleAIState_Shot>() != nullptr; }, 5));
  Frames(2);
  EXPECT_EQ(Current<CastleAIState_Shot>()->_targetPosition, Vector3(0, 1, 0));
}

TEST_F(CastleAIStatesTest, WithNothingToAimAtTheLastAimPointStays) {
  // With no unit on the field the fallback would aim at the player's castle through these areas.
  // Removing them leaves nothing to aim at.
  for (GameActor* area : playerCastleAreas) engine.world().Destroy(area->gameObject());
  Enter({{0, 4}});
  Hold(0, "Card_PvPAction_Theirs");
  SetMana(10);
  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Current<CastleAIState_Shot>() != nullptr; }, 5));
  Frames(2);
  EXPECT_EQ(Current<CastleAIState_Shot>()->Target.Get(), nullptr);
  EXPECT_EQ(Current<CastleAIState_Shot>()->_targetPosition, Vector3()) << "the origin before any shot";
  ASSERT_TRUE(RunUntil([&] { return Launches() > 0; }, 1));
  // From the slot at (0, 4) the origin is 4 units away, and this card's row adds no force, so the
  // pull is 4.
  EXPECT_NEAR(slots[0]->launches[0].pull.y, 4, 1e-3) << "aimed at the origin";

  UnitCharacter* target = Unit("Card_Melee", {2, 1}, kPlayer);
  Hold(0, "Card_PvPAction_Theirs");
  ASSERT_TRUE(RunUntil([&] { return Current<CastleAIState_Shot>() != nullptr; }, 5));
  Frames(2);
  EXPECT_EQ(Current<CastleAIState_Shot>()->_targetPosition, Vector3(2, 1, 0));
  // Gone mid-drag: the shot completes at the last point.
  actors().RemoveCharacter(*target);
  engine.world().Destroy(target->gameObject());
  Frames(3);
  EXPECT_EQ(Current<CastleAIState_Shot>()->_targetPosition, Vector3(2, 1, 0));
  ASSERT_TRUE(RunUntil([&] { return Launches() > 1; }, 1));
}

TEST_F(CastleAIStatesTest, TheManaThresholdComesFromTheProbabilityListOrOneToTwoWithout) {
  CastleAIState_Ready::MPStrategy strategy(kAI);
  // The threshold is random, so a single draw could land in range by luck; 50 draws make a wrong
  // range likely to show.
  for (int i = 0; i < 50; ++i) {
    strategy.ReflashMP();
    EXPECT_GE(strategy.readyMP, 1.f);
    EXPECT_LE(strategy.readyMP, 2.f);
  }
}

class CastleAIThresholdListTest : public CastleAIStatesTest {
 public:
  void ExtraRows(TableAsset& asset) override {
    CastleAIStatesTest::ExtraRows(asset);
    // All the weight is on index 3, so each draw must give a threshold from 3 + 1 = 4 to 3 + 2 =
    // 5. The key's spelling is part of the lookup and has to stay as it is.
    asset.Row("DefineValueList_PVP_MPSTRATEGY_PROBATILITYS", "DefineValueList", R"("list": [0, 0, 0, 1])");
  }
};

TEST_F(CastleAIThresholdListTest, ADrawnIndexGivesAThresholdFromIndexPlusOneToPlusTwo) {
  CastleAIState_Ready::MPStrategy strategy(kAI);
  for (int i = 0; i < 50; ++i) {
    strategy.ReflashMP();
    EXPECT_GE(strategy.readyMP, 4.f);
    EXPECT_LE(strategy.readyMP, 5.f);
  }
}

}  // namespace
}  // namespace qm::testing
