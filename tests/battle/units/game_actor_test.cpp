// The actor base: facing, the hit gate, health bounds, the slide-hit rules,
// draw orders and the action-row lookup.
#include "battle/units/game_actor.h"

#include <gtest/gtest.h>

#include "battle/units/affect_data.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_view.h"
#include "battle_fixture.h"

namespace qm::testing {
namespace {

class GameActorTest : public BattleTest {};

TEST_F(GameActorTest, FlipNeedsATenthOfAUnitSidewaysAndTurnsOncePerSide) {
  UnitMonster* grunt = Monster("Monster_80001", {0, 0});
  GameActorModel& model = *grunt->UnitModel();
  struct Step {
    float x;
    bool facing;
  };
  // The steps build on each other, because the facing carries over. 0.09 is too small to turn, 0.1
  // itself is enough, -0.09 leaves the unit turned and -0.1 turns it back. The gap between the two
  // limits keeps a unit that moves almost straight up from flickering.
  const Step steps[] = {{0.09f, false}, {0.1f, true}, {0.5f, true}, {-0.09f, true}, {-0.1f, false}};
  for (const Step& s : steps) {
    grunt->SetFlip({s.x, 1, 0});
    EXPECT_EQ(model.IsFlipX, s.facing) << s.x;
  }
}

TEST_F(GameActorTest, HealthStaysWithinZeroAndItsMaximum) {
  UnitMonster* grunt = Monster("Monster_80001", {0, 0});
  GameActorModel& model = *grunt->UnitModel();
  // Negative damage does not work as a heal past the maximum: 100 + 50 stays 100.
  model.OnDamage(-50);
  EXPECT_FLOAT_EQ(model.HP(), 100);
  model.OnDamage(30);
  EXPECT_FLOAT_EQ(model.HP(), 70);
  // 70 - 500 stops at 0, and the maximum is untouched by any of the three calls.
  model.OnDamage(500);
  EXPECT_FLOAT_EQ(model.HP(), 0);
  EXPECT_FLOAT_EQ(model.HPMAX(), 100);
}

// Adds a monster that has a dead action, to compare with Monster_80001, which has none.
class DeadActionTest : public BattleTest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    asset.Row("Monster_80009", "Monster",
            R"("sling_type": "Stop", "stat_key": "Stat_80001", "action_key": "Action_Grunt_Attack",)"
            R"( "dead_action_key": "Action_Grunt_Dead")");
    asset.Row("Action_Grunt_Dead", "Action", R"("action_type": "Melee", "invoke_type": "Instant", "target_apply_type": "All")");
  }
};

TEST_F(DeadActionTest, ADeadUnitWithADeadActionTakesOnlyThatAction) {
  UnitMonster* dead = Monster("Monster_80009", {0, 0});
  UnitMonster* plain = Monster("Monster_80001", {2, 0});
  // Health is set directly, so the units count as dead without having gone through a killing hit.
  dead->UnitModel()->SetHP(0);
  plain->UnitModel()->SetHP(0);
  AffectData hit(plain, "Action_Grunt_Attack", plain->UnitModel()->GetActorData()->Ability, eStatType::Atk);
  // Differs from `hit` in both row and master: it is the dead unit's own action, the one its
  // dead_action_key names.
  AffectData own(dead, "Action_Grunt_Dead", dead->UnitModel()->GetActorData()->Ability, eStatType::Atk);
  AffectData invalid(plain, "", nullptr, eStatType::Atk);
  EXPECT_FALSE(dead->OnAffect(plain->transform(), hit));
  EXPECT_TRUE(dead->OnAffect(dead->transform(), own));
  EXPECT_TRUE(plain->OnAffect(dead->transform(), hit)) << "a dead unit without a Dead action still takes hits";
  // The same unit took `hit` just before, so the refusal here comes from the affect itself and not
  // from the unit being dead.
  EXPECT_FALSE(plain->OnAffect(dead->transform(), invalid));
}

TEST_F(GameActorTest, ASlideHitOutsideTheSlideMaskDoesNoDamageNorDoesOneOnASlidingCharacter) {
  UnitCharacter* shooter = Character("Card_70001", {0, -2});
  UnitCharacter* friendUnit = Character("Card_70001", {0, 0});
  UnitCharacter* sliding = Character("Card_70001", {2, 0}, eTeamType::Enemy);
  UnitMonster* grunt = Monster("Monster_80001", {-2, 0});
  // Starts the shooter's slide. Without a launch the hits below would all be ignored, as the last
  // check shows.
  shooter->OnShot();
  // The slide's mask is tested against a unit's layer, so both characters are put on their own
  // layer first.
  for (UnitCharacter* unit : {friendUnit, sliding}) unit->SetLayer(unit->UnitModel()->MyLayer());
  // Marks the enemy character as launched. It is on the other side, so what spares it is its own
  // slide and not the mask.
  sliding->UnitModel()->slingData->IsShot = true;
  friendUnit->OnSlideHit(*shooter, {0, 1, 0});
  EXPECT_FLOAT_EQ(friendUnit->UnitModel()->HP(), 200) << "own side is not in the slide's mask";
  sliding->OnSlideHit(*shooter, {1, 0, 0});
  EXPECT_FLOAT_EQ(sliding->UnitModel()->HP(), 200);
  // Refused hits do not count as crashes. The counter goes up only with the hit on the grunt
  // below.
  EXPECT_EQ(shooter->UnitModel()->slingData->crashCount, 0);
  grunt->OnSlideHit(*shooter, {-1, 0, 0});
  EXPECT_FLOAT_EQ(grunt->UnitModel()->HP(), 70) << "30 sling attack";
  EXPECT_EQ(shooter->UnitModel()->slingData->crashCount, 1);
  // Same shooter, same grunt, same direction: with the flag cleared the second hit takes nothing
  // and health stays at 70.
  shooter->UnitModel()->slingData->IsShot = false;
  grunt->OnSlideHit(*shooter, {-1, 0, 0});
  EXPECT_FLOAT_EQ(grunt->UnitModel()->HP(), 70) << "only while the shooter slides after launch";
}

TEST_F(GameActorTest, DrawOrderFromRadiusAtEntryAndFromHeightEveryTenFrames) {
  struct Case {
    float radius;
    int order;
  };
  UnitMonster* grunt = Monster("Monster_80001", {0, 0});
  GameUnitView& view = *grunt->UnitView();
  // The order falls from 200 to 100 as the radius goes from 5 to 15, so 10 gives 150. Outside that
  // span it is clamped: 20 stays at 100 and 0.5 at 200. Bigger units are thus drawn behind smaller
  // ones.
  for (const Case& c : {Case{5, 200}, Case{10, 150}, Case{15, 100}, Case{20, 100}, Case{0.5f, 200}}) {
    grunt->UnitModel()->Ability()->SetStat(eStatType::Radius, c.radius, true);
    // The qualified name calls the base class version even if the unit view overrides OnEnter, so
    // only the base entry step is measured.
    view.GameActorView::OnEnter(*grunt->UnitModel());
    EXPECT_EQ(view.sortOrder, c.order) << c.radius;
  }
  // The values fit 70 - 5 * y: height 12 gives 10 and height -12 gives 130. A unit lower on the
  // field is drawn in front.
  for (const auto& [y, order] : {std::pair{0.f, 70}, {12.f, 10}, {-12.f, 130}}) {
    view.transform().SetPosition({0, y, 0});
    // The order is recomputed only when the frame counter has reached its limit. Setting it to 10
    // makes the next step do the work at once, and the step then starts the count again at 1.
    view.curSortOrderFrame = 10;
    view.StepSortOrder();
    EXPECT_EQ(view.sortOrder, order) << y;
    EXPECT_EQ(view.curSortOrderFrame, 1);
  }
}

TEST_F(GameActorTest, OnlyTheEightActuationTypesHaveRows) {
  UnitCharacter* knight = Character("Card_70001", {0, 0});
  GameActorModel& model = *knight->UnitModel();
  EXPECT_NE(model.GetTableActionData(eActionActuationType::Attack), nullptr);
  EXPECT_NE(model.GetTableActionData(eActionActuationType::SlingAttack), nullptr);
  // A named type can have no row too, so callers must check for null even when they pass a proper
  // enumerator.
  EXPECT_EQ(model.GetTableActionData(eActionActuationType::SpecialAttack), nullptr);
  // 8 and -1 lie just outside the range 0 to 7. The lookup has to answer null for them instead of
  // indexing.
  EXPECT_EQ(model.GetTableActionData(eActionActuationType(8)), nullptr);
  EXPECT_EQ(model.GetTableActionData(eActionActuationType(-1)), nullptr);
}

}  // namespace
}  // namespace qm::testing
