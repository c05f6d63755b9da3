// The sound catalogue: the shipped file, partial loads of bad files, and keys
// the catalogue lacks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/sound_catalogue.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace qm {
namespace {

// The content directory comes from the build as a string literal, so the test reads the real
// shipped file whatever the working directory.
const std::string kCataloguePath = std::string(QM_TEST_CONTENT_DIR) + "/sounds/catalogue.json";

// Counts warnings and errors while alive, with the console echo off.
struct LogCounter {
  LogCounter() {
    Log::SetEcho(false);
    // Forgets which once-only lines were already logged, so the counts here do not depend on which
    // tests ran earlier in the process.
    Log::ResetOnce();
    id = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
      if (kind != LogKind::Info) lines.emplace_back(text);
    });
  }
  ~LogCounter() {
    // Unregister first: the callback writes to lines through this, and both are about to go away.
    Log::RemoveCallback(id);
    Log::SetEcho(true);
  }
  int id;
  std::vector<std::string> lines;
};

// Checks each shipped sound against the file itself: its length, that it is audible, that it stays
// under the peak limit, and that no two sounds have the same samples.
TEST(SoundCatalogueTest, ShippedSoundsHaveTheirLengthAndSound) {
  LogCounter log;
  SoundCatalogue catalogue;
  CatalogueLoadResult result = catalogue.LoadFile(kCataloguePath);
  // The message is only evaluated when the check fails, so errors[0] is not touched while the list
  // is empty.
  ASSERT_TRUE(result.ok()) << result.errors[0];
  EXPECT_TRUE(log.lines.empty());

  // The lengths the file declares, read on their own (beats when a tempo is set).
  JsonParseResult file = ReadJsonFile(kCataloguePath);
  ASSERT_TRUE(file.ok);
  const JsonValue& sounds = file.value["sounds"];
  // Equal counts mean that no sound in the file was skipped.
  EXPECT_EQ(result.loaded, sounds.Size());
  for (const char* key : {"ui_click", "ui_open", "ui_close", "ui_reward", "ui_error", "bgm_lobby", "bgm_battle"})
    EXPECT_TRUE(catalogue.Contains(key)) << key;

  std::vector<ClipPtr> clips;
  for (const JsonMember& m : sounds.Members()) {
    ClipPtr clip = catalogue.Find(m.name);
    ASSERT_TRUE(clip) << m.name;
    double declared = m.value["length"].AsDouble();
    // Turns beats into seconds: 16 beats at tempo 120 last 16 * 60 / 120 = 8 s.
    if (m.value.Contains("tempo")) declared *= 60.0 / m.value["tempo"].AsDouble();
    // A clip holds whole frames, so rounding can move its length by up to half a frame from the
    // declared one.
    EXPECT_NEAR(clip->length(), declared, 0.5 / clip->sampleRate) << m.name;
    EXPECT_EQ(clip->name, m.name);
    EXPECT_FALSE(clip->placeholder);

    double sum = 0;
    for (float s : clip->samples) {
      ASSERT_TRUE(std::isfinite(s)) << m.name;
      sum += double(s) * s;
    }
    // The average level catches a clip that is almost all silence but has one loud sample, which
    // the peak check below would let through.
    double rms = std::sqrt(sum / double(clip->samples.size()));
    EXPECT_GT(rms, 0.02) << m.name << " is too quiet to hear";
    EXPECT_GT(clip->Peak(), 0.1f) << m.name;
    // The small slack above 0.95 is for float rounding.
    EXPECT_LE(clip->Peak(), 0.95f + 1e-6f) << m.name;
    // Each clip is compared with those before it, so every pair is compared once, sample by
    // sample.
    for (const ClipPtr& other : clips) EXPECT_NE(clip->samples, other->samples) << m.name << " sounds like " << other->name;
    clips.push_back(clip);
  }
  EXPECT_GT(catalogue.Find("bgm_lobby")->length(), 5.0) << "a music loop runs a few bars";
  EXPECT_GT(catalogue.Find("bgm_battle")->length(), 5.0);
  EXPECT_LT(catalogue.Find("ui_click")->length(), 0.2) << "UI sounds are short";
}

// One bad sound must not cost the others: the load keeps what it can and reports the rest by name.
TEST(SoundCatalogueTest, BadSoundsAreSkippedAndNamed) {
  LogCounter log;
  SoundCatalogue catalogue;
  CatalogueLoadResult result = catalogue.LoadText(R"({
    "sampleRate": 8000,
    "sounds": {
      "good": {"length": 0.1, "tracks": [{"notes": [[0, 0.05, "C5"]]}]},
      "bad": {"length": 0.1, "tracks": [{"notes": [[0, 0.05, "Q5"]]}]},
      "good": {"length": 0.5, "tracks": [{"notes": [[0, 0.05, "C5"]]}]},
      "other": {"length": 0.2, "tracks": [{"wave": "noise", "notes": [[0, 0.1]]}]}
    }})",
                                                    "test.json");
  // Of four entries two are kept; the second "good" and the unreadable "bad" are left out.
  EXPECT_EQ(result.loaded, 2u);
  // The order is part of the check: the repeated key is reported ahead of the bad pitch, although
  // "bad" stands earlier in the text than the repeat.
  EXPECT_EQ(result.errors, (std::vector<std::string>{
                               "test.json: sound 'good' is written more than once; the first is used",
                               "test.json: sound 'bad': track 1: note 1: unknown pitch 'Q5'",
                           }));
  EXPECT_EQ(log.lines.size(), 2u) << "each error is logged once";
  ASSERT_TRUE(catalogue.Find("good"));
  // 0.1 s is the first entry's length; 0.5 would mean that the repeat had won.
  EXPECT_NEAR(catalogue.Find("good")->length(), 0.1, 1e-9);
  EXPECT_EQ(catalogue.Find("good")->sampleRate, 8000);
  EXPECT_FALSE(catalogue.Find("bad"));
  EXPECT_EQ(catalogue.Keys(), (std::vector<std::string>{"good", "other"}));
}

TEST(SoundCatalogueTest, BrokenFilesSayWhere) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each expected text is only a part of the message. The first case puts its stray comma on the
  // second line, hence ":2:", and leaves the column open.
  const Case cases[] = {
      {"{\"sounds\": {\n  \"a\": [1,]\n}}", "cat.json:2:"},
      {R"([])", "cat.json: the catalogue must be an object"},
      {R"({"sampleRate": 100, "sounds": {}})", "cat.json: sampleRate must be a whole number from 8000 to 48000"},
      {R"({"sounds": []})", "cat.json: \"sounds\" must be an object"},
      {R"({"rate": 8000, "sounds": {}})", "cat.json: unknown field 'rate'"},
      {R"({"sounds": {"": {"length": 1, "tracks": [{"notes": [[0, 1, "C4"]]}]}}})", "cat.json: a sound has an empty key"},
  };
  for (const Case& c : cases) {
    LogCounter log;
    SoundCatalogue catalogue;
    CatalogueLoadResult result = catalogue.LoadText(c.text, "cat.json");
    // Exactly one error per text; a knock-on second error would fail the case.
    ASSERT_EQ(result.errors.size(), 1u) << c.text;
    EXPECT_NE(result.errors[0].find(c.error), std::string::npos) << c.text << "\n got: " << result.errors[0];
    EXPECT_EQ(catalogue.size(), 0u);
  }

  LogCounter log;
  SoundCatalogue catalogue;
  // A file that cannot be read comes back as an ordinary error naming the path.
  CatalogueLoadResult missing = catalogue.LoadFile("/nonexistent/sounds.json");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_NE(missing.errors[0].find("/nonexistent/sounds.json"), std::string::npos) << missing.errors[0];
}

TEST(SoundCatalogueTest, LaterFilesAddAndReplaceKeys) {
  LogCounter log;
  SoundCatalogue catalogue;
  catalogue.LoadText(R"({"sounds": {"a": {"length": 0.1, "tracks": [{"notes": [[0, 0.1, "C4"]]}]}}})", "one");
  // Asks for "b" before any file has it, so a placeholder is already handed out when the second
  // load brings the real sound.
  ClipPtr missing = catalogue.Get("b");
  // Holds on to the old clip. The second load has to put a new clip under the key and not write
  // into this one.
  ClipPtr first = catalogue.Find("a");
  catalogue.LoadText(R"({"sounds": {"a": {"length": 0.2, "tracks": [{"notes": [[0, 0.1, "C4"]]}]},
                                    "b": {"length": 0.3, "tracks": [{"notes": [[0, 0.1, "C4"]]}]}}})",
                     "two");
  // "a" is replaced, not added again, and the placeholder for "b" does not count as an extra
  // sound.
  EXPECT_EQ(catalogue.size(), 2u);
  // The tolerance allows for rounding to whole frames: at 8000 Hz, the lowest rate a file may set,
  // half a frame is 0.0000625 s.
  EXPECT_NEAR(catalogue.Find("a")->length(), 0.2, 1e-4);
  EXPECT_FALSE(catalogue.Get("b")->placeholder) << "a key added later replaces its placeholder";
  EXPECT_TRUE(missing->placeholder) << "clips handed out earlier stay valid";
  EXPECT_NEAR(first->length(), 0.1, 1e-4) << "and stay as they were";
  // This compares pointers, so synthesising afresh on each Find would fail even with identical
  // samples.
  EXPECT_EQ(catalogue.Find("a"), catalogue.Find("a")) << "a sound is made once, not at every ask";
}

TEST(SoundCatalogueTest, MissingKeyGivesOneSilentPlaceholderLoggedOnce) {
  LogCounter log;
  SoundCatalogue catalogue;
  // Find returns null for a missing key and logs nothing; Get is the call that makes a placeholder
  // and warns. The line count at the end relies on this.
  EXPECT_FALSE(catalogue.Find("Sound_Nope"));
  ClipPtr clip = catalogue.Get("Sound_Nope");
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->placeholder);
  EXPECT_EQ(clip->name, "Sound_Nope");
  EXPECT_NEAR(clip->length(), SoundCatalogue::kPlaceholderSeconds, 1e-9);
  EXPECT_EQ(clip->Peak(), 0.0f);
  EXPECT_EQ(catalogue.Get("Sound_Nope"), clip) << "the same clip every time, so clip comparisons hold";
  catalogue.Get("Sound_Other");
  // Three Get calls, two of them for the same key, leave two lines.
  ASSERT_EQ(log.lines.size(), 2u) << "one line per missing key";
  EXPECT_NE(log.lines[0].find("Sound_Nope"), std::string::npos);
  EXPECT_FALSE(catalogue.Contains("Sound_Nope")) << "placeholders are not catalogue sounds";
}

}  // namespace
}  // namespace qm
