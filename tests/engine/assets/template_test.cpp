// Templates and scene files: cloning, field binding, and clear errors for bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Writes small template and scene files to a temporary content folder, loads them through
// Resources or the scene manager, and inspects the objects that result. Badge is the component
// under test: its fields show what was read from JSON, and its awake flag shows whether the object
// has been woken. BadgeView then finds badges by child path. The fixture gathers logged errors, so
// a test can demand either silence or a message naming the file and field.
struct Badge : Component {
  std::string label;
  int count = 0;
  Color tint;
  bool awake = false;
  // An absent count becomes 1, not the member's initial 0, so the default shows that loading ran.
  // Problems are noted in f while reading, and the single ok() at the end covers all three fields.
  bool LoadFields(const Fields& f) override {
    label = f.String("label");
    count = f.Int("count", 1);
    tint = f.Colour("tint");
    return f.ok();
  }
  void Awake() override { awake = true; }
};

// A view binding its widgets by child path, as screens do.
struct BadgeView {
  Badge* title = nullptr;
  Badge* icon = nullptr;
  void Bind(const Transform& root) {
    // The qm:: prefix is needed because this member function hides the free Bind of the same name.
    // A path without a match leaves the pointer null, so a view must check before using it.
    title = qm::Bind<Badge>(root, "Title");
    icon = qm::Bind<Badge>(root, "Frame/Icon");
  }
};

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test runs at the same time from sharing a folder.
    dir = fs::temp_directory_path() / ("qm_tmpl_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    engine = std::make_unique<Engine>(EngineConfig{.contentDir = dir.string()});
    // Templates name component types as text, so Badge has to be registered before any template
    // that uses it is instantiated.
    engine->Service<ComponentRegistry>().Register<Badge>("Badge");
    resources = &InstallResources(*engine);
    // The callback captures this, so TearDown must remove it before the fixture is destroyed. The
    // text arrives as a view and is copied into a string, since it is read long after the call.
    logId = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
      if (kind == LogKind::Error) errors.emplace_back(text);
    });
    Log::SetEcho(false);
  }
  void TearDown() override {
    Log::SetEcho(true);
    Log::RemoveCallback(logId);
    // The engine goes before its content folder is deleted, so it never runs on a folder that has
    // vanished.
    engine.reset();
    fs::remove_all(dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((dir / rel).parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be loaded straight away.
    std::ofstream(dir / rel) << text;
  }
  fs::path dir;
  std::unique_ptr<Engine> engine;
  Resources* resources = nullptr;
  std::vector<std::string> errors;
  int logId = 0;
};

TEST_F(TemplateTest, CloneBuildsTheTreeWithFieldsAndBindsChildren) {
  Write("Prefab/Popup/Badge.json", R"({
    "name": "Badge", "layer": "UI", "tag": "Popup", "position": [1, 2],
    "children": [
      {"name": "Title", "components": [{"type": "Badge", "label": "Hello", "count": 3, "tint": "#FF000080"}]},
      {"name": "Frame", "active": false, "children": [{"name": "Icon", "components": [{"type": "Badge"}]}]}
    ]})");
  GameObject* obj = resources->Instantiate("Prefab/Popup/Badge");
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->name(), "Badge(Clone)");
  EXPECT_EQ(obj->layer(), 5);
  EXPECT_EQ(obj->tag(), "Popup");
  // A position given as two numbers gets z 0.
  EXPECT_EQ(obj->transform().position(), (Vector3{1, 2, 0}));
  BadgeView view;
  view.Bind(obj->transform());
  ASSERT_NE(view.title, nullptr);
  EXPECT_EQ(view.title->label, "Hello");
  EXPECT_EQ(view.title->count, 3);
  // The last two hex digits of the colour are its alpha: 80 is 128, so the result is 128/255,
  // about 0.502.
  EXPECT_NEAR(view.title->tint.a, 128 / 255.0f, 1e-6f);
  EXPECT_TRUE(view.title->awake);
  ASSERT_NE(view.icon, nullptr);
  EXPECT_FALSE(view.icon->awake) << "the inactive branch wakes when first shown";
  // Cloning twice gives two independent trees.
  GameObject* second = resources->Instantiate(*resources->LoadTemplate("Prefab/Popup/Badge"), {5, 5, 0},
                                              Quaternion::Identity());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, obj);
  EXPECT_EQ(second->transform().position(), (Vector3{5, 5, 0}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(TemplateTest, TemplateLackingAnElementLeavesTheBindingNull) {
  Write("Prefab/Popup/Slim.json", R"({"name": "Slim", "children": [{"name": "Title", "components": [{"type": "Badge"}]}]})");
  GameObject* obj = resources->Instantiate("Prefab/Popup/Slim");
  ASSERT_NE(obj, nullptr);
  BadgeView view;
  view.Bind(obj->transform());
  EXPECT_NE(view.title, nullptr);
  // A missing child is not an error: the binding stays null and nothing is logged, so a template
  // may leave out optional widgets.
  EXPECT_EQ(view.icon, nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TemplateTest, NestedTemplatesAndTheirOverrides) {
  Write("Prefab/Part.json", R"({"name": "Part", "components": [{"type": "Badge", "label": "part"}]})");
  // The name and position written beside the template reference override those of Part, while its
  // components come through unchanged, as the label shows below.
  Write("Prefab/Whole.json", R"({"name": "Whole", "children": [{"template": "Prefab/Part", "name": "Left", "position": [-1, 0]}]})");
  GameObject* obj = resources->Instantiate("Prefab/Whole");
  ASSERT_NE(obj, nullptr);
  Transform* left = obj->transform().Find("Left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->localPosition(), (Vector3{-1, 0, 0}));
  EXPECT_EQ(left->gameObject().GetComponent<Badge>()->label, "part");
}

TEST_F(TemplateTest, BadFilesAreClearErrorsNamingFileAndField) {
  struct Case {
    const char* path;
    const char* text;  // null: no file
    const char* expect;
  };
  // Cases without text write no file. The Loop template contains itself, so only a limit on
  // nesting depth ends its expansion; the outside path must be refused for leaving the folder, not
  // for being absent.
  const Case cases[] = {
      {"Prefab/Missing", nullptr, "no file"},
      {"Prefab/Syntax", R"({"name": "X", )", "Syntax.json:1:"},
      {"Prefab/UnknownType", R"({"name": "X", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
      {"Prefab/BadLayer", R"({"name": "X", "layer": "Nowhere"})", "field 'layer'"},
      {"Prefab/BadField", R"({"name": "X", "children": [{"name": "C", "components": [{"type": "Badge", "count": "three"}]}]})",
       "children[0].components[0] (Badge): field 'count': expected an integer"},
      {"Prefab/Typo", R"({"name": "X", "postion": [1, 2]})", "field 'postion': unknown field"},
      {"Prefab/Loop", R"({"name": "X", "children": [{"template": "Prefab/Loop"}]})", "nest too deep"},
      {"../outside", nullptr, "leaves the content folder"},
  };
  for (const Case& c : cases) {
    errors.clear();
    if (c.text) Write(std::string(c.path) + ".json", c.text);
    // Compared after the failed call, so objects created before the fault was found, such as the
    // parent in the BadField case, must have been removed again.
    size_t before = engine->world().liveObjectCount();
    EXPECT_EQ(resources->Instantiate(c.path), nullptr) << c.path;
    EXPECT_EQ(engine->world().liveObjectCount(), before) << c.path << ": nothing is left behind";
    ASSERT_FALSE(errors.empty()) << c.path;
    bool found = false;
    // Searches every error because one bad file may log more than one, and the order does not
    // matter here.
    for (auto& e : errors) found |= e.find(c.expect) != std::string::npos;
    EXPECT_TRUE(found) << c.path << " -> " << errors.front();
  }
  // A failed template is reported once, then answers null quietly.
  errors.clear();
  // Depends on the loop above having already tried this path: the failure is remembered, so asking
  // again gives null with no new message.
  EXPECT_EQ(resources->LoadTemplate("Prefab/Missing"), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TemplateTest, SceneFilesLoadAndBadOnesKeepTheOldScene) {
  Write("scenes/TitleScene.json", R"({"roots": [{"name": "TitleRoot", "components": [{"type": "Badge"}]},
                                                {"template": "Prefab/Part"}]})");
  // Written after the scene that refers to it, which is fine because the reference is resolved
  // only when the scene is loaded.
  Write("Prefab/Part.json", R"({"name": "Part"})");
  Write("scenes/Broken.json", R"({"roots": [{"name": "Bad", "scale": "big"}]})");
  ASSERT_TRUE(engine->scenes().LoadScene("TitleScene"));
  EXPECT_NE(engine->world().FindByName("TitleRoot"), nullptr);
  EXPECT_NE(engine->world().FindByName("Part"), nullptr);
  EXPECT_FALSE(engine->scenes().LoadScene("Broken"));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("Broken.json"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("field 'scale'"), std::string::npos) << errors.front();
  // Steps once so that a scene change put off to the next frame would also show up before the old
  // scene is checked.
  engine->Step();
  EXPECT_NE(engine->world().FindByName("TitleRoot"), nullptr) << "a damaged scene leaves the loaded one";
  EXPECT_EQ(engine->scenes().activeSceneName(), "TitleScene");
  EXPECT_FALSE(engine->scenes().Exists("NoScene"));
}

}  // namespace
}  // namespace qm
