// A unit walking by the shipped graphs answers at once: death, a push, a
// knockback and paralysis interrupt the walk, a slow applies to the walk
// under way, the lifetime drains while it walks; and a pooled unit that
// went back without its exit comes back whole.
#include <gtest/gtest.h>

#include <cmath>

#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/units/attack_motion.h"
#include "battle/units/battle_state_hash.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/skill_actor.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_view.h"
#include "battle_fixture.h"
#include "data/table_action.h"
#include "data/table_data.h"
#include "engine/behaviour/behaviour_graph.h"
#include "engine/core/time.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"

namespace qm::testing {
namespace {

class WalkingUnitTest : public BattleTest {
 protected:
  void LoadBattleTables() override {
    TableLoadResult result = Data::Tables().LoadFile(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/tbl_data.json");
    ASSERT_TRUE(result.ok) << result.message;
  }

  // A shipped knight launched up the field towards a grunt that stands (its
  // graph not started) at the edge of its sight, run until it walks.
  UnitCharacter* Walker(float x = 0) {
    grunt_ = Monster("Monster_10001", {x, 2.5f});
    UnitCharacter* knight = Shoot("Card_10001", {x, -5.2f}, {0, -0.2f, 0});
    if (!knight) return nullptr;
    for (int i = 0; i < 100 && !Walking(*knight); ++i) Frames(1);
    EXPECT_TRUE(Walking(*knight)) << "the knight walks after its slide";
    return knight;
  }
  static bool Walking(GameUnit& unit) {
    NavAgent2D* agent = unit.AIPath();
    GameUnitModel* model = unit.UnitModel();
    return agent && model && model->SlingMoveDuration <= 0 && agent->hasPath() &&
           (agent->velocity().x != 0 || agent->velocity().y != 0);
  }
  static Vector2 At(GameUnit& unit) { return battle::XY(unit.position()); }
  // How far the unit goes in `frames` steps.
  float Walked(GameUnit& unit, int frames) {
    Vector2 from = At(unit);
    Frames(frames);
    return Vector2::Distance(from, At(unit));
  }

  UnitMonster* grunt_ = nullptr;
};

TEST_F(WalkingUnitTest, AParalysedWalkerStopsWithinOneStepAndWalksOnAfter) {
  UnitCharacter* knight = Walker();
  ASSERT_NE(knight, nullptr);
  ASSERT_GT(Walked(*knight, 5), 0.05f);
  auto ability = grunt_->UnitModel()->GetActorData()->Ability;
  ability->SetStat(eStatType::EffectDuration, 1, true);
  knight->OnAbnormal("Abnormal_20003", grunt_, ability);
  ASSERT_TRUE(knight->UnitModel()->IsParalysis());
  Frames(1);
  EXPECT_LT(Walked(*knight, 20), 1e-3f) << "held where it stood";
  Frames(40);
  EXPECT_FALSE(knight->UnitModel()->IsParalysis());
  EXPECT_GT(Walked(*knight, 10), 0.05f) << "walks on once the paralysis ends";
}

TEST_F(WalkingUnitTest, ASlowAppliesToTheWalkUnderWay) {
  UnitCharacter* knight = Walker();
  ASSERT_NE(knight, nullptr);
  GameUnitModel& model = *knight->UnitModel();
  const float full = model.MoveSpeed();
  EXPECT_FLOAT_EQ(knight->AIPath()->speed(), full);
  model.Ability()->SetStatBonusRate(eStatType::MoveSpeed, "Test_Slow", -0.5f);
  Frames(1);
  EXPECT_FLOAT_EQ(knight->AIPath()->speed(), model.MoveSpeed());
  EXPECT_NEAR(model.MoveSpeed(), full * 0.5f, 1e-4);
  float slowed = Walked(*knight, 25);
  EXPECT_NEAR(slowed, model.MoveSpeed() * 0.5f, 0.1f) << "half a second at the slowed speed";
}

TEST_F(WalkingUnitTest, APushMovesAWalkerItsSlideDistanceAndItWalksOn) {
  UnitCharacter* knight = Walker(-3.5f);  // room to its right for the whole push
  ASSERT_NE(knight, nullptr);
  UnitCharacter* shooter = Character("Card_10001", {-3.5f, -5});
  ASSERT_NE(shooter, nullptr);
  GameUnitModel& model = *knight->UnitModel();
  Vector2 from = At(*knight);
  knight->OnSlideHit(*shooter, {1, 0, 0});
  // The distance the push's own slide gives: its speed over its time.
  float due = 0;
  for (int i = 0; i < 30 && model.SlingMoveDuration > 0; ++i) {
    due += model.SlingMoveSpeed() * 0.02f;
    Frames(1);
  }
  EXPECT_GT(due, 0.3f);
  float sideways = At(*knight).x - from.x;
  EXPECT_NEAR(sideways, due, 0.15f * due) << "pushed along the slide's direction";
  Frames(2);
  EXPECT_GT(Walked(*knight, 10), 0.05f) << "walks on after the push";
}

TEST_F(WalkingUnitTest, AShippedKnockbackMovesAWalkerAndItWalksOn) {
  UnitCharacter* knight = Walker();
  ASSERT_NE(knight, nullptr);
  GameUnitModel& model = *knight->UnitModel();
  const TableActionData* row = TableData::GetTableActionData("Action_21000102");
  float power = row ? row->knockback_power : 20.f;
  const float duration = TableData::GetDefineValue("DefineValue_ATTACK_KNOCKBACK_DURATION");
  // As the damage formula starts one, pushing the knight down the field.
  knight->SetVelocity(Vector3{0, -1, 0} * power);
  model.KnockbackDuration = duration;
  model.SetKnockBack(true);
  Vector2 from = At(*knight);
  // The knockback task's own sum: velocity x time left x step, until a step
  // moves 0.01 or less.
  float due = 0;
  for (float left = duration; left > 0; left -= 0.02f) {
    float step = power * left * 0.02f;
    if (step <= 0.01f) break;
    due += step;
  }
  EXPECT_GT(due, 0.2f) << "the shipped rows knock a unit back visibly";
  Frames(int(duration / 0.02f) + 2);
  EXPECT_FALSE(model.IsKnockBack());
  EXPECT_NEAR(from.y - At(*knight).y, due, 0.3f * due);
  EXPECT_GT(Walked(*knight, 10), 0.05f) << "walks on after the knockback";
}

TEST_F(WalkingUnitTest, AWalkersLifetimeDrainsAndDeathStopsItAtOnce) {
  UnitCharacter* knight = Walker();
  ASSERT_NE(knight, nullptr);
  GameUnitModel& model = *knight->UnitModel();
  model.Ability()->SetStat(eStatType::BattleTime, 20, true);
  const float max = model.HPMAX();
  float before = model.HP();
  Frames(50 + 1);
  EXPECT_TRUE(Walking(*knight)) << "still walking";
  EXPECT_NEAR(before - model.HP(), max / 20, max / 20 + 1e-3f) << "about a second of drain";
  EXPECT_GT(before - model.HP(), 0.f);
  Ref<UnitCharacter> k(knight);
  model.SetHP(0);
  Frames(1);
  ASSERT_TRUE(k);
  EXPECT_TRUE(knight->IsDying()) << "the death branch broke off the walk in one step";
  EXPECT_FALSE(knight->BehaviorTree()->IsRunning());
}

// Ten battles in one process, each cleared as a battle's end clears it (the
// registry, the actions, then the pool taken back whole, with the units still
// waiting in the slots among them). In battles 1, 2 and 10 every launched
// knight slides as far as in the first, can be targeted and strikes.
TEST_F(WalkingUnitTest, PooledUnitsComeBackWholeBattleAfterBattle) {
  Pool& pool = *PoolManager::ActorPool();
  float firstSlide = 0;
  for (int battle = 1; battle <= 10; ++battle) {
    SCOPED_TRACE("battle " + std::to_string(battle));
    UnitCharacter* waiting = Character("Card_10001", {1, -5});
    ASSERT_NE(waiting, nullptr);
    waiting->SetLayer(Reference::LAYER_IGNORERAYCAST());
    UnitMonster* grunt = Monster("Monster_10001", {0, 1});
    ASSERT_NE(grunt, nullptr);
    grunt->UnitModel()->Ability()->SetStat(eStatType::Hp, 100000, true);
    grunt->UnitModel()->SetHP(100000);
    UnitCharacter* knight = Shoot("Card_10001", {0, -5}, {0, -1.5f, 0});
    ASSERT_NE(knight, nullptr);
    GameUnitModel& model = *knight->UnitModel();
    EXPECT_TRUE(model.slingData && model.slingData->unit.Get() == knight) << "this life's slide";
    EXPECT_TRUE(model.attackMotionData && model.attackMotionData->unit.Get() == knight) << "this life's motion";
    Vector2 from = At(*knight);
    for (int i = 0; i < 100 && model.SlingMoveDuration >= 0; ++i) Frames(1);
    float slid = Vector2::Distance(from, At(*knight));
    if (battle == 1) firstSlide = slid;
    if (battle == 1 || battle == 2 || battle == 10) {
      EXPECT_GT(slid, 1.f);
      EXPECT_NEAR(slid, firstSlide, 1e-3f) << "the whole slide, as in the first battle";
      EXPECT_EQ(knight->layer(), model.MyLayer()) << "on its own layer, where it can be targeted";
      Collider2D* found = Physics2D::Get().OverlapCircle(At(*knight), 0.1f, 1 << model.MyLayer());
      EXPECT_TRUE(found && found->gameObject().GetComponent<GameActor>() == knight) << "an enemy's query finds it";
      float hp = grunt->UnitModel()->HP();
      Run(4);
      EXPECT_LT(grunt->UnitModel()->HP(), hp) << "the melee knight lunged and struck";
    }
    actors().Clear();
    ActionManager::Instance().Stop();
    pool.DespawnAll();
    EXPECT_FALSE(waiting->IsEntered()) << "the pool's clearing ran the waiting unit's exit";
    EXPECT_EQ(waiting->LeftoverOfEarlierLife(), "");
    EXPECT_EQ(knight->LeftoverOfEarlierLife(), "");
  }
}

// A unit row lacking the range and the speed its graph reads walks and
// reaches by the graph's own defaults instead of standing or reaching nowhere.
class RowDefaultsTest : public BattleTest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    asset.Row("Card_70030", "Card",
              R"("card_type": "Character", "grade_type": "Normal", "cost": 3, "name": "Straw", "card_key": "Character_70030",)"
              R"( "stat_key": "Stat_70030", "sprite_name": "Img_Knight")");
    asset.Row("Character_70030", "Character",
              R"("sling_type": "Stop", "attack_motion_type": "Melee", "attack_action_key": "Action_Knight_Attack")");
    asset.Row("Stat_70030", "Stat",
              R"("Hp": 200, "Atk": 20, "Radius": 0.5, "Sight": 10, "SlingMoveSpeed": 10, "SlingMoveDuration": 1, "AtkSpeed": 1)");
  }
};

TEST_F(RowDefaultsTest, ARowWithoutMoveSpeedOrRangeWalksAndReachesByTheGraphsDefaults) {
  Monster("Monster_80001", {0, 4});
  UnitCharacter* straw = Shoot("Card_70030", {0, -5}, {0, -0.5f, 0});
  ASSERT_NE(straw, nullptr);
  Run(1);
  Blackboard& board = straw->BehaviorTree()->GetBlackboard();
  EXPECT_GT(board.Get<float>("moveSpeed"), 0.f);
  EXPECT_FLOAT_EQ(straw->AIPath()->speed(), board.Get<float>("moveSpeed"));
  EXPECT_GT(board.Get<float>("attackRange"), 0.f);
  Vector2 from = battle::XY(straw->position());
  Run(1);
  EXPECT_GT(Vector2::Distance(from, battle::XY(straw->position())), 0.5f) << "it walks";
}

TEST_F(WalkingUnitTest, HealingRainTicksAsManyTimesAsItsRowSays) {
  UnitCharacter* knight = Character("Card_10001", {0, 0});
  ASSERT_NE(knight, nullptr);
  knight->SetLayer(knight->UnitModel()->MyLayer());
  GameUnitModel& model = *knight->UnitModel();
  model.Ability()->SetStat(eStatType::Hp, 100000, true);
  model.SetHP(1);
  CardData* card = game().GetCardData("Card_20002");
  ASSERT_NE(card, nullptr);
  SkillActor* rain = actors().CloneSkill(*card, eTeamType::Mine);
  ASSERT_NE(rain, nullptr);
  rain->SetPosition({0, -4, 0});
  // The landing row repeats every interval while its duration has not passed.
  const TableActionData* landing = TableData::GetTableActionData("Action_2000201");
  ASSERT_NE(landing, nullptr);
  AbilityData& stats = *rain->Model()->Ability();
  float duration = stats.GetStat(landing->duration_stat_type_value);
  float interval = landing->interval_stat_type == eStatType::None ? 1 : stats.GetStat(landing->interval_stat_type);
  ASSERT_GT(duration, 1.f);
  const int due = int(std::floor(duration / interval)) + 1;
  rain->OnShot({0, 0, 0});
  rain->OnInactive();
  int heals = 0;
  float last = model.HP();
  for (int i = 0; i < 50 * int(duration + 4); ++i) {
    Frames(1);
    if (model.HP() > last + 1e-3f) ++heals;
    last = model.HP();
  }
  // The last tick falls on the duration's boundary, which the frame times
  // may pass by a hair.
  EXPECT_GE(heals, int(std::ceil(duration / interval)));
  EXPECT_LE(heals, due);
  EXPECT_FALSE(PoolManager::ActorPool()->IsSpawned(*rain)) << "the card leaves once its rain has ended";
  EXPECT_TRUE(ActionManager::Instance().actionList.empty() ||
              !ActionManager::Instance().actionList.back()->isRunning);
}

TEST_F(WalkingUnitTest, TheMirrorMonsterCopiesItselfOnlyUpToItsRowsLimit) {
  UnitCharacter* knight = Character("Card_10001", {0, -3});
  ASSERT_NE(knight, nullptr);
  knight->SetLayer(knight->UnitModel()->MyLayer());
  knight->UnitModel()->Ability()->SetStat(eStatType::Hp, 1e9f, true);
  knight->UnitModel()->SetHP(1e9f);
  UnitMonster* mirror = Throw("Monster_10050", {0, 1}, {0, 0.5f, 0});
  ASSERT_NE(mirror, nullptr);
  const int limit = int(mirror->UnitModel()->Ability()->GetStat(eStatType::EffectApplyCount));
  ASSERT_GT(limit, 1) << "the shipped row gives the copy a limit";
  auto count = [&] {
    int n = 0;
    for (GameActor* m : actors().MonsterDict.Snapshot())
      if (m->IsAlive() && m->ActorModel()->Key() == "Monster_10050") ++n;
    return n;
  };
  int most = 0;
  for (int i = 0; i < 50 * 60; ++i) {
    Frames(1);
    most = std::max(most, count());
  }
  EXPECT_LE(most, limit);
  EXPECT_GT(most, 1) << "its special still copies it";
}

TEST_F(WalkingUnitTest, AScarecrowStrikesAndDrains) {
  UnitMonster* grunt = Monster("Monster_10001", {0, 1.5f});
  ASSERT_NE(grunt, nullptr);
  grunt->UnitModel()->Ability()->SetStat(eStatType::Hp, 100000, true);
  grunt->UnitModel()->SetHP(100000);
  // Its slide ends short of the grunt, within its sight of 3.
  UnitCharacter* scarecrow = Shoot("Card_110002", {0, -2.5f}, {0, -0.2f, 0});
  ASSERT_NE(scarecrow, nullptr);
  const float hp = scarecrow->UnitModel()->HP();
  Run(6);
  EXPECT_LT(grunt->UnitModel()->HP(), 100000.f) << "it struck";
  EXPECT_LT(scarecrow->UnitModel()->HP(), hp) << "its lifetime drains";
}

// The same seeded duel in a fresh world at a window's frame rate: the
// battle's fixed steps make every rate play what a headless run plays.
class DuelAtRate : public WalkingUnitTest {
 public:
  void TestBody() override {}
  struct Result {
    std::vector<uint64_t> checkpoints;  // the duel's state every 0.1 s
    int steps = 0;                       // fixed steps until one fell
    float knightHp = 0, gruntHp = 0;
  };
  Result Duel(int hz) {
    SetUp();
    Result r;
    engine.SetFrameClock(std::make_unique<FixedFrameClock>(1.0 / hz));
    engine.randoms().SetSeed(11);
    UnitMonster* grunt = Throw("Monster_10001", {0, 4}, {0, 1, 0});
    UnitCharacter* knight = Shoot("Card_10001", {0, -5}, {0, -5, 0});
    Ref<UnitMonster> g(grunt);
    Ref<UnitCharacter> k(knight);
    const int perCheck = hz / 10;
    for (int check = 0; check < 10 * 60; ++check) {
      Frames(perCheck);
      bool over = !(g && g->IsAlive() && k && k->IsAlive());
      r.checkpoints.push_back(BattleStateHash());
      if (over) {
        r.steps = (check + 1) * 5;
        break;
      }
    }
    r.knightHp = k ? k->UnitModel()->HP() : 0;
    r.gruntHp = g ? g->UnitModel()->HP() : 0;
    TearDown();
    return r;
  }
};

TEST(DuelFrameRates, ADuelAt30And50And60HzEndsOnTheSameStepWithTheSameHealth) {
  std::vector<DuelAtRate::Result> results;
  for (int hz : {50, 30, 60}) {
    DuelAtRate duel;
    results.push_back(duel.Duel(hz));
    ASSERT_GT(results.back().steps, 0) << hz << " Hz: one of them fell within a minute";
  }
  for (std::size_t i = 1; i < results.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(results[i].steps, results[0].steps);
    EXPECT_EQ(results[i].knightHp, results[0].knightHp);
    EXPECT_EQ(results[i].gruntHp, results[0].gruntHp);
    EXPECT_EQ(results[i].checkpoints, results[0].checkpoints);
  }
}

}  // namespace
}  // namespace qm::testing
