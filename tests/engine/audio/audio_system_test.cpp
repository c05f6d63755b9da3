// The audio system's outputs: device changes and resets that keep what plays,
// the silent fallback when a device will not open, and the real device path
// on SDL's dummy driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "test_clips.h"

namespace qm {
namespace {

using test::LevelClip;
using test::RampClip;

// An output that records how it is opened and can be told to fail.
struct OutputLog {
  // Gets one entry per Open call, failed ones included, because FakeOutput records the call before
  // it looks at fail.
  std::vector<AudioConfiguration> opens;
  int closes = 0;
  // Read at every Open, so a test can flip it between two resets to unplug or plug in the device.
  bool fail = false;
};

// The audio system owns the output through a unique_ptr, so the record lives outside and is held
// by reference. Tests declare the OutputLog before the Engine, so it is destroyed after the engine
// and outlives the output.
class FakeOutput : public AudioOutput {
 public:
  explicit FakeOutput(OutputLog& log) : log_(log) {}
  // The mixer is ignored, so no thread pulls sound through this output; a test that wants the
  // mixer to advance must call RenderOne itself.
  bool Open(const AudioConfiguration& config, Mixer&, std::string& error) override {
    log_.opens.push_back(config);
    if (log_.fail) error = "no speakers";
    return !log_.fail;
  }
  void Close() override { ++log_.closes; }
  std::string_view name() const override { return "fake"; }

 private:
  OutputLog& log_;
};

// Collects warnings and errors while alive. The callback captures this, so the object has to stay
// where it was built. Declare it before the engine: the service may log as soon as it is added.
struct QuietLog {
  QuietLog() {
    Log::SetEcho(false);
    id = Log::AddCallback([this](std::string_view text, std::string_view, LogKind kind) {
      // Info lines are dropped, so an empty list means no warning or error was logged.
      if (kind != LogKind::Info) lines.emplace_back(text);
    });
  }
  ~QuietLog() {
    // The callback has to go before lines is destroyed, or a later log call would write into a
    // dead vector.
    Log::RemoveCallback(id);
    Log::SetEcho(true);
  }
  int id;
  std::vector<std::string> lines;
};

// Renders one mono frame at 1000 Hz. The ramp clip also has 1000 samples per second, so at pitch 1
// each call moves a voice on by one sample, or 1 ms.
float RenderOne(Mixer& mixer) {
  float out = 0;
  mixer.Render(&out, 1, 1, 1000);
  return out;
}

// Follows one looping clip through a settings notice, a device change and a reset, checking that
// engine time and not the device's progress decides where the music resumes.
TEST(AudioSystemTest, DeviceChangeResetKeepsWhatWasPlaying) {
  QuietLog quiet;
  OutputLog outputs;
  AudioConfiguration config;
  config.sampleRate = 44100;
  config.bufferFrames = 512;
  Engine engine;
  auto& audio = engine.AddService(std::make_unique<AudioSystem>(std::make_unique<FakeOutput>(outputs), config));
  ASSERT_EQ(outputs.opens.size(), 1u);
  EXPECT_EQ(audio.outputName(), "fake");

  // The game's sound service resets when the device itself changed.
  std::vector<bool> notices;
  // Reset runs from inside the notification, so the system must allow a reset while it is calling
  // listeners. The later check for exactly {false, true} also shows that Reset does not call this
  // listener again.
  int id = audio.AddConfigurationListener([&](bool deviceChanged) {
    notices.push_back(deviceChanged);
    if (deviceChanged) audio.Reset();
  });

  auto& music = engine.world().CreateObject("music").AddComponent<AudioSource>();
  music.SetClip(RampClip(1000));  // 1 s; sample i reads i / 1000
  music.SetLoop(true);
  music.Play();
  // Thirty frames come to 0.5 s here, which is 60 frames per second.
  engine.StepFrames(30);
  // The old device ran ahead on its own clock: 100 frames in.
  for (int i = 0; i < 100; ++i) RenderOne(audio.mixer());

  audio.NotifyConfigurationChanged(false);
  EXPECT_EQ(outputs.opens.size(), 1u) << "a settings change alone does not reopen";
  audio.NotifyConfigurationChanged(true);
  ASSERT_EQ(outputs.opens.size(), 2u);
  EXPECT_EQ(outputs.opens[1], config) << "reopened with the configuration in use";
  EXPECT_EQ(outputs.closes, 1);
  EXPECT_EQ(notices, (std::vector<bool>{false, true}));

  EXPECT_TRUE(music.isPlaying());
  // Still the engine's 0.5 s: the 100 frames pulled by hand must not show up in the source's time.
  EXPECT_NEAR(music.time(), 0.5, 1e-9);
  // At 0.5 s the ramp is at sample 500, which reads 500 / 1000 = 0.5. Carrying on from the old
  // device's position would give another value.
  EXPECT_NEAR(RenderOne(audio.mixer()), 0.5f, 1e-6) << "the new device starts where the music is";
  // Another 0.5 s brings the total to 1.0 s, the clip's full length, so the time wraps to 0.
  engine.StepFrames(30);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), 0.0, 1e-6) << "and the loop goes on";

  audio.RemoveConfigurationListener(id);
  audio.NotifyConfigurationChanged(true);
  EXPECT_EQ(notices.size(), 2u);

  // Out-of-range settings are pulled to the nearest limit instead of refused: 0 Hz becomes 8000, 6
  // channels become 2, and 0 voices become 1, all without a warning.
  AudioConfiguration odd;
  odd.sampleRate = 0;
  odd.speakerChannels = 6;
  odd.realVoices = 0;
  odd.virtualVoices = 0;
  audio.Reset(odd);
  EXPECT_EQ(audio.configuration().sampleRate, 8000);
  EXPECT_EQ(audio.configuration().speakerChannels, 2);
  EXPECT_EQ(audio.configuration().realVoices, 1);
  EXPECT_EQ(audio.configuration().virtualVoices, 1);
  EXPECT_TRUE(quiet.lines.empty());
}

TEST(AudioSystemTest, FailedDeviceFallsBackToSilenceWithOneLine) {
  QuietLog quiet;
  OutputLog outputs;
  // Must be set before AddService, since the output is opened while the service is being added.
  outputs.fail = true;
  Engine engine;
  auto& audio =
      engine.AddService(std::make_unique<AudioSystem>(std::make_unique<FakeOutput>(outputs), AudioConfiguration{}));
  EXPECT_EQ(audio.outputName(), "null");
  ASSERT_EQ(quiet.lines.size(), 1u);
  EXPECT_NE(quiet.lines[0].find("no speakers"), std::string::npos) << quiet.lines[0];

  auto& source = engine.world().CreateObject("s").AddComponent<AudioSource>();
  source.SetClip(LevelClip(0.5));
  source.Play();
  // Thirty frames cover the clip's 0.5 s exactly, so a source that does not loop has to be
  // finished here.
  engine.StepFrames(30);
  EXPECT_FALSE(source.isPlaying()) << "state is tracked without a device";

  outputs.fail = false;  // headphones plugged in
  // Reset tries the original output again, so falling back to silence must not discard it.
  EXPECT_TRUE(audio.Reset());
  EXPECT_EQ(audio.outputName(), "fake");
  EXPECT_EQ(quiet.lines.size(), 1u);
}

// SDL's dummy driver plays into nothing but pulls blocks like a real device.
class DeviceAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // A std::string cannot be built from a null pointer, and hadDriver_ keeps an unset variable
    // apart from one set to an empty string. Copying also matters because setenv may invalidate
    // the pointer getenv returned.
    saved_ = driver ? driver : "";
    hadDriver_ = driver != nullptr;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (hadDriver_) setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }
  // Waits (up to a generous bound) for the device thread to pull more sound.
  static bool DevicePulls(Mixer& mixer) {
    // The baseline is taken on entry, so only sound pulled during this call counts, not what was
    // rendered before a reset.
    uint64_t start = mixer.renderedFrames();
    // 500 tries of 10 ms give about 5 s; the loop returns as soon as the count moves.
    for (int i = 0; i < 500; ++i) {
      if (mixer.renderedFrames() > start) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string saved_;
  bool hadDriver_ = false;
};

TEST_F(DeviceAudioTest, DeviceOpensPullsAndSurvivesReset) {
  QuietLog quiet;
  Engine engine;
  auto& audio = engine.AddService(AudioSystem::WithDevice());
  ASSERT_EQ(audio.outputName(), "device") << (quiet.lines.empty() ? "" : quiet.lines[0]);
  auto& source = engine.world().CreateObject("s").AddComponent<AudioSource>();
  source.SetClip(LevelClip(1));
  source.SetLoop(true);
  source.Play();
  engine.StepFrames(5);
  EXPECT_TRUE(DevicePulls(audio.mixer()));

  EXPECT_TRUE(audio.Reset());
  EXPECT_EQ(audio.outputName(), "device");
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(DevicePulls(audio.mixer())) << "the reopened device pulls again";
  EXPECT_TRUE(quiet.lines.empty());
}

TEST_F(DeviceAudioTest, UnknownDriverFallsBackToSilence) {
  // Replaces the dummy driver from SetUp before the device is opened. TearDown still restores the
  // value saved before either change.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  QuietLog quiet;
  Engine engine;
  auto& audio = engine.AddService(AudioSystem::WithDevice());
  EXPECT_EQ(audio.outputName(), "null");
  EXPECT_EQ(quiet.lines.size(), 1u);
}

}  // namespace
}  // namespace qm
