// The scene transition, headless: a screenshot sequence of one transition
// (covering, tip shown, uncovering) checked at the screen's centre, its
// callbacks and waits on real time; the loading overlay's lock, hide and
// maximum time; the blur.
#include "app/ui_transition.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/animation_player.h"
#include "app/blur_transition.h"
#include "app/localize_manager.h"
#include "app/ui_loading.h"
#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_renderer.h"
#include "foundation/event_name.h"
#include "foundation/message_recorder.h"
#include "tests/app/temp_content.h"

namespace qm {
namespace {

// Only the English column is filled, which is enough because the fixture initialises the localize
// manager with kEnglish.
LocalizeText En(std::string text) {
  LocalizeText row;
  row.en = std::move(text);
  return row;
}

// Builds a small scene in which a covered, an uncovered and a half covered screen can be told
// apart by colour. The member initialisers run before the constructor body, so the render and text
// services are already added when the first object is created.
class TransitionTest : public ::testing::Test {
 protected:
  TransitionTest() {
    engine.SetScreenSize(120, 200);
    LocalizeManager::Instance().SetTexts(
        {{"Localize_Tip_Beginner_1", En("Aim low.")}, {"Localize_Tip_2", En("Upgrade cards in the deck tab.")}});
    LocalizeManager::Instance().Initialize(LocalizeManager::kEnglish);
    // The rule reads the field when it is called, not when it is set, so a test can still switch
    // beginner on after the fixture is built.
    UITransition::SetBeginnerTipRule([this] { return beginner; });

    GameObject& cam = engine.world().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().SetBackgroundColor(kScene);

    GameObject& object = engine.world().CreateObject("UITransition");
    ClipPlayer& clips = object.AddComponent<ClipPlayer>();
    clips.AddClip("UITransition_In");
    clips.AddClip("UITransition_Out");
    object.AddComponent<AnimationPlayer>();
    transition = &object.AddComponent<UITransition>();
    transition->coverColor = kCover;
    // Starts inactive, the state a finished transition leaves behind. The tests never activate
    // this object themselves, so Show has to do it.
    object.SetActive(false);
  }

  // Reads the last drawn frame, so step the engine before calling it. The point (60, 100) is the
  // middle of the 120 x 200 screen.
  Rgba8 Centre() const { return render.framebuffer().GetPixel(60, 100); }

  // The two colours differ clearly in blue, 0.2 against 0.4, so a blend of them has a blue value
  // in between. The screenshot test depends on that.
  static constexpr Color kScene = Color{0.2f, 0.6f, 0.2f, 1};
  static constexpr Color kCover = Color{0.1f, 0.1f, 0.4f, 1};

  // Declared before the services because members are initialised in this order and both references
  // below come from AddService.
  Engine engine;
  RenderSystem& render = engine.AddService(std::make_unique<RenderSystem>());
  TextRenderer& text = engine.AddService(std::make_unique<TextRenderer>());
  bool beginner = false;
  UITransition* transition = nullptr;
};

// Sixteen shots at 0.1 s cover 1.6 s of real time, which has to hold the cover, the 0.5 s wait and
// the uncover. Time scale 0 shows that none of this depends on game time.
TEST_F(TransitionTest, AScreenshotSequenceOfOneTransitionWhilePaused) {
  testing::TempContent shots;
  beginner = true;
  engine.time().timeScale = 0;
  std::vector<std::string> calls;
  // One frame drawn before Show gives the plain scene colour that later shots are compared with.
  engine.Step();
  Rgba8 scene = Centre();
  EXPECT_EQ(scene, Rgba8::FromColor(kScene));

  transition->Show(true)
      .SetFadeIn([&] { calls.push_back("in"); })
      .SetFadeWait([&] { calls.push_back("wait"); }, 0.5f)
      .SetFadeOut([&] { calls.push_back("out"); });
  EXPECT_EQ(transition->TextTip(), "TIP\nAim low.") << "a beginner's tip";

  // One screenshot every 0.1 s of real time through the whole transition.
  std::vector<std::string> files;
  // Kept in step with the file list: the phase at an index belongs to the screenshot at that
  // index.
  std::vector<UITransition::Phase> phases;
  for (int shot = 0; shot < 16; ++shot) {
    // Stepping comes before saving, so shot 0 shows the screen at 0.1 s, shot 1 at 0.2 s and the
    // last one at 1.6 s.
    engine.StepSeconds(0.1);
    std::string file = shots.dir() + "/transition_" + std::to_string(shot) + ".png";
    ASSERT_TRUE(render.framebuffer().SavePng(file).ok);
    files.push_back(file);
    phases.push_back(transition->phase());
  }
  // Reads the pixel back from the saved PNG, not from the live framebuffer, which by then holds
  // the final frame.
  auto centreOf = [](const std::string& file) {
    Framebuffer fb;
    EXPECT_TRUE(fb.LoadPng(file).ok);
    return fb.GetPixel(60, 100);
  };
  Rgba8 cover = Rgba8::FromColor(kCover);
  Rgba8 covering = centreOf(files[1]);
  EXPECT_EQ(phases[1], UITransition::Phase::Covering);
  EXPECT_NE(covering, scene);
  EXPECT_NE(covering, cover) << "part way: the scene shows through";
  // The + 1 makes this "at most the cover's blue". With the next check, blue must lie above the
  // scene's value and no higher than the cover's.
  EXPECT_LT(covering.b, cover.b + 1);
  EXPECT_GT(covering.b, scene.b);

  // Searches for the first covered shot so that the test does not fix the length of the cover
  // clip. If there is none, the index ends at the size and the assertion stops the test before the
  // list is read out of range.
  size_t coveredShot = 0;
  while (coveredShot < phases.size() && phases[coveredShot] != UITransition::Phase::Covered) ++coveredShot;
  ASSERT_LT(coveredShot, phases.size());
  EXPECT_EQ(centreOf(files[coveredShot]), cover);
  {
    // The tip line is drawn low on the covered screen.
    Framebuffer fb;
    ASSERT_TRUE(fb.LoadPng(files[coveredShot]).ok);
    // Counts the pixels in rows 140 to 189 that differ from the flat cover colour. The count is
    // checked only when the text renderer reports ok.
    int tipPixels = 0;
    for (int y = 140; y < 190; ++y)
      for (int x = 0; x < 120; ++x) tipPixels += !(fb.GetPixel(x, y) == cover);
    if (text.ok()) {
      EXPECT_GT(tipPixels, 20);
    }
  }
  // The search goes on from the covered shot, so an uncovering phase seen before it would not be
  // accepted.
  size_t uncoveringShot = coveredShot;
  while (uncoveringShot < phases.size() && phases[uncoveringShot] != UITransition::Phase::Uncovering) ++uncoveringShot;
  ASSERT_LT(uncoveringShot, phases.size());
  Rgba8 uncovering = centreOf(files[uncoveringShot]);
  EXPECT_NE(uncovering, cover);
  EXPECT_NE(uncovering, scene);
  EXPECT_EQ(phases.back(), UITransition::Phase::Hidden);
  EXPECT_EQ(centreOf(files.back()), scene);
  EXPECT_FALSE(transition->gameObject().activeSelf());
  // Comparing the whole list checks both the order and that no callback ran twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"in", "wait", "out"}));
}

TEST_F(TransitionTest, TheWaitIsAFixedTimeOrAConditionPolledOnRealTime) {
  transition->Show(false);
  EXPECT_EQ(transition->TextTip(), "");
  transition->SetFadeWait(nullptr, 0.0f);
  // Goes frame by frame to stop on the first covered frame. With a wait of 0 that phase is over
  // one frame later, so a longer step could jump past it. The limit of 60 keeps a stuck transition
  // from looping forever.
  for (int i = 0; i < 60 && transition->phase() != UITransition::Phase::Covered; ++i) engine.Step();
  ASSERT_EQ(transition->phase(), UITransition::Phase::Covered);
  engine.Step();
  EXPECT_EQ(transition->phase(), UITransition::Phase::Uncovering) << "a wait of 0 ends at the next frame";
  // Gives the uncovering time to finish before the next Show.
  engine.StepSeconds(0.5);

  bool ready = false;
  int tests = 0;
  engine.time().timeScale = 0;
  // This overload takes a condition in place of a time: the cover stays until it returns true.
  // Counting the calls shows how often it is asked.
  transition->Show(false).SetFadeWait(nullptr, [&] {
    ++tests;
    return ready;
  });
  engine.StepSeconds(0.45);
  ASSERT_EQ(transition->phase(), UITransition::Phase::Covered);
  engine.StepSeconds(1);
  // One second of polling at 0.1 s makes about ten calls. The bounds leave room for a poll before
  // this second and for frame rounding.
  EXPECT_GE(tests, 9);
  EXPECT_LE(tests, 12) << "tested every 0.1 s, not every frame";
  ready = true;
  // Longer than one polling interval, so at least one poll sees the new value.
  engine.StepSeconds(0.15);
  EXPECT_EQ(transition->phase(), UITransition::Phase::Uncovering);
  engine.StepSeconds(0.5);

  transition->Show(false);  // no SetFadeWait: the last condition again
  // The same 0.45 s left the previous transition covered while ready was false. Now ready is true,
  // so the first poll already lets the cover go.
  engine.StepSeconds(0.45);
  EXPECT_EQ(transition->phase(), UITransition::Phase::Uncovering) << "the old condition still holds";
}

TEST_F(TransitionTest, WithoutClipsTheCallbacksChainedAfterShowStillRun) {
  GameObject& object = engine.world().CreateObject("BareTransition");
  object.AddComponent<ClipPlayer>();
  object.AddComponent<AnimationPlayer>();
  UITransition& bare = object.AddComponent<UITransition>();
  std::vector<std::string> calls;
  bare.Show(false)
      .SetFadeIn([&] { calls.push_back("in"); })
      .SetFadeWait([&] { calls.push_back("wait"); }, 0.0f)
      .SetFadeOut([&] { calls.push_back("out"); });
  EXPECT_EQ(bare.phase(), UITransition::Phase::Covering) << "covered one frame later, not inside Show";
  EXPECT_TRUE(calls.empty());
  // With no clips to play and a wait of 0, four frames are enough for all three callbacks and the
  // return to Hidden.
  engine.StepFrames(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"in", "wait", "out"}));
  EXPECT_EQ(bare.phase(), UITransition::Phase::Hidden);
}

class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() {
    engine.SetScreenSize(40, 40);
    GameObject& object = engine.world().CreateObject("UILoading");
    engine.world().CreateObject("Frame", &object.transform()).SetActive(false);
    loading = &object.AddComponent<UILoading>();
    // The recording hub is a shared instance, so messages left by earlier tests or by the setup
    // above are dropped here.
    ui.received.clear();
  }
  // Gives the popup lock messages in the order they were sent, true for lock and false for unlock.
  // The type is checked before the cast, so a message with another parameter type is skipped.
  std::vector<bool> Locks() const {
    std::vector<bool> out;
    for (const auto& e : ui.received)
      if (e.msg == EventName::SetLockClosePopup && IsType<bool>(e.params)) out.push_back(Cast<bool>(e.params)->item1);
    return out;
  }
  Engine engine;
  RenderSystem& render = engine.AddService(std::make_unique<RenderSystem>());
  RecordingUIHub& ui = RecordingUIHub::Instance();
  UILoading* loading = nullptr;
};

// A limit of 0 means no limit: the overlay is still up after 120 s, and Hide then runs the
// callback once.
TEST_F(LoadingTest, ShownWithoutALimitItStaysUntilHidden) {
  int hidden = 0;
  loading->Show(0, [&] { ++hidden; });
  EXPECT_TRUE(loading->IsDisplay());
  EXPECT_TRUE(loading->GoFrame()->activeSelf());
  engine.time().timeScale = 0;
  engine.StepSeconds(120);
  EXPECT_TRUE(loading->IsDisplay());
  EXPECT_EQ(render.framebuffer().GetPixel(20, 20).r, 0) << "the screen is dimmed";
  loading->Hide();
  EXPECT_FALSE(loading->IsDisplay());
  EXPECT_FALSE(loading->GoFrame()->activeSelf());
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(Locks(), (std::vector<bool>{true, false}));
}

// The second Show comes at 3 s, so the overlay is due to go at 8 s, not at 5 s. It is checked at 7
// s, still shown, and at 8.1 s, gone.
TEST_F(LoadingTest, AMaximumTimeHidesItOnRealTimeAndRunsTheLastCallbackOnce) {
  int first = 0, second = 0;
  engine.time().timeScale = 0;
  loading->Show(5, [&] { ++first; });
  engine.StepSeconds(3);
  loading->Show(5, [&] { ++second; });
  engine.StepSeconds(4);
  EXPECT_TRUE(loading->IsDisplay()) << "every Show restarts the countdown";
  engine.StepSeconds(1.1);
  EXPECT_FALSE(loading->IsDisplay());
  EXPECT_EQ(first, 0) << "replaced without running";
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Locks(), (std::vector<bool>{true, true, false}));

  // The callback was used up when the time ran out, so a further Hide must not run it again.
  loading->Hide();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Locks().back(), false) << "hiding a hidden overlay still unlocks";

  loading->Show(0, nullptr);
  // Ends a Show that has no limit of its own, and counts real time too, as the time scale is still
  // 0.
  loading->DelayHide(0.5f);
  engine.StepSeconds(0.6);
  EXPECT_FALSE(loading->IsDisplay());
}

TEST(BlurTransitionTest, GrowsToItsRangeEachTimeItIsShown) {
  Engine engine;
  GameObject& image = engine.world().CreateObject("Blur");
  SpriteRenderer& renderer = image.AddComponent<SpriteRenderer>();
  BlurTransition& blur = image.AddComponent<BlurTransition>();
  blur.duration = 0.5f;
  EXPECT_EQ(blur.blur(), 0);
  engine.StepSeconds(0.25);
  // Half of the 0.5 s duration gives half of the range of 100. The tolerance of 4 allows for frame
  // steps that do not land exactly on 0.25 s.
  EXPECT_NEAR(blur.blur(), 50, 4);
  // Brings the total to 0.75 s, past the duration, so the value has to stop at 100.
  engine.StepSeconds(0.5);
  float last = blur.blur();
  EXPECT_NEAR(last, 100, 4);
  EXPECT_EQ(renderer.propertyBlock().GetFloat("_Blur"), last);
  image.SetActive(false);
  image.SetActive(true);
  EXPECT_EQ(blur.blur(), 0) << "starts again when shown";
}

}  // namespace
}  // namespace qm
