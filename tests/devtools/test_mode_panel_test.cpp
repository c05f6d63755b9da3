// The test-mode panel of the test build's own scene, on the game's UI
// engine: hidden without the test-mode flag; with it, six rows show the
// flags, the forced language's drop-down opens over the panel, and the start
// button writes the rows into the configuration in memory only, lets the
// title load and hides the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/devtools_components.h"
#include "devtools/test_mode_panel.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/framebuffer.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "engine/ui/object_path.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "foundation/global_data.h"
#include "lobby_fixture.h"

namespace qm::lobbytest {
namespace {

// Opens the panel's scene on a started profile and drives it through queued pointer input, as a
// player would. The checks then read three places: the rows of the panel, the configuration in
// GlobalData, and the game messages recorded since before the scene loaded.
class TestModePanelTest : public LobbyFixture {
 protected:
  // The order matters: the message recorder, the flag and the component types are all set up
  // before the scene is loaded, so the panel starts with the flag in force and its messages are
  // caught. The step gives the new objects a frame before the panel is looked up.
  void Open(bool testMode) {
    StartProfile();
    uitest::RecordGameHub(gameMessages);
    GlobalData::Data().IsTestMode = testMode;
    RegisterDevtoolsComponents(engine.Service<ComponentRegistry>());
    ASSERT_TRUE(LoadDevToolsScene(engine));
    engine.Step();
    panel = engine.world().FindObjectOfType<TestModeManager>();
    ASSERT_NE(panel, nullptr);
  }
  static Vector2 Centre(const Transform& t) {
    // Corners 0 and 2 lie on a diagonal, so their average is the middle: (10, 20) and (110, 60)
    // give (60, 40). The cast is unchecked, so the part passed in has to be a UI element.
    auto corners = static_cast<const RectTransform&>(t).GetWorldCorners();
    return Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // A finger's tap at the middle of a part of the screen.
  void Tap(const Transform& part) {
    ASSERT_TRUE(part.gameObject().activeInHierarchy()) << part.gameObject().name();
    const Vector2 at = Centre(part);
    InputState& input = engine.Service<InputState>();
    // Press and release each get a frame of their own, so the UI sees the button go down and come
    // up at the same point.
    input.QueuePointer(PointerAction::Press, at.x, at.y);
    engine.Step();
    input.QueuePointer(PointerAction::Release, at.x, at.y);
    engine.Step();
  }
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (const auto& row : panel->rows()) names.push_back(row->textTitle()->text());
    return names;
  }
  // Rows are looked up by flag name; an unknown name makes at() throw, which fails the test.
  TestModeElement* Row(const std::string& name) { return panel->cheatCardDictionary.at(name).Get(); }
  Transform& Start() { return *FindRelative(panel->transform(), "Inner/Start"); }
  int Count(const std::string& msg) const { return int(std::count(gameMessages.begin(), gameMessages.end(), msg)); }

  TestModeManager* panel = nullptr;
  std::vector<std::string> gameMessages;
};

// The missing load message shows that a hidden panel does not ask for the title by itself.
TEST_F(TestModePanelTest, OutsideTestModeThePanelStaysHiddenWithoutRows) {
  Open(false);
  EXPECT_FALSE(panel->inner()->gameObject().activeInHierarchy());
  EXPECT_TRUE(panel->rows().empty());
  EXPECT_EQ(Count("OnStartLoadScene"), 0);
}

TEST_F(TestModePanelTest, AnUntouchedStartWritesTheSameValues) {
  Open(true);
  ASSERT_TRUE(panel->inner()->gameObject().activeInHierarchy());
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"IsDestroyData", "IsShowTutorial", "IsContentLock", "IsShowPrologue",
                                                  "IsEventLog", "ForceLanguage"}));
  // This has to be a copy: the start button writes into the same configuration object, and a
  // reference would compare the new values with themselves.
  const ScriptableGlobalData before = GlobalData::Data();
  // A row carries both a switch and a drop-down, and a flag row keeps only the switch active.
  for (const char* flag : {"IsDestroyData", "IsShowTutorial", "IsContentLock", "IsShowPrologue", "IsEventLog"}) {
    EXPECT_TRUE(Row(flag)->toggle()->gameObject().activeSelf()) << flag;
    EXPECT_FALSE(Row(flag)->dropdown()->gameObject().activeSelf()) << flag;
  }
  EXPECT_EQ(Row("IsShowTutorial")->GetBool(), before.IsShowTutorial);
  Tap(Start());
  const ScriptableGlobalData& after = GlobalData::Data();
  EXPECT_EQ(after.IsDestroyData, before.IsDestroyData);
  EXPECT_EQ(after.IsShowTutorial, before.IsShowTutorial);
  EXPECT_EQ(after.IsContentLock, before.IsContentLock);
  EXPECT_EQ(after.IsShowPrologue, before.IsShowPrologue);
  EXPECT_EQ(after.IsEventLog, before.IsEventLog);
  EXPECT_EQ(after.ForceLanguage, before.ForceLanguage);
  EXPECT_EQ(Count("OnStartLoadScene"), 1);
  EXPECT_FALSE(panel->gameObject().activeSelf());
}

TEST_F(TestModePanelTest, AChosenLanguageAndSwitchHoldForThisRunOnly) {
  Open(true);
  Dropdown* languages = Row("ForceLanguage")->dropdown();
  ASSERT_TRUE(languages->gameObject().activeInHierarchy());
  // The language in force is put first, ahead of the ten fixed choices, so it can appear twice in
  // the list. That makes eleven options, with value 0 meaning no change.
  const std::string current(LanguageName(GlobalData::ForceLanguage()));
  EXPECT_EQ(languages->options(),
            (std::vector<std::string>{current, "Korean", "English", "ChineseSimplified", "ChineseTraditional", "Russian",
                                      "Japanese", "French", "German", "Portuguese", "Spanish"}));
  EXPECT_EQ(languages->value(), 0);

  // The list's lower part, before it opens and once open.
  const Transform& list = *FindRelative(languages->transform(), "Template");
  // Screen points count y from the bottom and GetPixel counts rows from the top, hence the flip.
  // In a frame 1000 high, y = 10 reads row 989.
  auto pixelAt = [](const Framebuffer& frame, Vector2 at) { return frame.GetPixel(int(at.x), frame.height() - 1 - int(at.y)); };
  const Vector2 low = [&] {
    auto corners = static_cast<const RectTransform&>(list).GetWorldCorners();
    return Vector2{(corners[0].x + corners[2].x) / 2, corners[0].y + 10};
  }();
  // Sampled before the tap, so it holds the panel's colour where the open list will later be
  // drawn.
  const Rgba8 closed = pixelAt(Frame(), low);
  Tap(languages->transform());
  ASSERT_TRUE(languages->IsExpanded());
  const Framebuffer& open = Frame();
  SaveShot(open, "test_mode_dropdown_open");
  EXPECT_FALSE(uitest::Near(pixelAt(open, low), closed, 2)) << "the open list covers the panel";
  // Eleven items, each drawn over the list, the Japanese one seventh.
  ASSERT_EQ(languages->items().size(), 11u);
  for (const auto& item : languages->items())
    EXPECT_TRUE(uitest::Near(pixelAt(open, Centre(item->transform()) + Vector2{100, 0}), {0x1A, 0x24, 0x36, 255}, 3))
        << item->label()->text();
  // Index 6 follows from the current language at 0, then Korean 1, English 2, the two Chinese
  // entries 3 and 4, and Russian 5.
  DropdownItem* japanese = languages->items()[6].Get();
  EXPECT_EQ(japanese->label()->text(), "Japanese");
  Tap(japanese->transform());
  EXPECT_FALSE(languages->IsExpanded());
  EXPECT_EQ(languages->selectedText(), "Japanese");
  EXPECT_EQ(FindRelativeComponent<Label>(languages->transform(), "Label")->text(), "Japanese");

  Toggle* tutorials = Row("IsShowTutorial")->toggle();
  // The switch's first value is read instead of assumed, so the check for its opposite holds
  // whatever the shipped configuration says.
  const bool shown = tutorials->isOn();
  Tap(tutorials->transform());
  Tap(Start());
  EXPECT_EQ(GlobalData::ForceLanguage(), SystemLanguage::Japanese);
  EXPECT_EQ(GlobalData::IsShowTutorial(), !shown);
  EXPECT_EQ(Count("OnStartLoadScene"), 1);

  // Nothing reached storage: the asset still holds its own value.
  std::ifstream asset(std::string(QM_TEST_CONTENT_DIR) + "/GlobalData/GlobalData.json");
  std::stringstream text;
  text << asset.rdbuf();
  EXPECT_EQ(text.str().find("Japanese"), std::string::npos);
}

}  // namespace
}  // namespace qm::lobbytest
