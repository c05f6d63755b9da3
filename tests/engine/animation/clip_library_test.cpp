// Reading the clip tables: clips, events, channels and controllers, problems
// reported with where they are, missing names as empty clips, and the tables
// shipped in content/clips.
#include <gtest/gtest.h>

#include "engine/animation/clip_library.h"
#include "tests/engine/animation/animation_fixture.h"

namespace qm::testing {
namespace {

// Feeds clip tables to a ClipLibrary and checks both what the load reports and what lookups return
// afterwards. Each test or table case builds its own library, so no entry carries over to the
// next. The case lists pair a faulty piece of JSON with a fragment of the message it must cause.
// The last test runs the loader over the shipped folder and follows the names from controller
// states to clips, so renaming a clip or state in the content can fail here.
TEST(ClipLibraryTest, ReadsClipsEventsChannelsAndControllers) {
  ClipLibrary library;
  ClipLoadResult r = library.LoadText(kTestTable, "test table");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.clips, 5);
  EXPECT_EQ(r.controllers, 1);

  ClipRef wave = library.FindClip("Wave");
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->length, 1.0f);
  EXPECT_FALSE(wave->loop);
  ASSERT_EQ(wave->events.size(), 3u);
  EXPECT_EQ(wave->events[0].time, 0.25f) << "events are kept in time order";
  EXPECT_EQ(wave->events[0].argument, "OnAttack");
  EXPECT_TRUE(wave->events[0].requireReceiver) << "receivers are required unless said otherwise";
  EXPECT_FALSE(wave->events[2].requireReceiver);
  ASSERT_EQ(wave->channels.size(), 3u);
  EXPECT_FALSE(wave->channels[0].discrete);
  // The value 3 at 0.3 s fits a rise of 10 per second, so a channel that is not discrete blends
  // between its keys instead of holding the last one.
  EXPECT_NEAR(wave->channels[0].SampleValue(0.3f), 3, 1e-5f);
  EXPECT_EQ(wave->channels[1].path, "Body");
  EXPECT_TRUE(wave->channels[2].discrete);
  // A discrete channel holds a key's value until the next key and switches exactly on that key's
  // time: 0.7 still reads 1, while 0.75 already reads 0.
  EXPECT_EQ(wave->channels[2].SampleValue(0.7f), 1);
  EXPECT_EQ(wave->channels[2].SampleValue(0.75f), 0);
  EXPECT_TRUE(library.FindClip("Spin")->loop);

  ControllerRef hero = library.FindController("Hero");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->defaultState, "Idle");
  ASSERT_TRUE(hero->FindState("Charge"));
  // The loop setting is optional, so it is compared with true. A bare truth test would only show
  // that a value is set, and would pass for an explicit false as well.
  EXPECT_EQ(hero->FindState("Charge")->loop, true);
  EXPECT_FALSE(hero->FindState("Idle")->loop.has_value()) << "left to the clip";
  // The lookup by hash must reach the same state as the lookup by name. State names and clip names
  // are separate: the state Hit plays the clip Short.
  EXPECT_EQ(hero->FindState(StateNameHash("Hit"))->clip, "Short");
  EXPECT_EQ(hero->clipNames(), (std::vector<std::string>{"Spin", "Wave", "Long", "Short", "NoSuchClip"}));
}

TEST(ClipLibraryTest, TextKeysMakeFramesByName) {
  ClipLibrary library;
  ASSERT_TRUE(library.LoadText(R"({"clips": [{"name": "Blink", "length": 0.3, "channels": [
      {"path": "Sprite", "property": "sprite", "keys": [[0, "Eye_Open"], [0.1, "Eye_Shut"], [0.2, "Eye_Open"]]}]}]})",
                               "frames"));
  // The reference points into the clip after the ref returned by FindClip is gone, so the library
  // has to keep the clip alive for the rest of the test.
  const ClipChannel& ch = library.FindClip("Blink")->channels[0];
  EXPECT_TRUE(ch.discrete);
  // Names cannot be blended, so the last key at or before the time wins: 0.05 takes the key at 0,
  // and 0.15 the one at 0.1. A time far past the 0.3 s length, such as 9, stays on the last key.
  EXPECT_EQ(ch.SampleKey(0.05f)->text, "Eye_Open");
  EXPECT_EQ(ch.SampleKey(0.15f)->text, "Eye_Shut");
  EXPECT_EQ(ch.SampleKey(9)->text, "Eye_Open");
}

TEST(ClipLibraryTest, ProblemsNameTheEntryAndTheGoodEntriesStillLoad) {
  // The fragment is looked for in the first error only, so the expected problem must be the first
  // one reported. An entry should therefore hold a single fault; the misspelt field case also
  // carries a correct length for that reason.
  struct Case {
    const char* entry;
    const char* mentions;
  } cases[] = {
      {R"({"length": 1})", "clips[1]: \"name\" must be"},
      {R"({"name": "A", "length": -1})", "(A): \"length\""},
      {R"({"name": "A"})", "(A): \"length\""},
      {R"({"name": "A", "length": 1, "events": [{"time": 2, "function": "F"}]})", "event 0: \"time\" must lie within"},
      {R"({"name": "A", "length": 1, "events": [{"time": 0.5}]})", "event 0: \"function\""},
      {R"({"name": "A", "length": 1, "channels": [{"keys": [[0, 1]]}]})", "channel 0: \"property\""},
      {R"({"name": "A", "length": 1, "channels": [{"property": "x", "keys": [[0, 1], [1]]}]})", "channel 0: key 1"},
      {R"({"name": "A", "length": 1, "channels": [{"property": "x", "keys": [[0, "a"], [1, true]]}]})",
       "channel 0 key 1"},
      {R"({"name": "A", "lenght": 1, "length": 1})", "unknown field \"lenght\""},
      {R"({"name": "Good", "length": 2})", "already in the tables"},
  };
  for (const Case& c : cases) {
    ClipLibrary library;
    // The faulty entry goes second, which is why the nameless case expects index 1. The last case
    // reuses the name Good with length 2, so reading back length 1 shows that the later entry did
    // not replace the first.
    std::string table = std::string(R"({"clips": [{"name": "Good", "length": 1}, )") + c.entry + "]}";
    ClipLoadResult r = library.LoadText(table, "bad.json");
    EXPECT_FALSE(r.ok) << c.entry;
    // Stops the test here because the next lines read errors[0], which does not exist in an empty
    // list.
    ASSERT_FALSE(r.errors.empty()) << c.entry;
    EXPECT_NE(r.errors[0].find("bad.json"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.mentions), std::string::npos) << c.entry << "\n -> " << r.errors[0];
    ASSERT_TRUE(library.FindClip("Good")) << "the good entry loads: " << c.entry;
    EXPECT_EQ(library.FindClip("Good")->length, 1) << "a duplicate keeps the first";
  }
}

TEST(ClipLibraryTest, BadControllersAndFilesAreReported) {
  struct Case {
    const char* text;
    const char* mentions;
  } cases[] = {
      {R"({"controllers": [{"name": "C", "default": "Run", "states": [{"name": "Idle", "clip": "I"}]}]})",
       "default state \"Run\""},
      {R"({"controllers": [{"name": "C", "states": [{"name": "Idle"}]}]})", "state 0: a state needs"},
      {R"({"controllers": [{"name": "C", "states": [{"name": "A", "clip": "x"}, {"name": "A", "clip": "y"}]}]})",
       "listed twice"},
      {R"({"clips": [], "controlers": []})", "unknown field \"controlers\""},
      {R"([1, 2])", "must be an object"},
      {"{\"clips\": [\n  {\"name\": \"A\",, }\n]}", "t.json:2:"},
  };
  for (const Case& c : cases) {
    ClipLibrary library;
    ClipLoadResult r = library.LoadText(c.text, "t.json");
    EXPECT_FALSE(r.ok) << c.text;
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors[0].find(c.mentions), std::string::npos) << c.text << "\n -> " << r.errors[0];
  }
  ClipLibrary library;
  EXPECT_FALSE(library.LoadFolder("/nonexistent/clips").ok);
  EXPECT_FALSE(library.LoadFile("/nonexistent/clips/units.json").ok);
}

TEST(ClipLibraryTest, MissingNamesGiveEmptyEntriesAndAreLoggedOnce) {
  WarningLog log;
  ClipLibrary library;
  EXPECT_EQ(library.FindClip("Nope"), nullptr);
  // Unlike FindClip, Clip never answers null for this name: it makes an empty entry that carries
  // the name. The second call must give the same entry, and the single log line counted below
  // shows that it does not warn again.
  ClipRef a = library.Clip("Nope");
  ClipRef b = library.Clip("Nope");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->name, "Nope");
  EXPECT_EQ(a->length, 0);
  EXPECT_TRUE(a->events.empty());
  EXPECT_TRUE(library.Controller("NoController")->states.empty());
  EXPECT_EQ(log.Count("'Nope'"), 1u);
  EXPECT_EQ(log.Count("'NoController'"), 1u);
  EXPECT_EQ(library.FindClip("Nope"), nullptr) << "an empty stand-in is not a table entry";
}

TEST(ShippedClipTablesTest, LoadWithoutProblemsAndCoverTheGamesControllers) {
  ClipLibrary library;
  ClipLoadResult r = library.LoadFolder(std::string(QM_TEST_CONTENT_DIR) + "/clips");
  // Turns every load error into its own failure and carries on, so one run lists all the problems
  // in the shipped tables.
  for (const std::string& e : r.errors) ADD_FAILURE() << e;
  EXPECT_GT(r.clips, 0);

  // Every state of every controller names a clip the tables hold.
  for (const char* name : {"Unit", "Turret", "Portal"}) {
    ControllerRef c = library.FindController(name);
    ASSERT_TRUE(c) << name;
    for (const std::string& clip : c->clipNames()) EXPECT_TRUE(library.FindClip(clip)) << name << ": " << clip;
  }
  // Needs no null check of its own, since the loop above has already stopped the test if Unit is
  // missing.
  ControllerRef unit = library.FindController("Unit");
  for (const char* state : {"Idle", "Move", "Attack", "AttackMelee", "AttackRange", "AttackJump", "AttackPlace",
                            "SpecialAttack", "Sling", "KnockBack"})
    EXPECT_TRUE(unit->FindState(state)) << state;
  EXPECT_TRUE(library.FindController("Portal")->FindState("Init_Portal"));
  EXPECT_TRUE(library.FindController("Portal")->FindState("damaged_Portal"));
  // The attack clips that replace the base one by motion type; the melee lunge fires its own attack.
  for (const char* clip : {"UnitAttackMelee", "UnitAttackRange", "UnitAttackJump", "UITransition_In", "UITransition_Out"})
    EXPECT_TRUE(library.FindClip(clip)) << clip;
  // Counts the events whose argument is OnAttack by adding the comparison result, 0 or 1, to n.
  // The clip must be in the tables, because the lookup result is dereferenced directly.
  auto attacks = [&](const char* clip) {
    int n = 0;
    for (const ClipEvent& e : library.FindClip(clip)->events) n += e.argument == "OnAttack";
    return n;
  };
  EXPECT_EQ(attacks("UnitAttackMelee"), 0);
  EXPECT_EQ(attacks("UnitAttackRange"), 1);
  EXPECT_EQ(attacks("UnitAttackJump"), 1);
  EXPECT_EQ(attacks("UnitAttack"), 1);
  EXPECT_EQ(library.FindClip("UnitAttack")->length, 0.6f);
}

}  // namespace
}  // namespace qm::testing
