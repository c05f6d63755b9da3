// The mixer that feeds the device: positions, pitch, loops, fades and limits,
// rendered block by block as the device thread would.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/mixer.h"
#include "test_clips.h"

namespace qm {
namespace {

using test::LevelClip;
using test::RampClip;

std::vector<float> Render(Mixer& mixer, int frames, int channels = 1, int rate = 1000) {
  std::vector<float> out(size_t(frames * channels), 99.0f);  // garbage the mixer must replace
  mixer.Render(out.data(), frames, channels, rate);
  return out;
}

MixVoice Voice(uint64_t id, ClipPtr clip, double position = 0, double pitch = 1, float gain = 1, bool loop = false) {
  return {id, std::move(clip), position, pitch, gain, loop};
}

TEST(MixerTest, ReadsClipsAtPositionAndPitch) {
  struct Case {
    double position, pitch;
    int outRate;
    int channels;
    std::vector<float> expect;  // first output frames, channel 0
  };
  // Ramp of 10 frames at 1000 Hz: sample i is i / 10.
  const Case cases[] = {
      {0, 1, 1000, 1, {0.0f, 0.1f, 0.2f, 0.3f}},
      {3, 1, 1000, 2, {0.3f, 0.4f, 0.5f, 0.6f}},
      {0, 2, 1000, 1, {0.0f, 0.2f, 0.4f, 0.6f}},
      {0, 0.5, 1000, 1, {0.0f, 0.05f, 0.1f, 0.15f}},   // between samples: interpolated
      {0, 1, 2000, 1, {0.0f, 0.05f, 0.1f, 0.15f}},     // device twice the clip rate
  };
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.Publish({Voice(1, RampClip(10), c.position, c.pitch)}, false, 1);
    std::vector<float> out = Render(mixer, 4, c.channels, c.outRate);
    for (size_t i = 0; i < c.expect.size(); ++i) {
      EXPECT_NEAR(out[i * c.channels], c.expect[i], 1e-6) << "pitch " << c.pitch << " frame " << i;
      if (c.channels == 2) {
        EXPECT_EQ(out[i * 2 + 1], out[i * 2]) << "mono clips play on both speakers";
      }
    }
  }
}

TEST(MixerTest, PositionRunsOnAcrossPublications) {
  Mixer mixer;
  ClipPtr ramp = RampClip(10);
  mixer.Publish({Voice(1, ramp)}, false, 1);
  Render(mixer, 4);
  // The main thread's idea of the position lags; the same id keeps the device's.
  mixer.Publish({Voice(1, ramp, 2)}, false, 1);
  EXPECT_NEAR(Render(mixer, 1)[0], 0.4f, 1e-6);
  // A new id is a new playback and starts where it is told.
  mixer.Publish({Voice(2, ramp, 1)}, false, 1);
  std::vector<float> out = Render(mixer, 1);
  EXPECT_NEAR(out[0], 0.1f + 0.5f, 1e-6) << "the new voice starts while the old one begins to fade";
  EXPECT_NEAR(Render(mixer, 1)[0], 0.2f, 1e-6) << "the old voice is gone after its fade";
}

TEST(MixerTest, LoopsWrapAndOneShotsEndForGood) {
  Mixer mixer;
  ClipPtr ramp = RampClip(4);
  mixer.Publish({Voice(1, ramp, 0, 1, 1, true), Voice(2, LevelClip(0.003, 1.0f), 0, 1, 1, false)}, false, 1);
  std::vector<float> out = Render(mixer, 6);
  // ramp 0 .25 .5 .75 0 .25 plus the level clip for its 3 frames
  const float expect[] = {1.0f, 1.25f, 1.5f, 0.75f, 0.0f, 0.25f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], std::min(expect[i], 1.0f), 1e-6) << i;
  EXPECT_EQ(mixer.activeVoiceCount(), 1u);
  // The main thread still lists the ended clip for a frame: it must not restart.
  mixer.Publish({Voice(1, ramp, 0, 1, 1, true), Voice(2, LevelClip(0.003, 1.0f), 2, 1, 1, false)}, false, 1);
  out = Render(mixer, 2);
  EXPECT_NEAR(out[0], 0.5f, 1e-6);
  EXPECT_EQ(mixer.activeVoiceCount(), 1u);
}

TEST(MixerTest, RemovedVoicesFadeInsteadOfClicking) {
  Mixer mixer;
  mixer.Publish({Voice(1, LevelClip(1))}, false, 1);
  Render(mixer, 10);
  mixer.Publish({}, false, 1);
  std::vector<float> out = Render(mixer, 10);
  EXPECT_NEAR(out[0], 0.5f, 1e-6);
  EXPECT_NEAR(out[9], 0.05f, 1e-6);
  EXPECT_EQ(mixer.activeVoiceCount(), 0u);
  EXPECT_EQ(Render(mixer, 4), std::vector<float>(4, 0.0f));
}

TEST(MixerTest, PauseHoldsPositionsAndMasterScales) {
  Mixer mixer;
  ClipPtr ramp = RampClip(10);
  mixer.Publish({Voice(1, ramp)}, false, 1);
  Render(mixer, 2);
  mixer.Publish({Voice(1, ramp)}, true, 1);
  EXPECT_EQ(Render(mixer, 3), std::vector<float>(3, 0.0f));
  mixer.Publish({Voice(1, ramp)}, false, 0.5f);
  std::vector<float> out = Render(mixer, 2);
  EXPECT_NEAR(out[0], 0.2f, 1e-6) << "resumes where it was paused, master ramps from 1";
  EXPECT_NEAR(out[1], 0.3f * 0.75f, 1e-6);
  EXPECT_NEAR(Render(mixer, 1)[0], 0.4f * 0.5f, 1e-6);
}

TEST(MixerTest, OnlyTheLoudestVoicesAreHeard) {
  Mixer mixer;
  mixer.SetMaxAudible(2);
  ClipPtr level = LevelClip(1, 0.5f);
  mixer.Publish({Voice(1, level, 0, 1, 0.1f), Voice(2, level, 0, 1, 0.2f), Voice(3, level, 0, 1, 0.4f)}, false, 1);
  EXPECT_NEAR(Render(mixer, 1)[0], 0.5f * (0.4f + 0.2f), 1e-6);
  EXPECT_EQ(mixer.activeVoiceCount(), 3u) << "the quiet one keeps time silently";
}

TEST(MixerTest, MixIsClampedAndPlaceholdersAreSilent) {
  Mixer mixer;
  auto placeholder = std::make_shared<AudioClip>(*LevelClip(1, 0.9f));
  placeholder->placeholder = true;
  mixer.Publish({Voice(1, LevelClip(1, 0.9f)), Voice(2, LevelClip(1, 0.9f)), Voice(3, placeholder, 0, 1, 1)}, false, 1);
  EXPECT_EQ(Render(mixer, 1)[0], 1.0f);
  mixer.Publish({Voice(3, placeholder)}, false, 1);
  Render(mixer, 1);  // the other two fade out
  EXPECT_EQ(Render(mixer, 1)[0], 0.0f);
}

}  // namespace
}  // namespace qm
