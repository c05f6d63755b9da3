// The state scripts under tests/states/ that later tests and headless runs
// start from: each parses as a console script and leaves the profile it names.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/artifact_data.h"
#include "data/building_data.h"
#include "data/buff_data.h"
#include "data/card_data.h"
#include "data/skin_data.h"
#include "devtools/cheat_system.h"
#include "devtools/console.h"
#include "devtools/console_script.h"
#include "cheat_fixture.h"

namespace qm::lobbytest {
namespace {

// Each test plays one script from tests/states/ on the fixture's game and then reads the user data
// the commands left behind. Expected values are taken from the tables wherever a limit applies, so
// a changed maximum level moves the expectation with it.
class StateScriptsTest : public CheatFixture {
 protected:
  // The asserts leave only this helper, so a test's own checks still run after a failed Play. An
  // unparsable or empty script is reported with its path or first parse error before a single
  // command is typed.
  void Play(const std::string& name) {
    const std::string file = std::string(QM_TEST_SOURCE_DIR) + "/tests/states/" + name;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ConsoleScriptLine> lines;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseConsoleScript(text.str(), file, lines, errors)) << (errors.empty() ? file : errors.front());
    ASSERT_FALSE(lines.empty()) << file;
    for (const ConsoleScriptLine& line : lines) Type(line.line);
    // Red text in the console output counts as a refused command. It is looked for after the last
    // line, so the failure message shows the output of the whole script.
    EXPECT_FALSE(Printed("<color=#FF0000>")) << Output();
  }
};

TEST_F(StateScriptsTest, MidGameLobby) {
  Play("mid_game_lobby.txt");
  EXPECT_EQ(User().level, 8);
  EXPECT_GE(User().trophy, 500);
  for (auto& c : User().cardDataList) {
    EXPECT_TRUE(c->isExist);
    // The maximum level is applied last and therefore wins. A card with grade level 7 and maximum
    // 10 is expected at 7, and one with maximum 4 at 4.
    EXPECT_EQ(c->level, std::min(std::max(5, c->GetGradeLevel()), c->GetMaxLevel())) << c->Key;
  }
  for (auto& a : User().artifactDataList) EXPECT_EQ(a->level, std::min(3, a->GetMaxLevel())) << a->Key;
  for (BuildingData* b : Game().BuildingDataList) {
    EXPECT_TRUE(b->isExist) << b->Key;
    EXPECT_EQ(b->level, std::min(2, b->GetMaxLevel())) << b->Key;
  }
}

TEST_F(StateScriptsTest, PvPReady) {
  Play("pvp_ready.txt");
  // The required level comes from the define table, so the script fails here if the table raises
  // it beyond what the script grants.
  EXPECT_GE(User().level, TableData::GetDefineInt("DefineValue_CHALLANGE_TAB_LOCK_LEVEL"));
  EXPECT_GE(User().pvpTicket.GetTicket(Game()), 1);
  for (auto& c : User().cardDataList) EXPECT_TRUE(c->isExist) << c->Key;
}

TEST_F(StateScriptsTest, AllUnlocked) {
  Play("all_unlocked.txt");
  EXPECT_EQ(User().level, User().GetMaxLevel());
  for (auto& c : User().cardDataList) EXPECT_TRUE(c->isExist) << c->Key;
  for (auto& a : User().artifactDataList) EXPECT_TRUE(a->isExist) << a->Key;
  for (auto& s : User().skinDataList) EXPECT_TRUE(s->isExist) << s->Key;
  for (auto& b : User().buffDataList) EXPECT_TRUE(b->isExist) << b->Key;
  for (BuildingData* b : Game().BuildingDataList) EXPECT_TRUE(b->isExist) << b->Key;
}

}  // namespace
}  // namespace qm::lobbytest
