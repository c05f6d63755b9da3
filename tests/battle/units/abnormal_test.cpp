// Status effects: one entry per key, the four actuations and their timers,
// stat changes and the crowd-control kinds.
#include "battle/units/abnormal_tasks.h"

#include <gtest/gtest.h>

#include "battle/units/sling_data.h"
#include "battle/units/unit_view.h"
#include "app/reference.h"
#include "battle_fixture.h"

namespace qm::testing {
namespace {

// Sets a caster and a monster facing each other and applies effects from one to the other. The
// numbers of an effect come from the caster's stat block, so a test tunes an effect by writing to
// stats before it calls Apply.
class AbnormalTest : public BattleTest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    auto row = [&](const std::string& key, const std::string& columns) { asset.Row(key, "Abnormal", columns); };
    // Rows with this prefix take their length from the caster's EffectDuration, which SetUp puts
    // at 3 seconds. The Invoke and Permanent rows go without it.
    const std::string timed = R"("duration_stat_type": "EffectDuration", )";
    row("Abnormal_Slow", timed + R"("abnormal_type": "StatChange", "sour_stat_type": "AtkRate", "dest_stat_type": "Atk",)"
                                 R"( "actuation_type": "Duration")");
    row("Abnormal_SlowAcc", timed + R"("abnormal_type": "StatChange", "sour_stat_type": "AtkRate", "dest_stat_type": "Atk",)"
                                    R"( "actuation_type": "DurationAccumulate")");
    row("Abnormal_Heal", timed + R"("abnormal_type": "StatChange", "sour_stat_type": "HpRecovery", "dest_stat_type": "Hp",)"
                                 R"( "actuation_type": "Duration")");
    row("Abnormal_Poison", timed + R"("abnormal_type": "StatChange", "sour_stat_type": "PoisonRate", "dest_stat_type": "Hp",)"
                                   R"( "actuation_type": "Duration")");
    row("Abnormal_Haste", timed + R"("abnormal_type": "StatChange", "sour_stat_type": "AtkSpeedRate", "dest_stat_type": "AtkSpeed",)"
                                  R"( "actuation_type": "Duration")");
    row("Abnormal_Frost", timed + R"("abnormal_type": "CrowdControl", "crowd_control_type": "Frost", "actuation_type": "Duration")");
    row("Abnormal_Paralysis", timed + R"("abnormal_type": "CrowdControl", "crowd_control_type": "Paralysis", "actuation_type": "Duration")");
    row("Abnormal_Charm", timed + R"("abnormal_type": "CrowdControl", "crowd_control_type": "Facination", "actuation_type": "Duration")");
    row("Abnormal_Death", R"("abnormal_type": "CrowdControl", "crowd_control_type": "Death", "actuation_type": "Invoke")");
    row("Abnormal_Split", R"("abnormal_type": "CrowdControl", "crowd_control_type": "Split", "actuation_type": "Invoke")");
    row("Abnormal_Recruits", R"("abnormal_type": "CrowdControl", "crowd_control_type": "RecruitsAttackSpeed", "dest_stat_type": "AtkSpeed",)"
                             R"( "actuation_type": "Permanent")");
    row("Abnormal_Mirror", R"("abnormal_type": "CrowdControl", "crowd_control_type": "Mirror", "actuation_type": "Permanent")");
    // The splitting monster and the kind it splits into both need a row of their own.
    for (const char* key : {"Monster_10031", "Monster_10024"})
      asset.Row(key, "Monster", R"("sling_type": "Stop", "stat_key": "Stat_80001", "action_key": "Action_Grunt_Attack")");
  }
  void SetUp() override {
    BattleTest::SetUp();
    caster = Character("Card_70001", {0, -4});
    // This is the caster's live block, shared and not copied, so later writes to it are also seen
    // through the caster.
    stats = caster->UnitModel()->GetActorData()->Ability;
    stats->SetStat(eStatType::EffectDuration, 3, true);
    target = Monster("Monster_80001", {0, 2});
  }
  // Applies the effect to the given unit, or to target when none is given, with the caster as its
  // source.
  void Apply(const std::string& key, GameUnit* on = nullptr) { (on ? on : target)->OnAbnormal(key, caster, stats); }
  bool Holds(const std::string& key) const { return target->UnitModel()->FindAbnormal(key) != nullptr; }
  // Runs until the entry is gone; the scaled time of its removal.
  float EndTime(const std::string& key) {
    // The cap of 600 frames keeps an entry that never ends from hanging the test. An entry already
    // gone returns the present time at once.
    for (int i = 0; i < 600 && Holds(key); ++i) Frames(1);
    return float(engine.time().time);
  }

  UnitCharacter* caster = nullptr;
  std::shared_ptr<AbilityData> stats;
  UnitMonster* target = nullptr;
};

TEST_F(AbnormalTest, ADurationKeepsItsFirstStartAndAnAccumulatingOneRestarts) {
  stats->SetStat(eStatType::AtkRate, -0.5f, true);
  Apply("Abnormal_Slow");
  Apply("Abnormal_SlowAcc");
  // The two effects file their rates under separate keys, so both halve the attack: 10 x 0.5 x 0.5
  // = 2.5.
  EXPECT_FLOAT_EQ(target->UnitModel()->Ability()->GetStat(eStatType::Atk), 10 * 0.5f * 0.5f);
  // Both effects have about one second left when they are applied again. The plain one still ends
  // near 3 s, while the accumulating one starts afresh and ends near 2 + 3 = 5 s.
  Run(2);
  Apply("Abnormal_Slow");
  Apply("Abnormal_SlowAcc");
  EXPECT_EQ(target->UnitModel()->AbnormalDic.size(), 2u) << "one entry per key";
  // The shorter effect has to be awaited first, because EndTime moves the clock. In the other
  // order it would be long gone and the call would report the later time.
  EXPECT_NEAR(EndTime("Abnormal_Slow"), 2.95f, 0.03f);
  EXPECT_NEAR(EndTime("Abnormal_SlowAcc"), 4.95f, 0.03f);
  EXPECT_FLOAT_EQ(target->UnitModel()->Ability()->GetStat(eStatType::Atk), 10) << "both rates back to 0";
}

TEST_F(AbnormalTest, AHealAppliesAgainWhilePresentAPoisonDoesNot) {
  target->UnitModel()->SetHP(50);
  stats->SetStat(eStatType::HpRecovery, 10, true);
  stats->SetStat(eStatType::PoisonRate, 0.1f, true);
  Apply("Abnormal_Heal");
  Apply("Abnormal_Heal");
  // Each application adds 10 at once: 50 + 10 + 10 = 70.
  EXPECT_FLOAT_EQ(target->UnitModel()->HP(), 70);
  Apply("Abnormal_Poison");
  Apply("Abnormal_Poison");
  // The poison takes a tenth of the current HP, 70 - 7 = 63. A second bite would have left 56.7.
  EXPECT_FLOAT_EQ(target->UnitModel()->HP(), 63);
  // 95 + 10 would be 105, so this heal has to be cut at the maximum.
  target->UnitModel()->SetHP(95);
  Apply("Abnormal_Heal");
  EXPECT_FLOAT_EQ(target->UnitModel()->HP(), 100) << "never above the maximum";
}

TEST_F(AbnormalTest, FrostRemovalRestoresOnlyItsOwnRatesAndParalysisEndsAtFullSpeed) {
  stats->SetStat(eStatType::MoveSpeedRate, -0.5f, true);
  stats->SetStat(eStatType::AtkSpeedRate, 0.3f, true);
  GameUnitModel& model = *target->UnitModel();
  // Haste and frost both raise the attack speed factor by 0.3, but under different keys, so
  // removing one can be told from removing both.
  Apply("Abnormal_Haste");
  Apply("Abnormal_Frost");
  EXPECT_FLOAT_EQ(model.Ability()->GetStat(eStatType::MoveSpeed), 1) << "1 x 0.5, at the lower bound";
  // The time scale falls by as much as the attack speed factor exceeds 1: 1.3 x 1.3 = 1.69 gives 1
  // - 0.69 = 0.31. With haste alone it is 1 - 0.3 = 0.7.
  EXPECT_NEAR(model.AnimationTimeScale, 1 - 0.69f, 1e-4) << "attack speed x 1.3 x 1.3";
  target->SubAbnormal("Abnormal_Frost");
  EXPECT_FLOAT_EQ(model.Ability()->GetStatBonusRate(eStatType::AtkSpeed, "Abnormal_Haste"), 0.3f);
  EXPECT_NEAR(model.AnimationTimeScale, 0.7f, 1e-4) << "recomputed from the haste left";
  Apply("Abnormal_Frost");
  Apply("Abnormal_Paralysis");
  EXPECT_FLOAT_EQ(model.AnimationTimeScale, 0);
  // Ending the paralysis writes the full scale and does not recompute it from the remaining rates,
  // which would give 0.31 again.
  target->SubAbnormal("Abnormal_Paralysis");
  EXPECT_FLOAT_EQ(model.AnimationTimeScale, 1) << "even with frost still on";
  EXPECT_TRUE(Holds("Abnormal_Frost"));
}

TEST_F(AbnormalTest, ACharmFailsOnANewUnitOnceTheCasterHasCharmedItsCountButRefreshesACharmedOne) {
  // The caster may hold one charmed unit at a time, so the second monster is refused and gets no
  // entry.
  stats->SetStat(eStatType::EffectApplyCount, 1, true);
  UnitMonster* other = Monster("Monster_80001", {2, 2});
  Apply("Abnormal_Charm");
  EXPECT_EQ(target->Target.Get(), caster);
  Apply("Abnormal_Charm", other);
  EXPECT_EQ(other->UnitModel()->FindAbnormal("Abnormal_Charm"), nullptr);
  // Clearing the target by hand makes the second application visible. The limit is already reached
  // here, yet a unit on the caster's list is accepted, and it is not listed twice.
  target->Target.Reset();
  Apply("Abnormal_Charm");
  EXPECT_EQ(target->Target.Get(), caster) << "re-applied on the unit already charmed";
  EXPECT_EQ(caster->UnitModel()->AbnormalFacinationTargetList.size(), 1u);
  // Removal undoes both sides: the monster lets go of its target, and the caster's list loses the
  // unit, which frees the place for another charm.
  target->SubAbnormal("Abnormal_Charm");
  EXPECT_EQ(target->Target.Get(), nullptr);
  EXPECT_TRUE(caster->UnitModel()->AbnormalFacinationTargetList.empty());
}

TEST_F(AbnormalTest, RecruitsStopAddingAtMinusHalfAndKeepTheirRate) {
  // The step is read from the unit that carries the effect, not from the caster's stats.
  target->UnitModel()->Ability()->SetStat(eStatType::AtkSpeedIncreaseRatePerSec, 0.2f, true);
  // The limit is tested before a step is taken. At -0.4 another step is still allowed and leads to
  // -0.6, past the half; the fourth and fifth calls then change nothing.
  for (int i = 0; i < 5; ++i) Apply("Abnormal_Recruits");
  EXPECT_NEAR(target->UnitModel()->Ability()->GetStatBonusRate(eStatType::AtkSpeed, "AbnormalRecruitsAttackSpeed"),
              -0.6f, 1e-5)
      << "-0.2, -0.4, -0.6, then refused";
  // The rate is filed under a fixed name instead of the row key, and it outlives the entry that
  // caused it.
  target->SubAbnormal("Abnormal_Recruits");
  EXPECT_NEAR(target->UnitModel()->Ability()->GetStatBonusRate(eStatType::AtkSpeed, "AbnormalRecruitsAttackSpeed"),
              -0.6f, 1e-5);
}

TEST_F(AbnormalTest, DeathLeavesTheUnitAtZeroAndKindsWithoutATaskChangeNothing) {
  // The first key has a row whose kind starts no task, the second has no row here. Neither may
  // leave an entry behind.
  Apply("Abnormal_Mirror");
  Apply("Abnormal_Nothing");
  EXPECT_TRUE(target->UnitModel()->AbnormalDic.empty());
  target->OnAbnormal("Abnormal_Death", nullptr, stats);
  EXPECT_FLOAT_EQ(target->UnitModel()->HP(), 100) << "no master, nothing";
  Apply("Abnormal_Death");
  EXPECT_FLOAT_EQ(target->UnitModel()->HP(), 0);
  EXPECT_TRUE(target->UnitModel()->AbnormalDic.empty()) << "an invoked effect is not stored";
}

TEST_F(AbnormalTest, ASplittingMonsterThrowsTwoClonesSidewaysThatNeverSplitAgain) {
  UnitMonster* splitter = Monster("Monster_10031", {0, 0});
  // Splits come from a dying monster, already off the hit layers.
  splitter->SetLayer(Reference::LAYER_IGNORERAYCAST());
  // The monster is its own caster, so its own stat block feeds the split.
  splitter->OnAbnormal("Abnormal_Split", splitter, splitter->UnitModel()->GetActorData()->Ability);
  std::vector<UnitMonster*> clones;
  for (UnitMonster* m : actors().MonsterDict.Snapshot())
    if (m->UnitModel()->Key() == "Monster_10024") clones.push_back(m);
  ASSERT_EQ(clones.size(), 2u);
  EXPECT_FLOAT_EQ(clones[0]->UnitModel()->SlingDirection.x, 1) << "the first is thrown with (-1, 0): it slides to +x";
  EXPECT_FLOAT_EQ(clones[1]->UnitModel()->SlingDirection.x, -1);
  for (UnitMonster* c : clones) {
    EXPECT_TRUE(c->UnitModel()->isSplit);
    EXPECT_TRUE(c->UnitModel()->slingData->IsShot);
    // No frame has run since the split, so both clones still stand at the splitter's x.
    EXPECT_NEAR(c->position().x, 0, 1e-3);
  }
  size_t before = actors().MonsterDict.size();
  // The clone carries the isSplit mark, which has to stop it here, or each split would breed
  // further ones.
  clones[0]->OnAbnormal("Abnormal_Split", clones[0], clones[0]->UnitModel()->GetActorData()->Ability);
  EXPECT_EQ(actors().MonsterDict.size(), before);
  // Half a second of sliding shows that the clones really move apart along x, and hardly at all
  // along y.
  Run(0.5f);
  EXPECT_LT(clones[1]->position().x, -0.3f);
  EXPECT_GT(clones[0]->position().x, 0.3f);
  EXPECT_NEAR(clones[0]->position().y, 0, 0.2f);
}

}  // namespace
}  // namespace qm::testing
