// The UI toolkit's drop-down on the game's UI engine, built from the panel's
// row template: options by text, the caption of the selection, the list
// opened and closed by taps with its items made once and only hidden later,
// and the change event heard once per real change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/devtools_components.h"
#include "engine/assets/resources.h"
#include "engine/input/input_state.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "engine/ui/object_path.h"
#include "engine/ui/rect_transform.h"
#include "lobby_fixture.h"

namespace qm::lobbytest {
namespace {

class DropdownTest : public LobbyFixture {
 protected:
  void SetUp() override {
    RegisterDevtoolsComponents(engine.Service<ComponentRegistry>());
    GameObject* canvas = (*engine.FindService<Resources>()).Instantiate("Prefab/DevTools/TestModePanel");
    ASSERT_NE(canvas, nullptr);
    Transform* inner = FindRelative(canvas->transform(), "Inner");
    inner->gameObject().SetActive(true);
    GameObject* row = (*engine.FindService<Resources>()).Instantiate("Prefab/DevTools/TestModeElement", FindRelative(*inner, "Rows"));
    ASSERT_NE(row, nullptr);
    dropdown = FindRelativeComponent<Dropdown>(row->transform(), "Dropdown");
    ASSERT_NE(dropdown, nullptr);
    dropdown->gameObject().SetActive(true);
    dropdown->onValueChanged().AddListener([this](int index) { heard.push_back(index); });
    engine.Step();
  }
  void Tap(const Transform& part) {
    auto corners = static_cast<const RectTransform&>(part).GetWorldCorners();
    const Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    InputState& input = engine.Service<InputState>();
    input.QueuePointer(PointerAction::Press, at.x, at.y);
    engine.Step();
    input.QueuePointer(PointerAction::Release, at.x, at.y);
    engine.Step();
  }
  std::string Caption() const { return FindRelativeComponent<Label>(dropdown->transform(), "Label")->text(); }
  int ShownItems() const {
    int shown = 0;
    for (const auto& item : dropdown->items()) shown += item->gameObject().activeSelf() ? 1 : 0;
    return shown;
  }

  Dropdown* dropdown = nullptr;
  std::vector<int> heard;
};

TEST_F(DropdownTest, OptionsSelectionAndTheChangeEvent) {
  EXPECT_EQ(dropdown->value(), -1);
  EXPECT_EQ(dropdown->selectedText(), "");
  dropdown->SetValue(2);  // nothing to select
  EXPECT_EQ(dropdown->value(), -1);
  dropdown->AddOptions({"Red", "Green", "Blue"});
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(Caption(), "Red");
  struct Case {
    int set, value;
    std::vector<int> heard;
  };
  const Case cases[] = {{2, 2, {2}}, {2, 2, {2}}, {9, 2, {2}}, {-4, 0, {2, 0}}, {1, 1, {2, 0, 1}}};
  for (const Case& c : cases) {
    dropdown->SetValue(c.set);
    EXPECT_EQ(dropdown->value(), c.value) << c.set;
    EXPECT_EQ(heard, c.heard) << c.set;
  }
  EXPECT_EQ(Caption(), "Green");
  dropdown->SetValueWithoutNotify(2);
  EXPECT_EQ(Caption(), "Blue");
  EXPECT_EQ(heard.size(), 3u);
  dropdown->ClearOptions();
  EXPECT_EQ(dropdown->value(), -1);
  EXPECT_EQ(Caption(), "");
}

TEST_F(DropdownTest, TapsOpenTheListAndPickAnItem) {
  dropdown->AddOptions({"Korean", "English", "Japanese"});
  Tap(dropdown->transform());
  ASSERT_TRUE(dropdown->IsExpanded());
  ASSERT_EQ(dropdown->items().size(), 3u);
  EXPECT_EQ(ShownItems(), 3);
  EXPECT_EQ(dropdown->items()[2]->label()->text(), "Japanese");
  Tap(dropdown->items()[2]->transform());
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_EQ(Caption(), "Japanese");
  EXPECT_EQ(heard, std::vector<int>{2});

  // Fewer options later: the items stay made, the spare ones hidden.
  dropdown->ClearOptions();
  dropdown->AddOptions({"Spanish"});
  Tap(dropdown->transform());
  EXPECT_EQ(dropdown->items().size(), 3u);
  EXPECT_EQ(ShownItems(), 1);
  Tap(dropdown->transform());  // a second tap on the caption closes it
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->value(), 0);
}

}  // namespace
}  // namespace qm::lobbytest
