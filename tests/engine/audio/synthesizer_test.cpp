// Synthesised clips: the length the recipe asks for, real sound, the same
// samples on every run, and music tails that wrap into the loop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/synthesizer.h"
#include "engine/json/json.h"

namespace qm {
namespace {

SoundRecipe Recipe(std::string_view text, std::string_view key = "k") {
  std::string error;
  JsonParseResult json = ParseJson(text);
  EXPECT_TRUE(json.ok) << json.error.ToString();
  auto recipe = ParseSoundRecipe(json.value, key, error);
  EXPECT_TRUE(recipe) << error;
  return recipe.value_or(SoundRecipe{});
}

double Rms(const AudioClip& clip, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(clip.samples[i]) * clip.samples[i];
  return std::sqrt(sum / double(to - from));
}

TEST(SynthesizerTest, EveryWaveSoundsForTheRecipeLength) {
  for (const char* wave : {"sine", "triangle", "square", "saw", "noise"}) {
    std::string text = std::string(R"({"length": 0.3, "tracks": [{"wave": ")") + wave +
                       R"(", "attack": 0.01, "decay": 0.05, "sustain": 0.5, "release": 0.05, "notes": [[0, 0.2, "A4"]]}]})";
    AudioClip clip = SynthesizeClip("w", Recipe(text), 22050);
    EXPECT_EQ(clip.frames(), 6615) << wave;
    EXPECT_NEAR(clip.length(), 0.3, 0.5 / 22050) << wave;
    EXPECT_GT(Rms(clip, 0, 4410), 0.05) << wave << " is silent while held";
    EXPECT_LT(Rms(clip, 5600, 6615), 1e-6) << wave << " still sounds after its release";
    EXPECT_LE(clip.Peak(), 0.95f + 1e-6f) << wave;
    for (float s : clip.samples) ASSERT_TRUE(std::isfinite(s)) << wave;
  }
}

TEST(SynthesizerTest, ToneHasItsPitch) {
  // Zero crossings of a held sine count its frequency.
  AudioClip clip = SynthesizeClip(
      "a", Recipe(R"({"length": 1, "tracks": [{"wave": "sine", "attack": 0, "decay": 0, "sustain": 1, "notes": [[0, 1, "A4"]]}]})"),
      44100);
  int crossings = 0;
  for (size_t i = 1; i < clip.samples.size(); ++i)
    if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++crossings;
  EXPECT_NEAR(crossings / 2.0, 440, 2);
}

TEST(SynthesizerTest, SameRecipeSameSamplesAndNoiseDiffersByKey) {
  const char* text = R"({"length": 0.2, "tracks": [{"wave": "noise", "notes": [[0, 0.15]]}]})";
  AudioClip a = SynthesizeClip("a", Recipe(text, "a"), 22050);
  AudioClip again = SynthesizeClip("a", Recipe(text, "a"), 22050);
  AudioClip b = SynthesizeClip("b", Recipe(text, "b"), 22050);
  EXPECT_EQ(a.samples, again.samples);
  EXPECT_NE(a.samples, b.samples);
}

TEST(SynthesizerTest, LoopingTailsWrapToTheStart) {
  // A note ringing past the end: a loop hears its tail at the start, a
  // one-shot cuts it (with a short fade, so the last sample is silent).
  const char* body = R"("length": 1, "tracks": [{"wave": "sine", "release": 0.2, "notes": [[0.8, 0.2, "A4"]]}]})";
  AudioClip loop = SynthesizeClip("l", Recipe(std::string(R"({"loop": true, )") + body), 22050);
  AudioClip once = SynthesizeClip("o", Recipe(std::string(R"({"loop": false, )") + body), 22050);
  EXPECT_GT(Rms(loop, 0, 2205), 0.01);
  EXPECT_EQ(Rms(once, 0, 2205), 0);
  EXPECT_EQ(once.samples.back(), 0.0f);
  EXPECT_NE(loop.samples.back(), 0.0f);
}

TEST(SynthesizerTest, LoudMixesAreLimited) {
  AudioClip clip = SynthesizeClip(
      "loud", Recipe(R"({"length": 0.5, "gain": 4, "tracks": [{"wave": "square", "gain": 4, "notes": [[0, 0.5, "C3 E3 G3"]]}]})"),
      22050);
  EXPECT_NEAR(clip.Peak(), 0.95f, 1e-5f);
}

}  // namespace
}  // namespace qm
