// What an agent works out for itself (where a warp lands, its path's corners
// and length, what it remembers between questions) against the mesh's own
// answers to the same questions, bit for bit, and the crowd slots it takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "tests/engine/navigation/nav_test_scene.h"

namespace qm {
namespace {

using navtest::BuildWorld;
using navtest::kFrame;
using navtest::OpenField;
using navtest::StepUntil;

bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Walls from alternate edges and a strip of another area: many polygons, and
// paths that zigzag round several corners.
NavField ZigzagField() {
  NavField field;
  field.band = {-10, -5, 20, 10};
  field.AddWall(Rect{-6.5f, -5, 1, 7});
  field.AddWall(Rect{-2.5f, -2, 1, 7});
  field.AddWall(Rect{1.5f, -5, 1, 7});
  field.AddWall(Rect{5.5f, -2, 1, 7});
  field.AddArea(NavArea::Jump, Rect{-10, 3.2f, 4, 1});
  return field;
}

float LengthFrom(Vector3 start, const std::vector<Vector3>& corners) {
  float length = 0;
  Vector3 previous = start;
  for (const Vector3& c : corners) {
    length += Vector3::Distance(previous, c);
    previous = c;
  }
  return length;
}

// Points on and a hair either side of the mesh's cell lines (where polygon
// edges and corners lie), then points between them, across the whole band,
// its walls and beyond its edges.
std::vector<Vector3> ProbePoints() {
  std::vector<Vector3> points;
  const float offsets[] = {0, 1e-4f, -1e-4f, 9e-4f, -1.1e-3f, 0.037f};
  for (int i = 0; i < 40; ++i) {
    const float line = -10.2f + float(i) * 0.55f;
    for (float dx : offsets)
      for (float dz : offsets) points.push_back(FieldToNav({line + dx, -5.2f + float(i % 11) * 1.05f + dz}));
  }
  return points;
}

TEST(NavAgentAnswersTest, WarpsAndPathsLandWhereTheMeshPutsThem) {
  for (const bool zigzag : {true, false}) {
    auto world = BuildWorld(zigzag ? ZigzagField() : OpenField());
    NavAgentSettings settings;
    settings.avoidance = NavAvoidance::None;
    auto agent = world->CreateAgent(FieldToNav({-8, -4}), settings);
    const float reach = zigzag ? 1.0f : 0.45f;
    const Vector3 targets[] = {FieldToNav({8 * reach, 4 * reach}), FieldToNav({-9 * reach, 4 * reach}),
                               FieldToNav({0.3f, 0.2f})};
    int landed = 0, pathsCompared = 0;
    for (const Vector3& p : ProbePoints()) {
      NavSample sample;
      const bool onMesh = world->SamplePosition(p, kNavMaskAll, &sample);
      const Vector3 before = agent->position();
      ASSERT_EQ(agent->Warp(p), onMesh) << p.x << "," << p.z;
      if (!onMesh) {
        EXPECT_TRUE(SameBits(agent->position(), before));
        continue;
      }
      ++landed;
      ASSERT_TRUE(SameBits(agent->position(), sample.position))
          << p.x << "," << p.z << " landed at " << agent->position().x << "," << agent->position().z << " not "
          << sample.position.x << "," << sample.position.z;
      for (const Vector3& target : targets) {
        // From the polygon the agent stands on, and from one looked up afresh.
        NavPath own, fresh;
        ASSERT_TRUE(agent->CalculatePath(target, own));
        ASSERT_TRUE(world->CalculatePath(agent->position(), target, kNavMaskAll, fresh));
        ASSERT_EQ(own.corners.size(), fresh.corners.size()) << p.x << "," << p.z;
        for (size_t i = 0; i < own.corners.size(); ++i) ASSERT_TRUE(SameBits(own.corners[i], fresh.corners[i]));
        // The path followed: its corners and length.
        if (!agent->SetDestination(target) || !agent->hasPath()) continue;
        ++pathsCompared;
        const NavPath followed = agent->path();
        ASSERT_EQ(followed.corners.size(), fresh.corners.size()) << p.x << "," << p.z;
        for (size_t i = 0; i < fresh.corners.size(); ++i)
          ASSERT_TRUE(SameBits(followed.corners[i], fresh.corners[i])) << p.x << "," << p.z << " corner " << i;
        EXPECT_EQ(agent->remainingDistance(), LengthFrom(agent->nextPosition(), fresh.corners));
        NavSample destination;
        ASSERT_TRUE(world->SamplePosition(target, kNavMaskAll, &destination));
        EXPECT_TRUE(SameBits(agent->destination(), destination.position));
      }
    }
    EXPECT_GT(landed, 500);
    EXPECT_GT(pathsCompared, 1000);
  }
}

// Two identical walks round the zigzag, one asked about its path between and
// before steps, with chasing and braking at a stopping distance: the walks
// stay the same to the bit.
TEST(NavAgentAnswersTest, AskingAboutThePathNeverChangesTheWalk) {
  struct Walk {
    std::unique_ptr<NavWorld> world;
    std::vector<std::unique_ptr<NavAgent>> agents;
  };
  auto makeWalk = [] {
    Walk w;
    w.world = BuildWorld(ZigzagField());
    NavAgentSettings settings;
    settings.avoidance = NavAvoidance::MediumQuality;
    settings.radius = 0.35f;
    settings.stoppingDistance = 0.6f;
    for (int i = 0; i < 6; ++i) {
      w.agents.push_back(w.world->CreateAgent(FieldToNav({-9.0f + 0.8f * float(i % 3), -4.0f + 0.9f * float(i / 3)}),
                                              settings));
      w.agents.back()->SetDestination(FieldToNav({8.5f - 0.7f * float(i), 3.5f - 0.5f * float(i)}));
    }
    return w;
  };
  Walk quiet = makeWalk(), asked = makeWalk();
  float askedTotal = 0;
  for (int frame = 0; frame < 60 * 25; ++frame) {
    for (Walk* w : {&quiet, &asked}) {
      // The last one chases a target sliding along the top edge.
      w->agents.back()->SetDestination(FieldToNav({8.5f - 0.01f * float(frame), 3.5f}));
      if (w == &asked)
        for (auto& a : w->agents) {
          askedTotal += a->remainingDistance();
          askedTotal += float(a->path().corners.size());
        }
      w->world->Update(kFrame);
      if (w == &asked && frame % 3 == 0)
        for (auto& a : w->agents) askedTotal += a->remainingDistance();
    }
    for (size_t i = 0; i < quiet.agents.size(); ++i) {
      ASSERT_TRUE(SameBits(quiet.agents[i]->position(), asked.agents[i]->position())) << "frame " << frame;
      ASSERT_TRUE(SameBits(quiet.agents[i]->velocity(), asked.agents[i]->velocity())) << "frame " << frame;
      ASSERT_EQ(quiet.agents[i]->hasPath(), asked.agents[i]->hasPath()) << "frame " << frame;
    }
  }
  EXPECT_GT(askedTotal, 0);
  int arrived = 0;
  for (auto& a : quiet.agents) arrived += a->hasPath() ? 0 : 1;
  EXPECT_GE(arrived, 4) << "the walks reached their ends";
}

// With room for two in the crowd, a third agent walks without avoidance until
// one of the two leaves; at its next warp it takes the freed slot, and from
// then on walks round the one still standing instead of through it.
TEST(NavAgentAnswersTest, AFreedCrowdSlotGoesToTheNextAgentToJoin) {
  NavWorldSettings settings;
  settings.maxAgents = 2;
  auto world = BuildWorld(OpenField(), settings);
  Log::SetEcho(false);
  auto leaving = world->CreateAgent(FieldToNav({-4, 4}), {});
  auto stander = world->CreateAgent(FieldToNav({0, 0}), {});
  auto walker = world->CreateAgent(FieldToNav({-4, 0}), {});
  Log::SetEcho(true);
  auto closestPass = [&] {
    walker->Warp(FieldToNav({-4, 0}));
    EXPECT_TRUE(walker->SetDestination(FieldToNav({4, 0})));
    float closest = 100;
    StepUntil(*world, 60 * 6, [&] {
      closest = std::min(closest, Vector3::Distance(walker->position(), stander->position()));
      return !walker->hasPath();
    });
    return closest;
  };
  EXPECT_LT(closestPass(), 0.1f) << "outside the crowd it walks through";
  leaving.reset();
  EXPECT_GT(closestPass(), 0.95f) << "in the crowd it walks round";
}

}  // namespace
}  // namespace qm
