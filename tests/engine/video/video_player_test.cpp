// The video stand-in: preparing takes frames, playback runs on real time for the
// clip's catalogue length, and unknown clips play a placeholder.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/video/video_player.h"

namespace qm {
namespace {

// Plays clips on a VideoPlayer inside a real engine and steps frames or seconds to watch
// preparation, the end of a clip, looping and the placeholder. A test sets a clip, calls Play and
// then has to step past the preparing frames before there is a texture to look at. The engine is
// declared before the player, which is created in its world.
class VideoPlayerTest : public ::testing::Test {
 protected:
  Engine engine{EngineConfig{.contentDir = QM_TEST_CONTENT_DIR}};
  VideoPlayer& player = engine.world().CreateWithComponent<VideoPlayer>("video");
};

TEST_F(VideoPlayerTest, PlayPreparesFirstThenRunsForTheClipLength) {
  player.SetClip("Video_CardPreview_Default");
  ASSERT_NE(player.clip(), nullptr);
  EXPECT_FALSE(player.clip()->placeholder);
  EXPECT_DOUBLE_EQ(player.length(), 3.0);
  player.Play();
  EXPECT_FALSE(player.isPrepared());
  EXPECT_EQ(player.texture(), nullptr);
  engine.StepFrames(VideoPlayer::kPrepareFrames + 1);
  ASSERT_TRUE(player.isPrepared());
  EXPECT_TRUE(player.isPlaying());
  ASSERT_NE(player.texture(), nullptr);
  EXPECT_EQ(player.texture()->width(), 160);
  int ends = 0;
  player.loopPointReached = [&] { ++ends; };
  engine.time().timeScale = 0;  // a paused game does not stop a preview
  engine.StepSeconds(3.1);
  // 3.1 seconds is just past the clip's 3.0, so playback has ended once, and the time rests at the
  // length instead of running on.
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(ends, 1);
  EXPECT_DOUBLE_EQ(player.time(), 3.0);
}

TEST_F(VideoPlayerTest, LoopingKeepsPlayingAndFramesChange) {
  player.SetClip("Video_CardPreview_Slide");
  player.isLooping = true;
  player.Play();
  engine.StepFrames(VideoPlayer::kPrepareFrames + 1);
  ASSERT_NE(player.texture(), nullptr);
  Color before = player.texture()->GetColor(80, 88);
  int ends = 0;
  player.loopPointReached = [&] { ++ends; };
  engine.StepSeconds(5.5);
  EXPECT_TRUE(player.isPlaying());
  // The callback fires at the end of each pass, also when looping: two ends in 5.5 seconds.
  EXPECT_EQ(ends, 2);
  EXPECT_NE(player.texture()->GetColor(80, 88), before) << "the progress bar moved";
  player.Stop();
  EXPECT_FALSE(player.isPrepared());
  EXPECT_EQ(player.texture(), nullptr);
}

TEST_F(VideoPlayerTest, UnknownClipPlaysAPlaceholder) {
  // Echo is muted for this one call, so whatever it logs about the unknown name stays out of the
  // test output.
  Log::SetEcho(false);
  player.SetClip("Video_Nope");
  Log::SetEcho(true);
  ASSERT_NE(player.clip(), nullptr);
  EXPECT_TRUE(player.clip()->placeholder);
  player.Play();
  engine.StepFrames(VideoPlayer::kPrepareFrames + 1);
  EXPECT_TRUE(player.isPlaying());
}

}  // namespace
}  // namespace qm
