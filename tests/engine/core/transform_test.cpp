// Re-parenting, sibling order, world/local placement and handles.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"

namespace qm {
namespace {

// Compares each component on its own with an absolute tolerance, since placements that pass
// through rotations don't come back bit for bit. The tolerance doesn't grow with the values, so
// the checks on angles in degrees pass a wider one.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Walks both ways of attaching to a parent that is moved, scaled and turned, so a mistake in any
// of the three steps, or in their order, shows up in the numbers.
TEST(TransformTest, ReparentKeepsWorldPlacementOrLocal) {
  Engine engine;
  World& world = engine.world();
  Transform& parent = world.CreateObject("parent").transform();
  parent.SetPosition({10, 0, 0});
  parent.SetLocalScale({2, 2, 1});
  parent.SetEulerAngles({0, 0, 90});
  Transform& a = world.CreateObject("a").transform();
  a.SetPosition({1, 2, 0});
  a.SetParent(&parent, /*worldPositionStays=*/true);
  ExpectNear(a.position(), {1, 2, 0});
  // The parent's scale of 2 would double the object. A world scale of 1 therefore means that
  // re-parenting also rewrote the local scale, to half on x and y.
  ExpectNear(a.lossyScale(), {1, 1, 1});
  // World (1,2) is (-9,2) from the parent, (2,9) unrotated, (1,4.5) unscaled.
  ExpectNear(a.localPosition(), {1, 4.5f, 0});

  Transform& b = world.CreateObject("b").transform();
  b.SetLocalPosition({1, 0, 0});
  b.SetParent(&parent, /*worldPositionStays=*/false);
  ExpectNear(b.localPosition(), {1, 0, 0});
  // Keeping the local placement moves the object in the world: (1,0,0) is scaled to (2,0,0),
  // turned by 90 degrees to (0,2,0), then shifted by the parent's (10,0,0) to (10,2,0).
  ExpectNear(b.position(), {10, 2, 0});
  b.SetParent(nullptr, true);
  ExpectNear(b.position(), {10, 2, 0});
  EXPECT_EQ(b.parent(), nullptr);
}

TEST(TransformTest, SettingTheHeldValueLeavesTheSubtreeUnchanged) {
  Engine engine;
  World& world = engine.world();
  Transform& parent = world.CreateObject("parent").transform();
  Transform& child = world.CreateObject("child").transform();
  child.SetParent(&parent, false);
  parent.SetLocalPosition({1, 2, 0});
  parent.SetLocalEulerAngles({0, 0, 30});
  parent.SetLocalScale({2, 2, 1});
  // The versions are read after the setup writes, so whatever those writes counted is already
  // included. The child's version is watched too, because a parent's change has to reach
  // everything below it.
  const uint32_t parentVersion = parent.version(), childVersion = child.version();
  parent.SetLocalPosition(parent.localPosition());
  parent.SetLocalRotation(parent.localRotation());
  parent.SetLocalScale(parent.localScale());
  EXPECT_EQ(parent.version(), parentVersion);
  EXPECT_EQ(child.version(), childVersion);
  // -0 and 0 compare equal but are different values: that counts as a change.
  parent.SetLocalPosition({1, 2, -0.0f});
  EXPECT_NE(parent.version(), parentVersion);
  EXPECT_NE(child.version(), childVersion);
  parent.SetLocalPosition({1, 3, 0});
  // The child was attached with its local placement kept and never moved, so it sits at the
  // parent's origin. Reading the new place here shows that the skipped writes above did not stop
  // later changes from reaching the child.
  ExpectNear(child.position(), {1, 3, 0});
}

TEST(TransformTest, MovedMirrorsAreHandedOverOnceEachAndForgottenWhenDropped) {
  Engine engine;
  World& world = engine.world();
  Transform& parent = world.CreateObject("parent").transform();
  Transform& mirrored = world.CreateObject("mirrored").transform();
  Transform& plain = world.CreateObject("plain").transform();
  Transform& dropped = world.CreateObject("dropped").transform();
  GameObject& doomed = world.CreateObject("doomed");
  // Only transforms with a mirror are tracked; "plain" is left out on purpose as the control.
  for (Transform* t : {&mirrored, &dropped, &doomed.transform()}) t->AddMirror();
  mirrored.SetParent(&parent, false);
  std::vector<Transform*> moved;
  // Empties whatever creation and re-parenting may have recorded. Without this call the later
  // comparison could also pick up moves from the setup.
  world.TakeMovedMirrors(moved);

  // Moved twice, and carried by its parent: handed over once.
  mirrored.SetLocalPosition({1, 0, 0});
  mirrored.SetLocalPosition({2, 0, 0});
  parent.SetLocalPosition({0, 1, 0});
  plain.SetLocalPosition({3, 0, 0});  // nobody mirrors it
  dropped.SetLocalPosition({4, 0, 0});
  dropped.RemoveMirror();  // no longer mirrored: not handed over
  doomed.transform().SetLocalPosition({5, 0, 0});
  // The object moved just before it is destroyed, so its transform may already be waiting in the
  // list. The list hands out raw pointers, and an entry left behind would dangle.
  world.DestroyImmediate(doomed);  // gone: never handed over
  world.TakeMovedMirrors(moved);
  EXPECT_EQ(moved, (std::vector<Transform*>{&mirrored}));

  // The vector still holds one entry from the call before and is not cleared here, so an empty
  // result also shows that the call replaces the content rather than appending to it.
  world.TakeMovedMirrors(moved);
  EXPECT_TRUE(moved.empty());  // nothing moved since
  // A rotation counts as a move just like a new position, and a transform that was handed over
  // once is recorded again on its next change.
  mirrored.SetLocalEulerAngles({0, 0, 30});
  world.TakeMovedMirrors(moved);
  EXPECT_EQ(moved, (std::vector<Transform*>{&mirrored}));
}

TEST(TransformTest, SiblingOrderAndPaths) {
  Engine engine;
  World& world = engine.world();
  Transform& root = world.CreateObject("root").transform();
  Transform& a = world.CreateObject("a", &root).transform();
  Transform& b = world.CreateObject("b", &root).transform();
  Transform& c = world.CreateObject("c", &root).transform();
  world.CreateObject("deep", &b);
  EXPECT_EQ(c.GetSiblingIndex(), 2);
  // The order goes from a, b, c to c, a, b, which pushes a to index 1. The clamped move below then
  // gives c, b, a.
  c.SetAsFirstSibling();
  EXPECT_EQ(&root.GetChild(0), &c);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  a.SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(&root.GetChild(2), &a);
  EXPECT_EQ(root.Find("b/deep")->gameObject().name(), "deep");
  EXPECT_EQ(root.Find("b/missing"), nullptr);
  // Find follows a path of names split by slashes, one level for each name, while FindDeep gets to
  // the same object from its bare name at a lower level.
  EXPECT_EQ(root.FindDeep("deep"), root.Find("b/deep"));
  // A child cannot become its own ancestor's parent.
  root.SetParent(&b);
  EXPECT_EQ(root.parent(), nullptr);
}

TEST(TransformTest, YawOf180MirrorsAndEulerReadsBack) {
  Engine engine;
  Transform& t = engine.world().CreateObject("unit").transform();
  t.SetLocalEulerAngles({0, 180, 0});
  ExpectNear(t.TransformDirection({1, 0, 0}), {-1, 0, 0});
  // A half turn about y equals half turns about x and z together, so (180, 0, 180) would describe
  // the same rotation. The test pins down which of the two is read back.
  ExpectNear(t.localEulerAngles(), {0, 180, 0}, 1e-3f);
  t.SetLocalEulerAngles({0, 0, 30});
  ExpectNear(t.localEulerAngles(), {0, 0, 30}, 1e-3f);
  // Three different angles at once reveal an axis order that differs between setting and reading;
  // turns about a single axis can't show that.
  t.SetLocalEulerAngles({10, 20, 30});
  ExpectNear(t.localEulerAngles(), {10, 20, 30}, 1e-3f);
}

TEST(TransformTest, ActiveInHierarchyFollowsParentsAndReparenting) {
  Engine engine;
  World& world = engine.world();
  GameObject& off = world.CreateObject("off");
  off.SetActive(false);
  GameObject& child = world.CreateObject("child");
  EXPECT_TRUE(child.activeInHierarchy());
  // The child's own flag stays on the whole time. Only the chain of parents makes it inactive,
  // which is why detaching it is enough to bring it back without a SetActive call.
  child.transform().SetParent(&off.transform());
  EXPECT_FALSE(child.activeInHierarchy());
  child.transform().SetParent(nullptr);
  EXPECT_TRUE(child.activeInHierarchy());
}

TEST(HandleTest, ReadsEmptyAfterDestroyAndAfterRespawn) {
  Engine engine;
  World& world = engine.world();
  GameObject& a = world.CreateObject("a");
  ObjectHandle ha = a.handle();
  EXPECT_EQ(world.Resolve(ha), &a);
  // The object stays alive at the same address, so a raw pointer could not tell the two uses
  // apart. The handle taken before goes stale, and a fresh one has to be taken from the object.
  a.BumpSpawn();  // a pool hands the object out again
  EXPECT_EQ(world.Resolve(ha), nullptr);
  EXPECT_EQ(world.Resolve(a.handle()), &a);
  ObjectHandle current = a.handle();
  world.Destroy(a);
  engine.Step();
  EXPECT_EQ(world.Resolve(current), nullptr);
  // The freed slot is reused, but the old handle stays empty.
  GameObject& b = world.CreateObject("b");
  // Both handles carry the same index and yet only the new one may resolve, so the index alone
  // does not identify an object.
  EXPECT_EQ(b.handle().index, current.index);
  EXPECT_EQ(world.Resolve(current), nullptr);
}

TEST(HandleTest, InstanceIdsAvoidLayerNumbersAndAreUnique) {
  Engine engine;
  GameObject& a = engine.world().CreateObject("a");
  GameObject& b = engine.world().CreateObject("b");
  // Objects and their transforms are checked together because both give out ids, and those ids
  // must not meet each other or the range up to 31.
  for (int id : {a.GetInstanceID(), a.transform().GetInstanceID(), b.GetInstanceID(), b.transform().GetInstanceID()})
    EXPECT_GT(id, 31);
  EXPECT_NE(a.GetInstanceID(), a.transform().GetInstanceID());
  EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
  EXPECT_EQ(engine.world().FindByInstanceId(b.GetInstanceID()), &b);
}

TEST(ObjectTest, ComponentLookupOnSelfChildrenAndParents) {
  struct Marker : Component {};
  struct Other : Component {};
  Engine engine;
  World& world = engine.world();
  GameObject& root = world.CreateObject("root");
  GameObject& mid = world.CreateObject("mid", &root.transform());
  GameObject& leaf = world.CreateObject("leaf", &mid.transform());
  // The component sits on the middle object, so the search from the root has to go down and the
  // one from the leaf has to go up. GetComponent looks at neither and finds nothing on the root.
  auto& m = mid.AddComponent<Marker>();
  EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), &m);
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &m);
  EXPECT_EQ(leaf.GetComponentInParent<Other>(), nullptr);
  // Switching the object off hides its component from the child search and from the world search,
  // unless the caller asks for inactive ones.
  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(/*includeInactive=*/true), &m);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
  mid.SetActive(true);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), &m);
  // A newer object in a reused, lower slot does not win over an older one.
  World other;
  GameObject& first = other.CreateObject("first");
  auto& older = other.CreateObject("second").AddComponent<Marker>();
  other.DestroyImmediate(first);
  GameObject& third = other.CreateObject("third");
  // The case rests on "third" having taken over slot 0, below the older marker's slot. If slots
  // were not reused, the next check would pass without testing anything, so the test stops here.
  ASSERT_EQ(third.handle().index, 0u);
  auto& newer = third.AddComponent<Marker>();
  EXPECT_EQ(other.FindObjectOfType<Marker>(), &older);
  // With the older object inactive the search moves on to the next active one instead of giving
  // up.
  older.gameObject().SetActive(false);
  EXPECT_EQ(other.FindObjectOfType<Marker>(), &newer);
  EXPECT_EQ(engine.layers().NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(engine.layers().NameToLayer("NoSuchLayer"), -1);
}

}  // namespace
}  // namespace qm
