// The input script format: a good script read in full, and bad lines reported
// with their line numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/input_script.h"

namespace qm {
namespace {

// Mixes line endings, leading blanks, a trailing comment and two spellings of one key, so the
// reader's tolerance is tested along with the actions.
TEST(InputScriptTest, ReadsEveryActionInOrder) {
  auto result = ParseInputScript(
      "# tap the play button, then back out\r\n"
      "\n"
      "3 press 270.5 400\r\n"
      "3 drag 271 399   # same frame, after the press\n"
      "   10 release 271 380\n"
      "12 keydown escape\n"
      "13 keyup Escape\n"
      "14 text hello  there\n"
      "20 focus lost\n"
      "21 focus gained\n");
  // Stops with the full error text if the script was refused, as the events would then be missing
  // and the checks below would say little.
  ASSERT_TRUE(result.ok()) << result.ErrorText("tap.txt");
  const auto& ev = result.script.events;
  // Ten lines give eight events, since the comment line and the blank one produce none. The exact
  // size also keeps the indexing below within both arrays.
  ASSERT_EQ(ev.size(), 8u);
  struct Expect {
    int64_t frame;
    ScriptAction action;
    int line;
  };
  const Expect expect[] = {
      {3, ScriptAction::Press, 3},     {3, ScriptAction::Drag, 4},    {10, ScriptAction::Release, 5},
      {12, ScriptAction::KeyDown, 6},  {13, ScriptAction::KeyUp, 7},  {14, ScriptAction::Text, 8},
      {20, ScriptAction::FocusLost, 9}, {21, ScriptAction::FocusGained, 10},
  };
  for (size_t i = 0; i < ev.size(); ++i) {
    EXPECT_EQ(ev[i].frame, expect[i].frame) << i;
    EXPECT_EQ(ev[i].action, expect[i].action) << i;
    EXPECT_EQ(ev[i].line, expect[i].line) << i;
  }
  EXPECT_FLOAT_EQ(ev[0].x, 270.5f);
  // The line with this value ends in a carriage return, which must not become part of the number.
  EXPECT_FLOAT_EQ(ev[0].y, 400);
  EXPECT_FLOAT_EQ(ev[2].y, 380);
  EXPECT_EQ(ev[3].key, Key::Escape);
  EXPECT_EQ(ev[4].key, Key::Escape);
  EXPECT_EQ(ev[5].text, "hello  there") << "text keeps inner spaces";
}

// Each script holds exactly one mistake. Some mistakes concern a single line, others only show
// against earlier lines, because the parser keeps track of the last frame, the pointer and the
// keys that are down.
TEST(InputScriptTest, BadLinesNameTheLine) {
  struct Case {
    const char* script;
    int line;
    // Matched as a substring, so the rest of the wording may change without breaking the case.
    const char* message;  // a part of the message
  };
  const Case cases[] = {
      {"x press 1 2", 1, "expected a frame number, found 'x'"},
      {"0 press 1 2", 1, "before frame 1"},
      {"-3 press 1 2", 1, "before frame 1"},
      {"5 press 1 2\n4 release 1 2", 2, "frame 4 is earlier than frame 5"},
      {"1", 1, "expected an action"},
      {"1 jump", 1, "unknown action 'jump'"},
      {"1 press 10", 1, "press needs x and y"},
      {"1 press ten 20", 1, "press needs x and y"},
      {"1 press 10 nan", 1, "press needs x and y"},
      {"1 press -1 20", 1, "must not be negative"},
      {"1 press 1 2 3", 1, "unexpected '3' after press"},
      {"1 drag 1 2", 1, "drag while the pointer is not pressed"},
      {"# c\n1 press 1 2\n2 press 1 2", 3, "already pressed"},
      {"1 press 1 2\n2 release 1 2\n3 release 1 2", 3, "release while the pointer is not pressed"},
      {"1 press 1 2\n2 focus lost\n3 release 1 2", 3, "not pressed"},
      {"1 keydown", 1, "keydown needs a key name"},
      {"1 keydown esc", 1, "unknown key 'esc'"},
      {"1 keyup a", 1, "key 'a' is not down"},
      {"1 keydown a\n2 keydown A", 2, "key 'a' is already down"},
      {"1 keydown a b", 1, "unexpected 'b'"},
      {"1 text", 1, "text needs the characters"},
      {"1 text ", 1, "text needs the characters"},
      {"1 focus", 1, "focus needs 'gained' or 'lost'"},
      {"1 focus away", 1, "focus needs 'gained' or 'lost'"},
  };
  for (const Case& c : cases) {
    auto result = ParseInputScript(c.script);
    // One mistake must give one error, with no follow-up errors, and the check also guards the
    // access to the first entry below.
    ASSERT_EQ(result.errors.size(), 1u) << c.script << "\n" << result.ErrorText("s");
    EXPECT_EQ(result.errors[0].line, c.line) << c.script;
    EXPECT_NE(result.errors[0].message.find(c.message), std::string::npos)
        << c.script << "\n got: " << result.errors[0].message;
    EXPECT_TRUE(result.script.events.empty()) << "a damaged script plays nothing";
  }
}

TEST(InputScriptTest, ReportsEveryBadLine) {
  auto result = ParseInputScript("1 press 1 2\n2 hop\n3 release 1 2\n4 keyup q\n");
  ASSERT_EQ(result.errors.size(), 2u);
  EXPECT_EQ(result.ErrorText("run.txt"),
            "run.txt:2: unknown action 'hop'\n"
            "run.txt:4: key 'q' is not down\n");
}

// A script of two million bad lines names the first 20 and counts the rest,
// and a long token is quoted only in part.
TEST(InputScriptTest, AHugeBrokenScriptNamesTheFirstBadLinesAndCountsTheRest) {
  std::string text;
  // Each line "1 hop" is 6 bytes with its line break, so the 12,000,000 bytes are reserved once
  // instead of growing step by step.
  text.reserve(2'000'000 * 6);
  for (int i = 0; i < 2'000'000; ++i) text += "1 hop\n";
  const auto result = ParseInputScript(text);
  ASSERT_EQ(result.errors.size(), 20u);
  EXPECT_EQ(result.errors.back().line, 20);
  // 2,000,000 bad lines less the 20 that are kept leaves 1,999,980. Memory for errors thus stays
  // bounded while the count remains exact.
  EXPECT_EQ(result.moreErrors, 1'999'980u);
  const std::string report = result.ErrorText("run.txt");
  // Twenty lines for the named errors and one for the summary.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 21);
  EXPECT_TRUE(report.ends_with("run.txt: and 1999980 more bad lines\n")) << report.substr(report.size() - 80);

  // The unknown action is 100,000 characters long. Quoting it whole would swamp the report, so the
  // message has to stay under 80 characters.
  const auto longToken = ParseInputScript("1 " + std::string(100000, 'z') + "\n");
  ASSERT_EQ(longToken.errors.size(), 1u);
  EXPECT_LT(longToken.errors[0].message.size(), 80u) << longToken.errors[0].message;
}

}  // namespace
}  // namespace qm
