// Placement, templates and copies, active flags, search by name and path,
// and the view and pointer tests.
#include "foundation/util_scene.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace qm {
namespace {

// An empty component that the Bullet template names, used to tell copies that carry a component
// from copies that do not.
struct Marker : Component {};

class UtilSceneTest : public ::testing::Test {
 protected:
  // A content folder of three templates, removed when the program ends.
  static std::string ContentDir() {
    struct Folder {
      // The process id keeps test programs running side by side from sharing a folder and deleting
      // each other's files.
      std::filesystem::path root = std::filesystem::temp_directory_path() / ("qm_util_scene_" + std::to_string(::getpid()));
      Folder() {
        std::filesystem::create_directories(root / "Prefab");
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement. Templates are asked for without the extension, as "Prefab/Bullet".
        std::ofstream(root / "Prefab" / "Bullet.json") << R"({"name": "Bullet", "components": [{"type": "Marker"}]})";
        std::ofstream(root / "Prefab" / "Plain.json") << R"({"name": "Plain"})";
        // The text stops in the middle of the object, so parsing fails although the file exists.
        std::ofstream(root / "Prefab" / "Broken.json") << R"({"name": )";
      }
      ~Folder() {
        // With an error code remove_all reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
      }
    };
    // Built on the first call and shared by later ones, so the files are written once per program
    // run and removed at exit.
    static const Folder folder;
    return folder.root.string();
  }
  // Static because it runs while the engine member is being initialised, before the fixture is
  // complete.
  static EngineConfig Config() {
    EngineConfig config;
    config.contentDir = ContentDir();
    return config;
  }
  // The name must match the type written in Bullet.json, and it has to be registered before that
  // template is instantiated.
  void SetUp() override { engine.Service<ComponentRegistry>().Register<Marker>("Marker"); }
  GameObject& Make(const char* name, GameObject* parent = nullptr) {
    return engine.world().CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  Engine engine{Config()};
};

TEST_F(UtilSceneTest, LocalIdentityResetsWhateverThePreviousPlacement) {
  GameObject& oldParent = Make("Old");
  oldParent.transform().SetPosition({5, 5, 0});
  GameObject& parent = Make("Parent");
  parent.transform().SetPosition({1, 2, 0});
  parent.transform().SetEulerAngles({0, 0, 30});
  GameObject& item = Make("Item", &oldParent);
  // Position and scale start away from their defaults, so the checks below prove a reset and not
  // an untouched object.
  item.transform().SetLocalPosition({3, 3, 3});
  item.transform().SetLocalScale({2, 2, 2});
  // The new parent is moved and turned, so zero local values also show that the old world
  // placement is not carried over.
  Util::TransformIdentityLocal(&parent.transform(), &item.transform());
  EXPECT_EQ(item.transform().parent(), &parent.transform());
  EXPECT_EQ(item.transform().localPosition(), Vector3());
  EXPECT_EQ(item.transform().localRotation(), Quaternion::Identity());
  EXPECT_EQ(item.transform().localScale(), Vector3::One());
  // The old parent stands at x = 5, so reaching world x = 7 takes a local x of 2. Writing 7 as the
  // local value would end at 12.
  TransformExtensions::Identity(&item.transform(), &oldParent.transform(), {7, 0, 0});
  EXPECT_NEAR(item.transform().position().x, 7, 1e-5f) << "the world form sets the world position";
  Util::TransformIdentity(nullptr, nullptr);  // absent: nothing
}

TEST_F(UtilSceneTest, InstancingStripsEveryCloneMarkAndCopyTransformCopiesLocals) {
  GameObject& parent = Make("Pool");
  // Two marks, because removing one would still leave "Bullet(Clone)".
  GameObject& bullet = Make("Bullet(Clone)(Clone)");
  bullet.transform().SetLocalScale({3, 3, 3});
  Util::SetInstancingObject(&bullet, &parent.transform());
  EXPECT_EQ(bullet.name(), "Bullet");
  EXPECT_EQ(bullet.transform().localScale(), Vector3::One());
  GameObject& other = Make("Other");
  bullet.transform().SetLocalPosition({1, 2, 3});
  // The first transform is the source and the second is the one changed.
  Util::CopyTransform(&bullet.transform(), &other.transform());
  EXPECT_EQ(other.transform().localPosition(), (Vector3{1, 2, 3}));
  Util::SetInstancingObject(nullptr, &parent.transform());
}

TEST_F(UtilSceneTest, TemplatesAndCopies) {
  // Counted before any load, so that failed loads and rejected copies can be shown to leave no
  // object behind.
  size_t before = engine.world().liveObjectCount();
  EXPECT_EQ(Util::LoadInstantiate(""), nullptr);
  EXPECT_EQ(Util::LoadInstantiate("Prefab/Missing"), nullptr);
  EXPECT_EQ(Util::LoadInstantiate("Prefab/Broken"), nullptr);
  EXPECT_EQ(engine.world().liveObjectCount(), before) << "nothing made";
  GameObject* bullet = Util::LoadInstantiate("Prefab/Bullet");
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->name(), "Bullet(Clone)");
  EXPECT_EQ(bullet->transform().parent(), nullptr);
  Marker* marker = Util::LoadInstantiate<Marker>("Prefab/Bullet");
  ASSERT_NE(marker, nullptr);
  // The Plain template loads but has no Marker, so the typed form returns null and must not leave
  // its copy in the world.
  EXPECT_EQ(Util::LoadInstantiate<Marker>("Prefab/Plain"), nullptr);
  // The two extra objects are the Bullet copies made above, one by each form of LoadInstantiate.
  EXPECT_EQ(engine.world().liveObjectCount(), before + 2) << "a copy without the component is not left behind";
  // The instance already exists, so it is handed back as it is.
  EXPECT_EQ(ExtensionMethods::CreateInstanceLoadTemplate(marker, "Prefab/Bullet"), marker);
  // Loading the template and copying it are separate steps here, which allows the copy to be
  // placed at a given position.
  Transform* placed = Util::Clone(Util::LoadTemplate("Prefab/Plain"), {1, 2, 0}, Quaternion::Identity());
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->position(), (Vector3{1, 2, 0}));
}

TEST_F(UtilSceneTest, ActiveFlagsAndLayersOverSubTrees) {
  GameObject& root = Make("Root");
  GameObject& child = Make("Child", &root);
  GameObject& grandchild = Make("Grandchild", &child);
  Util::SetActiveRecursively(&root, false);
  // activeSelf is the object's own flag, so this shows that each descendant was written, not
  // merely hidden through its parent.
  EXPECT_FALSE(child.activeSelf());
  EXPECT_FALSE(grandchild.activeSelf());
  Util::SetActiveRecursively(&root, true);
  // Acts on the parent of the object passed in, so child changes and root, one level higher, does
  // not.
  Util::SetParentActive(&grandchild, false);
  EXPECT_FALSE(child.activeSelf());
  EXPECT_TRUE(root.activeSelf());
  Util::SetParentActive(&root, false);  // no parent: nothing
  EXPECT_TRUE(root.activeSelf());
  Util::SetLayer(&root, 9);
  EXPECT_EQ(grandchild.layer(), 9);
  // A bare nullptr has no object type of its own; the cast says which kind of pointer is meant.
  Util::SetActive(static_cast<GameObject*>(nullptr), true);
}

TEST_F(UtilSceneTest, FindChildPathsAndLines) {
  GameObject& root = Make("Root");
  GameObject& panel = Make("Panel", &root);
  GameObject& deep = Make("Button", &panel);
  GameObject& later = Make("Later", &root);
  // Shares its name with deep at the same depth but sits under a later sibling, so the order of
  // the search decides which one is found.
  GameObject& laterButton = Make("Button", &later);
  EXPECT_EQ(Util::FindChild(&root.transform(), "Panel"), &panel.transform());
  EXPECT_EQ(Util::FindChild(&root.transform(), "Button"), &deep.transform()) << "the earlier hit wins";
  EXPECT_EQ(Util::FindChild(&root.transform(), "Root"), nullptr) << "descendants only";
  EXPECT_EQ(Util::GetPathFromObject(&root), "/Root");
  EXPECT_EQ(Util::GetPathFromObject(&laterButton), "/Root/Later/Button");
  // The reverse of the call above: the full path tells the two buttons apart where the name alone
  // cannot.
  EXPECT_EQ(Util::GetObjectFromPath("/Root/Later/Button"), &laterButton);
  EXPECT_EQ(Util::GetObjectFromPath("/Root"), &root);
  EXPECT_EQ(Util::GetObjectFromPath("/Nope"), nullptr);
  // The line runs from the first transform up through its parents and includes the start. Swapping
  // the arguments therefore turns true into false.
  EXPECT_TRUE(Util::IsDirectLine(&deep.transform(), &deep.transform()));
  EXPECT_TRUE(Util::IsDirectLine(&deep.transform(), &root.transform()));
  EXPECT_FALSE(Util::IsDirectLine(&root.transform(), &deep.transform()));
  EXPECT_FALSE(Util::IsDirectLine(nullptr, &root.transform()));
}

TEST_F(UtilSceneTest, OutOfViewAgainstTheMainCamera) {
  engine.Service<Physics2D>();
  GameObject& cameraObject = Make("Camera");
  cameraObject.transform().SetPosition({0, 0, -10});
  cameraObject.AddComponent<Camera>();  // size 5: the view spans y -5..5
  GameObject& thing = Make("Thing");
  thing.AddComponent<CircleCollider2D>().SetRadius(0.5f);
  // The second argument is the place to test; the thing itself stays at the origin throughout.
  EXPECT_FALSE(Util::IsOutofView2D(&thing, {}));
  EXPECT_TRUE(Util::IsOutofView2D(&thing, {0, 20, 0}));
  // The circle reaches from y 4.4 to 5.4, so it still crosses the edge at 5.
  EXPECT_FALSE(Util::IsOutofView2D(&thing, {0, 4.9f, 0})) << "touching the edge counts as in view";
  // The y factor of 0.5 pulls the top edge below 4.4, the lowest point of the circle, so the same
  // place is now outside.
  EXPECT_TRUE(Util::IsOutofView2D(&thing, {0, 4.9f, 0}, {1, 0.5f, 1})) << "pulled-in top and bottom planes";
  EXPECT_FALSE(Util::IsOutofView(nullptr, {}));
  EXPECT_FALSE(Util::IsOutofView(&cameraObject, {})) << "no collider: false";
}

// Lets a test choose what lies under the pointer; null means nothing does.
struct FakeProbe : IUIPointerProbe {
  GameObject* under = nullptr;
  GameObject* ObjectUnderPointer() const override { return under; }
};

TEST_F(UtilSceneTest, RenderInfoSetsQueuesAndFoldsPositiveOrders) {
  struct Case {
    // Without update a renderer gets the given queue as it is. With update its distance from the
    // first renderer is added: 3000 - 2990 = 10, so the child ends at 4010.
    bool update;
    int expected[3];  // queues of root, child, grandchild
  };
  for (Case c : {Case{false, {4000, 4000, 4002}}, Case{true, {4000, 4010, 4002}}}) {
    // Each case builds fresh objects because the call overwrites the queues and sorting orders it
    // reads.
    GameObject& root = engine.world().CreateObject("root");
    GameObject& child = engine.world().CreateObject("child", &root.transform());
    GameObject& grandchild = engine.world().CreateObject("grandchild", &child.transform());
    auto& r0 = root.AddComponent<SpriteRenderer>();
    auto& r1 = child.AddComponent<SpriteRenderer>();
    auto& r2 = grandchild.AddComponent<SpriteRenderer>();
    r0.material().SetRenderQueue(3000);
    r1.material().SetRenderQueue(2990);  // ten below the first renderer
    // A positive order moves into the queue, 4000 + 2 = 4002, and is then reset to 0 so it does
    // not count twice. This holds with and without update.
    r2.SetSortingOrder(2);
    Util::SetRenderInfo(&root, 4000, c.update);
    EXPECT_EQ(r0.material().renderQueue(), c.expected[0]) << c.update;
    EXPECT_EQ(r1.material().renderQueue(), c.expected[1]) << c.update;
    EXPECT_EQ(r2.material().renderQueue(), c.expected[2]) << c.update;
    EXPECT_EQ(r2.sortingOrder(), 0);
  }
  Util::SetRenderInfo(nullptr, 1, true);  // absent object: nothing
}

TEST_F(UtilSceneTest, PointerTestsWithoutAUIAnswerNothing) {
  // No probe has been bound in this test yet, so both calls must cope without one.
  EXPECT_FALSE(Util::IsPointerOverUIObject());
  EXPECT_EQ(Util::GetPointerOverUIObject(), nullptr);
  FakeProbe probe;
  // The probe is bound by address, so the later change to under is seen without binding again.
  Util::BindPointerProbe(&probe);
  EXPECT_FALSE(Util::IsPointerOverUIObject());
  probe.under = &Make("Button");
  EXPECT_TRUE(Util::IsPointerOverUIObject());
  EXPECT_EQ(Util::GetPointerOverUIObject(), probe.under);
}

}  // namespace
}  // namespace qm
