// Manager lifetimes: construction on first read, IsValid never creating, one
// registration, survivors across scene loads, and destroyed objects.
#include "foundation/singleton.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace qm {
namespace {

// Checks when managers come into being, which object is registered, and what removes the
// registration. Reads go through Instance, which constructs, searches the world or only looks up,
// depending on the base class; IsValid answers without constructing. Registrations belong to the
// current engine, so the fixture's engine gives each test its own set. Tests that must see the
// bare registration ask ManagerRegistry directly, because Instance may search and register again.
struct PlainManager : Singleton<PlainManager> {
  // Static, so it outlives a test's engine; a test that counts has to set it to zero first.
  static inline int constructed = 0;
  int value = 0;
  PlainManager() { ++constructed; }
};

struct OwnedManager : SingletonDontCreate<OwnedManager> {
  int value = 0;
};

struct SceneManagerKind : MonoSingleton<SceneManagerKind> {};
struct KeptManager : MonoSingletonDontDestory<KeptManager> {};
// Made on demand like the kind below, but it belongs to the active scene and goes when another
// scene is loaded.
struct CreatedManager : MonoSingletonWithCreate<CreatedManager> {};
struct CreatedKeptManager : MonoSingletonWithCreateDontDestory<CreatedKeptManager> {
  int awakes = 0;

 protected:
  void Awake() override {
    // The override replaces the base Awake, so the base version has to be called for its own work
    // still to happen.
    MonoSingletonWithCreateDontDestory<CreatedKeptManager>::Awake();
    ++awakes;
  }
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scenes build nothing, so any manager object found in them was made by the test or by a
    // read.
    engine.scenes().Register("One", [](Engine&, Scene&) {});
    engine.scenes().Register("Two", [](Engine&, Scene&) {});
    ASSERT_TRUE(engine.scenes().LoadScene("One"));
  }
  // Loads a scene and lets the old one's objects go.
  void Load(const std::string& name) {
    ASSERT_TRUE(engine.scenes().LoadScene(name));
    engine.Step();
  }
  // Looks through the roots of the active scene and of the survivor scene, so a manager is counted
  // on whichever side it lives, and a duplicate on the other side would show.
  int CountNamed(const std::string& name) {
    int n = 0;
    for (GameObject* root : engine.world().RootsOf(engine.scenes().activeScene()))
      n += root->name() == name;
    for (GameObject* root : engine.world().RootsOf(&engine.scenes().survivorScene())) n += root->name() == name;
    return n;
  }
  Engine engine;
};

TEST_F(SingletonTest, PlainInstanceIsMadeByTheFirstReadAndRemadeAfterClear) {
  PlainManager::constructed = 0;
  EXPECT_FALSE(PlainManager::IsValid());
  EXPECT_EQ(PlainManager::constructed, 0) << "IsValid never constructs";
  PlainManager& first = PlainManager::Instance();
  first.value = 4;
  EXPECT_EQ(&PlainManager::Instance(), &first);
  EXPECT_TRUE(PlainManager::IsValid());
  first.Clear();
  EXPECT_FALSE(PlainManager::IsValid());
  PlainManager& second = PlainManager::Instance();
  // The value is 0 and not 4, so this is a new object. Comparing addresses would prove little, as
  // freed memory can be used again.
  EXPECT_EQ(second.value, 0);
  EXPECT_EQ(PlainManager::constructed, 2);
}

TEST_F(SingletonTest, DontCreateRegistersTheFirstConstructedAndNeverMakesOne) {
  EXPECT_EQ(OwnedManager::Instance(), nullptr) << "a read never constructs";
  EXPECT_FALSE(OwnedManager::IsValid());
  auto first = std::make_unique<OwnedManager>();
  // Constructing a second one is allowed; it just does not take over the registration.
  auto second = std::make_unique<OwnedManager>();
  EXPECT_EQ(OwnedManager::Instance(), first.get()) << "only the first registers";
  EXPECT_TRUE(OwnedManager::IsValid());
  second.reset();
  EXPECT_EQ(OwnedManager::Instance(), first.get()) << "an unregistered one leaves the registration alone";

  first->Clear();
  EXPECT_EQ(OwnedManager::Instance(), nullptr);
  auto third = std::make_unique<OwnedManager>();
  EXPECT_EQ(OwnedManager::Instance(), third.get()) << "after Clear the next constructed registers";
  // The first gave up its registration in Clear, so destroying it now must not remove the third's.
  first.reset();
  EXPECT_EQ(OwnedManager::Instance(), third.get());
  third.reset();
  EXPECT_EQ(OwnedManager::Instance(), nullptr) << "the registered one takes its registration with it";
  EXPECT_FALSE(OwnedManager::IsValid());
}

TEST_F(SingletonTest, EachEngineHasItsOwnManagers) {
  PlainManager::Instance().value = 9;
  {
    // The inner engine is current until the end of this block, so reads inside it see its own
    // empty set of managers. Afterwards the outer engine's manager is back with its value of 9.
    Engine inner;
    EXPECT_FALSE(PlainManager::IsValid());
    EXPECT_EQ(PlainManager::Instance().value, 0);
  }
  EXPECT_EQ(PlainManager::Instance().value, 9);
}

TEST_F(SingletonTest, CreateOnDemandIsValidNeverCreatesAndTheFirstReadCreatesOneObject) {
  EXPECT_FALSE(CreatedKeptManager::IsValid());
  EXPECT_EQ(CountNamed("Singleton of CreatedKeptManager"), 0);
  CreatedKeptManager& made = CreatedKeptManager::Instance();
  EXPECT_EQ(made.gameObject().name(), "Singleton of CreatedKeptManager");
  EXPECT_EQ(&CreatedKeptManager::Instance(), &made);
  EXPECT_TRUE(CreatedKeptManager::IsValid());
  EXPECT_EQ(made.awakes, 1);
  EXPECT_EQ(CountNamed("Singleton of CreatedKeptManager"), 1);
}

TEST_F(SingletonTest, CreateOnDemandFindsAPlacedObjectBeforeCreating) {
  CreatedManager& placed = engine.world().CreateObject("Placed").AddComponent<CreatedManager>();
  // Adding the component has already registered it. Dropping the registration by hand leaves an
  // object that only a search of the world can find.
  ManagerRegistry::Current().Unregister(ManagerRegistry::SlotOf<CreatedManager>());
  EXPECT_FALSE(CreatedManager::IsValid()) << "no search";
  EXPECT_EQ(&CreatedManager::Instance(), &placed) << "the read searches";
  EXPECT_EQ(CountNamed("Singleton of CreatedManager"), 0);
}

TEST_F(SingletonTest, SearchingKindsRegisterWhatTheyFindAndAnswerNullOtherwise) {
  EXPECT_EQ(SceneManagerKind::Instance(), nullptr);
  EXPECT_FALSE(SceneManagerKind::IsValid());
  KeptManager& placed = engine.world().CreateObject("Kept").AddComponent<KeptManager>();
  ManagerRegistry::Current().Unregister(ManagerRegistry::SlotOf<KeptManager>());
  EXPECT_TRUE(KeptManager::IsValid()) << "IsValid of a searching kind may search and register";
  // Asks the registry itself, since a read through Instance would search and could not show that
  // IsValid had registered the object.
  EXPECT_EQ(ManagerRegistry::Current().Registered(ManagerRegistry::SlotOf<KeptManager>()), &placed);
}

// The duplicate never held the registration, yet destroying it clears the slot. The first object
// is still in the world, so the next read finds it by searching.
TEST_F(SingletonTest, OnlyTheFirstAwakeRegistersAndADestroyedDuplicateClearsTheRegistration) {
  SceneManagerKind& first = engine.world().CreateObject("First").AddComponent<SceneManagerKind>();
  GameObject& second = engine.world().CreateObject("Second");
  second.AddComponent<SceneManagerKind>();
  EXPECT_EQ(SceneManagerKind::Instance(), &first);
  engine.world().Destroy(second);
  // Destroy alone is not enough here; the step lets the object go, and with it the registration.
  engine.Step();
  EXPECT_EQ(ManagerRegistry::Current().Registered(ManagerRegistry::SlotOf<SceneManagerKind>()), nullptr)
      << "whichever object of the type goes, the registration goes";
  EXPECT_EQ(SceneManagerKind::Instance(), &first) << "the next read finds the first again";
}

// Two managers outlive the load, one made by its first read and one placed in the scene. The other
// two go with scene One: CreatedManager is no longer valid, and the search for a SceneManagerKind
// finds nothing until a new one is added.
TEST_F(SingletonTest, SurvivorsStayRegisteredAcrossASceneLoadAndSceneManagersGoWithTheirScene) {
  CreatedKeptManager& kept = CreatedKeptManager::Instance();
  CreatedManager::Instance();
  engine.world().CreateObject("SceneOnly").AddComponent<SceneManagerKind>();
  engine.world().CreateObject("Placed").AddComponent<KeptManager>();
  EXPECT_NE(SceneManagerKind::Instance(), nullptr);
  Load("Two");
  EXPECT_TRUE(CreatedKeptManager::IsValid());
  EXPECT_EQ(&CreatedKeptManager::Instance(), &kept);
  EXPECT_TRUE(KeptManager::IsValid());
  EXPECT_FALSE(CreatedManager::IsValid());
  EXPECT_EQ(SceneManagerKind::Instance(), nullptr);
  SceneManagerKind& fresh = engine.world().CreateObject("NewScene").AddComponent<SceneManagerKind>();
  EXPECT_EQ(SceneManagerKind::Instance(), &fresh);
}

TEST_F(SingletonTest, TypeNamesDropTheirNamespace) {
  EXPECT_EQ(BareTypeName(typeid(CreatedKeptManager)), "CreatedKeptManager");
  // Only the namespace in front of the outer name is dropped; the template argument keeps its own.
  EXPECT_EQ(BareTypeName(typeid(Singleton<PlainManager>)), "Singleton<qm::(anonymous namespace)::PlainManager>");
}

}  // namespace
}  // namespace qm
