// The stat line: how a value becomes text for each expression type and stat
// word band, the increase with its shine latch, and the info tooltip.
#include <gtest/gtest.h>

#include "app/localize_manager.h"
#include "data/localize_names.h"
#include "data/table_data.h"
#include "engine/ui/ui_shine.h"
#include "ui/widgets/ui_ability.h"
#include "widget_fixture.h"

namespace qm::testing {
namespace {

using X = eStatExpressionType;

class UIAbilityTest : public WidgetTest {
 protected:
  UIAbility& Line() { return MakeWidget<UIAbility>("ui/widgets/UIAbility"); }
  // Reads thresholds from the loaded tables, so the cases follow the content when its numbers
  // change.
  static float Define(std::string_view key) { return TableData::GetDefineValue(key); }
};

TEST_F(UIAbilityTest, ValueTextByExpressionType) {
  struct Case {
    eStatType stat;
    float value;
    X expression;
    float expressionValue;
    std::string text;
  };
  // Percent multiplies by 100 and drops a needless decimal: 0.125 gives "12.5%" and 0.1 gives
  // "10%". The other numbers keep one decimal. 3.25 is exact in binary and must become "3.3", so a
  // half is rounded up and not to the even digit. A multiple of 0 leaves out the "x" part.
  const Case cases[] = {
      {eStatType::Atk, 0.125f, X::Percent, 0, "12.5%"},
      {eStatType::Atk, 0.1f, X::Percent, 0, "10%"},
      {eStatType::Atk, -0.25f, X::Percent, 0, "25%"},  // shown as its magnitude
      {eStatType::BattleTime, 12.34f, X::Second, 0, "12.3" + Text("Localize_TimeSpan_4")},
      {eStatType::Atk, 3.25f, X::NumberMultiple, 2, "3.3 x2"},
      {eStatType::Atk, 3.25f, X::NumberMultiple, 0, "3.3"},
      {eStatType::Atk, 120, X::None, 0, "120"},
      {eStatType::Hp, 7.06f, X::Text, 0, "7.1"},  // a stat without words shows its number
      {eStatType::AtkRange, 3, X::TextNumber, 0, Text("Localize_StatStringValue_2") + " / 3"},
      {eStatType::SlingType, 3.9f, X::Text, 0, LocalizeNames::Localize(eSlingType::Penetrate)},
  };
  for (const Case& c : cases) {
    UIAbility& line = Line();
    line.SetValue(c.stat, c.value, c.expression, c.expressionValue);
    EXPECT_EQ(TextOf(line, "Value"), c.text) << EnumName(c.stat) << " " << c.value;
    // The stored value is the raw input: -0.25 keeps its sign although the text reads "25%".
    EXPECT_EQ(line.value, c.value);
    EXPECT_EQ(line.statType, c.stat);
  }
}

TEST_F(UIAbilityTest, StatWordsFollowTheThresholdBands) {
  const float large = Define("DefineValue_ATKSPEED_LARGE"), medium = Define("DefineValue_ATKSPEED_MEDIUM");
  const float moveSmall = Define("DefineValue_MOVESPEED_SMALL"), moveMedium = Define("DefineValue_MOVESPEED_MEDIUM");
  const float rangeSmall = Define("DefineValue_ATKRANGE_SMALL");
  const float radiusSmall = Define("DefineValue_RADIUS_SMALL"), radiusMedium = Define("DefineValue_RADIUS_MEDIUM");
  // The midpoint case lies between the two limits only if they differ, and the order fixes which
  // of them ends the blank band.
  ASSERT_LT(large, medium);
  // The expected words are looked up by key, so rewording the texts does not break the test.
  const std::string blank = Text("Localize_Null_0"), middle = Text("Localize_StatStringValue_4");
  struct Case {
    eStatType stat;
    float value;
    std::string word;
  };
  // Each limit belongs to the band below it. Attack speed exactly at medium still gets the middle
  // word, and 0.1 more leaves the band. The cases with 0.1 added rely on the next band being wider
  // than that.
  const Case cases[] = {
      // Attack and move speed keep the blank word at both ends.
      {eStatType::AtkSpeed, large, blank},
      {eStatType::AtkSpeed, (large + medium) / 2, middle},
      {eStatType::AtkSpeed, medium, middle},
      {eStatType::AtkSpeed, medium + 0.1f, blank},
      {eStatType::MoveSpeed, moveSmall, blank},
      {eStatType::MoveSpeed, moveMedium, middle},
      {eStatType::MoveSpeed, moveMedium + 0.1f, blank},
      {eStatType::AtkRange, rangeSmall, Text("Localize_StatStringValue_1")},
      {eStatType::AtkRange, rangeSmall + 0.1f, Text("Localize_StatStringValue_2")},
      {eStatType::Radius, radiusSmall, Text("Localize_StatStringValue_10")},
      {eStatType::Radius, radiusMedium, middle},
      {eStatType::Radius, radiusMedium + 0.1f, Text("Localize_StatStringValue_11")},
  };
  // StatWord is static and is called here without a widget.
  for (const Case& c : cases) EXPECT_EQ(UIAbility::StatWord(c.stat, c.value), c.word) << EnumName(c.stat) << " " << c.value;
}

TEST_F(UIAbilityTest, IncreaseDrivesTheShineUntilTheShineIsSetByHand) {
  UIAbility& line = Line();
  // Taken once and used throughout: the component stays readable while its object is switched off.
  UiShine& shine = *line.ShinyEffect.get();
  line.SetValue(eStatType::Atk, 0.2f, X::Percent, 0);
  // A positive increase is formatted like the value, so 0.05 gives "+5%", and it switches on the
  // shine object and its loop.
  line.SetIncreaceValue(0.05f, X::Percent);
  EXPECT_EQ(TextOf(line, "Increase"), "+5%");
  EXPECT_TRUE(shine.gameObject().activeSelf());
  EXPECT_TRUE(shine.isOn());
  EXPECT_TRUE(shine.loop());
  // A decrease is not shown at all: the text is emptied and the shine object goes off.
  line.SetIncreaceValue(-3, X::Percent);
  EXPECT_EQ(TextOf(line, "Increase"), "");
  EXPECT_FALSE(shine.gameObject().activeSelf());

  // Words and multiples show a plain increase.
  line.SetIncreaceValue(2, X::NumberMultiple);
  EXPECT_EQ(TextOf(line, "Increase"), "+2");

  // From this call on the shine belongs to the caller. The next increase, 0.5, would have lit it
  // before, yet now changes only the text.
  line.SetShinyEffect(false);
  EXPECT_FALSE(line.isShinyEffect);
  line.SetIncreaceValue(0.5f, X::None);
  EXPECT_EQ(TextOf(line, "Increase"), "+0.5");
  EXPECT_FALSE(shine.gameObject().activeSelf()) << "the latch keeps the shine off";
  line.SetShinyEffect(true);
  // The opposite direction: an increase of 0 would normally put the shine out, but the setting
  // made by hand holds.
  line.SetIncreaceValue(0, X::None);
  EXPECT_TRUE(shine.isOn()) << "nor does the increase switch it off any more";
}

TEST_F(UIAbilityTest, InfoButtonOnlyForBattleTimeAndSlingTypeWithTheirTooltips) {
  struct Case {
    eStatType stat;
    float value;
    bool button;
    std::string tooltipKey;
  };
  // Sling values may carry a fraction: 4.5 still finds a tooltip. A value of 7 keeps the button
  // but has nothing to open.
  const Case cases[] = {
      {eStatType::Atk, 10, false, ""},
      {eStatType::BattleTime, 20, true, "Localize_ToolTip_21"},
      {eStatType::SlingType, 1, true, "Localize_ToolTip_17"},
      {eStatType::SlingType, 2, true, "Localize_ToolTip_18"},
      {eStatType::SlingType, 3, true, "Localize_ToolTip_20"},
      {eStatType::SlingType, 4.5f, true, "Localize_ToolTip_19"},
      {eStatType::SlingType, 7, true, ""},  // no tooltip outside the four types
  };
  for (const Case& c : cases) {
    UIAbility& line = Line();
    line.SetValue(c.stat, c.value, X::Text, 0);
    // The caller asks for the button in each case; the stat decides whether it really appears, so
    // SetValue comes first.
    line.SetInfoActive(true);
    EXPECT_EQ(Shown(line, "Info"), c.button) << EnumName(c.stat);
    Take();
    // Called directly and not through the button, so the stat whose button is hidden is tested too
    // and must send nothing.
    line.OnInfoClick();
    auto sent = Take();
    if (c.tooltipKey.empty()) {
      EXPECT_TRUE(sent.empty()) << EnumName(c.stat) << " " << c.value;
    } else {
      // Stops the test before sent[0] is read from an empty list.
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].msg, "OnPopover");
      ASSERT_TRUE(IsType<PopoverParam>(sent[0].params));
      EXPECT_EQ(Cast<PopoverParam>(sent[0].params)->item1.text, Text(c.tooltipKey));
    }
  }
}

TEST_F(UIAbilityTest, ValueEffectCountsTheTextAndLeavesTheStoredValue) {
  UIAbility& line = Line();
  line.SetValue(eStatType::Atk, 100, X::None, 0);
  // Counts from 100 to 200 in half a second. After 0.25 seconds an even count would stand near
  // 150; the limits 120 and 180 leave room for frame steps.
  TaskHandle count = line.SetValueEffect(eStatType::Atk, 100, 200, 0.5f, X::None, 0);
  EXPECT_TRUE(engine.tasks().IsRunning(count));
  engine.StepSeconds(0.25);
  const float mid = std::stof(TextOf(line, "Value"));
  EXPECT_GT(mid, 120);
  EXPECT_LT(mid, 180);
  Advance(std::chrono::seconds(1));  // the count ends by the game clock
  // The count is a task, so it needs frames after the clock has moved to write its last text and
  // finish.
  engine.StepFrames(2);
  EXPECT_EQ(TextOf(line, "Value"), "200");
  EXPECT_FALSE(engine.tasks().IsRunning(count));
  // Only the text was counted up. The line still stores the 100 from SetValue.
  EXPECT_EQ(line.value, 100);
}

}  // namespace
}  // namespace qm::testing
