// Typed weak references to components: which ends of an object's or a
// component's life make them read null, and what counts as the same referent.
#include "engine/core/ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/engine.h"

namespace qm {
namespace {

class Health : public Component {
 public:
  float value = 10;
};
class Shield : public Health {};

class RefTest : public ::testing::Test {
 protected:
  Engine engine;
  World& world = engine.world();
};

TEST_F(RefTest, EachEndOfALifeReadsNull) {
  struct Case {
    const char* what;
    std::function<void(World&, GameObject&, Health&)> end;
    bool nullBeforeTheFrameEnds;  // as soon as the end is asked for
  };
  const Case cases[] = {
      {"object destroyed", [](World& w, GameObject& o, Health&) { w.Destroy(o); }, true},
      {"object destroyed at once", [](World& w, GameObject& o, Health&) { w.DestroyImmediate(o); }, true},
      {"respawned from its pool", [](World&, GameObject& o, Health&) { o.BumpSpawn(); }, true},
      {"the component alone destroyed", [](World& w, GameObject&, Health& h) { w.Destroy(h); }, true},
      // The children go with their parent at the end of the frame.
      {"parent destroyed", [](World& w, GameObject& o, Health&) { w.Destroy(o.transform().parent()->gameObject()); },
       false},
  };
  for (const Case& c : cases) {
    GameObject& parent = world.CreateObject(std::string("parent of ") + c.what);
    GameObject& object = world.CreateObject(c.what, &parent.transform());
    Health& health = object.AddComponent<Health>();
    Ref<Health> ref(health);
    Ref<Component> base = ref;
    ASSERT_EQ(ref.Get(), &health) << c.what;
    ASSERT_TRUE(ref) << c.what;
    EXPECT_EQ(ref->value, 10) << c.what;
    c.end(world, object, health);
    if (c.nullBeforeTheFrameEnds) {
      EXPECT_EQ(ref.Get(), nullptr) << c.what;
      EXPECT_EQ(base.Get(), nullptr) << c.what;
    }
    engine.Step();
    EXPECT_EQ(ref.Get(), nullptr) << c.what << ", after the frame";
    EXPECT_FALSE(ref) << c.what;
    EXPECT_EQ(ref, Ref<Health>()) << c.what << ": a stale reference equals an empty one";
  }
}

TEST_F(RefTest, ALiveReferenceSurvivesOtherLivesAroundIt) {
  GameObject& object = world.CreateObject("unit");
  Health& health = object.AddComponent<Health>();
  Shield& shield = object.AddComponent<Shield>();
  Ref<Health> ref(health);
  // Another component of the object goes, other objects come and go, and a
  // slot freed by a destroyed object is taken again: the reference holds.
  world.Destroy(shield);
  for (int i = 0; i < 5; ++i) world.DestroyImmediate(world.CreateObject("passer-by"));
  engine.StepFrames(3);
  object.SetActive(false);  // inactive is still alive
  EXPECT_EQ(ref.Get(), &health);

  // A slot reused after its object died does not revive a reference to it.
  GameObject& doomed = world.CreateObject("doomed");
  Ref<Health> old(doomed.AddComponent<Health>());
  world.DestroyImmediate(doomed);
  GameObject& next = world.CreateObject("next");
  next.AddComponent<Health>();
  EXPECT_EQ(old.Get(), nullptr);
}

TEST_F(RefTest, EqualityIsTheSameReferentInTheSameLife) {
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b");
  Health& ha = a.AddComponent<Health>();
  Shield& sa = a.AddComponent<Shield>();
  Health& hb = b.AddComponent<Health>();

  EXPECT_EQ(Ref<Health>(ha), Ref<Health>(&ha));
  EXPECT_EQ(Ref<Health>(ha), &ha);
  EXPECT_NE(Ref<Health>(ha), Ref<Health>(hb)) << "another object";
  EXPECT_NE(Ref<Health>(ha), Ref<Health>(sa)) << "another component of the same object";
  EXPECT_EQ(Ref<Health>(sa), Ref<Health>(Ref<Shield>(sa))) << "a derived reference converts";
  EXPECT_EQ(Ref<Health>(), Ref<Health>(nullptr));
  EXPECT_EQ(Ref<Health>(), static_cast<const Health*>(nullptr));
  EXPECT_EQ(Ref<Health>().handle(), ObjectHandle{});

  Ref<Health> before(ha);
  a.BumpSpawn();
  EXPECT_NE(before, Ref<Health>(ha)) << "the object's next life is another referent";
  EXPECT_EQ(Ref<Health>(ha), &ha);
  Ref<Health> reset(hb);
  reset.Reset();
  EXPECT_EQ(reset, Ref<Health>());
  EXPECT_EQ(MakeRef(&hb), Ref<Health>(hb));
}

}  // namespace
}  // namespace qm
