// The simple clip player: events on scaled time only, ends, loops, posing.
#include <gtest/gtest.h>

#include "engine/animation/clip_player.h"
#include "engine/assets/fields.h"
#include "engine/json/json.h"
#include "tests/engine/animation/animation_fixture.h"

namespace qm::testing {
namespace {

// Plays clips on one object over stepped frames and checks three outcomes together: the messages
// the recorder receives, the end callback, and the pose left on the transforms. Play starts a
// clip, and each engine step then advances its state by scaled time, sends the events it passed
// and poses the object. Tests also move a state by hand with SetTime, which on its own neither
// sends events nor ends the clip; that waits for the next step. Wave is the usual subject, 1 s
// long with events at 0.25, 0.5 and 1 s.
constexpr double kFrame = 1.0 / 60.0;

class ClipPlayerTest : public AnimationTest {
 protected:
  // The player member is initialised before this body runs, so clips can be added here. Lunge is
  // added under a second name, and the tests address it as Appear.
  ClipPlayerTest() {
    player.AddClip("Wave");
    player.AddClip("Spin");
    player.AddClip("Lunge", "Appear");
  }
  ClipPlayer& player = object.AddComponent<ClipPlayer>();
};

TEST_F(ClipPlayerTest, EventsFireAtTheirTimesInScaledPlayThenTheEndRunsOnce) {
  int ended = 0;
  ASSERT_TRUE(player.Play("Wave", [&] { ++ended; }));
  Run(1.2);
  ASSERT_EQ(recorder.functions(), (std::vector<std::string>{"OnEvent:OnAttack", "OnHalf", "OnEnd"}))
      << "in time order, whatever the order in the file";
  const double expected[] = {0.25, 0.5, 1.0};
  // The length check above makes three calls certain. An event belongs to the first frame that
  // reaches its time, so it may come up to one frame late but never early; the small margin
  // absorbs rounding in the summed frame times.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GE(recorder.calls[i].time, expected[i] - 1e-6) << i;
    EXPECT_LT(recorder.calls[i].time, expected[i] + kFrame + 1e-6) << "within the frame that reaches it";
  }
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(object.transform().localPosition().x, 10) << "the last pose stays";
  EXPECT_EQ(player.State("Wave")->time(), 0) << "an ended clip rewinds";
}

TEST_F(ClipPlayerTest, AtTimeScaleZeroNothingMovesAndNoEventFires) {
  player.Play("Wave");
  engine.time().timeScale = 0;
  Run(2);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.State("Wave")->time(), 0);

  // A caller on real time moves the clip itself: the engine still fires nothing.
  ClipState* state = player.State("Wave");
  // Forty frames set the clip to about 0.667 s, past the events at 0.25 and 0.5 but short of the
  // one at 1. That leaves just OnEnd for the half second played after the scale returns to 1.
  for (int i = 0; i < 40; ++i) {
    state->SetTime(state->time() + float(kFrame));
    engine.Step();
  }
  EXPECT_TRUE(recorder.calls.empty()) << "events at time scale 0 are the caller's to fire";
  EXPECT_NEAR(object.transform().localPosition().x, 40 * kFrame * 10, 1e-3) << "the pose follows the set time";

  engine.time().timeScale = 1;
  Run(0.5);
  EXPECT_EQ(recorder.functions(), (std::vector<std::string>{"OnEnd"}))
      << "events passed over while paused stay passed; the rest fire once play resumes";
}

TEST_F(ClipPlayerTest, ACallerSteppingRealTimeInSlowMotionStillGetsEveryEventOnce) {
  // The scale is small but not zero, so the engine still sends events. Each SetTime overwrites the
  // tenth of a frame the engine added, which keeps the clip on real time. The limit of 70 leaves
  // room beyond the 60 frames needed and stops the loop if the clip never ends.
  engine.time().timeScale = 0.1f;
  player.Play("Wave");
  ClipState* state = player.State("Wave");
  float realTime = 0;
  for (int i = 0; i < 70 && player.isPlaying(); ++i) {
    realTime += float(kFrame);
    state->SetTime(realTime);
    engine.Step();
  }
  EXPECT_FALSE(player.isPlaying()) << "about a second of real time ends the clip";
  EXPECT_EQ(recorder.functions(), (std::vector<std::string>{"OnEvent:OnAttack", "OnHalf", "OnEnd"}));

  // Going back rearms the events from there.
  player.Play("Wave");
  // Both moves happen without a step between them, so nothing fires on the way to 0.9. Going back
  // to 0.4 leaves the event at 0.25 behind and the one at 0.5 ahead; 0.2 s of play then reaches
  // 0.6 and adds one call to the three already recorded.
  state->SetTime(0.9f);
  state->SetTime(0.4f);
  engine.time().timeScale = 1;
  Run(0.2);
  EXPECT_EQ(recorder.functions().back(), "OnHalf");
  EXPECT_EQ(recorder.calls.size(), 4u);
}

TEST_F(ClipPlayerTest, AClipSetPastItsLengthEndsEvenAtTimeScaleZero) {
  int ended = 0;
  player.Play("Wave", [&] { ++ended; });
  // With the scale at 0, only SetTime can move the clip, so the end seen below comes from the set
  // time alone, and the events it jumped over stay unsent.
  engine.time().timeScale = 0;
  engine.Step();
  player.State("Wave")->SetTime(1.5f);
  EXPECT_TRUE(player.isPlaying()) << "ends at the next pass, not inside SetTime";
  engine.Step();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(object.transform().localPosition().x, 10) << "posed at its end";
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ClipPlayerTest, LoopingClipFiresEveryCycleAndNeverEnds) {
  int ended = 0;
  player.Play("Spin", [&] { ++ended; });
  Run(1.65);
  ASSERT_EQ(recorder.calls.size(), 4u) << "at 0.1, 0.6, 1.1 and 1.6 s";
  EXPECT_NEAR(recorder.calls[3].time, 1.6, kFrame + 1e-6);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(ended, 0);
  // Normalized time is not wrapped: 1.65 s over a 0.5 s cycle gives 3.3. The whole part counts
  // three finished cycles, and the remaining 0.3 of a cycle is the 0.15 s used for the pose.
  EXPECT_NEAR(player.State("Spin")->normalizedTime(), 3.3f, 1e-3f) << "the play time keeps growing";
  EXPECT_NEAR(object.transform().localPosition().x, 130, 1e-2) << "sampled 0.15 s into the fourth cycle";
}

TEST_F(ClipPlayerTest, StopRewindsWithoutTheCallbackAndPlayResumesFromTheStateTime) {
  int ended = 0;
  player.Play("Wave", [&] { ++ended; });
  Run(0.4);
  player.Stop();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.State("Wave")->time(), 0);
  // Runs well past the point where Wave would have ended, so a callback that survived Stop would
  // show up.
  Run(1);
  EXPECT_EQ(ended, 0);

  player.State("Wave")->SetTime(0.6f);  // resume mid-clip
  player.Play("Wave", [&] { ++ended; });
  // From 0.6 the clip needs 0.4 s to end, so 0.5 s is enough. The OnAttack entry in the list dates
  // from the first 0.4 s of play, before the stop.
  Run(0.5);
  EXPECT_EQ(recorder.functions(), (std::vector<std::string>{"OnEvent:OnAttack", "OnEnd"}))
      << "OnHalf at 0.5 s lay between the stop and the resume point";
  EXPECT_EQ(ended, 1);
}

TEST_F(ClipPlayerTest, PlayStopsTheOtherClipAndDropsItsCallback) {
  int waveEnded = 0;
  player.Play("Wave", [&] { ++waveEnded; });
  // Stops short of Wave's first event at 0.25 s, so any Wave message in the final list would mean
  // that the old clip kept running.
  Run(0.1);
  player.Play("Appear");
  EXPECT_TRUE(player.IsPlaying("Appear"));
  EXPECT_FALSE(player.IsPlaying("Wave"));
  EXPECT_EQ(player.clipName(), "Appear");
  Run(1);
  EXPECT_EQ(waveEnded, 0);
  EXPECT_EQ(recorder.functions(), (std::vector<std::string>{"OnLunge"}));
}

TEST_F(ClipPlayerTest, SpeedScalesTheClipsClock) {
  player.State("Wave")->SetSpeed(2);
  player.Play("Wave");
  // At double speed 0.2 s covers 0.4 s of the clip: the event at 0.25 is reached after 0.125 s,
  // and the one at 0.5 is not.
  Run(0.2);
  ASSERT_EQ(recorder.functions(), (std::vector<std::string>{"OnEvent:OnAttack"}));
  EXPECT_NEAR(recorder.calls[0].time, 0.125, kFrame + 1e-6);
  player.State("Wave")->SetSpeed(0);
  Run(1);
  EXPECT_TRUE(player.isPlaying()) << "speed 0 holds the clip";
}

TEST_F(ClipPlayerTest, SamplePosesAClipAtAnyTimeWithoutPlaying) {
  ClipState* wave = player.State("Wave");
  wave->SetTime(0.5f);
  player.Sample();
  EXPECT_NEAR(object.transform().localPosition().x, 5, 1e-5f);
  EXPECT_NEAR(body.localEulerAngles().z, 45, 1e-3f);
  EXPECT_TRUE(body.gameObject().activeSelf());
  // On a 1 s clip 0.8 is also 0.8 s, just past the key at 0.75.
  wave->SetNormalizedTime(0.8f);
  player.Sample();
  EXPECT_FALSE(body.gameObject().activeSelf()) << "the active key at 0.75 switched the child off";
  EXPECT_FALSE(player.isPlaying());
  Run(0.5);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(ClipPlayerTest, UnknownClipsAndNamesNeverCrash) {
  player.AddClip("Missing");
  player.AddClip("Missing");
  EXPECT_EQ(log.Count("'Missing'"), 1u) << "logged once";
  EXPECT_EQ(player.State("Missing")->length(), 0);
  int ended = 0;
  // A clip that was added but has no table entry still gets a state, with length 0, so its time is
  // at the end from the start. A name that was never added, like Nope below, has no state, and
  // Play refuses it.
  player.Play("Missing", [&] { ++ended; });
  engine.Step();
  EXPECT_EQ(ended, 1) << "an empty clip ends at its first pass";

  player.SetClip("Spin");
  EXPECT_FALSE(player.SetClip("Nope"));
  EXPECT_EQ(player.clipName(), "Spin") << "an unknown name keeps the current clip";
  EXPECT_FALSE(player.Play("Nope"));
  EXPECT_EQ(player.State("Nope"), nullptr);
}

TEST_F(ClipPlayerTest, AReceiverThatStopsTheClipEndsTheDispatch) {
  // One long frame reaches every event of the clip at once.
  engine.SetFrameClock(std::make_unique<FixedFrameClock>(1.0));
  // Raised above the 1 s frame so that the step is not cut short and really spans all of Wave.
  engine.time().maximumDeltaTime = 2;
  // Stops the player from inside the dispatch of the first event. The later events and the end
  // callback fall in the same frame and must be dropped, so the player has to notice the stop
  // between two messages.
  recorder.onMessage = [&](std::string_view f) {
    if (f == "OnEvent") player.Stop();
  };
  int ended = 0;
  player.Play("Wave", [&] { ++ended; });
  engine.Step();
  engine.Step();
  EXPECT_EQ(recorder.functions(), (std::vector<std::string>{"OnEvent:OnAttack"}));
  EXPECT_EQ(ended, 0);
}

TEST_F(ClipPlayerTest, FieldsNameTheClipsAndAutoPlay) {
  GameObject& other = engine.world().CreateObject("fx");
  auto& fxRecorder = other.AddComponent<MessageRecorder>();
  // Kept inactive while the component is added and its fields load, so automatic play begins at
  // SetActive(true), when the clip list and the chosen clip are already in place.
  other.SetActive(false);
  auto& fx = other.AddComponent<ClipPlayer>();
  JsonValue json = ParseJson(R"({"clips": ["Wave", "Spin"], "clip": "Spin", "playAutomatically": true})").value;
  EXPECT_TRUE(fx.LoadFields(Fields(json, "fx")));
  EXPECT_EQ(fx.clipNames(), (std::vector<std::string>{"Wave", "Spin"}));
  other.SetActive(true);
  EXPECT_TRUE(fx.IsPlaying("Spin"));
  // Covers Spin's event at 0.1 s but not the next one at 0.6 s, hence a single OnTick.
  Run(0.2);
  EXPECT_EQ(fxRecorder.functions(), (std::vector<std::string>{"OnTick"}));

  // The starting clip must be one of the listed clips; Spin is not in this list, so loading the
  // fields fails.
  JsonValue bad = ParseJson(R"({"clips": ["Wave"], "clip": "Spin"})").value;
  EXPECT_FALSE(other.AddComponent<ClipPlayer>().LoadFields(Fields(bad, "fx2")));
}

}  // namespace
}  // namespace qm::testing
