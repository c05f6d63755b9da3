// The shot controllers on real units in the walled test field: the pull and
// its limits, the angle limit, the sweep's destination for circles and
// boxes, the arena slow-down and banner, release with and without mana,
// reset, the launch record and the skill controller's centre-line sweep.
#include <gtest/gtest.h>

#include <cmath>

#include "aiming_fixture.h"
#include "app/localize_manager.h"
#include "app/pool_manager.h"
#include "battle/flow/aiming/shot_param.h"
#include "battle/flow/aiming/ui_game_launch_phase_effect.h"
#include "data/card_data.h"
#include "data/localize_names.h"
#include "engine/core/transform.h"
#include "foundation/util_wait.h"
#include "engine/ui/label.h"
#include "ui/ui_toast.h"

namespace qm::testing {
namespace {

// Works on the controllers directly, with no slot around them. Aim leaves the finger down, so a
// test has to end the aim itself: with OnPointerUp for a release, or with OnReset for an aim that
// is given up.
class ShotControllerTest : public AimingTest {
 protected:
  // The check for an actor is an EXPECT, so a card that yields none marks the test as failed but
  // still hands the controller back to the caller.
  ShotControllerCharacter& Knight(const std::string& card = "Card_70001", eTeamType team = eTeamType::Mine,
                                  Vector2 at = {0, -4}) {
    auto& controller = MakeController<ShotControllerCharacter>(at, team);
    Mount(controller, card);
    EXPECT_TRUE(controller.IsShotActor()) << card;
    return controller;
  }
  // A controller without an indicator counts as showing nothing. A line's View is empty once the
  // line has gone back to the pool, so it is tested before its active flag is read.
  static bool AnyLineShown(const BaseShotController& controller) {
    if (!controller.Indicator) return false;
    for (auto& line : controller.Indicator->contorllerList)
      if (line->View && line->View->gameObject().activeSelf()) return true;
    return false;
  }
};

// Length and validity are separate results: a forward drag of 1 still gives a pull of 4, and only
// IsShotControll turns false. A pull of 0.19 is refused and 0.2 is accepted. Forward is mirrored
// for the opponent, while a sideways drag is valid for both teams.
TEST_F(ShotControllerTest, PullFromTheDragDistance) {
  // The Knight pulls up to 10 (slide speed 10 x 1 s), so a drag of d gives 4d, clamped at 10.
  struct Case {
    eTeamType team;
    Vector2 drag;
    float pull;
    bool valid;
  };
  const Case cases[] = {
      {eTeamType::Mine, {0, -0.05f}, 0.2f, true},      {eTeamType::Mine, {0, -0.0475f}, 0.19f, false},
      {eTeamType::Mine, {1, 0}, 4, true},              {eTeamType::Enemy, {1, 0}, 4, true},
      {eTeamType::Mine, {0, -1.25f}, 5, true},         {eTeamType::Mine, {0, -2.5f}, 10, true},
      {eTeamType::Mine, {-3, -4}, 10, true},           {eTeamType::Mine, {0, 1}, 4, false},
      {eTeamType::Enemy, {0, 1}, 4, true},             {eTeamType::Enemy, {0, -1}, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "team " << int(c.team) << " drag " << c.drag.x << "," << c.drag.y);
    ShotControllerCharacter& controller = Knight("Card_70001", c.team, {0, c.team == eTeamType::Enemy ? 4.f : -4.f});
    // Pressing away from the origin shows that the drag is measured from the press. With the drag
    // (-3, -4) the finger ends at (-2, -3), yet the length used is 5, which would give 20 and is
    // clamped to 10.
    Vector2 press{1, 1};
    Aim(controller, press, press + c.drag);
    EXPECT_NEAR(controller.direction.Magnitude(), c.pull, 1e-4f);
    EXPECT_EQ(controller.IsShotControll(), c.valid);
    // The opponent's aim is never drawn, even when its pull is valid.
    EXPECT_EQ(AnyLineShown(controller), c.valid && c.team == eTeamType::Mine);
    Vector3 pose = controller.ShotActor()->localPosition();
    Vector2 o = controller._objectDirection;
    if (!c.valid) {
      EXPECT_EQ(pose, Vector3{}) << "an invalid pull shows the card at rest";
    } else if (c.team == eTeamType::Mine) {
      EXPECT_NEAR(pose.x, o.x, 1e-4f);
      EXPECT_NEAR(pose.y, o.y, 1e-4f);
    } else {
      // The opponent's card moves by half the shown pull and shrinks as it goes: at o.y = 0.4 it
      // sits at 0.2 with a scale of 0.92. A sideways pull has o.y = 0 and leaves the scale at 1.
      EXPECT_NEAR(pose.y, o.y * 0.5f, 1e-4f);
      EXPECT_NEAR(controller.ShotActor()->transform().localScale().x, 1 - o.y * 0.2f, 1e-4f);
    }
    EXPECT_LE(o.Magnitude(), 1.0001f) << "the shown pull stays within a unit";
    controller.OnReset();
    controller.OnClear();
  }
}

TEST_F(ShotControllerTest, LaunchAngleIsLimitedToHalfTheSetting) {
  ShotControllerCharacter& controller = Knight();
  struct Case {
    Vector2 pull;
    float angle;
  };
  // 90 degrees allowed: 45 on either side of straight up.
  const Case cases[] = {{{0, -1}, 0}, {{1, 0}, 45}, {{-1, 0}, 315}, {{0.2f, -1}, 11.31f}, {{1, -1}, 45}, {{-1, 1}, 315}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pull.x << "," << c.pull.y);
    EXPECT_NEAR(controller.GetSlingAngle({c.pull.x, c.pull.y, 0}), c.angle, 0.01f);
  }
  // A pull straight right launches up and to the left at 45 degrees.
  Aim(controller, {0, 0}, {1, 0});
  // The launch runs opposite to the pull, so the direction is read from the controller's own
  // position. The limited angle of 45 turns the pull of 4 into an end near (-2.83, -1.17).
  Vector2 along = (controller.worldDestPosition - Vector2{0, -4}).Normalized();
  EXPECT_NEAR(along.x, -std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(along.y, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR((controller.worldDestPosition - Vector2{0, -4}).Magnitude(), 4, 1e-3f) << "nothing met: the aim end";
}

// The destination is the centre of the swept shape at first contact and not the contact point
// itself, so each expected value is the obstacle's face less half the shape's size.
TEST_F(ShotControllerTest, DestinationIsWhereTheSweptShapeFirstTouches) {
  SetMana(eTeamType::Mine, 10);
  // A circle of the Knight's radius 0.5 straight up to the top wall (face at 6).
  ShotControllerCharacter& knight = Knight();
  // The full pull of 10 could reach y = 6 from -4, but the circle touches the wall after 9.5.
  Aim(knight, {0, 0}, {0, -2.5f});
  EXPECT_NEAR(knight.worldDestPosition.x, 0, 1e-3f);
  EXPECT_NEAR(knight.worldDestPosition.y, 5.5f, 0.01f);
  ASSERT_TRUE(knight.LastHit());
  knight.OnReset();

  // A monster on the line stops it short.
  ASSERT_NE(Monster("Monster_80001", {0, 2}), nullptr);
  Aim(knight, {0, 0}, {0, -2.5f});
  // The circles touch with their centres 1 apart: the monster at y = 2 leaves the Knight at y = 1.
  EXPECT_NEAR(knight.worldDestPosition.y, 1.0f, 0.01f);
  knight.OnReset();

  // The skill's 0.1 box up to the wall: the hit point plus half the box.
  auto& skill = MakeController<ShotControllerSkill>({2, -4}, eTeamType::Mine);
  // The area of 2 by 4 only decides the range type. The sweep uses the thin box, which at x = 2
  // also passes the monster standing at x = 0.
  MountSkill(skill, "Card_70020", "Skill_70020", 0, {2, 4});
  EXPECT_EQ(skill.RangeType, eShotRangeType::Rectangle);
  Aim(skill, {0, 0}, {0, -2.5f});
  EXPECT_NEAR(skill.worldDestPosition.x, 2, 1e-3f);
  EXPECT_NEAR(skill.worldDestPosition.y, 5.95f, 0.01f);
  skill.OnReset();

  // A short pull that meets nothing ends at the aim end.
  Aim(knight, {0, 0}, {0, -0.5f});
  // The pull is 2, so the circle ends at y = -2 and its front at -1.5, well short of the monster
  // that is still on the line.
  EXPECT_FALSE(knight.LastHit());
  EXPECT_NEAR(knight.worldDestPosition.y, -2, 1e-3f);
}

// Only x of the destination is overwritten; y stays 2.8 for every key. The two keys on the centre
// line share their beginning, and Skill_70020 is the contrast that keeps its aimed x.
TEST_F(ShotControllerTest, SkillOfTheCentreLineSweepsAtXZero) {
  struct Case {
    std::string key;
    float destX;
  };
  // A pull of 7.6 up and to the left of straight down (26.6 degrees): from
  // (2, -4) the aim end is (-1.4, 2.8), forced onto x = 0 for the centre line.
  const Case cases[] = {{"Skill_10008", 0}, {"Skill_100080", 0}, {"Skill_70020", -1.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto& skill = MakeController<ShotControllerSkill>({2, -4}, eTeamType::Mine);
    MountSkill(skill, "Card_70020", c.key, 3, {});
    EXPECT_EQ(skill.RangeType, eShotRangeType::Circle);
    Aim(skill, {0, 0}, {0.5f, -1});
    EXPECT_NEAR(skill.worldDestPosition.x, c.destX, 1e-3f);
    EXPECT_NEAR(skill.worldDestPosition.y, 2.8f, 1e-3f);
    // Forcing the destination must not bend the card's own pose: 0.2 is the sideways drag of 0.5
    // divided by 2.5, the same as without the centre line.
    EXPECT_NEAR(skill._objectDirection.x, 0.2f, 1e-3f) << "the shown pull keeps its own direction";
    skill.OnReset();
  }
}

// The range type is state that outlives a mount. A radius of 0 with an empty box names no shape,
// so the Rectangle of the mount before stays; a radius of 1.5 then switches it to Circle. A
// controller that is mounted again therefore depends on what it held earlier.
TEST_F(ShotControllerTest, SkillAreaKindKeepsThePreviousShapeWithoutStats) {
  auto& skill = MakeController<ShotControllerSkill>({0, -4}, eTeamType::Mine);
  MountSkill(skill, "Card_70020", "Skill_70020", 0, {2, 4});
  EXPECT_EQ(skill.RangeType, eShotRangeType::Rectangle);
  MountSkill(skill, "Card_70020", "Skill_70020", 0, {});
  EXPECT_EQ(skill.RangeType, eShotRangeType::Rectangle);
  MountSkill(skill, "Card_70020", "Skill_70020", 1.5f, {});
  EXPECT_EQ(skill.RangeType, eShotRangeType::Circle);
}

TEST_F(ShotControllerTest, ArenaSlowsWhileAnAffordableAimIsHeldAndEveryExitRestores) {
  Pool& effects = *PoolManager::EffectPool();
  SetMana(eTeamType::Mine, 5);
  ShotControllerCharacter& controller = Knight();
  Aim(controller, {0, 0}, {0, -1});
  EXPECT_FLOAT_EQ(Util::timeScale(), 0.1f);
  ASSERT_TRUE(controller.launchEffect);
  EXPECT_TRUE(effects.IsSpawned(*controller.launchEffect.Get()));
  EXPECT_EQ(controller.launchEffect->slingTypeText, LocalizeNames::Localize(eSlingType::Reflect));
  ASSERT_TRUE(controller.launchEffect->TextSlingType) << "the template's label is bound";
  EXPECT_EQ(controller.launchEffect->TextSlingType->text(), controller.launchEffect->slingTypeText);

  // Into an invalid pull and back.
  controller.OnPointerDrag({0, 0.5f, 0});
  controller.UpdateDrag();
  EXPECT_FLOAT_EQ(Util::timeScale(), 1);
  EXPECT_FALSE(controller.launchEffect);
  controller.OnPointerDrag({0, -1, 0});
  controller.UpdateDrag();
  EXPECT_FLOAT_EQ(Util::timeScale(), 0.1f);

  // Input switched off mid-aim: nothing launched, everything put back.
  controller.OnReset();
  // A reset ends the aim but keeps the card: the actor stays mounted, and the same controller is
  // aimed again below without a new mount.
  EXPECT_FLOAT_EQ(Util::timeScale(), 1);
  EXPECT_FALSE(controller.launchEffect);
  EXPECT_EQ(controller.direction, Vector2{});
  EXPECT_TRUE(controller.IsShotActor());
  EXPECT_EQ(LastGame("CharacterShot"), nullptr);
  EXPECT_FALSE(AnyLineShown(controller));

  // Too little mana: aiming is drawn, the game runs on.
  SetMana(eTeamType::Mine, 2);
  Aim(controller, {0, 0}, {0, -1});
  EXPECT_FLOAT_EQ(Util::timeScale(), 1);
  EXPECT_TRUE(AnyLineShown(controller));
  EXPECT_FALSE(controller.launchEffect);
  // This release is refused for lack of mana, so the card is still there for the PvP part.
  controller.OnPointerUp();

  // In PvP aiming never changes the time scale.
  game().DungeonType = eDungeonType::PvP;
  SetMana(eTeamType::Mine, 5);
  // The scale of 0.5 differs both from the slow-down's 0.1 and from the normal 1, so neither
  // slowing at the start nor restoring at the end could pass unnoticed.
  Util::SetTimeScale(0.5f);
  Aim(controller, {0, 0}, {0, -1});
  EXPECT_FLOAT_EQ(Util::timeScale(), 0.5f);
  EXPECT_FALSE(controller.launchEffect);
  controller.OnReset();
  EXPECT_FLOAT_EQ(Util::timeScale(), 0.5f);
}

// One controller goes through the three outcomes in turn. The launch has to come last, because it
// empties the controller, while the refused and the invalid release both leave the card in place.
TEST_F(ShotControllerTest, ReleaseLaunchesWithTheRecordOrDropsTheCardBack) {
  ShotControllerCharacter& controller = Knight("Card_70002");
  CardData* card = controller.CardData;
  GameActor* unit = controller.ShotActor();

  // Valid but unaffordable: the toast, the card drops back, nothing launched.
  SetMana(eTeamType::Mine, 2.5f);
  Aim(controller, {0, 0}, {0.5f, -1});
  controller.OnPointerUp();
  ASSERT_EQ(CountUI("OnToastMessage"), 1);
  const Heard& toast = ui_.back();
  ASSERT_TRUE(IsType<ToastParam>(toast.params));
  EXPECT_EQ(Cast<ToastParam>(toast.params)->item1.text, LocalizeManager::Localize("Localize_Toast_19"));
  EXPECT_EQ(unit->localPosition(), Vector3{});
  EXPECT_EQ(controller.CardData, card);
  EXPECT_EQ(LastGame("CharacterShot"), nullptr);
  EXPECT_FLOAT_EQ(dungeon().GetCastleMP(eTeamType::Mine), 2.5f) << "a refused release never pays";

  // Invalid: nothing at all.
  Aim(controller, {0, 0}, {0, 0.01f});
  controller.OnPointerUp();
  // The count is still the one from the refused release: an invalid pull adds no toast of its own.
  EXPECT_EQ(CountUI("OnToastMessage"), 1);

  // Affordable and valid: the launch.
  SetMana(eTeamType::Mine, 3);
  Aim(controller, {0, 0}, {0.5f, -1});
  EXPECT_FLOAT_EQ(Util::timeScale(), 0.1f);
  // Pull and destination are copied while the aim is held, to be compared with the record once the
  // release has ended the aim.
  Vector2 pull = controller.direction;
  Vector2 dest = controller.worldDestPosition;
  controller.OnPointerUp();
  EXPECT_FLOAT_EQ(Util::timeScale(), 1);
  EXPECT_FALSE(controller.launchEffect);
  const Heard* shot = LastGame("CharacterShot");
  ASSERT_NE(shot, nullptr);
  // The extra parentheses keep the macro from splitting its argument at the commas of the template
  // list.
  ASSERT_TRUE((IsType<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>(shot->params)));
  const ShotParam& record = *Cast<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>(shot->params);
  EXPECT_EQ(record.item1, card);
  EXPECT_EQ(record.item2, unit);
  EXPECT_NE(record.item3, nullptr);
  // The record starts at the controller's place, not at the pulled-back position where the card
  // was drawn.
  EXPECT_EQ(record.item4, (Vector3{0, -4, 0}));
  EXPECT_EQ(record.item5, pull);
  EXPECT_EQ(record.item6, dest);
  EXPECT_EQ(CountUI("CharacterShot"), 1);
  EXPECT_EQ(ui_.back().params, nullptr) << "the UI copy has no parameters";
  EXPECT_EQ(controller.CardData, nullptr);
  EXPECT_FALSE(controller.IsShotActor());
  EXPECT_EQ(CountUI("OnToastMessage"), 1);
  // The indicator itself stays on the controller after the launch; only the views of its lines are
  // given up.
  for (auto& line : controller.Indicator->contorllerList) EXPECT_FALSE(line->View) << "lines back to the pool";

  // An emptied controller refuses touches.
  EXPECT_FALSE(controller.OnPointerDown({0, 0, 0}));
  EXPECT_FALSE(controller.OnPointerDrag({0, -1, 0}));
}

TEST_F(ShotControllerTest, LaunchShrinksTheUnitBackOverHalfASecond) {
  SetMana(eTeamType::Mine, 10);
  ShotControllerCharacter& controller = Knight();
  // Unit and view are fetched before the release, since the controller no longer holds an actor
  // afterwards.
  auto* unit = static_cast<UnitCharacter*>(controller.ShotActor());
  Transform& view = unit->View()->transform();
  // While it waits in the controller the unit is drawn at 1.3 times its size, and this is what the
  // launch has to undo.
  EXPECT_FLOAT_EQ(view.localScale().x, 1.3f);
  EXPECT_EQ(unit->layer(), engine.layers().NameToLayer("Ignore Raycast"));
  Aim(controller, {0, 0}, {0, -1});
  controller.OnPointerUp();
  Run(0.5f);
  Frames(2);
  EXPECT_NEAR(view.localScale().x, 1, 1e-3f);
}

// With no actor every step of a press must do nothing, including an update and a release that
// follow a refused touch. The mana of 10 rules out cost as the reason for the refusal.
TEST_F(ShotControllerTest, ControllerWithoutAnActorRefusesTheTouch) {
  auto& skill = MakeController<ShotControllerSkill>({0, -4}, eTeamType::Mine);
  Mount(skill, "Card_70020");  // no skill actor can be made here
  EXPECT_FALSE(skill.IsShotActor());
  SetMana(eTeamType::Mine, 10);
  EXPECT_FALSE(skill.OnPointerDown({0, 0, 0}));
  EXPECT_FALSE(skill.OnPointerDrag({0, -1, 0}));
  skill.UpdateDrag();
  skill.OnPointerUp();
  EXPECT_EQ(LastGame("SkillShot"), nullptr);
  EXPECT_FLOAT_EQ(Util::timeScale(), 1);
}

TEST_F(ShotControllerTest, CardWithoutAnIndicatorSweepsTheSidesLayersAndDrawsNothing) {
  Pool& effects = *PoolManager::EffectPool();
  int spawnedBefore = 0;
  // The total is taken before the card is mounted, so lines taken at the mount would count as well
  // as those taken while aiming. It covers the whole effect pool, banner included.
  for (auto& spawner : effects.SpawnList) spawnedBefore += int(spawner->spawnedCount());
  ASSERT_NE(Monster("Monster_80001", {0, 2}), nullptr);
  ShotControllerCharacter& odd = Knight("Card_70030");
  EXPECT_EQ(odd.Indicator, nullptr);
  Aim(odd, {0, 0}, {0, -2.5f});
  EXPECT_NEAR(odd.worldDestPosition.y, 1.0f, 0.01f) << "stopped by the enemy unit, as the plain indicator's layers say";
  int spawnedAfter = 0;
  for (auto& spawner : effects.SpawnList) spawnedAfter += int(spawner->spawnedCount());
  EXPECT_EQ(spawnedAfter, spawnedBefore) << "no line was taken";
  odd.OnReset();

  // The opponent's card of that kind sweeps the mirrored layers: its own units pass.
  ShotControllerCharacter& enemyOdd = Knight("Card_70030", eTeamType::Enemy, {0, 4});
  Aim(enemyOdd, {0, 0}, {0, 2.5f});
  // The monster at y = 2 lies on the way down from y = 4 and is passed, because it is on the same
  // side. The circle goes on to the lower wall and stops half a unit before its face at -6.
  EXPECT_NEAR(enemyOdd.worldDestPosition.y, -5.5f, 0.01f);
}

TEST_F(ShotControllerTest, SkillBannerRaisesTheUnitsItWouldHit) {
  SetMana(eTeamType::Mine, 10);
  // One unit stands on the line of the shot, the other beside it and behind the start, where an
  // upward probe does not come.
  UnitMonster* near = Monster("Monster_80001", {0, 2});
  UnitMonster* far = Monster("Monster_80001", {3, -5});
  ASSERT_TRUE(near && far);
  auto& skill = MakeController<ShotControllerSkill>({0, -4}, eTeamType::Mine);
  MountSkill(skill, "Card_70020", "Skill_70020", 1, {});
  Aim(skill, {0, 0}, {0, -0.9f});  // a pull of 6.12: the probe reaches y 2.12
  // The banner needs an affordable aim, hence the mana set above. It must exist before the sort
  // orders are read, as they are lowered again when it goes.
  ASSERT_TRUE(skill.launchEffect);
  EXPECT_EQ(near->UnitView()->addSortOrder, 11100);
  EXPECT_EQ(far->UnitView()->addSortOrder, 0);
  skill.OnReset();
  EXPECT_EQ(near->UnitView()->addSortOrder, 0) << "lowered when the banner goes";
}

}  // namespace
}  // namespace qm::testing
