// Reading sound recipes: note names, times in beats, step patterns, and the
// errors a content author sees for a bad sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/sound_recipe.h"
#include "engine/json/json.h"

namespace qm {
namespace {

// Broken JSON fails the test here, so any text in error comes from the recipe reader and not from
// a typo in the test. The key is fixed, which keeps a seed derived from it the same in every call.
std::optional<SoundRecipe> Parse(std::string_view text, std::string& error) {
  JsonParseResult json = ParseJson(text);
  EXPECT_TRUE(json.ok) << json.error.ToString() << "\n" << text;
  return ParseSoundRecipe(json.value, "test_key", error);
}

// Pitches are equal tempered around A4 = 440 Hz: C4 lies nine semitones lower, so 440 * 2^(-9/12)
// = 261.6256.
TEST(SoundRecipeTest, NoteNames) {
  struct Case {
    const char* name;
    double hz;  // 0: not a note
  };
  // The octave number belongs to the letter, so Cb4 drops below C4 and equals B3. The rejected
  // names cover an unknown letter, lower case, a missing octave, an octave out of range, a
  // trailing space and an empty name.
  const Case cases[] = {
      {"A4", 440},        {"A5", 880},        {"A3", 220},         {"C4", 261.6256}, {"C#4", 277.1826},
      {"Db4", 277.1826},  {"B3", 246.9417},   {"Cb4", 246.9417},   {"G9", 12543.85}, {"C-1", 8.1758},
      {"H4", 0},          {"a4", 0},          {"C", 0},            {"C10", 0},       {"C#", 0},
      {"C4 ", 0},         {"", 0},            {"Ex4", 0},
  };
  for (const Case& c : cases) {
    std::optional<double> hz = NoteFrequency(c.name);
    if (c.hz == 0) {
      EXPECT_FALSE(hz) << c.name;
    } else {
      // Stops the test before an empty optional is dereferenced below.
      ASSERT_TRUE(hz) << c.name;
      EXPECT_NEAR(*hz, c.hz, 0.01) << c.name;
    }
  }
}

TEST(SoundRecipeTest, TempoMakesTimesBeatsAndStepsMakeNotes) {
  std::string error;
  // Rests and holds count as steps, which makes "x2" the sixth one.
  auto recipe = Parse(R"({"tempo": 120, "length": 8, "loop": true, "tracks": [
      {"wave": "square", "step": 1, "at": 1, "steps": "C4 - . E4+G4 . x2"},
      {"wave": "noise", "step": 0.5, "steps": "x . x"},
      {"wave": "sine", "notes": [[2, 1, "A4", "A5"], [0, 0.5, 300]]}]})",
                      error);
  // "x2" is no pitch on a tonal track.
  EXPECT_FALSE(recipe);
  EXPECT_EQ(error, "track 1: step 6: unknown pitch 'x2'");

  recipe = Parse(R"({"tempo": 120, "length": 8, "loop": true, "tracks": [
      {"wave": "square", "step": 1, "at": 1, "steps": "C4 - . E4+G4"},
      {"wave": "noise", "step": 0.5, "steps": "x . x"},
      {"wave": "sine", "notes": [[2, 1, "A4", "A5"], [0, 0.5, 300]]}]})",
                 error);
  ASSERT_TRUE(recipe) << error;
  // 8 * 60 / 120 = 4 s.
  EXPECT_DOUBLE_EQ(recipe->length, 4.0) << "8 beats at 120 per minute";
  EXPECT_TRUE(recipe->loop);
  ASSERT_EQ(recipe->tracks.size(), 3u);

  // A beat is 0.5 s here. The track starts at beat 1, so C4 starts at 0.5 s and its hold makes it
  // two beats long. The chord is the fourth step, at beat 1 + 3 = 4, or 2.0 s. The rest adds no
  // note, leaving two.
  const auto& steps = recipe->tracks[0].notes;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_DOUBLE_EQ(steps[0].start, 0.5);
  EXPECT_DOUBLE_EQ(steps[0].duration, 1.0) << "'-' holds C4 for a second step";
  EXPECT_EQ(steps[0].frequencies.size(), 1u);
  EXPECT_DOUBLE_EQ(steps[1].start, 2.0);
  EXPECT_EQ(steps[1].frequencies.size(), 2u) << "'+' joins a chord";

  // Steps of half a beat last 0.25 s, so the third one starts at 0.5 s. Noise has no pitch, so its
  // notes carry an empty frequency list.
  const auto& noise = recipe->tracks[1].notes;
  ASSERT_EQ(noise.size(), 2u);
  EXPECT_DOUBLE_EQ(noise[1].start, 0.5);
  EXPECT_TRUE(noise[1].frequencies.empty());

  // Notes keep the order of the file and are not sorted by time: the one at beat 2 stays ahead of
  // the one at beat 0.
  const auto& notes = recipe->tracks[2].notes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_DOUBLE_EQ(notes[0].start, 1.0);
  EXPECT_DOUBLE_EQ(notes[0].duration, 0.5);
  // The fourth value of a note is the pitch it glides to, here A5.
  EXPECT_NEAR(notes[0].glideTo, 880, 1e-9);
  // A bare number is taken as a frequency in Hz and is not scaled by the tempo.
  EXPECT_DOUBLE_EQ(notes[1].frequencies[0], 300);
}

TEST(SoundRecipeTest, SeedComesFromTheKeyUnlessGiven) {
  std::string error;
  // All three recipes below come from this one parsed text, so only the key can make their seeds
  // differ.
  JsonParseResult json = ParseJson(R"({"length": 1, "tracks": [{"wave": "noise", "notes": [[0, 1]]}]})");
  auto a = ParseSoundRecipe(json.value, "a", error);
  auto b = ParseSoundRecipe(json.value, "b", error);
  auto a2 = ParseSoundRecipe(json.value, "a", error);
  ASSERT_TRUE(a && b && a2);
  EXPECT_NE(a->seed, b->seed);
  // The same key has to give the same seed again, or noise sounds would change from one load to
  // the next.
  EXPECT_EQ(a->seed, a2->seed);
  auto seeded = Parse(R"({"length": 1, "seed": 7, "tracks": [{"wave": "noise", "notes": [[0, 1]]}]})", error);
  ASSERT_TRUE(seeded);
  // A seed written in the recipe wins over the one derived from the key.
  EXPECT_EQ(seeded->seed, 7u);
}

// Tracks, notes and steps are counted from 1 in the messages, as an author would count them in the
// file.
TEST(SoundRecipeTest, BadSoundsSayWhatAndWhere) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Several cases also have an empty track list, such as the ones for "volume", loop and seed, yet
  // expect the other error. Moving the track check ahead of those fields would break them. The
  // length limit applies after the tempo: 61 beats at tempo 60 are 61 s, over the limit of 60.
  // With steps of 0.5 s in a 1 s sound, the third step would start at 2 * 0.5 = 1.0 s, which is
  // already the end.
  const Case cases[] = {
      {R"([1, 2])", "a sound must be an object, found array"},
      {R"({"tracks": [{"notes": [[0, 0.1, "C4"]]}]})", "length is missing"},
      {R"({"length": 0, "tracks": [{"notes": [[0, 0.1, "C4"]]}]})", "length must be more than 0"},
      {R"({"length": "long", "tracks": []})", "length must be a number from 0 to 1000000000"},
      {R"({"length": 61, "tracks": [{"notes": [[0, 0.1, "C4"]]}]})", "length of 61.000000 s is longer than the 60 s allowed"},
      {R"({"tempo": 60, "length": 61, "tracks": [{"notes": [[0, 0.1, "C4"]]}]})", "is longer than the 60 s allowed"},
      {R"({"length": 1, "volume": 1, "tracks": []})", "unknown field 'volume'"},
      {R"({"length": 1, "tracks": []})", "tracks must be a list of at least one track"},
      {R"({"length": 1, "loop": 1, "tracks": []})", "loop must be true or false"},
      {R"({"length": 1, "seed": -1, "tracks": []})", "seed must be a whole number"},
      {R"({"length": 1, "tracks": [{"wave": "pulse", "notes": [[0, 0.1, "C4"]]}]})",
       "track 1: wave must be sine, triangle, square, saw or noise"},
      {R"({"length": 1, "tracks": [{"notes": [[0, 0.1, "C4"]]}, {"atack": 0.1}]})", "track 2: unknown field 'atack'"},
      {R"({"length": 1, "tracks": [{"sustain": 2, "notes": [[0, 0.1, "C4"]]}]})", "track 1: sustain must be a number from 0 to 1"},
      {R"({"length": 1, "tracks": [{"wave": "sine"}]})", "track 1: the track has no notes"},
      {R"({"length": 1, "tracks": [{"notes": [[0, 0.1, "C4"], [0.2, 0.1, "H4"]]}]})", "track 1: note 2: unknown pitch 'H4'"},
      {R"({"length": 1, "tracks": [{"notes": [[0, 0.1]]}]})", "track 1: note 1: the note needs a pitch"},
      {R"({"length": 1, "tracks": [{"notes": [[0, 0, "C4"]]}]})", "track 1: note 1: duration must be more than 0"},
      {R"({"length": 1, "tracks": [{"notes": [[1, 0.1, "C4"]]}]})", "track 1: note 1: the note starts at or after the end"},
      {R"({"length": 1, "tracks": [{"notes": [[0, 0.1, 0]]}]})", "a frequency must be above 0"},
      {R"({"length": 1, "tracks": [{"notes": [[0, 0.1, "C4", "C5 E5"]]}]})", "a note glides to one pitch"},
      {R"({"length": 1, "tracks": [{"notes": [0, 0.1, "C4"]}]})", "a note is [start, duration, pitch]"},
      {R"({"length": 1, "tracks": [{"steps": "C4"}]})", "steps need a step length above 0"},
      {R"({"length": 1, "tracks": [{"step": 0.1, "steps": "- C4"}]})", "track 1: step 1: '-' holds nothing"},
      {R"({"length": 1, "tracks": [{"step": 0.1, "steps": "C4 . - "}]})", "step 3: '-' holds nothing"},
      {R"({"length": 1, "tracks": [{"step": 0.5, "steps": "C4 D4 E4"}]})", "step 3 starts at or after the end"},
      {R"({"length": 1, "tracks": [{"wave": "noise", "step": 0.5, "steps": "x C"}]})", "(noise steps are 'x')"},
      {R"({"length": 1, "tracks": [{"step": 0.5, "notes": [[0, 0.1, "C4"]]}]})", "step and at belong with steps"},
  };
  for (const Case& c : cases) {
    // A fresh string per case, so text left by the previous one cannot satisfy the check.
    std::string error;
    auto recipe = Parse(c.json, error);
    EXPECT_FALSE(recipe) << c.json;
    // Only a part has to match, which lets some cases leave out the track and note prefix.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << "\n got: " << error;
  }
}

}  // namespace
}  // namespace qm
