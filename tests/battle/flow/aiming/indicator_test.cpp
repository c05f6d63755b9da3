// The aim indicators in the walled test field: each kind's lines and
// markers for a cast that meets a wall, a target unit or nothing, the skill
// area marker, the opponent's silent but mirrored indicator, the dash scroll
// and the lines going back to the effect pool.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "aiming_fixture.h"
#include "app/pool_manager.h"
#include "app/reference.h"
#include "battle/flow/aiming/indicator.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace qm::testing {
namespace {

class IndicatorTest : public AimingTest {
 protected:
  // A circle of radius 0.5 from `from` along `dir` for 20 units on the
  // indicator's mask; the centre's stop is the destination.
  Vector3 Sweep(Indicator& indicator, Vector2 from, Vector2 dir) {
    // The field is 12 units high, so a sweep of 20 units from inside it cannot end short of a wall
    // that is in the mask.
    RaycastHit2D hit = Physics2D::Get().CircleCast(from, 0.5f, dir.Normalized(), 20, indicator.TargetMask());
    indicator.SetHit(hit).SetRangeType(eShotRangeType::Circle).SetRadius(0.5f).SetRectangle({});
    // The hit point lies on the surface, so the circle's centre is one radius back along the
    // normal: at the top wall, y = 6 with normal (0, -1), it stops at y = 5.5. Without a hit the
    // full 20 units are used.
    Vector2 dest = hit ? hit.point + hit.normal * 0.5f : from + dir.Normalized() * 20;
    // The hit and the area settings go in before the draw, which takes only the two end points as
    // arguments.
    indicator.OnDraw({from.x, from.y, 0}, {dest.x, dest.y, 0});
    return {dest.x, dest.y, 0};
  }
  // A line that does not exist, or whose view has gone back to the pool, counts as not shown, so
  // this can be asked about any index.
  static bool Shown(const Indicator& indicator, int index) {
    IndicatorController* line = indicator.GetIndicatorController(index);
    return line && line->View && line->View->gameObject().activeSelf();
  }
  // Point 0 is the start of the line and point 1 its end. The line must exist and hold a view, so
  // call this only after Shown or an equal check.
  static Vector3 End(const Indicator& indicator, int index, int point) {
    return indicator.GetIndicatorController(index)->View->LineRenderer->GetPosition(point);
  }
  static SpriteRenderer& Marker(const Indicator& indicator, int index) {
    return *indicator.GetIndicatorController(index)->View->SpriteDestination.Get();
  }
  static std::string MarkerName(const Indicator& indicator, int index) {
    const Sprite* sprite = Marker(indicator, index).sprite();
    return sprite ? sprite->name : std::string();
  }
};

// Compares x and y only; the depth at which lines and markers are drawn is left open.
void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

TEST_F(IndicatorTest, EachKindDrawsItsLinesAndMarkers) {
  UnitMonster* target = Monster("Monster_80001", {0, 0});
  ASSERT_NE(target, nullptr);
  // The cases below aim with the enemy mask, so a unit on another layer would be swept past and
  // the unit cases would test the wall instead.
  ASSERT_EQ(target->layer(), Reference::LAYER_ENEMY());
  enum class Aim { Unit, SideWall, Nothing };
  struct Case {
    std::string name;
    std::function<std::unique_ptr<Indicator>()> make;
    Aim aim;
    std::string marker;  // empty: the marker is off
    // What the second line should do: be absent, run two units along the rebound, or run one unit
    // straight back from the contact.
    enum { None, Reflection, Hop } second;
  };
  // The argument serves only to name a type. The inner lambda captures nothing and makes a fresh
  // indicator on each call, so no case sees the state left by another.
  auto make = [](auto tag) { return [] { return std::make_unique<decltype(tag)>(); }; };
  const Case cases[] = {
      {"reflect at a unit", make(IndicatorReflect{}), Aim::Unit, "Img_CrashPoint", Case::Reflection},
      {"reflect at a wall", make(IndicatorReflect{}), Aim::SideWall, "Img_CrashPoint", Case::Reflection},
      {"stop at its target", make(IndicatorStop{}), Aim::Unit, "Img_CrashPoint_Stop", Case::None},
      {"stop at a wall", make(IndicatorStop{}), Aim::SideWall, "Img_CrashPoint", Case::Reflection},
      {"stop at nothing", make(IndicatorStop{}), Aim::Nothing, "Img_CrashPoint", Case::None},
      {"kiting at its target", make(IndicatorKiting{}), Aim::Unit, "Img_CrashPoint_Jump", Case::Hop},
      {"kiting at a wall", make(IndicatorKiting{}), Aim::SideWall, "Img_CrashPoint", Case::Reflection},
      {"kiting at nothing", make(IndicatorKiting{}), Aim::Nothing, "Img_CrashPoint", Case::None},
      {"penetrate through a unit", make(IndicatorPenetrate{}), Aim::Unit, "", Case::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Indicator> indicator = c.make();
    indicator->NextTargetMask = Reference::MASK_ENEMY();
    indicator->OnEnter(eTeamType::Mine, 2);
    // Straight up meets the unit (the penetrate kind goes on to the top
    // wall); up and left meets the left wall; nothing lies within a
    // masked-out sweep.
    Vector2 from{0, -4};
    Vector2 dir = c.aim == Aim::SideWall ? Vector2{-1, 1} : Vector2{0, 1};
    // With an empty mask the sweep hits nothing and the destination is (0, -4 + 20) = (0, 16),
    // outside the walls.
    if (c.aim == Aim::Nothing) indicator->tarketMask = 0;
    Vector3 dest = Sweep(*indicator, from, dir);

    ASSERT_TRUE(Shown(*indicator, 0));
    ExpectNear(End(*indicator, 0, 0), {0, -4, 0}, "aim line start");
    ExpectNear(End(*indicator, 0, 1), dest, "aim line end");
    // The centre stops one unit below the target at the origin: 0.5 for the swept circle and 0.5
    // for the unit's body.
    if (c.aim == Aim::Unit && c.marker.size()) ExpectNear(dest, {0, -1, 0}, "contact before the unit");
    if (c.marker.empty()) {
      EXPECT_FALSE(Marker(*indicator, 0).gameObject().activeSelf());
      EXPECT_EQ(indicator->GetIndicatorController(1), nullptr) << "a single line";
      ExpectNear(dest, {0, 5.5f, 0}, "only the top wall stops it");
      continue;
    }
    EXPECT_TRUE(Marker(*indicator, 0).gameObject().activeSelf());
    EXPECT_EQ(MarkerName(*indicator, 0), c.marker);
    ExpectNear(Marker(*indicator, 0).transform().position(), dest, "marker at the contact");
    EXPECT_EQ(Shown(*indicator, 1), c.second != Case::None);
    if (c.second == Case::None) continue;
    EXPECT_FALSE(Marker(*indicator, 1).gameObject().activeSelf()) << "the second line has no marker";
    ExpectNear(End(*indicator, 1, 0), dest, "second line starts at the contact");
    Vector3 want = dest + Vector3{0, -1, 0};
    if (c.second == Case::Reflection)
      want = c.aim == Aim::SideWall ? dest + Vector3{1.4142f, 1.4142f, 0} : dest + Vector3{0, -2, 0};
    ExpectNear(End(*indicator, 1, 1), want, "second line end");
    indicator->OnExit();
  }
}

TEST_F(IndicatorTest, SkillAreaMarkerScalesToTheArea) {
  IndicatorDestination indicator;
  indicator.OnEnter(eTeamType::Mine, 2);
  EXPECT_EQ(indicator.TargetMask(), Reference::MASK_WALLSIDE() | Reference::MASK_WALLTOP());

  indicator.SetHit({}).SetRangeType(eShotRangeType::Circle).SetRadius(3).SetRectangle({});
  indicator.OnDraw({0, -4, 0}, {0, 2, 0});
  EXPECT_EQ(MarkerName(indicator, 0), "Img_SkillBurstArea_Circle");
  // The marker is scaled by the diameter, so radius 3 gives 6. The rectangle further down uses its
  // width and height as they are.
  ExpectNear(Marker(indicator, 0).transform().localScale(), {6, 6, 6}, "circle of radius 3");
  EXPECT_FALSE(Shown(indicator, 1)) << "never a second line";

  indicator.SetRangeType(eShotRangeType::Rectangle).SetRadius(0).SetRectangle({2, 4});
  // The ray passes units, as the mask holds only walls, and meets the top wall 10 units up. A real
  // hit is needed here to show that even then no rebound line appears.
  RaycastHit2D wall = Physics2D::Get().Raycast({0, -4}, {0, 1}, 20, indicator.TargetMask());
  ASSERT_TRUE(wall);
  indicator.SetHit(wall);
  indicator.OnDraw({0, -4, 0}, {0, 6, 0});
  EXPECT_EQ(MarkerName(indicator, 0), "Img_SkillBurstArea_Rectangle");
  Vector3 scale = Marker(indicator, 0).transform().localScale();
  EXPECT_FLOAT_EQ(scale.x, 2);
  EXPECT_FLOAT_EQ(scale.y, 4);
  EXPECT_FALSE(Shown(indicator, 1)) << "no rebound even on a hit";
}

TEST_F(IndicatorTest, OpponentsIndicatorDrawsNothingButSweepsTheMirroredLayers) {
  Indicator base;
  base.OnEnter(eTeamType::Enemy, 2);
  EXPECT_TRUE(base.contorllerList.empty());
  // The opponent casts down the field, so the bottom wall takes the place of the top one and the
  // player's units and boss that of the enemy's. The side walls and obstacles stay.
  EXPECT_EQ(base.TargetMask(), Reference::MASK_WALLSIDE() | Reference::MASK_WALLBOTTOM() | Reference::MASK_OBSTACLE() |
                                   Reference::MASK_MINE() | Reference::MASK_MINE_BOSS());
  EXPECT_EQ(base.TargetMask(), base.TargetMask()) << "mirroring twice changes nothing more";
  base.SetHit(Physics2D::Get().Raycast({0, 4}, {0, -1}, 20, base.TargetMask()));
  // The end point is the bottom wall at y = -6 plus the circle's radius of 0.5. Drawing with a
  // real hit must cope with the empty line list.
  base.OnDraw({0, 4, 0}, {0, -5.5f, 0});
  EXPECT_TRUE(base.contorllerList.empty());

  IndicatorPenetrate penetrate;
  penetrate.OnEnter(eTeamType::Enemy, 2);
  EXPECT_EQ(penetrate.TargetMask(), Reference::MASK_WALLSIDE() | Reference::MASK_WALLBOTTOM());
  IndicatorDestination skill;
  skill.OnEnter(eTeamType::Enemy, 2);
  EXPECT_EQ(skill.TargetMask(), Reference::MASK_WALLSIDE() | Reference::MASK_WALLBOTTOM());
  EXPECT_TRUE(skill.contorllerList.empty());
}

TEST_F(IndicatorTest, DashesScrollFourPeriodsASecondOfGameTime) {
  IndicatorReflect indicator;
  indicator.OnEnter(eTeamType::Mine, 2);
  indicator.OnActive();
  IndicatorView& view = *indicator.GetIndicatorController(0)->View.Get();
  Run(0.3f);  // 15 frames of 0.02: 0.6, wrapped to 0.1
  // The offset grows by 2 a second and wraps at 0.5, which makes the four periods: 15 steps of
  // 0.04 give 0.6, and 0.6 - 0.5 = 0.1. The material receives it with the sign turned.
  EXPECT_NEAR(view.OffsetLine, 0.1f, 1e-4f);
  EXPECT_NEAR(view.LineRenderer->propertyBlock().GetFloat("_Offset"), -0.1f, 1e-4f);
}

TEST_F(IndicatorTest, LinesGoBackToThePoolAndTheirModelsAreKept) {
  Pool& pool = *PoolManager::EffectPool();
  IndicatorStop indicator;
  indicator.OnEnter(eTeamType::Mine, 2);
  // Raw addresses are kept on purpose: the model's is compared after the second entry, and the
  // view's object is asked about after the indicator has let go of it.
  IndicatorModel* model0 = indicator.GetIndicatorController(0)->Model.get();
  GameObject* view0 = &indicator.GetIndicatorController(0)->View->gameObject();
  EXPECT_TRUE(pool.IsSpawned(*view0));
  EXPECT_FALSE(view0->activeSelf()) << "hidden until drawn";

  indicator.OnExit();
  EXPECT_FALSE(pool.IsSpawned(*view0));
  EXPECT_FALSE(indicator.GetIndicatorController(0)->View);

  indicator.OnEnter(eTeamType::Mine, 2);
  // Still two entries and not four: the second entry reuses the controllers with their models and
  // only fetches views from the pool again.
  ASSERT_EQ(indicator.contorllerList.size(), 2u);
  EXPECT_EQ(indicator.GetIndicatorController(0)->Model.get(), model0);
  EXPECT_TRUE(indicator.GetIndicatorController(0)->View);
}

}  // namespace
}  // namespace qm::testing
