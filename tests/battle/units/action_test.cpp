// Actions: instant and durable execution, the registry of live actions and
// its stop, and origins that follow their master.
#include "battle/units/base_action.h"

#include <gtest/gtest.h>

#include "battle/units/affect_data.h"
#include "battle_fixture.h"

namespace qm::testing {
namespace {

// Runs table-driven actions against monsters placed at measured distances and reads the outcome
// from their hit points. With Atk at 1 a hit costs one point, so 100 falling to 99 means one hit.
// SetUp keeps the caster's ability record as `stats`, and the tests build each affect from it.
// Time moves on only in Frames and Run, so what holds straight after CreateAction happened inside
// that call.
class ActionTest : public BattleTest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    // Pulses on the opposing units in a circle of 3 every 1 s for 2.5 s.
    asset.Row("Action_Pulse", "Action",
              R"("action_type": "Melee", "invoke_type": "Durability", "hit_type": "Area", "area_type": "Circle",)"
              R"( "target_mask": 4, "target_apply_type": "Attack", "radius_stat_type": "SplashEffectRange",)"
              R"( "interval_stat_type": "DotDuration", "duration_type": "Stat", "duration_stat_type_value": "EffectDuration",)"
              R"( "duration_root_type": "Parent")");
    // The row of Action_Pulse without its duration columns, so EffectDuration has no part in
    // ending it.
    asset.Row("Action_Forever", "Action",
              R"("action_type": "Melee", "invoke_type": "Durability", "hit_type": "Area", "area_type": "Circle",)"
              R"( "target_mask": 4, "target_apply_type": "Attack", "radius_stat_type": "SplashEffectRange",)"
              R"( "interval_stat_type": "DotDuration")");
  }
  void SetUp() override {
    BattleTest::SetUp();
    caster = Monster("Monster_80001", {0, 0});
    caster->SetLayer(engine.layers().NameToLayer("Mine"));
    // A shared pointer to the caster's own record, not a copy, so each SetStat below changes the
    // caster itself.
    stats = caster->UnitModel()->GetActorData()->Ability;
    stats->SetStat(eStatType::SplashEffectRange, 3, true);
    stats->SetStat(eStatType::DotDuration, 1, true);
    stats->SetStat(eStatType::EffectDuration, 2.5f, true);
    stats->SetStat(eStatType::Atk, 1, true);
  }
  // The caster stands for a Mine unit so the enemy monsters are its targets.
  std::shared_ptr<AffectData> Affect(const std::string& key) {
    auto affect = std::make_shared<AffectData>(caster, key, stats, eStatType::Atk);
    affect->teamType = eTeamType::Mine;
    return affect;
  }
  UnitMonster* caster = nullptr;
  std::shared_ptr<AbilityData> stats;
};

TEST_F(ActionTest, AnInstantActionCountsItsTargetsBeforeItReturnsAndIsThenDone) {
  UnitMonster* a = Monster("Monster_80001", {1, 0});
  UnitMonster* b = Monster("Monster_80001", {0, 1});
  Monster("Monster_80001", {0, 3.6f});
  auto affect = std::make_shared<AffectData>(caster, "Action_Knight_Attack", stats, eStatType::Atk);
  affect->teamType = eTeamType::Mine;
  stats->SetStat(eStatType::AtkRange, 2, true);
  // The aim is b's position: b is 0 from it and a about 1.41, so b loses the point.
  auto action = BaseAction::CreateAction(affect, caster->transform(), b->position());
  EXPECT_EQ(affect->count, 1) << "a single target: the one nearest the aim";
  EXPECT_FLOAT_EQ(b->UnitModel()->HP(), 99);
  EXPECT_FLOAT_EQ(a->UnitModel()->HP(), 100);
  EXPECT_TRUE(action->IsFinished());
}

TEST_F(ActionTest, ADurableActionOffendsAtZeroOneAndTwoSecondsAndStopsAtTheCheckAtThree) {
  UnitMonster* target = Monster("Monster_80001", {1, 0});
  std::vector<float> hits;
  // Read before the action exists, so the hit made inside CreateAction already shows on the first
  // pass.
  float last = target->UnitModel()->HP();
  auto action = BaseAction::CreateAction(Affect("Action_Pulse"), caster->transform(), caster->position());
  // Health is compared before each frame runs, which puts the first hit at frame 0. With interval
  // 1 and duration 2.5, pulses fall at 0, 1 and 2; the loop must run past 3 seconds for the action
  // to be found stopped.
  for (int frame = 0; frame <= 200; ++frame) {
    if (target->UnitModel()->HP() != last) {
      hits.push_back(float(engine.time().time));
      last = target->UnitModel()->HP();
    }
    if (frame == 0) {
      EXPECT_TRUE(action->isRunning);
    }
    Frames(1);
  }
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_NEAR(hits[0], 0, 0.03);
  EXPECT_NEAR(hits[1], 1, 0.03);
  EXPECT_NEAR(hits[2], 2, 0.03);
  EXPECT_FALSE(action->isRunning);
  EXPECT_TRUE(action->disposed);
}

TEST_F(ActionTest, AnActionRootedOnItsMasterMovesWithIt) {
  UnitMonster* far = Monster("Monster_80001", {3.8f, 0});
  BaseAction::CreateAction(Affect("Action_Pulse"), caster->transform(), caster->position());
  EXPECT_FLOAT_EQ(far->UnitModel()->HP(), 100);
  // At 3.8 the target is outside the radius of 3 around the origin; from x = 2 it is 1.8 away. The
  // next 1.1 seconds hold only the pulse at 1, hence one lost point.
  caster->SetPosition({2, 0, 0});
  Run(1.1f);
  EXPECT_FLOAT_EQ(far->UnitModel()->HP(), 99) << "the second pulse is centred where the master stands";
}

TEST_F(ActionTest, WithoutADurationAnActionRepeatsUntilTheBattleStopsEveryAction) {
  UnitMonster* target = Monster("Monster_80001", {1, 0});
  auto forever = BaseAction::CreateAction(Affect("Action_Forever"), caster->transform(), caster->position());
  // A duration of 0 counts as none: the pulse row then repeats like the row without one.
  stats->SetStat(eStatType::EffectDuration, 0, false);
  auto zero = BaseAction::CreateAction(Affect("Action_Pulse"), caster->transform(), caster->position());
  Run(5.5f);
  EXPECT_FLOAT_EQ(target->UnitModel()->HP(), 100 - 12) << "two actions, six pulses each";
  EXPECT_TRUE(forever->isRunning && zero->isRunning);
  ActionManager::Instance().Stop();
  EXPECT_TRUE(ActionManager::Instance().actionList.empty());
  EXPECT_FALSE(forever->isRunning || zero->isRunning);
  // Routines still alive would pulse again at 6 and 7 and take the health below 88.
  Run(2);
  EXPECT_FLOAT_EQ(target->UnitModel()->HP(), 88) << "no routine is left running";
}

TEST_F(ActionTest, FinishedActionsLeaveTheListWhileLiveOnesStay) {
  Monster("Monster_80001", {1, 0});
  ActionManager& manager = ActionManager::Instance();
  // The manager is a single shared instance, so its list is emptied first to put `live` at the
  // front.
  manager.Stop();
  auto live = BaseAction::CreateAction(Affect("Action_Forever"), caster->transform(), caster->position());
  for (int i = 0; i < 50; ++i)
    BaseAction::CreateAction(std::make_shared<AffectData>(caster, "Action_Knight_Attack", stats, eStatType::Atk),
                             caster->transform(), caster->position());
  // Room for the live action and one finished action not yet swept out; keeping them all would
  // give 51.
  EXPECT_LE(manager.actionList.size(), 2u);
  EXPECT_EQ(manager.actionList.front(), live);
  BaseAction::CreateAction(std::make_shared<AffectData>(caster, "Action_Missing", stats, eStatType::Atk),
                           caster->transform(), caster->position());
  EXPECT_LE(manager.actionList.size(), 2u) << "a key without a row does nothing and is done";
}

}  // namespace
}  // namespace qm::testing
