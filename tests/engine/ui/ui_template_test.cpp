// Screen and popup layouts as template files: every UI type loads its fields
// by the names content uses (references by path included), and a bad value
// is reported with the file and the field instead of building a broken screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scroll_snap.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_color_effect.h"
#include "engine/ui/ui_install.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Writes templates to disk as JSON, loads them through Resources and compares the built components
// with what the text asked for. This popup is the good case: its values are picked to be
// recognisable after loading, and its references are paths that start at the object holding the
// component. The fixture points an engine at a temporary content folder and gathers logged errors,
// so one test can demand that there are none and the other can search them for the file and field
// at fault.
constexpr const char* kPopup = R"({
  "name": "Popup",
  "transform": { "type": "RectTransform" },
  "components": [
    { "type": "Canvas", "sortingOrder": 3 },
    { "type": "CanvasGroup", "alpha": 0.5, "interactable": false }
  ],
  "children": [
    { "name": "Tabs",
      "transform": { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100] },
      "components": [
        { "type": "ToggleGroup", "allowSwitchOff": true },
        { "type": "HorizontalLayoutGroup", "spacing": 8, "padding": [1, 2, 3, 4], "childAlignment": "MiddleCenter",
          "childControlWidth": true, "childForceExpandHeight": false }
      ],
      "children": [
        { "name": "TabA", "transform": { "type": "RectTransform" },
          "components": [ { "type": "Image" }, { "type": "Toggle", "isOn": true, "group": "..", "graphic": "Check" } ],
          "children": [ { "name": "Check", "transform": { "type": "RectTransform" }, "components": [ { "type": "Image" } ] } ] },
        { "name": "TabB", "transform": { "type": "RectTransform" },
          "components": [ { "type": "Image" }, { "type": "Toggle", "group": "..", "graphic": "Check" } ],
          "children": [ { "name": "Check", "transform": { "type": "RectTransform" }, "components": [ { "type": "Image" } ] } ] }
      ] },
    { "name": "Name", "transform": { "type": "RectTransform", "sizeDelta": [400, 80] },
      "components": [ { "type": "Image" }, { "type": "InputField", "textComponent": "Text", "characterLimit": 8, "text": "Pip" } ],
      "children": [ { "name": "Text", "transform": { "type": "RectTransform" }, "components": [ { "type": "Label", "fontSize": 40 } ] } ] },
    { "name": "Grid", "transform": { "type": "RectTransform", "sizeDelta": [260, 10] },
      "components": [
        { "type": "GridLayoutGroup", "cellSize": [50, 60], "spacing": [4, 4], "constraint": "FixedColumnCount", "constraintCount": 4 },
        { "type": "ContentSizeFitter", "verticalFit": "PreferredSize" }
      ],
      "children": [
        { "name": "A", "transform": { "type": "RectTransform" } }, { "name": "B", "transform": { "type": "RectTransform" } },
        { "name": "C", "transform": { "type": "RectTransform" } }, { "name": "D", "transform": { "type": "RectTransform" } },
        { "name": "E", "transform": { "type": "RectTransform" } }
      ] },
    { "name": "Pages", "transform": { "type": "RectTransform", "sizeDelta": [300, 200] },
      "components": [
        { "type": "ScrollRect", "content": "Content", "vertical": false, "movementType": "Clamped", "decelerationRate": 0.5 },
        { "type": "ScrollSnap", "snapDuration": 0.5, "snapEase": "OutQuad" }
      ],
      "children": [ { "name": "Content", "transform": { "type": "RectTransform" } } ] },
    { "name": "Backdrop", "transform": { "type": "RectTransform" },
      "components": [
        { "type": "RawImage", "uvRect": [0, 0, 2, 3], "repeat": false },
        { "type": "LayoutElement", "ignoreLayout": true, "preferredWidth": 30 },
        { "type": "UiColorEffect", "factor": 0.25, "mode": "Grayscale" }
      ] }
  ]
})";

// Gives a test its own content folder and an engine reading from it. The engine is held by pointer
// because it can only be built once the folder is known, and has to go before the folder does.
struct TemplateFixture : ::testing::Test {
  void SetUp() override {
    // Process id plus test name keeps the folders of tests running side by side apart.
    dir = fs::temp_directory_path() / ("qm_ui_tmpl_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The ui folder has to exist before Write runs, since an ofstream creates files but not
    // directories.
    fs::create_directories(dir / "ui");
    EngineConfig config;
    config.contentDir = dir.string();
    engine = std::make_unique<Engine>(config);
    // Registered before InstallUi, so an error logged during the install is collected as well. The
    // text arrives as a view and is copied into a string, as the tests read it after the callback
    // has returned.
    logId = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
      if (kind == LogKind::Error) errors.emplace_back(text);
    });
    Log::SetEcho(false);
    InstallUi(*engine);
  }
  // Echo is a setting shared through Log, so it is switched back on for whatever runs next. The
  // callback holds a pointer to this fixture and must be removed before the fixture is destroyed.
  // The engine is torn down before its content folder is deleted.
  void TearDown() override {
    Log::SetEcho(true);
    Log::RemoveCallback(logId);
    engine.reset();
    fs::remove_all(dir);
  }
  // The stream is a temporary: it is flushed and closed at the end of the statement, so the file
  // is complete when Instantiate reads it. Writing the same name again replaces the file.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / "ui" / (name + ".json")) << text; }
  // Usable between SetUp and TearDown, while the engine exists.
  Resources& resources() { return *engine->FindService<Resources>(); }

  fs::path dir;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> errors;
  int logId = 0;
};

TEST_F(TemplateFixture, EveryUiTypeLoadsItsFieldsAndReferences) {
  Write("Popup", kPopup);
  GameObject* popup = resources().Instantiate("ui/Popup");
  // Stops here on a failed load, since the lines below dereference popup. The message shows the
  // first logged error, if there is one.
  ASSERT_NE(popup, nullptr) << (errors.empty() ? "" : errors.front());
  // Sizes are read after a frame, which gives the layout components a chance to run.
  engine->Step();
  Transform& t = popup->transform();
  EXPECT_EQ(popup->GetComponent<Canvas>()->sortingOrder(), 3);
  CanvasGroup* group = popup->GetComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  EXPECT_FALSE(group->interactable());

  auto* tabs = Bind<HorizontalLayoutGroup>(t, "Tabs");
  EXPECT_FLOAT_EQ(tabs->spacing(), 8);
  // Four different numbers, so two sides swapped by the loader would show up.
  EXPECT_EQ(tabs->padding(), (RectOffset{1, 2, 3, 4}));
  EXPECT_EQ(tabs->childAlignment(), TextAnchor::MiddleCenter);
  EXPECT_TRUE(tabs->childControlWidth());
  EXPECT_FALSE(tabs->childForceExpandHeight());
  Toggle* a = Bind<Toggle>(t, "Tabs/TabA");
  Toggle* b = Bind<Toggle>(t, "Tabs/TabB");
  // From TabA the path \"..\" leads to its parent, Tabs, which holds the ToggleGroup.
  EXPECT_EQ(a->group(), Bind<ToggleGroup>(t, "Tabs"));
  EXPECT_TRUE(a->isOn());
  EXPECT_EQ(a->graphic(), Bind<Image>(t, "Tabs/TabA/Check"));
  // TabB's template has no isOn, so it loads switched off and its check mark is hidden. Both tabs
  // call their mark Check; the path is resolved from the tab itself, so they do not get each
  // other's.
  EXPECT_FALSE(b->graphic()->enabled());
  EXPECT_FALSE(a->IsInteractable());  // the popup's group says so
  EXPECT_TRUE(Bind<ToggleGroup>(t, "Tabs")->allowSwitchOff());

  InputField* name = Bind<InputField>(t, "Name");
  EXPECT_EQ(name->characterLimit(), 8);
  EXPECT_EQ(name->textComponent(), Bind<Label>(t, "Name/Text"));
  // The Label in the template has no text of its own: \"Pip\" is the InputField's value, passed on
  // to the label it refers to.
  EXPECT_EQ(name->textComponent()->text(), "Pip");

  // Five cells in four columns: two rows of 60 with 4 between.
  auto* grid = Bind<GridLayoutGroup>(t, "Grid");
  EXPECT_EQ(grid->constraint(), GridConstraint::FixedColumnCount);
  // The template gives this rectangle a height of 10; the ContentSizeFitter replaces it with 2 *
  // 60 + 4 = 124.
  EXPECT_FLOAT_EQ(dynamic_cast<RectTransform&>(grid->transform()).rect().height, 124);

  ScrollRect* pages = Bind<ScrollRect>(t, "Pages");
  EXPECT_EQ(pages->content(), dynamic_cast<RectTransform*>(t.Find("Pages/Content")));
  EXPECT_FALSE(pages->vertical());
  EXPECT_EQ(pages->movementType(), ScrollMovement::Clamped);
  EXPECT_FLOAT_EQ(pages->decelerationRate(), 0.5f);
  // ScrollRect and ScrollSnap sit on the same object, so one path serves for both and the type
  // picks the component.
  ScrollSnap* snap = Bind<ScrollSnap>(t, "Pages");
  EXPECT_FLOAT_EQ(snap->snapDuration(), 0.5f);
  EXPECT_EQ(snap->snapEase(), Ease::OutQuad);

  RawImage* raw = Bind<RawImage>(t, "Backdrop");
  EXPECT_EQ(raw->uvRect(), (Rect{0, 0, 2, 3}));
  EXPECT_FALSE(raw->repeat());
  EXPECT_TRUE(Bind<LayoutElement>(t, "Backdrop")->ignoreLayout());
  UiColorEffect* effect = Bind<UiColorEffect>(t, "Backdrop");
  EXPECT_FLOAT_EQ(effect->factor(), 0.25f);
  EXPECT_EQ(effect->mode(), ColorEffectMode::Grayscale);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TemplateFixture, BadValuesAreReportedWithFileAndFieldAndBuildNothing) {
  // One broken template: the file's name without extension, the JSON of its single component, and
  // the field the error has to mention.
  struct Case {
    const char* name;
    const char* component;
    const char* field;
  };
  // In these components the type is valid and one field is wrong, either an unaccepted enum name
  // or, for padding, two numbers where four are expected. That leaves no doubt which field the
  // error should name.
  const Case cases[] = {
      {"BadImage", R"({ "type": "Image", "imageType": "Tiled" })", "imageType"},
      {"BadCanvas", R"({ "type": "Canvas", "renderMode": "Sideways" })", "renderMode"},
      {"BadGroup", R"({ "type": "VerticalLayoutGroup", "padding": [1, 2] })", "padding"},
      {"BadScroll", R"({ "type": "ScrollRect", "movementType": "Bouncy" })", "movementType"},
      {"BadSnap", R"({ "type": "ScrollSnap", "snapEase": "Wobbly" })", "snapEase"},
  };
  for (const Case& c : cases) {
    // Otherwise errors.front() would still be the message of an earlier case.
    errors.clear();
    Write(c.name, std::string(R"({ "name": "X", "transform": { "type": "RectTransform" }, "components": [ )") + c.component +
                      " ] }");
    // Counted around the call with no frame in between, so a half-built object may not be left for
    // later cleanup.
    size_t before = engine->world().liveObjectCount();
    EXPECT_EQ(resources().Instantiate(std::string("ui/") + c.name), nullptr) << c.name;
    EXPECT_EQ(engine->world().liveObjectCount(), before) << c.name;
    // front() on an empty vector is undefined, so this has to be an ASSERT. It ends the whole
    // test, including the cases still to come.
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_NE(errors.front().find(std::string(c.name) + ".json"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find(c.field), std::string::npos) << errors.front();
  }
}

}  // namespace
}  // namespace qm
