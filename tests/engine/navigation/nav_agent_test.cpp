// Agents walking the mesh: paths, arrival, switching off, warping, avoidance
// and the frozen clock.
#include "engine/navigation/nav_agent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/navigation/nav_test_scene.h"

namespace qm {
namespace {

using navtest::BuildWorld;
using navtest::kFrame;
using navtest::OpenField;
using navtest::StepUntil;
using navtest::WallField;

// Marks a destination that was never set, and the remaining distance while a new path is pending.
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(NavAgentTest, WalksAroundTheWallToItsDestination) {
  auto world = BuildWorld(WallField());
  auto agent = world->CreateAgent(FieldToNav({-3, -3}), {});
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination(FieldToNav({3, -3})));
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
  // Over the wall's top (y 2 plus clearance) and down again: well over 12 units.
  EXPECT_GT(agent->remainingDistance(), 12.0f);
  // A straight walk would have two corners, its start and its end; a third shows the path bends
  // round the wall.
  EXPECT_GE(agent->path().corners.size(), 3u);

  // Given as x, y, width and height, and the field's y is the mesh's z: the wall spans x -0.5 to
  // 0.5 and z -5 to 2.
  const Rect wall{-0.5f, -5, 1, 7};
  float highest = -5;
  // StepUntil returns the number of frames it ran, so a result equal to the limit means the
  // condition was not met in time. The condition also serves as a probe that is run along the
  // walk.
  const int frames = StepUntil(*world, 60 * 10, [&] {
    // The agent's body (radius 0.5) never cuts into the wall, within 0.05.
    EXPECT_GE(navtest::DistanceToRect(wall, agent->position()), 0.45f)
        << agent->position().x << "," << agent->position().z;
    highest = std::max(highest, agent->position().z);
    return !agent->hasPath();
  });
  EXPECT_LT(frames, 60 * 10) << "never arrived";
  // The wall ends at z 2 and the body's radius is 0.5, so the agent's centre has to pass at about
  // 2.5.
  EXPECT_GT(highest, 2.4f);
  EXPECT_NEAR(agent->position().x, 3, 0.02f);
  EXPECT_NEAR(agent->position().z, -3, 0.02f);
  EXPECT_EQ(agent->position().y, 0);
  // Arrived as the game's arrival test reads it.
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->remainingDistance(), 0);
  EXPECT_EQ(agent->velocity(), Vector3{});
  // The status outlives the path: hasPath is false by now, yet the finished path still reports
  // Complete.
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
}

TEST(NavAgentTest, WarpWorksWhileDisabledAndPlacesAnywhere) {
  auto world = BuildWorld(WallField());
  auto agent = world->CreateAgent(FieldToNav({-3, -3}), {});
  ASSERT_TRUE(agent->SetDestination(FieldToNav({3, -3})));
  // A condition that is never true makes StepUntil run its full count; here the agent is left
  // mid-walk.
  StepUntil(*world, 10, [] { return false; });

  // Switching off drops the path and the velocity but not the destination. The SetDestination
  // below is refused and must leave the earlier destination in place.
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->velocity(), Vector3{});
  EXPECT_FALSE(agent->SetDestination(FieldToNav({3, 3})));
  EXPECT_EQ(agent->destination(), FieldToNav({3, -3}));

  // Off the mesh, inside the wall, out of the field: taken exactly as given.
  for (Vector2 p : {Vector2{20, 30}, Vector2{0, -2}, Vector2{-2.25f, 1.5f}}) {
    // The height of 7 is not kept: the positions expected below lie on the ground plane.
    EXPECT_TRUE(agent->Warp(Vector3{p.x, 7, p.y})) << p.x << "," << p.y;
    EXPECT_EQ(agent->position(), FieldToNav(p));
    EXPECT_EQ(agent->nextPosition(), FieldToNav(p));
  }
  // A disabled agent stays where it was put.
  StepUntil(*world, 30, [] { return false; });
  EXPECT_EQ(agent->position(), FieldToNav({-2.25f, 1.5f}));

  // Enabled again it is on the mesh where it stands, with no path.
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_NEAR(agent->position().x, -2.25f, 1e-3f);
  EXPECT_NEAR(agent->position().z, 1.5f, 1e-3f);

  // Enabled, a warp needs ground nearby and otherwise changes nothing.
  EXPECT_FALSE(agent->Warp(FieldToNav({20, 30})));
  // A refused warp must leave the agent both where it was and on the mesh.
  EXPECT_NEAR(agent->position().x, -2.25f, 1e-3f);
  EXPECT_TRUE(agent->isOnNavMesh());
  // Into the wall: pushed to the nearest ground.
  EXPECT_TRUE(agent->Warp(FieldToNav({-0.2f, -2})));
  // The wall's near face is at x -0.5 and the body needs 0.5 of clearance, so the nearest ground
  // is at about -1.0; the bound leaves 0.1 for the mesh's precision.
  EXPECT_LT(agent->position().x, -0.9f);
}

TEST(NavAgentTest, EnabledFarFromTheMeshIsOffItUntilWarpedBack) {
  auto world = BuildWorld(OpenField());
  // This spot is too far from the mesh for the agent to be attached. It still exists and keeps its
  // position, but refuses destinations and stays put while the world steps.
  auto agent = world->CreateAgent(FieldToNav({0, 12}), {});
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(FieldToNav({0, 0})));
  EXPECT_EQ(agent->remainingDistance(), 0);
  StepUntil(*world, 10, [] { return false; });
  EXPECT_EQ(agent->position(), FieldToNav({0, 12}));
  // Unlike SetDestination, a warp needs ground only at its target, so it is the way back for an
  // agent that is off the mesh.
  EXPECT_TRUE(agent->Warp(FieldToNav({0, 4})));
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->SetDestination(FieldToNav({0, 0})));
}

TEST(NavAgentTest, RemainingDistanceIsZeroWhenDisabled) {
  auto world = BuildWorld(OpenField());
  auto agent = world->CreateAgent(FieldToNav({-4, 0}), {});
  ASSERT_TRUE(agent->SetDestination(FieldToNav({4, 0})));
  StepUntil(*world, 30, [] { return false; });
  const float walking = agent->remainingDistance();
  // The walk is 8 units long, and half a second at 3.5 units a second covers at most 1.75 of them,
  // so a little over 6 should be left.
  EXPECT_GT(walking, 5.0f);
  EXPECT_LT(walking, 8.0f);

  agent->SetEnabled(false);
  EXPECT_EQ(agent->remainingDistance(), 0);
  agent->SetEnabled(true);
  EXPECT_EQ(agent->remainingDistance(), 0);  // the path went with the switch-off
  ASSERT_TRUE(agent->SetDestination(FieldToNav({4, 0})));
  // No frame has run since the first measurement, so the new path starts from the same spot and
  // must be as long as the old one was.
  EXPECT_NEAR(agent->remainingDistance(), walking, 0.05f);
}

// Head-on in the same lane: avoidance makes them pass each other. Tolerance:
// the crowd resolves overlaps over a few frames, so they may dip 0.05 below
// the sum of their radii.
TEST(NavAgentTest, HeadOnAgentsKeepApartAndBothArrive) {
  struct Case {
    float radiusA, radiusB;
    NavAvoidance quality;
  };
  const Case cases[] = {
      {0.5f, 0.5f, NavAvoidance::MediumQuality},
      {0.5f, 0.5f, NavAvoidance::LowQuality},
      {0.3f, 0.7f, NavAvoidance::HighQuality},
      {0.4f, 0.4f, NavAvoidance::GoodQuality},
  };
  constexpr float kTolerance = 0.05f;
  // A new world for each row keeps earlier agents out of the way. The third row pairs unequal
  // radii, 0.3 and 0.7, so the required gap of 0.95 depends on both agents' sizes.
  for (const Case& c : cases) {
    auto world = BuildWorld(OpenField());
    NavAgentSettings a, b;
    a.radius = c.radiusA;
    b.radius = c.radiusB;
    a.avoidance = b.avoidance = c.quality;
    auto left = world->CreateAgent(FieldToNav({-4, 0}), a);
    auto right = world->CreateAgent(FieldToNav({4, 0}), b);
    ASSERT_TRUE(left->SetDestination(FieldToNav({4, 0})));
    ASSERT_TRUE(right->SetDestination(FieldToNav({-4, 0})));
    float closest = 100;
    // The gap is sampled as the frames run, since it is smallest in the middle of the walk and
    // would be missed at the end.
    StepUntil(*world, 60 * 12, [&] {
      closest = std::min(closest, Vector3::Distance(left->position(), right->position()));
      return !left->hasPath() && !right->hasPath();
    });
    const std::string label = "radii " + std::to_string(c.radiusA) + "/" + std::to_string(c.radiusB) +
                              " quality " + std::to_string(int(c.quality));
    EXPECT_GE(closest, c.radiusA + c.radiusB - kTolerance) << label;
    EXPECT_FALSE(left->hasPath()) << label;
    EXPECT_FALSE(right->hasPath()) << label;
    // Losing the path is not proof of arrival, so the positions are checked as well: an agent that
    // gave up halfway would fail here.
    EXPECT_LT(Vector3::Distance(left->position(), FieldToNav({4, 0})), 0.05f) << label;
    EXPECT_LT(Vector3::Distance(right->position(), FieldToNav({-4, 0})), 0.05f) << label;
  }
}

TEST(NavAgentTest, NothingMovesWithZeroDeltaTime) {
  auto world = BuildWorld(WallField());
  std::vector<std::unique_ptr<NavAgent>> agents;
  agents.push_back(world->CreateAgent(FieldToNav({-3, -3}), {}));
  agents.push_back(world->CreateAgent(FieldToNav({3, 3}), {}));
  NavAgentSettings solo;
  // One agent walks without avoidance, so the freeze is checked for both ways of moving.
  solo.avoidance = NavAvoidance::None;
  agents.push_back(world->CreateAgent(FieldToNav({-3, 3}), solo));
  agents[0]->SetDestination(FieldToNav({3, -3}));
  agents[1]->SetDestination(FieldToNav({-3, 3}));
  agents[2]->SetDestination(FieldToNav({3, 3}));
  StepUntil(*world, 20, [] { return false; });  // mid-stride, at speed

  struct Snapshot {
    Vector3 position, velocity;
    float remaining;
  };
  auto snapshot = [&] {
    std::vector<Snapshot> out;
    for (auto& a : agents) out.push_back({a->position(), a->velocity(), a->remainingDistance()});
    return out;
  };
  const std::vector<Snapshot> before = snapshot();
  // NaN is listed because it fails every ordered comparison: a guard written as dt <= 0 would let
  // it through and spoil the positions.
  for (float dt : {0.0f, -kFrame, std::numeric_limits<float>::quiet_NaN()}) {
    StepUntil(*world, 30, [] { return false; }, dt);
    const std::vector<Snapshot> after = snapshot();
    for (size_t i = 0; i < agents.size(); ++i) {
      // Exact equality, not nearness: a frozen frame must not run the motion at all, or small
      // changes would add up over 30 frames.
      EXPECT_EQ(after[i].position, before[i].position) << "agent " << i << " dt " << dt;
      EXPECT_EQ(after[i].velocity, before[i].velocity) << "agent " << i << " dt " << dt;
      EXPECT_EQ(after[i].remaining, before[i].remaining) << "agent " << i << " dt " << dt;
    }
  }
  // The same scene at time scale 1 carries on.
  StepUntil(*world, 30, [] { return false; });
  for (size_t i = 0; i < agents.size(); ++i) {
    // Thirty frames at 3.5 units a second are 1.75 units, so moving more than 1 shows that the
    // agents kept their paths and did not have to start over.
    EXPECT_GT(Vector3::Distance(agents[i]->position(), before[i].position), 1.0f) << "agent " << i;
    EXPECT_LT(agents[i]->remainingDistance(), before[i].remaining - 1.0f) << "agent " << i;
  }
}

TEST(NavAgentTest, SameInputsGiveTheSameWalk) {
  // Builds the world and the agents from nothing on each call, so the two runs share no state and
  // a difference can only come from the simulation itself.
  auto run = [] {
    auto world = BuildWorld(WallField());
    std::vector<std::unique_ptr<NavAgent>> agents;
    const Vector2 starts[] = {{-3, -3}, {-3, 3}, {3, 3}, {3, -3}, {-2, 0}};
    for (Vector2 s : starts) agents.push_back(world->CreateAgent(FieldToNav(s), {}));
    // Each agent heads for the start of the agent two places on, wrapping round: 0 goes to 2, 3
    // goes to 0 and 4 goes to 1. The walks cross, which brings avoidance into the comparison.
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(FieldToNav(starts[(i + 2) % 5]));
    std::vector<Vector3> trace;
    for (int frame = 0; frame < 400; ++frame) {
      world->Update(kFrame);
      for (auto& a : agents) trace.push_back(a->position());
    }
    return trace;
  };
  const std::vector<Vector3> first = run();
  const std::vector<Vector3> second = run();
  ASSERT_EQ(first.size(), second.size());
  // Positions must match exactly, since a tiny difference early in a walk can grow into another
  // route. The index counts five agents per frame, so sample 12 is agent 2 in frame 2.
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

TEST(NavAgentTest, StopsAtTheStoppingDistanceBrakingOrNot) {
  struct Case {
    float stoppingDistance;
    bool autoBraking;
    NavAvoidance avoidance;
  };
  const Case cases[] = {
      {0, true, NavAvoidance::MediumQuality},
      {1.5f, true, NavAvoidance::MediumQuality},
      {0, false, NavAvoidance::MediumQuality},
      {1.5f, false, NavAvoidance::MediumQuality},
      {1.5f, true, NavAvoidance::None},
      {0, false, NavAvoidance::None},
  };
  for (const Case& c : cases) {
    const std::string label = "stop " + std::to_string(c.stoppingDistance) + " braking " +
                              std::to_string(c.autoBraking) + " avoidance " + std::to_string(int(c.avoidance));
    // Far from the band's edges: avoidance also slows agents heading for an edge.
    NavField field;
    // Spans x -20 to 20 and z -10 to 10, which leaves the 8 unit walk at least 10 units from any
    // edge.
    field.band = {-20, -10, 40, 20};
    auto world = BuildWorld(field);
    NavAgentSettings settings;
    settings.stoppingDistance = c.stoppingDistance;
    settings.autoBraking = c.autoBraking;
    settings.avoidance = c.avoidance;
    auto agent = world->CreateAgent(FieldToNav({-4, 0}), settings);
    const Vector3 goal = FieldToNav({4, 0});
    ASSERT_TRUE(agent->SetDestination(goal));
    float speedNearStop = 0;  // fastest while 0.05..0.3 short of the stopping point
    const int frames = StepUntil(*world, 60 * 6, [&] {
      // The gap left before the stopping point: with a stopping distance of 1.5, an agent 1.7 from
      // the goal is 0.2 short and its speed is sampled. At full speed a frame covers about 0.06
      // units, so the window catches several frames.
      const float short_ = Vector3::Distance(agent->position(), goal) - c.stoppingDistance;
      if (short_ > 0.05f && short_ < 0.3f) speedNearStop = std::max(speedNearStop, agent->velocity().Magnitude());
      return !agent->hasPath();
    });
    EXPECT_LT(frames, 60 * 6) << label;
    EXPECT_NEAR(Vector3::Distance(agent->position(), goal), c.stoppingDistance, 0.06f) << label;
    EXPECT_EQ(agent->velocity(), Vector3{}) << label;
    // Braking at 8 units per second squared allows at most sqrt(2 * 8 * 0.3), about 2.2, at 0.3
    // units from the stop. Without braking the agent should still be near its full 3.5. A change
    // to the default speed or acceleration moves both bounds.
    if (c.autoBraking) {
      EXPECT_LT(speedNearStop, 2.5f) << label;
    } else {
      EXPECT_GT(speedNearStop, 3.3f) << label;
    }
    // Standing still afterwards.
    const Vector3 stood = agent->position();
    // Steps on after arrival to catch creeping or drifting back, which the check at the moment of
    // arrival would miss.
    StepUntil(*world, 30, [] { return false; });
    EXPECT_EQ(agent->position(), stood) << label;
  }
}

// The chase tasks' arrival test, run the way they run it: set the destination,
// test, then let the world step. Once there it must keep holding.
TEST(NavAgentTest, ArrivalHoldsWhileTheDestinationIsSetEveryFrame) {
  for (float stoppingDistance : {0.0f, 1.0f}) {
    auto world = BuildWorld(OpenField());
    NavAgentSettings settings;
    settings.stoppingDistance = stoppingDistance;
    auto agent = world->CreateAgent(FieldToNav({-3, 0}), settings);
    // Arrival accepts an agent that still has a path as long as it stands still, because setting
    // the destination again in each frame can give a standing agent a path again.
    auto arrived = [&] {
      return !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance() &&
             (!agent->hasPath() || agent->velocity() == Vector3{});
    };
    int firstArrival = -1;
    for (int frame = 0; frame < 60 * 4; ++frame) {
      ASSERT_TRUE(agent->SetDestination(FieldToNav({2, 0})));
      // Remembers the first frame that passes; from then on the test must hold in every later
      // frame, so flicker between arrived and walking is caught.
      if (arrived() && firstArrival < 0) firstArrival = frame;
      if (firstArrival >= 0) {
        EXPECT_TRUE(arrived()) << "stop " << stoppingDistance << " frame " << frame;
      }
      world->Update(kFrame);
    }
    // The shorter of the two walks is 4 units, over a second at 3.5 units a second. Passing before
    // frame 60 would mean the test took an agent that had yet to walk for one that had arrived.
    EXPECT_GT(firstArrival, 60) << "stop " << stoppingDistance;
    EXPECT_NEAR(Vector3::Distance(agent->position(), FieldToNav({2, 0})), stoppingDistance, 0.02f);
  }
}

TEST(NavAgentTest, DestinationIsInfiniteUntilSetAndSurvivesResetAndWarp) {
  auto world = BuildWorld(WallField());
  auto agent = world->CreateAgent(FieldToNav({-3, -3}), {});
  // Infinity cannot be mistaken for a real place, unlike the zero vector, which is a valid spot on
  // the field.
  EXPECT_EQ(agent->destination(), (Vector3{kInf, kInf, kInf}));
  EXPECT_EQ(agent->pathStatus(), NavPathStatus::Invalid);

  // Too far from any ground: refused, still unset.
  EXPECT_FALSE(agent->SetDestination(FieldToNav({30, 0})));
  // A refused destination is not stored, not even in part.
  EXPECT_EQ(agent->destination().x, kInf);

  // Inside the wall: the destination is the nearest ground, beside the wall.
  ASSERT_TRUE(agent->SetDestination(FieldToNav({0, -3})));
  const Vector3 d = agent->destination();
  // The absolute value is needed because x 0 is the middle of the wall, so the ground on either
  // side is equally near.
  EXPECT_GT(std::fabs(d.x), 0.9f);
  EXPECT_NEAR(d.z, -3, 1e-3f);

  // Resetting gives up the path but not the destination, and neither does a warp; code that reads
  // destination() afterwards still gets the last accepted point.
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0);
  EXPECT_EQ(agent->destination(), d);
  EXPECT_TRUE(agent->Warp(FieldToNav({-3, 0})));
  EXPECT_EQ(agent->destination(), d);
}

// Chase tasks set the destination again every frame, usually a little away
// from the last one; the path must still lead to the newest point.
TEST(NavAgentTest, ChasingAMovingTargetKeepsAFreshPath) {
  auto world = BuildWorld(WallField());
  auto agent = world->CreateAgent(FieldToNav({-3, -3}), {});
  Vector2 target{3, -3};
  ASSERT_TRUE(agent->SetDestination(FieldToNav(target)));
  for (int frame = 0; frame < 90; ++frame) {
    target.y += 0.04f;  // slides up the right half, 2.4 units a second
    ASSERT_TRUE(agent->SetDestination(FieldToNav(target)));
    world->Update(kFrame);
    // Compares after frames 29, 59 and 89, at different stages of the chase.
    if (frame % 30 != 29) continue;
    NavPath fresh;
    // CalculatePath plans from where the agent now stands without touching the path it follows, so
    // it serves as an independent measure of what that path should be.
    ASSERT_TRUE(agent->CalculatePath(FieldToNav(target), fresh));
    float freshLength = 0;
    for (size_t i = 1; i < fresh.corners.size(); ++i)
      freshLength += Vector3::Distance(fresh.corners[i - 1], fresh.corners[i]);
    EXPECT_NEAR(agent->remainingDistance(), freshLength, 0.1f) << "frame " << frame;
    // The path has to end at the newest destination exactly; a path kept from an earlier frame
    // would end 0.04 or more short of it.
    EXPECT_EQ(agent->path().corners.back(), agent->destination());
  }
}

TEST(NavAgentTest, ResetPathAndStopBrakeToAHalt) {
  auto world = BuildWorld(OpenField());
  auto agent = world->CreateAgent(FieldToNav({-4, 0}), {});
  ASSERT_TRUE(agent->SetDestination(FieldToNav({4, 0})));
  StepUntil(*world, 60, [] { return false; });
  // A second is ample to reach 3.5 units a second, and the braking times below count on starting
  // from about that speed.
  ASSERT_GT(agent->velocity().Magnitude(), 3.0f);

  // Stopped: brakes at the agent's acceleration (3.5 / 8 s) and keeps its path.
  agent->SetStopped(true);
  const float remaining = agent->remainingDistance();
  int frames = StepUntil(*world, 60, [&] { return agent->velocity() == Vector3{}; });
  // 3.5 / 8 is 0.4375 seconds, or 26.25 frames at 60 a second; the bounds allow a frame or two for
  // rounding.
  EXPECT_GE(frames, 25);
  EXPECT_LE(frames, 28);
  EXPECT_TRUE(agent->hasPath());
  // Braking from 3.5 covers 3.5 * 3.5 / 16, about 0.77 units, so less than 1 unit of the path may
  // be used up.
  EXPECT_GT(agent->remainingDistance(), remaining - 1.0f);
  agent->SetStopped(false);
  // Released, the agent resumes the path it kept; no new destination is set.
  frames = StepUntil(*world, 60 * 5, [&] { return !agent->hasPath(); });
  EXPECT_LT(frames, 60 * 5);
  EXPECT_NEAR(agent->position().x, 4, 0.02f);

  // ResetPath: no path, and the agent brakes from where it was.
  ASSERT_TRUE(agent->SetDestination(FieldToNav({-4, 0})));
  StepUntil(*world, 60, [] { return false; });
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  // The agent is heading towards negative x here, so coasting to a halt must lower x, by about
  // 0.77 and by less than 1.
  const float x = agent->position().x;
  StepUntil(*world, 60, [&] { return agent->velocity() == Vector3{}; });
  EXPECT_LT(agent->position().x, x);
  EXPECT_GT(agent->position().x, x - 1.0f);
  EXPECT_EQ(agent->velocity(), Vector3{});
}

TEST(NavAgentTest, SetVelocityPushesAnIdleAgentThatThenBrakes) {
  auto world = BuildWorld(OpenField());
  // Both ways of moving must brake alike. The agent is destroyed at the end of each pass, so the
  // second one starts on an empty field.
  for (NavAvoidance avoidance : {NavAvoidance::MediumQuality, NavAvoidance::None}) {
    NavAgentSettings settings;
    settings.avoidance = avoidance;
    auto agent = world->CreateAgent(FieldToNav({0, 0}), settings);
    agent->SetVelocity({0, 0, -2});
    EXPECT_EQ(agent->velocity(), (Vector3{0, 0, -2}));
    world->Update(kFrame);
    // The first frame moves the agent about 0.03 units: the push is used in the very next step,
    // and braking takes off only a little of it.
    EXPECT_LT(agent->position().z, -0.02f);
    StepUntil(*world, 60, [&] { return agent->velocity() == Vector3{}; });
    // v^2 / 2a = 4 / 16: a quarter unit, give or take a frame.
    EXPECT_NEAR(agent->position().z, -0.25f, 0.04f) << int(avoidance);
    EXPECT_NEAR(agent->position().x, 0, 1e-4f);
  }
}

// None: the agent neither steers round others nor is steered round.
TEST(NavAgentTest, AvoidanceNoneIsNeitherAvoidingNorAvoided) {
  struct Case {
    NavAvoidance walker, stander;
    bool passesThrough;
  };
  // Two agents avoid each other only when both take part, so a None on either side is enough for
  // the walker to pass straight through.
  const Case cases[] = {
      {NavAvoidance::MediumQuality, NavAvoidance::MediumQuality, false},
      {NavAvoidance::MediumQuality, NavAvoidance::None, true},
      {NavAvoidance::None, NavAvoidance::MediumQuality, true},
  };
  for (const Case& c : cases) {
    auto world = BuildWorld(OpenField());
    NavAgentSettings walkerSettings, standerSettings;
    walkerSettings.avoidance = c.walker;
    standerSettings.avoidance = c.stander;
    auto stander = world->CreateAgent(FieldToNav({0, 0}), standerSettings);
    auto walker = world->CreateAgent(FieldToNav({-4, 0}), walkerSettings);
    ASSERT_TRUE(walker->SetDestination(FieldToNav({4, 0})));
    float closest = 100;
    StepUntil(*world, 60 * 6, [&] {
      // The closest approach decides the outcome. A frame covers about 0.06 units, so a walker
      // going through the centre is seen well within 0.1 of it.
      closest = std::min(closest, Vector3::Distance(walker->position(), stander->position()));
      return !walker->hasPath();
    });
    const std::string label = std::to_string(int(c.walker)) + " past " + std::to_string(int(c.stander));
    if (c.passesThrough) {
      EXPECT_LT(closest, 0.1f) << label;
      // The stander must not be pushed aside either; otherwise it would still be taking part in
      // avoidance.
      EXPECT_EQ(stander->position(), FieldToNav({0, 0})) << label;
    } else {
      // Two radii of 0.5 make 1.0, less the 0.05 by which agents may dip into each other.
      EXPECT_GT(closest, 0.95f) << label;
    }
    EXPECT_LT(Vector3::Distance(walker->position(), FieldToNav({4, 0})), 0.05f) << label;
  }
}

TEST(NavAgentTest, SwitchingAvoidanceKeepsTheWalkGoing) {
  auto world = BuildWorld(OpenField());
  auto agent = world->CreateAgent(FieldToNav({-4, 0}), {});
  ASSERT_TRUE(agent->SetDestination(FieldToNav({4, 0})));
  StepUntil(*world, 30, [] { return false; });
  const Vector3 speed = agent->velocity();
  agent->SetObstacleAvoidanceType(NavAvoidance::None);
  // The velocity has to carry over exactly when the agent changes its way of moving; starting
  // again from rest would show as a stutter.
  EXPECT_EQ(agent->velocity(), speed);
  StepUntil(*world, 20, [] { return false; });
  agent->SetObstacleAvoidanceType(NavAvoidance::HighQuality);
  EXPECT_TRUE(agent->hasPath());
  StepUntil(*world, 60 * 4, [&] { return !agent->hasPath(); });
  EXPECT_LT(Vector3::Distance(agent->position(), FieldToNav({4, 0})), 0.05f);
}

TEST(NavAgentTest, AreaMaskChangeMakesThePathStale) {
  NavField field = OpenField();
  // The strip covers x -1 to 1 and cuts the field in two, so the walk from -4 to 4 needs the Jump
  // area.
  field.AddArea(NavArea::Jump, Rect{-1, -5, 2, 10});
  auto world = BuildWorld(field);
  for (bool autoRepath : {true, false}) {
    NavAgentSettings settings;
    settings.areaMask = kNavMaskWalkable | kNavMaskJump;
    settings.autoRepath = autoRepath;
    auto agent = world->CreateAgent(FieldToNav({-4, 0}), settings);
    ASSERT_TRUE(agent->SetDestination(FieldToNav({4, 0})));
    ASSERT_EQ(agent->pathStatus(), NavPathStatus::Complete);

    // Dropping an area the path does not use changes nothing.
    agent->SetAreaMask(kNavMaskWalkable | kNavMaskJump | kNavMaskReady);
    // Adding and then removing an area that the path does not cross has to leave it fresh:
    // staleness follows from the areas the path uses, not from the mask having changed.
    agent->SetAreaMask(kNavMaskWalkable | kNavMaskJump);
    EXPECT_FALSE(agent->isPathStale());

    agent->SetAreaMask(kNavMaskWalkable);
    EXPECT_TRUE(agent->isPathStale());
    // The same mask change makes the path stale in both cases; autoRepath decides whether a new
    // one is also queued.
    EXPECT_EQ(agent->pathPending(), autoRepath);
    if (autoRepath) {
      // An infinite distance keeps an arrival test such as remainingDistance() <=
      // stoppingDistance() from passing while the new path is awaited.
      EXPECT_EQ(agent->remainingDistance(), kInf);
      // The replanning happens in the world's update, not in SetAreaMask, so the agent stays
      // pending until the next step. The goal is now out of reach, hence a Partial path.
      world->Update(kFrame);
      EXPECT_FALSE(agent->pathPending());
      EXPECT_FALSE(agent->isPathStale());
      EXPECT_EQ(agent->pathStatus(), NavPathStatus::Partial);
      StepUntil(*world, 60 * 4, [&] { return !agent->hasPath(); });
      EXPECT_LT(agent->position().x, -0.9f);  // at the strip's edge, not across
    } else {
      // Without autoRepath the agent keeps the old path, and its status still reads Complete
      // although the path is stale. A caller has to ask isPathStale to notice.
      world->Update(kFrame);
      EXPECT_TRUE(agent->isPathStale());
      EXPECT_TRUE(agent->hasPath());
      EXPECT_EQ(agent->pathStatus(), NavPathStatus::Complete);
    }
  }
}

TEST(NavAgentTest, WarpingToTheSamePointAgainFollowsTheAreaMask) {
  NavField field = OpenField();
  field.AddArea(NavArea::Jump, Rect{-1, -5, 2, 10});
  auto world = BuildWorld(field);
  NavAgentSettings settings;
  settings.areaMask = kNavMaskWalkable | kNavMaskJump;
  auto agent = world->CreateAgent(FieldToNav({-4, 0}), settings);
  const Vector3 onStrip = FieldToNav({0, 0});
  // The second warp repeats the first from the point itself, so an answer remembered from the
  // first has to be right as well.
  for (int again = 0; again < 2; ++again) {
    ASSERT_TRUE(agent->Warp(onStrip));
    EXPECT_EQ(agent->position(), onStrip);
  }
  // The strip is off limits now: the same point lands at its edge.
  agent->SetAreaMask(kNavMaskWalkable);
  ASSERT_TRUE(agent->Warp(onStrip));
  // A remembered landing must not outlive the mask it was found with. The strip's middle is
  // equally far from both edges, so either side is accepted, at about 1 unit from the centre.
  EXPECT_GE(std::fabs(agent->position().x), 0.9f);
}

TEST(NavAgentTest, UpdatePositionOffLetsTheOwnerLagBehind) {
  auto world = BuildWorld(WallField());
  auto agent = world->CreateAgent(FieldToNav({-3, -3}), {});
  // Splits the agent in two: position() stays where the owner is, while nextPosition() goes on
  // with the simulated walk.
  agent->SetUpdatePosition(false);
  ASSERT_TRUE(agent->SetDestination(FieldToNav({-3, 3})));
  StepUntil(*world, 30, [] { return false; });
  EXPECT_EQ(agent->position(), FieldToNav({-3, -3}));
  EXPECT_GT(agent->nextPosition().z, -2.0f);
  agent->SetUpdatePosition(true);
  // Switching back on brings the position up to the simulated one at once, without waiting for a
  // step.
  EXPECT_EQ(agent->position(), agent->nextPosition());

  // Moving the simulated agent slides it along the mesh: it stops at the
  // wall's clearance instead of entering the wall.
  agent->ResetPath();
  agent->SetNextPosition(FieldToNav({0, agent->nextPosition().z}));
  // The wall's face at x -0.5 less the 0.5 radius gives a stop at about -1.0. Landing at x 0 would
  // mean the move had jumped into the wall instead of sliding.
  EXPECT_LT(agent->nextPosition().x, -0.9f);
  EXPECT_GT(agent->nextPosition().x, -1.2f);
  EXPECT_EQ(agent->position(), agent->nextPosition());
}

TEST(NavAgentTest, CalculatePathDoesNotChangeTheWalk) {
  auto world = BuildWorld(WallField());
  auto agent = world->CreateAgent(FieldToNav({-3, -3}), {});
  NavPath path;
  ASSERT_TRUE(agent->CalculatePath(FieldToNav({3, -3}), path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_GE(path.corners.size(), 3u);
  // The result goes to the caller's NavPath alone: the agent gains neither a path nor a
  // destination.
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->destination().x, kInf);

  agent->SetEnabled(false);
  NavPath untouched;
  // Set to a value that a failed call would hardly write, so that an argument cleared or
  // overwritten on refusal can be told from one left alone.
  untouched.status = NavPathStatus::Partial;
  EXPECT_FALSE(agent->CalculatePath(FieldToNav({3, -3}), untouched));
  EXPECT_TRUE(untouched.corners.empty());
  EXPECT_EQ(untouched.status, NavPathStatus::Partial);
}

// Lower priority numbers are more important: the less important walker gives
// way more when two walk side by side closer than their radii allow.
TEST(NavAgentTest, LessImportantAgentGivesWayMore) {
  auto world = BuildWorld(OpenField());
  NavAgentSettings important, minor;
  important.priority = 0;
  minor.priority = 99;
  // The lanes are 0.6 apart while the two bodies need 1.0, so at least one agent has to leave its
  // lane.
  auto a = world->CreateAgent(FieldToNav({-4, 0.3f}), important);
  auto b = world->CreateAgent(FieldToNav({-4, -0.3f}), minor);
  ASSERT_TRUE(a->SetDestination(FieldToNav({4, 0.3f})));
  ASSERT_TRUE(b->SetDestination(FieldToNav({4, -0.3f})));
  float driftA = 0, driftB = 0;
  StepUntil(*world, 60 * 3, [&] {
    // Drift is the furthest either agent strays sideways from its own lane; the two are compared
    // with each other, as the exact amounts depend on the avoidance.
    driftA = std::max(driftA, std::fabs(a->position().z - 0.3f));
    driftB = std::max(driftB, std::fabs(b->position().z + 0.3f));
    return false;
  });
  EXPECT_GT(driftB, driftA + 0.05f);
}

TEST(NavAgentTest, AgentsBeyondTheCrowdStillWalk) {
  NavWorldSettings settings;
  // Room for one agent in the crowd: the second gets no slot and has to walk without avoidance,
  // but it must still be created and reach its goal.
  settings.maxAgents = 1;
  auto world = BuildWorld(OpenField(), settings);
  // The log echo is off just while the agents are created, the second of them past the limit, and
  // is back on for the walk.
  Log::SetEcho(false);
  auto first = world->CreateAgent(FieldToNav({-4, 2}), {});
  auto second = world->CreateAgent(FieldToNav({-4, -2}), {});
  Log::SetEcho(true);
  ASSERT_TRUE(second->SetDestination(FieldToNav({4, -2})));
  StepUntil(*world, 60 * 5, [&] { return !second->hasPath(); });
  EXPECT_LT(Vector3::Distance(second->position(), FieldToNav({4, -2})), 0.05f);
}

TEST(NavAgentTest, AgentOutlivingItsWorldIsOffTheMesh) {
  auto world = BuildWorld(OpenField());
  auto agent = world->CreateAgent(FieldToNav({0, 0}), {});
  auto other = world->CreateAgent(FieldToNav({1, 0}), {});
  other.reset();  // leaves the world's list
  EXPECT_EQ(world->agentCount(), 1);
  // The world goes first while its agent lives on. From here the agent must act as if off the mesh
  // and not reach into the world that is gone.
  world.reset();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->Warp(FieldToNav({1, 1})));
  EXPECT_FALSE(agent->SetDestination(FieldToNav({1, 1})));
  EXPECT_EQ(agent->remainingDistance(), 0);
  // Switching off and on without a world has to do no harm, and plain settings such as the radius
  // can still be changed.
  agent->SetEnabled(false);
  agent->SetEnabled(true);
  agent->SetRadius(0.3f);
  EXPECT_EQ(agent->radius(), 0.3f);
}

TEST(NavAgentTest, SettingsAreClamped) {
  auto world = BuildWorld(OpenField());
  NavAgentSettings wild;
  wild.speed = -1;
  // NaN needs a check of its own, as comparisons with it are false and an ordinary clamp would
  // pass it through.
  wild.acceleration = NAN;
  wild.radius = 50;
  wild.height = 0;
  wild.priority = 500;
  wild.avoidance = static_cast<NavAvoidance>(9);
  auto agent = world->CreateAgent(FieldToNav({0, 0}), wild);
  EXPECT_EQ(agent->speed(), 0);
  EXPECT_EQ(agent->acceleration(), 0);
  // The radius is held to the world's own limit, so the result of 50 depends on the settings the
  // world was built with.
  EXPECT_EQ(agent->radius(), world->settings().maxAgentRadius);
  EXPECT_GT(agent->height(), 0);
  EXPECT_EQ(agent->avoidancePriority(), 99);
  // A quality beyond the known values becomes the highest one rather than None.
  EXPECT_EQ(agent->obstacleAvoidanceType(), NavAvoidance::HighQuality);
  // The setters apply the same limits as creation, so a later change cannot bring in a value that
  // the constructor would have corrected.
  agent->SetAvoidancePriority(-3);
  EXPECT_EQ(agent->avoidancePriority(), 0);
  agent->SetStoppingDistance(-2);
  EXPECT_EQ(agent->stoppingDistance(), 0);
}

}  // namespace
}  // namespace qm
