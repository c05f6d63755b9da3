// Bodies and static colliders keeping in step with their transforms.
#include "tests/engine/physics/physics_scene.h"

namespace qm {
namespace {

using BodiesTest = PhysicsScene;

TEST_F(BodiesTest, StaticColliderFollowsItsTransformAtOnce) {
  BoxCollider2D& wall = Box("wall", {0, 0}, {1, 1});
  ASSERT_EQ(NameOf(physics.OverlapCircle({0, 0}, 0.1f)), "wall");
  wall.transform().SetPosition({4, 1, 0});
  // No step in between: the next query already sees it moved.
  EXPECT_EQ(physics.OverlapCircle({0, 0}, 0.1f), nullptr);
  EXPECT_EQ(NameOf(physics.Raycast({4, -5}, {0, 1}).collider), "wall");
  // Moving the parent moves it too, and so does scaling it.
  GameObject& parent = engine.world().CreateObject("parent");
  wall.transform().SetParent(&parent.transform());
  parent.transform().SetPosition({-10, 0, 0});
  EXPECT_EQ(NameOf(physics.OverlapCircle({-6, 1}, 0.1f)), "wall");
  parent.transform().SetLocalScale({3, 3, 1});  // wall now at (2, 3) from the parent, 3 x 3
  EXPECT_EQ(NameOf(physics.OverlapCircle({-10 + 12 + 1.4f, 3}, 0.01f)), "wall");
  engine.StepFrames(3);
  EXPECT_EQ(NameOf(physics.OverlapCircle({-10 + 12 + 1.4f, 3}, 0.01f)), "wall");
}

TEST_F(BodiesTest, KinematicVelocityCarriesChildColliders) {
  GameObject& unit = engine.world().CreateObject("unit");
  unit.transform().SetPosition({0, 0, 1});
  auto& rb = unit.AddComponent<Rigidbody2D>();
  rb.SetKinematic(true);
  rb.SetVelocity({2, 0});
  BoxCollider2D& receiver = Box("receiver", {0, 1}, {0.5f, 0.5f}, 0, &unit.transform());
  EXPECT_EQ(receiver.attachedRigidbody(), &rb);
  for (int i = 0; i < 10; ++i) physics.Simulate(0.1f);
  EXPECT_NEAR(rb.position().x, 2, 1e-4f);
  EXPECT_NEAR(unit.transform().position().x, 2, 1e-4f);
  EXPECT_EQ(unit.transform().position().z, 1);
  EXPECT_EQ(NameOf(physics.OverlapCircle({2, 1}, 0.1f)), "receiver");
  EXPECT_EQ(physics.OverlapCircle({0, 1}, 0.1f), nullptr);

  // Moving the transform by hand places the body there.
  unit.transform().SetPosition({-5, 0, 1});
  physics.Simulate(0.1f);
  EXPECT_NEAR(rb.position().x, -4.8f, 1e-4f);
  EXPECT_EQ(NameOf(physics.OverlapCircle({-4.8f, 1}, 0.1f)), "receiver");

  // Without its body the child stays where it is, as a static collider.
  rb.SetEnabled(false);
  EXPECT_EQ(receiver.attachedRigidbody(), nullptr);
  physics.Simulate(0.1f);
  EXPECT_EQ(NameOf(physics.OverlapCircle({-4.8f, 1}, 0.1f)), "receiver");
  EXPECT_NEAR(unit.transform().position().x, -4.8f, 1e-4f);
}

TEST_F(BodiesTest, MovePositionLandsWhereAskedInTheStep) {
  engine.time().fixedDeltaTime = 1.0 / 60.0;
  CircleCollider2D& c = Circle("unit", {1, 1}, 0.5f);
  auto& rb = c.gameObject().AddComponent<Rigidbody2D>();
  rb.SetKinematic(true);
  rb.MovePosition({9, 9});
  rb.MovePosition({3, -2});  // the last call wins
  EXPECT_EQ(rb.position(), (Vector2{1, 1}));
  engine.Step();
  EXPECT_EQ(rb.position(), (Vector2{3, -2}));
  EXPECT_EQ(c.transform().position().xy(), (Vector2{3, -2}));
  EXPECT_EQ(rb.velocity(), (Vector2{0, 0}));  // a move is not a lasting speed
  engine.Step();
  EXPECT_EQ(rb.position(), (Vector2{3, -2}));

  // A dynamic body is moved the same way (nothing in the way here).
  rb.SetBodyType(RigidbodyType2D::Dynamic);
  rb.MovePosition({4, -2});
  engine.Step();
  EXPECT_NEAR(rb.position().x, 4, 1e-4f);
  EXPECT_NEAR(rb.velocity().x, 0, 1e-4f);

  // A static body does not move by velocity.
  rb.SetBodyType(RigidbodyType2D::Static);
  rb.SetVelocity({5, 0});
  engine.StepFrames(3);
  EXPECT_NEAR(rb.position().x, 4, 1e-4f);
}

TEST_F(BodiesTest, DynamicBodiesPushEachOther) {
  CircleCollider2D& a = Circle("a", {0, 0}, 0.5f);
  auto& ra = a.gameObject().AddComponent<Rigidbody2D>();
  ra.SetVelocity({4, 0});
  ra.SetFreezeRotation(true);
  CircleCollider2D& b = Circle("b", {3, 0}, 0.5f);
  auto& rbB = b.gameObject().AddComponent<Rigidbody2D>();
  rbB.SetFreezeRotation(true);
  for (int i = 0; i < 50; ++i) physics.Simulate(0.02f);
  EXPECT_GT(rbB.position().x, 3.5f);
  EXPECT_GT(rbB.velocity().x, 1);
  EXPECT_EQ(b.transform().position().xy(), rbB.position());
}

}  // namespace
}  // namespace qm
