// Sources on the null output: playback state over stepped frames (1/60 s
// each), and what the device would hear, read from the mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "test_clips.h"

namespace qm {
namespace {

using test::LevelClip;

// Drives AudioSource through stepped frames and checks its state beside the level the mixer puts
// out. Engine steps move playback time, delays and fades forward, while Heard renders a few
// samples to read the resulting gain. Clips from LevelClip hold a constant level, 0.5 unless
// given, so an expected output is simply level times volumes. Most durations are whole numbers of
// frames, which lets tests check the last playing frame and the one after it.
constexpr double kFrame = 1.0 / 60.0;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  AudioSource& NewSource(const char* name = "source") {
    return engine.world().CreateObject(name).AddComponent<AudioSource>();
  }
  // The level the device plays now: one block lets gain ramps settle, the
  // next frame is read.
  float Heard() {
    // The buffer fits the larger of the two one-channel renders. The first result is thrown away,
    // because a gain that has just changed may still be ramping there.
    float out[2];
    audio.mixer().Render(out, 2, 1, 1000);
    audio.mixer().Render(out, 1, 1, 1000);
    return out[0];
  }

  // Must stay declared before audio, whose initialiser adds the service to this engine.
  Engine engine;
  AudioSystem& audio = engine.AddService(std::make_unique<AudioSystem>());
};

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLength) {
  AudioSource& source = NewSource();
  source.SetClip(LevelClip(0.5));
  EXPECT_DOUBLE_EQ(source.clipLength(), 0.5);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  // A 0.5 s clip is 30 frames long, so it still plays after 29 and ends on the next step.
  engine.StepFrames(29);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 29 * kFrame, 1e-9);
  EXPECT_FLOAT_EQ(Heard(), 0.5f);
  engine.Step();
  EXPECT_FALSE(source.isPlaying()) << "ends on the frame its length is reached";
  EXPECT_EQ(source.time(), 0);
  EXPECT_EQ(Heard(), 0.0f);
  EXPECT_TRUE(source.clip()) << "the clip stays set after it ends";
}

TEST_F(AudioSourceTest, LoopedClipWrapsAndPlayRestarts) {
  AudioSource& source = NewSource();
  source.SetClip(LevelClip(0.5));
  source.SetLoop(true);
  source.Play();
  // 45 frames are 0.75 s, one full loop plus 0.25 s. The next 600 are 10 s, exactly 20 loops, so
  // the time returns to 0.25; the tolerance is wider there because rounding adds up over many
  // steps.
  engine.StepFrames(45);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25, 1e-9);
  engine.StepFrames(600);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25, 1e-6);
  source.Play();
  EXPECT_EQ(source.time(), 0) << "Play starts over";
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PitchSetsHowLongAClipLasts) {
  struct Case {
    float pitch;
    int lastPlayingFrame;  // isPlaying still true after this many frames, false after one more
  };
  // The clip lasts 30 frames divided by the pitch: 30, 15, 60 and 20. Each entry holds one frame
  // less, the last on which the source still plays.
  const Case cases[] = {{1, 29}, {2, 14}, {0.5f, 59}, {1.5f, 19}};
  for (const Case& c : cases) {
    AudioSource& source = NewSource();
    source.SetClip(LevelClip(0.5));
    source.SetPitch(c.pitch);
    source.Play();
    engine.StepFrames(c.lastPlayingFrame);
    EXPECT_TRUE(source.isPlaying()) << "pitch " << c.pitch;
    engine.Step();
    EXPECT_FALSE(source.isPlaying()) << "pitch " << c.pitch;
  }
  AudioSource& held = NewSource();
  held.SetClip(LevelClip(0.5));
  held.SetPitch(0);
  held.Play();
  engine.StepFrames(100);
  EXPECT_TRUE(held.isPlaying()) << "pitch 0 holds playback";
  EXPECT_EQ(held.time(), 0);
}

TEST_F(AudioSourceTest, DelayedPlayStartsAfterTheDelay) {
  AudioSource& source = NewSource();
  source.SetClip(LevelClip(0.5));
  // The delay takes 15 frames. After 14, one frame remains; the 15th starts the clip at time 0, so
  // all of its 30 frames are still to come.
  source.PlayDelayed(0.25);
  EXPECT_TRUE(source.isPlaying()) << "a scheduled source counts as playing";
  EXPECT_DOUBLE_EQ(source.pendingDelay(), 0.25);
  engine.StepFrames(14);
  EXPECT_NEAR(source.pendingDelay(), kFrame, 1e-9);
  EXPECT_EQ(source.time(), 0);
  EXPECT_EQ(Heard(), 0.0f) << "nothing sounds during the delay";
  engine.Step();
  EXPECT_EQ(source.pendingDelay(), 0);
  EXPECT_FLOAT_EQ(Heard(), 0.5f);
  engine.StepFrames(29);
  EXPECT_TRUE(source.isPlaying());
  engine.Step();
  EXPECT_FALSE(source.isPlaying()) << "the whole clip plays after the delay";

  source.PlayDelayed(1);
  source.Stop();
  // 90 frames are 1.5 s, well past the cancelled 1 s delay.
  engine.StepFrames(90);
  EXPECT_FALSE(source.isPlaying()) << "Stop cancels a pending start";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndByTheirOwnLength) {
  AudioSource& source = NewSource();
  // Each shot lasts 6 frames at level 0.25. The second starts 3 frames after the first, so they
  // overlap for 3 frames and end separately.
  ClipPtr shot = LevelClip(0.1, 0.25f);
  source.PlayOneShot(shot);
  EXPECT_TRUE(source.isPlaying()) << "a one-shot plays without a clip";
  engine.StepFrames(3);
  source.SetVolume(0.8f);
  source.PlayOneShot(shot, 0.5f);
  engine.Step();
  EXPECT_EQ(source.oneShotCount(), 2u);
  // The source volume also applies to the shot that was already playing when it changed, while the
  // scale passed to PlayOneShot belongs to that one shot: 0.2 plus 0.1 gives 0.3.
  EXPECT_FLOAT_EQ(Heard(), 0.25f * 0.8f + 0.25f * 0.8f * 0.5f);
  engine.StepFrames(2);  // the first is 0.1 s old: done
  EXPECT_EQ(source.oneShotCount(), 1u);
  EXPECT_FLOAT_EQ(Heard(), 0.25f * 0.8f * 0.5f);
  engine.StepFrames(3);
  EXPECT_EQ(source.oneShotCount(), 0u);
  EXPECT_FALSE(source.isPlaying());

  source.SetClip(LevelClip(1));
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(shot);
  // Setting a new clip stops the looping one, but isPlaying stays true because the one-shot is
  // still running. After its 6 frames nothing is left to play.
  source.SetClip(LevelClip(2));
  EXPECT_EQ(source.oneShotCount(), 1u) << "changing the clip leaves one-shots alone";
  EXPECT_TRUE(source.isPlaying());
  engine.StepFrames(6);
  EXPECT_FALSE(source.isPlaying()) << "the new clip waits for Play";
  source.PlayOneShot(shot);
  source.Stop();
  EXPECT_EQ(source.oneShotCount(), 0u) << "Stop silences one-shots too";
}

TEST_F(AudioSourceTest, MuteKeepsTimeAndVolumeScales) {
  AudioSource& source = NewSource();
  source.SetClip(LevelClip(1));
  source.Play();
  source.SetMute(true);
  engine.StepFrames(10);
  EXPECT_EQ(Heard(), 0.0f);
  EXPECT_NEAR(source.time(), 10 * kFrame, 1e-9) << "a muted source keeps playing";
  source.SetMute(false);
  source.SetVolume(0.5f);
  engine.Step();
  EXPECT_FLOAT_EQ(Heard(), 0.25f);

  struct Case {
    float in, volume, pitch;
  };
  // Each row gives the input, then the expected volume and pitch. Volume is held to 0 to 1 and
  // pitch to 0 to 3, so 5 becomes 1 and 3. NaN fails every comparison, so a plain clamp would let
  // it through; here it must become volume 0 and pitch 1.
  const Case clamps[] = {{5, 1, 3}, {2, 1, 2}, {-1, 0, 0}, {0.3f, 0.3f, 0.3f}, {NAN, 0, 1}};
  for (const Case& c : clamps) {
    source.SetVolume(c.in);
    source.SetPitch(c.in);
    EXPECT_EQ(source.volume(), c.volume) << c.in;
    EXPECT_EQ(source.pitch(), c.pitch) << c.in;
  }
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverythingAndVolumeScalesAll) {
  AudioSource& music = NewSource("music");
  music.SetClip(LevelClip(1));
  music.Play();
  AudioSource& later = NewSource("later");
  later.SetClip(LevelClip(1));
  later.PlayDelayed(0.1);
  // Three frames are 0.05 s, so the pause begins with half of the 0.1 s delay still to run.
  engine.StepFrames(3);

  audio.listener().SetPause(true);
  engine.StepFrames(60);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), 3 * kFrame, 1e-9) << "time stands still while paused";
  EXPECT_NEAR(later.pendingDelay(), 0.05, 1e-9) << "so do delays";
  EXPECT_EQ(Heard(), 0.0f);

  audio.listener().SetPause(false);
  audio.listener().SetVolume(0.5f);
  // Three frames use up the remaining 0.05 s, so the second source starts on the last of them.
  // Both then play at 0.5, and the listener volume halves their sum to 0.5.
  engine.StepFrames(3);
  EXPECT_NEAR(music.time(), 6 * kFrame, 1e-9);
  EXPECT_EQ(later.pendingDelay(), 0);
  EXPECT_FLOAT_EQ(Heard(), 0.5f * (0.5f + 0.5f));
}

TEST_F(AudioSourceTest, FadesRiseAndFallOverTheirDuration) {
  AudioSource& source = NewSource();
  source.SetClip(LevelClip(2));
  source.SetLoop(true);
  source.FadeIn(0.5);
  // 15 frames are 0.25 s, half of the fade, so the clip's 0.5 is heard at 0.25. The fade-out below
  // passes the same level on its way down.
  engine.StepFrames(15);
  EXPECT_NEAR(Heard(), 0.25f, 1e-4);
  engine.StepFrames(30);
  EXPECT_FLOAT_EQ(Heard(), 0.5f);
  EXPECT_FLOAT_EQ(source.volume(), 1.0f) << "fades leave the volume setting alone";

  source.FadeOut(0.5);
  engine.StepFrames(15);
  EXPECT_NEAR(Heard(), 0.25f, 1e-4);
  EXPECT_TRUE(source.isPlaying());
  engine.StepFrames(15);
  EXPECT_FALSE(source.isPlaying()) << "a fade-out ends in a stop";

  source.Play();
  source.FadeOut(1);
  engine.StepFrames(10);
  source.Play();
  // Together with the 10 frames before Play this makes 70, past the 60 at which the 1 s fade would
  // have stopped the source.
  engine.StepFrames(60);
  EXPECT_TRUE(source.isPlaying()) << "Play cancels a fade-out";
  EXPECT_FLOAT_EQ(Heard(), 0.5f);
}

TEST_F(AudioSourceTest, InactiveSourcesStopAndDoNotStart) {
  AudioSource& source = NewSource();
  source.SetClip(LevelClip(1));
  source.SetLoop(true);
  source.Play();
  engine.Step();
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  // An inactive source ignores both kinds of start, so the Play after reactivation is what makes
  // it sound again.
  source.Play();
  source.PlayOneShot(LevelClip(1));
  EXPECT_FALSE(source.isPlaying());
  source.gameObject().SetActive(true);
  source.Play();
  EXPECT_TRUE(source.isPlaying());

  AudioSource& doomed = NewSource("doomed");
  doomed.SetClip(LevelClip(1));
  doomed.Play();
  engine.world().Destroy(doomed.gameObject());
  // The voice count is read after a step, once the destruction has been carried out. The one voice
  // left is the looping source, which is also all that Heard picks up.
  engine.Step();
  EXPECT_EQ(audio.voiceCount(), 1u) << "a destroyed source leaves the system";
  EXPECT_FLOAT_EQ(Heard(), 0.5f);
}

TEST_F(AudioSourceTest, MissingKeyPlaysASilentPlaceholder) {
  AudioSource& source = NewSource();
  // An unknown key gives a clip that carries the key as its name, so callers can play it without a
  // null check.
  source.SetClip(audio.Clip("Sound_Missing"));
  ASSERT_TRUE(source.clip());
  EXPECT_EQ(source.clip()->name, "Sound_Missing");
  source.Play();
  engine.Step();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(Heard(), 0.0f);
  // With the step above this makes 15 frames, so the placeholder lasts longer than one frame but
  // no more than 0.25 s.
  engine.StepFrames(14);
  EXPECT_FALSE(source.isPlaying()) << "a placeholder lasts its short length";
}

TEST(AudioVoiceLimitTest, OneShotsBeyondTheVirtualVoicesAreDropped) {
  // This test builds its own engine with special voice limits and does not use the fixture, so it
  // turns the log echo off and back on by hand.
  Log::SetEcho(false);
  Engine engine;
  AudioConfiguration config;
  config.realVoices = 2;
  config.virtualVoices = 3;
  auto& audio = engine.AddService(std::make_unique<AudioSystem>(MakeNullAudioOutput(), config));
  auto& source = engine.world().CreateObject("s").AddComponent<AudioSource>();
  source.SetClip(LevelClip(1));
  source.Play();
  // The playing clip takes one of the three virtual voices, so two of these four shots fit and the
  // others are dropped. The limit of two real voices does not lower the count: all three voices
  // are still held.
  for (int i = 0; i < 4; ++i) source.PlayOneShot(LevelClip(1));
  EXPECT_EQ(source.oneShotCount(), 2u);
  EXPECT_EQ(audio.voiceCount(), 3u);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace qm
