// The video widget hides its image until the clip is ready; the scrolling
// images set their texture rectangle at start and scroll on real time,
// starting again at 0 past +-10.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "ui/widgets/ui_raw_image_uv_animation.h"
#include "ui/widgets/ui_video_player.h"
#include "widget_fixture.h"

namespace qm::testing {
namespace {

using MediaWidgetsTest = WidgetTest;

// The image is held at alpha 0 while the clip prepares, so no empty white rectangle shows. Once
// the player runs, the image turns white, which leaves the picture untinted, and takes the
// player's texture.
TEST_F(MediaWidgetsTest, UnpreparedVideoStaysTransparentUntilItsFirstFrameThenPlays) {
  auto& video = MakeWidget<UIVideoPlayer>("ui/widgets/UIVideoPlayer");
  engine.Step();
  VideoPlayer& player = *video.VideoPlayer.get();
  EXPECT_TRUE(player.isLooping) << "the template's loop flag reaches the player before the first frame";
  video.SetClip("Video_CardPreview_Default");
  video.PlayVideo();
  RawImage& image = *video.RawImage.get();
  EXPECT_EQ(image.color().a, 0);
  EXPECT_FALSE(player.isPrepared());
  int frames = 0;
  // The alpha is checked before each step, so the frame in which playing starts is not held to 0.
  // The limit of 20 frames ends the loop if the clip does not start, and the check after it then
  // fails.
  while (!player.isPlaying() && frames < 20) {
    EXPECT_EQ(image.color().a, 0) << "frame " << frames;
    engine.Step();
    ++frames;
  }
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(image.color(), Color::White());
  EXPECT_EQ(image.texture(), player.texture());
  EXPECT_NE(image.texture(), nullptr);
}

TEST_F(MediaWidgetsTest, PreparedVideoPlaysAtOnceWithoutTouchingTheImage) {
  auto& video = MakeWidget<UIVideoPlayer>("ui/widgets/UIVideoPlayer");
  video.SetClip("Video_CardPreview_Default");
  video.PlayVideo();
  engine.StepFrames(10);
  video.StopVideo();
  EXPECT_FALSE(video.VideoPlayer->isPlaying());
  EXPECT_EQ(video.RawImage->texture(), nullptr) << "the stopped player's frame is gone";
  engine.Step();  // draws without the freed frame
  // Stopping released the clip: the next play prepares again.
  video.VideoPlayer->Prepare();
  // Preparation runs over kPrepareFrames frames; one more is stepped before the clip is expected
  // to be ready.
  engine.StepFrames(VideoPlayer::kPrepareFrames + 1);
  ASSERT_TRUE(video.VideoPlayer->isPrepared());
  // Gray is a marker: the path for an unprepared clip would set alpha 0 and later white, so an
  // unchanged gray shows that neither happened.
  video.RawImage->SetColor(Color{0.5f, 0.5f, 0.5f, 1});
  video.PlayVideo();
  EXPECT_TRUE(video.VideoPlayer->isPlaying());
  EXPECT_EQ(video.RawImage->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(MediaWidgetsTest, ADisabledVideoLetsGoOfItsFrame) {
  auto& video = MakeWidget<UIVideoPlayer>("ui/widgets/UIVideoPlayer");
  video.SetClip("Video_CardPreview_Default");
  video.PlayVideo();
  engine.StepFrames(10);
  ASSERT_NE(video.RawImage->texture(), nullptr);
  // Switching off has to clear the texture, and switching on again must not bring the old frame
  // back.
  video.gameObject().SetActive(false);
  video.gameObject().SetActive(true);
  EXPECT_EQ(video.RawImage->texture(), nullptr);
  engine.Step();
}

// StopVideo acts only on a prepared player, so it does not cancel a play that is still waiting for
// its clip.
TEST_F(MediaWidgetsTest, StopBeforePreparationDoesNothing) {
  auto& video = MakeWidget<UIVideoPlayer>("ui/widgets/UIVideoPlayer");
  video.SetClip("Video_CardPreview_Default");
  video.PlayVideo();
  video.StopVideo();  // not prepared yet: the task keeps going
  engine.StepFrames(10);
  EXPECT_TRUE(video.VideoPlayer->isPlaying());
}

TEST_F(MediaWidgetsTest, TiledScrollRepeatsByHeightAndStartsAgainAtZeroAfterFiftySeconds) {
  auto& scroll = MakeWidget<UIRawImageUVAnimation>("ui/widgets/UIRawImageUVAnimation");
  engine.Step();
  RawImage& image = *scroll.Image.get();
  // The height is 7 repeats, and the width is scaled by the two sizes in the formula: 7 * 1080 /
  // 540 = 14.
  EXPECT_FLOAT_EQ(scroll.width, 7 * 1080.0f / 540.0f);
  EXPECT_FLOAT_EQ(scroll.height, 7);
  // Slowed time does not slow the scroll; long frames keep the test short.
  engine.time().timeScale = 0;
  engine.SetFrameClock(std::make_unique<FixedFrameClock>(0.25));
  double elapsed = 0;
  float lastX = image.uvRect().x;
  bool wrapped = false;
  while (elapsed < 51) {
    // At 0.25 s a frame the 50 seconds take about 200 steps, and the limit of 51 leaves room for a
    // wrap one frame late.
    engine.Step();
    elapsed += engine.time().unscaledDeltaTime;
    const Rect uv = image.uvRect();
    EXPECT_FLOAT_EQ(uv.width, scroll.width);
    EXPECT_FLOAT_EQ(uv.height, 7);
    // The offset moves towards -10, so a larger x than in the last frame can only be the restart.
    if (uv.x > lastX) {
      wrapped = true;
      EXPECT_NEAR(elapsed, 50, 0.25 + 1e-6) << "-0.2 a second leaves -10 after 50 s";
      EXPECT_FLOAT_EQ(uv.x, 0);
      EXPECT_FLOAT_EQ(uv.y, 0);
    }
    lastX = uv.x;
  }
  // Without this a scroll that did not restart would pass, since the checks on the restart would
  // not run.
  EXPECT_TRUE(wrapped);
}

TEST_F(MediaWidgetsTest, CloudLayerShowsItsTextureOnce) {
  auto& cloud = MakeWidget<UIRawImageUVAnimationCloud>("ui/widgets/UIRawImageUVAnimationCloud");
  engine.Step();
  const Rect uv = cloud.Image->uvRect();
  EXPECT_FLOAT_EQ(uv.width, 1);
  EXPECT_FLOAT_EQ(uv.height, 1);
  // One frame has moved the offset left already, while y stays put: this layer scrolls sideways
  // only.
  EXPECT_LT(uv.x, 0);
  EXPECT_FLOAT_EQ(uv.y, 0);
}

}  // namespace
}  // namespace qm::testing
