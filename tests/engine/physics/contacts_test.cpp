// Trigger and collision events: when they come, to whom, in what order, and
// what disabling or destroying a collider mid-contact tells.
#include <string>
#include <vector>

#include "engine/physics/contact_listener_2d.h"
#include "tests/engine/physics/physics_scene.h"

namespace qm {
namespace {

// Writes "object:Event:other" for every event its object hears.
class Recorder : public Component, public ContactListener2D {
 public:
  // Recorders of several objects share one log, which is what makes the order between objects
  // visible. The log is held by reference and must outlive them.
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}
  void OnTriggerEnter2D(Collider2D& other) override { Add("TriggerEnter", &other); }
  void OnTriggerStay2D(Collider2D& other) override { Add("TriggerStay", &other); }
  // A pointer here, unlike enter and stay, because the other collider may already be destroyed;
  // NameOf then gives "(none)".
  void OnTriggerExit2D(Collider2D* other) override { Add("TriggerExit", other); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    // Each listener gets the contact from its own side: collider is its own, other is the one it
    // met.
    EXPECT_EQ(&c.collider->gameObject(), &gameObject());
    Add("CollisionEnter", c.other);
  }
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c.other); }

 private:
  void Add(const char* event, Collider2D* other) {
    log_.push_back(gameObject().name() + ":" + event + ":" + NameOf(other));
  }
  std::vector<std::string>& log_;
};

class ContactsTest : public PhysicsScene {
 protected:
  // Empties the log as it returns it, so each check covers just the events since the previous
  // call.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  // A kinematic body with a trigger circle.
  Rigidbody2D& Mover(const char* name, Vector2 at, int layer = 0) {
    CircleCollider2D& c = Circle(name, at, 0.5f, layer);
    c.SetTrigger(true);
    c.gameObject().AddComponent<Recorder>(log);
    auto& rb = c.gameObject().AddComponent<Rigidbody2D>();
    rb.SetBodyType(RigidbodyType2D::Kinematic);
    return rb;
  }
  std::vector<std::string> log;
};

struct PassCase {
  const char* name;
  bool ignoreLayers;
  // An empty entry is a claim too: that step must tell nobody anything.
  std::vector<std::vector<std::string>> perStep;  // what steps 1..8 tell
};

// The mover advances 1 per step. At centre 3 its edge is at 3.5, short of the zone; at 4 it
// overlaps (enter), at 5 and 6 it still does (stay), and at 7 its trailing edge is at 6.5, past
// the zone's end at 6 (exit). In each pair the zone, created first, hears first.
TEST_F(ContactsTest, KinematicTriggerPassingAStaticZone) {
  const std::vector<std::string> none;
  const PassCase cases[] = {
      {"layers collide",
       false,
       {none,
        none,
        none,
        {"zone:TriggerEnter:mover", "mover:TriggerEnter:zone"},
        {"zone:TriggerStay:mover", "mover:TriggerStay:zone"},
        {"zone:TriggerStay:mover", "mover:TriggerStay:zone"},
        {"zone:TriggerExit:mover", "mover:TriggerExit:zone"},
        none}},
      {"layers ignore each other", true, {none, none, none, none, none, none, none, none}},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine, so the ignored layer pair and the bodies of one case cannot
    // reach the next.
    Engine local;
    Physics2D& p = Physics2D::Of(local);
    GameObject& zone = local.world().CreateObject("zone");
    zone.SetLayer(9);
    zone.transform().SetPosition({5, 0, 0});  // spans x 4..6: a circle of 0.5 overlaps for centres 3.5..6.5
    zone.AddComponent<BoxCollider2D>().SetSize({2, 2});
    zone.AddComponent<Recorder>(log);
    GameObject& mover = local.world().CreateObject("mover");
    mover.SetLayer(8);
    mover.transform().SetPosition({0, 0, 2});
    auto& circle = mover.AddComponent<CircleCollider2D>();
    circle.SetTrigger(true);
    mover.AddComponent<Recorder>(log);
    auto& rb = mover.AddComponent<Rigidbody2D>();
    rb.SetKinematic(true);
    if (c.ignoreLayers) p.IgnoreLayerCollision(9, 8);
    for (int step = 1; step <= 8; ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      rb.MovePosition({float(step), 0});
      // Applied in the step, not at the call.
      EXPECT_EQ(rb.position().x, float(step - 1));
      EXPECT_EQ(mover.transform().position().x, float(step - 1));
      p.Simulate(0.02f);
      EXPECT_EQ(rb.position().x, float(step));
      // The body moves in the plane only; the object's z of 2 has to survive being written back.
      EXPECT_EQ(mover.transform().position(), (Vector3{float(step), 0, 2}));
      EXPECT_EQ(Take(), c.perStep[size_t(step - 1)]);
    }
  }
}

TEST_F(ContactsTest, DisablingAndDestroyingMidContactTellTheExit) {
  engine.time().fixedDeltaTime = 1.0 / 60.0;  // one physics step per frame
  BoxCollider2D& zone = Box("zone", {0, 0}, {4, 4});
  zone.gameObject().AddComponent<Recorder>(log);
  Rigidbody2D& mover = Mover("mover", {0, 0});
  // Fetched while the collider is enabled and kept, since the test switches it off and on through
  // this reference.
  Collider2D& moverCollider = *mover.gameObject().GetComponent<Collider2D>();
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone:TriggerEnter:mover", "mover:TriggerEnter:zone"}));

  moverCollider.SetEnabled(false);
  engine.Step();
  // Disabling leaves both objects active, so both hear the exit, and each still gets the other's
  // name. It comes with the next step, once; the step after that is silent.
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone:TriggerExit:mover", "mover:TriggerExit:zone"}));
  engine.Step();
  EXPECT_EQ(Take(), std::vector<std::string>{});

  moverCollider.SetEnabled(true);
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone:TriggerEnter:mover", "mover:TriggerEnter:zone"}));

  // Deactivating the object: only the zone is told (the mover's listeners are inactive).
  mover.gameObject().SetActive(false);
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone:TriggerExit:mover"}));
  mover.gameObject().SetActive(true);
  engine.Step();
  // Drops the events of coming back, so that the next check starts from an empty log.
  Take();

  // Destroyed: the zone hears an exit naming nobody.
  engine.world().Destroy(mover.gameObject());
  engine.Step();  // stays this frame, destroyed at its end
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone:TriggerStay:mover", "mover:TriggerStay:zone"}));
  engine.Step();
  // The mover's own recorder went with its object, which leaves a single event.
  EXPECT_EQ(Take(), (std::vector<std::string>{"zone:TriggerExit:(none)"}));
}

TEST_F(ContactsTest, TriggersNeedABodyOnOneSide) {
  engine.time().fixedDeltaTime = 1.0 / 60.0;
  BoxCollider2D& a = Box("a", {0, 0}, {2, 2});
  a.SetTrigger(true);
  a.gameObject().AddComponent<Recorder>(log);
  Box("b", {0.5f, 0}, {2, 2}).gameObject().AddComponent<Recorder>(log);
  engine.StepFrames(3);
  // The boxes do overlap, and one is a trigger, yet neither has a Rigidbody2D, so no event comes.
  EXPECT_EQ(Take(), std::vector<std::string>{});  // two static colliders never meet
  // Two bodies: found once, not once from each side.
  Mover("m1", {5, 0});
  // The centres are 0.5 apart with radii of 0.5, so the movers overlap from the start. They stand
  // well clear of the boxes, which end at x 1.5, so any further event would be a duplicate.
  Mover("m2", {5.5f, 0});
  engine.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"m1:TriggerEnter:m2", "m2:TriggerEnter:m1"}));
}

TEST_F(ContactsTest, DynamicBodyStopsAtAWallAndLeavesIt) {
  Box("wall", {3, 0}, {1, 4}).gameObject().AddComponent<Recorder>(log);  // face at x 2.5
  CircleCollider2D& ball = Circle("ball", {0, 0}, 0.5f);
  ball.gameObject().AddComponent<Recorder>(log);
  auto& rb = ball.gameObject().AddComponent<Rigidbody2D>();
  rb.SetFreezeRotation(true);
  rb.SetVelocity({5, 0});
  std::vector<std::string> events;
  // At 5 per second a step of 0.02 covers 0.1, so the ball touches the wall after about 20 steps,
  // with its centre at 2.5 - 0.5 = 2. The other 30 steps show that resting there does not tell the
  // enter again.
  for (int i = 0; i < 50; ++i) {
    physics.Simulate(0.02f);
    for (auto& e : Take()) events.push_back(e);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"wall:CollisionEnter:ball", "ball:CollisionEnter:wall"}));
  EXPECT_NEAR(rb.position().x, 2.0f, 0.02f);  // resting against the face, within Box2D's skin
  EXPECT_NEAR(rb.velocity().x, 0, 1e-3f);
  EXPECT_EQ(ball.transform().position().xy(), rb.position());

  rb.SetVelocity({-5, 0});
  // Five steps back cover 0.5, from about 2 to 1.5, enough to part from the wall and tell one exit
  // to each side.
  for (int i = 0; i < 5; ++i) physics.Simulate(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"wall:CollisionExit:ball", "ball:CollisionExit:wall"}));
  EXPECT_LT(rb.position().x, 1.6f);
}

TEST_F(ContactsTest, IgnoredLayersPassThroughEachOther) {
  physics.IgnoreLayerCollision(8, 9);
  Box("wall", {3, 0}, {1, 4}, 9);
  CircleCollider2D& ball = Circle("ball", {0, 0}, 0.5f, 8);
  ball.gameObject().AddComponent<Recorder>(log);
  auto& rb = ball.gameObject().AddComponent<Rigidbody2D>();
  rb.SetVelocity({5, 0});
  for (int i = 0; i < 50; ++i) physics.Simulate(0.02f);
  // One second at speed 5, with nothing lost on the way: the ball has gone straight through the
  // wall, which spans x 2.5 to 3.5.
  EXPECT_NEAR(rb.position().x, 5.0f, 1e-3f);
  EXPECT_EQ(Take(), std::vector<std::string>{});
  // Changing the matrix back makes them collide again.
  physics.IgnoreLayerCollision(8, 9, false);
  // The ball's near edge is at 4.5, clear of the wall, so it meets the far face from outside and
  // stops with its centre at 3.5 + 0.5 = 4, where an open path would have taken it back to 0.
  rb.SetVelocity({-5, 0});
  for (int i = 0; i < 50; ++i) physics.Simulate(0.02f);
  EXPECT_NEAR(rb.position().x, 4.0f, 0.02f);
}

}  // namespace
}  // namespace qm
