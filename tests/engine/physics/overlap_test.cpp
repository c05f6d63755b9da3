// Overlap queries: the order they answer in, what counts as touching, and
// which colliders take part (scale, rotation, offset, activity).
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_scene.h"

namespace qm {
namespace {

using OverlapTest = PhysicsScene;

std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
  std::vector<std::string> out;
  for (Collider2D* c : colliders) out.push_back(NameOf(c));
  return out;
}

TEST_F(OverlapTest, AnswersInCreationOrderWhateverTheLayoutAndMoves) {
  // Made in a shuffled order over a row, so creation, position and tree order all differ.
  const int slots[] = {5, 2, 7, 0, 3, 6, 1, 4};
  std::vector<Collider2D*> made;
  for (int i = 0; i < 8; ++i) {
    std::string name = "c" + std::to_string(i);
    if (i % 2) {
      made.push_back(&Circle(name, {float(slots[i]), 0}, 0.3f));
    } else {
      made.push_back(&Box(name, {float(slots[i]), 0}, {0.5f, 0.5f}));
    }
  }
  const std::vector<std::string> all = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"};
  EXPECT_EQ(Names(physics.OverlapCircleAll({3.5f, 0}, 5)), all);
  EXPECT_EQ(Names(physics.OverlapBoxAll({3.5f, 0}, {9, 1}, 0)), all);

  // Reverse the row and step: still creation order.
  for (int i = 0; i < 8; ++i) made[size_t(i)]->transform().SetPosition({float(7 - slots[i]), 0, 0});
  engine.StepFrames(2);
  EXPECT_EQ(Names(physics.OverlapCircleAll({3.5f, 0}, 5)), all);

  // Switching one off and on again does not move it to the end.
  made[2]->SetEnabled(false);
  EXPECT_EQ(Names(physics.OverlapCircleAll({3.5f, 0}, 5)),
            (std::vector<std::string>{"c0", "c1", "c3", "c4", "c5", "c6", "c7"}));
  made[2]->SetEnabled(true);
  EXPECT_EQ(Names(physics.OverlapCircleAll({3.5f, 0}, 5)), all);

  // A partial query keeps creation order among what it finds.
  std::vector<std::string> left;
  for (int i = 0; i < 8; ++i)
    if (7 - slots[i] <= 2) left.push_back("c" + std::to_string(i));
  EXPECT_EQ(Names(physics.OverlapBoxAll({1, 0}, {2.6f, 1}, 0)), left);
  EXPECT_EQ(NameOf(physics.OverlapCircle({1, 0}, 1.3f)), left.front());
}

TEST_F(OverlapTest, QueriesBetweenStepsSeeEveryChangeMadeSinceTheLastQuery) {
  // Queries skip their placement sync while nothing moved; each change below
  // comes between two queries of the same frame and must still be seen.
  GameObject& holder = engine.world().CreateObject("holder");
  Collider2D& child = Circle("child", {0, 0}, 0.5f);
  child.transform().SetParent(&holder.transform(), false);
  BoxCollider2D& box = Box("box", {5, 0}, {0.5f, 0.5f});
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 0.1f)), (std::vector<std::string>{"child"}));
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 0.1f)), (std::vector<std::string>{"child"}));

  holder.transform().SetPosition({2, 0, 0});  // a parent's move carries the child
  EXPECT_TRUE(physics.OverlapCircleAll({0, 0}, 0.1f).empty());
  EXPECT_EQ(Names(physics.OverlapCircleAll({2, 0}, 0.1f)), (std::vector<std::string>{"child"}));

  box.SetSize({6, 1});  // reaches back to x = 2 without moving
  EXPECT_EQ(Names(physics.OverlapCircleAll({3, 0}, 0.1f)), (std::vector<std::string>{"box"}));

  Collider2D& late = Circle("late", {-3, 0}, 0.5f);  // made after the last sync
  EXPECT_EQ(Names(physics.OverlapCircleAll({-3, 0}, 0.1f)), (std::vector<std::string>{"late"}));
  late.SetEnabled(false);
  EXPECT_TRUE(physics.OverlapCircleAll({-3, 0}, 0.1f).empty());
}

struct Reach {
  const char* name;
  float gap;  // from the query circle's centre to the collider's nearest point
  bool found;
};

// Radius 1 about the origin: what lies 0.9 away is inside, 1.1 away is not.
const Reach kReaches[] = {
    {"near", 0.9f, true}, {"touching", 1.0f, true}, {"just out", 1.0002f, false}, {"far", 1.1f, false}};

TEST_F(OverlapTest, NearestPointDecidesForEveryShape) {
  for (const Reach& r : kReaches) {
    SCOPED_TRACE(r.name);
    Engine local;
    Physics2D& p = Physics2D::Of(local);
    auto place = [&](const char* name, auto&& build) {
      GameObject& obj = local.world().CreateObject(name);
      build(obj);
      return &obj;
    };
    // Box edge to the right, circle above, and on the left a box turned 45 degrees with a corner at the origin.
    place("box", [&](GameObject& o) {
      o.transform().SetPosition({r.gap + 0.5f, 0, 0});
      o.AddComponent<BoxCollider2D>().SetSize({1, 1});
    });
    place("circle", [&](GameObject& o) {
      o.transform().SetPosition({0, r.gap + 0.25f, 0});
      o.AddComponent<CircleCollider2D>().SetRadius(0.25f);
    });
    place("diamond", [&](GameObject& o) {
      float h = std::sqrt(0.5f);  // half diagonal of a unit box
      o.transform().SetPosition({-(r.gap + h), 0, 0});
      o.transform().SetEulerAngles({0, 0, 45});
      o.AddComponent<BoxCollider2D>().SetSize({1, 1});
    });
    std::vector<std::string> expected;
    if (r.found) expected = {"box", "circle", "diamond"};
    EXPECT_EQ(Names(p.OverlapCircleAll({0, 0}, 1)), expected);
  }
}

TEST_F(OverlapTest, ShapesFollowScaleRotationMirrorAndOffset) {
  // A parent scaled 2 makes a child's 0.5 circle reach 1.
  GameObject& parent = engine.world().CreateObject("parent");
  parent.transform().SetLocalScale({2, 2, 1});
  Circle("scaled", {3, 0}, 0.5f, 0, &parent.transform());  // world centre (6, 0), radius 1
  // Non-uniform scale: a circle takes the larger axis.
  CircleCollider2D& wide = Circle("wide", {0, -6}, 0.5f);
  wide.transform().SetLocalScale({1, 3, 1});  // radius 1.5
  // Offset is in local space: turned with the object, and mirrored by a half turn about y.
  BoxCollider2D& turned = Box("turned", {0, 6}, {1, 1});
  turned.SetOffset({2, 0});
  turned.transform().SetEulerAngles({0, 0, 90});  // box centre at (0, 8)
  BoxCollider2D& mirrored = Box("mirrored", {-6, 0}, {1, 1});
  mirrored.SetOffset({2, 0});
  mirrored.transform().SetEulerAngles({0, 180, 0});  // box centre at (-8, 0)

  struct Probe {
    Vector2 at;
    float radius;
    const char* expected;  // null: nothing
  } probes[] = {
      {{6.9f, 0}, 0.01f, "scaled"},  {{7.1f, 0}, 0.01f, nullptr},   {{0, -7.4f}, 0.01f, "wide"},
      {{0, -7.6f}, 0.01f, nullptr},  {{0, 8.4f}, 0.01f, "turned"},  {{2, 6}, 0.3f, nullptr},
      {{-8.4f, 0}, 0.01f, "mirrored"}, {{-4, 0}, 0.3f, nullptr},
  };
  for (const Probe& pr : probes) {
    SCOPED_TRACE(std::to_string(pr.at.x) + "," + std::to_string(pr.at.y));
    EXPECT_EQ(NameOf(physics.OverlapCircle(pr.at, pr.radius)), pr.expected ? pr.expected : "(none)");
  }
}

TEST_F(OverlapTest, OnlyEnabledCollidersOfActiveObjectsTakePart) {
  CircleCollider2D& on = Circle("on", {0, 0}, 1);
  CircleCollider2D& off = Circle("off", {0.5f, 0}, 1);
  off.SetEnabled(false);
  GameObject& parent = engine.world().CreateObject("parent");
  Circle("child", {-0.5f, 0}, 1, 0, &parent.transform());
  parent.SetActive(false);
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 0.1f)), (std::vector<std::string>{"on"}));

  parent.SetActive(true);
  off.SetEnabled(true);
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 0.1f)), (std::vector<std::string>{"on", "off", "child"}));

  // Destroyed at the end of the frame: gone after it.
  engine.world().Destroy(on.gameObject());
  engine.Step();
  EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 0.1f)), (std::vector<std::string>{"off", "child"}));
}

TEST_F(OverlapTest, RotatedBoxQueryAndDegenerateSizes) {
  Circle("on diagonal", {2, 2}, 0.2f);
  Circle("off diagonal", {2, -2}, 0.2f);
  // A thin box along the 45 degree line through the origin.
  EXPECT_EQ(Names(physics.OverlapBoxAll({0, 0}, {8, 0.2f}, 45)), (std::vector<std::string>{"on diagonal"}));
  EXPECT_EQ(Names(physics.OverlapBoxAll({0, 0}, {8, 0.2f}, -45)), (std::vector<std::string>{"off diagonal"}));
  // A box without area is its centre point; a zero circle too.
  EXPECT_EQ(Names(physics.OverlapBoxAll({2, 2.1f}, {0, 0}, 0)), (std::vector<std::string>{"on diagonal"}));
  EXPECT_EQ(NameOf(physics.OverlapCircle({2, -2.1f}, 0)), "off diagonal");
  // Colliders with no area take part in nothing.
  BoxCollider2D& flat = Box("flat", {5, 5}, {0, 1});
  CircleCollider2D& dot = Circle("dot", {6, 5}, 0.3f);
  dot.transform().SetLocalScale({0, 0, 1});
  EXPECT_TRUE(physics.OverlapCircleAll({5.5f, 5}, 2).empty());
  flat.SetSize({1, 1});
  dot.transform().SetLocalScale({1, 1, 1});
  EXPECT_EQ(Names(physics.OverlapCircleAll({5.5f, 5}, 2)), (std::vector<std::string>{"flat", "dot"}));
}

// Small queries read only the cells near them: over a crowd spread across
// near and far places, moved, carried by a parent, switched off and back on,
// with walls wider than a cell, every small query finds what a test of each
// collider's own shape finds.
TEST_F(OverlapTest, SmallQueriesAnywhereFindWhatEachShapeSays) {
  std::vector<Collider2D*> all;
  GameObject& squad = engine.world().CreateObject("squad");
  const Vector2 places[] = {{0, 0}, {-7.9f, 3.1f}, {40, -40}, {1e5f, 1e5f}, {-1e5f, 2e4f}};
  uint32_t seed = 7;
  auto next = [&seed] {  // a fixed spread of offsets
    seed = seed * 1103515245u + 12345u;
    return float((seed >> 8) % 1000) / 1000.0f;
  };
  for (const Vector2& place : places)
    for (int i = 0; i < 12; ++i) {
      Vector2 at{place.x + next() * 6 - 3, place.y + next() * 6 - 3};
      std::string name = "u" + std::to_string(all.size());
      Transform* parent = i % 3 == 0 ? &squad.transform() : nullptr;
      if (i % 4 == 1)
        all.push_back(&Box(name, at, {0.3f + next(), 0.3f + next()}, 0, parent));
      else
        all.push_back(&Circle(name, at, 0.1f + next() * 0.6f, 0, parent));
    }
  all.push_back(&Box("wall", {0, 6}, {30, 1}));
  all.push_back(&Box("pillar", {-6, 0}, {1, 20}));

  auto check = [&](const char* when) {
    for (const Vector2& place : places)
      for (int q = 0; q < 25; ++q) {
        Shape2D query = Shape2D::Circle({place.x + next() * 10 - 5, place.y + next() * 10 - 5}, next() * 1.5f);
        std::vector<std::string> expected;
        for (Collider2D* c : all)
          if (c->isActiveAndEnabled() && Overlaps(query, c->WorldShape())) expected.push_back(NameOf(c));
        ASSERT_EQ(Names(physics.OverlapCircleAll(query.center, query.radius)), expected)
            << when << " at " << query.center.x << ", " << query.center.y;
      }
  };
  check("placed");
  for (size_t i = 0; i < all.size(); i += 2) all[i]->transform().Translate({next() * 3, -next() * 3, 0});
  check("half moved");
  squad.transform().SetPosition({1.5f, -2, 0});  // carries a third of them
  check("squad moved");
  engine.StepFrames(2);
  for (size_t i = 1; i < all.size(); i += 5) all[i]->SetEnabled(false);
  check("some off");
  for (size_t i = 1; i < all.size(); i += 5) {
    all[i]->transform().Translate({-2, 1, 0});
    all[i]->SetEnabled(true);
  }
  check("back on elsewhere");
}

}  // namespace
}  // namespace qm
