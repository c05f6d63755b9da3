// The clip player on the game's own clocks: scaled and real time, events
// fired while paused, posing, resuming, looping and the event receivers.
#include "app/animation_player.h"

#include <gtest/gtest.h>

#include "app/animation_name.h"
#include "app/animation_receiver.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/clip_player.h"
#include "engine/core/transform.h"

namespace qm {
namespace {

// The tests start an AnimationPlayer, step a private Engine by chosen seconds and then check three
// kinds of evidence. The callback given to OnPlay counts ends, the object's x shows the pose, and
// Listener logs each event message with its frame number. The clips come from this text: Pop runs
// one second, moves x and carries three events, while Fade is a bare half second. Changing the
// engine's time scale around a step separates game time from real time, because StepSeconds is
// given real seconds.
constexpr const char* kClips = R"({"clips": [
  {"name": "Pop", "length": 1.0,
   "events": [{"time": 0.25, "function": "OnHit"}, {"time": 0.25, "function": "OnFlash"},
              {"time": 0.5, "function": "OnEvent", "argument": "OnAttack", "requireReceiver": false}],
   "channels": [{"property": "position.x", "keys": [[0, 0], [1, 60]]}]},
  {"name": "Fade", "length": 0.5}
]})";

// Records the messages its object receives.
class Listener : public Component {
 public:
  std::vector<std::string> heard;
  std::vector<int64_t> frames;
  // Keeps the function name and drops the argument, so Pop's third event shows up here as OnEvent
  // and not as OnAttack.
  bool ReceiveMessage(std::string_view function, std::string_view) override {
    heard.emplace_back(function);
    frames.push_back(Engine::Get().time().frameCount);
    return true;
  }
};

class AnimationPlayerTest : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so the object and its components
  // already exist when the library is installed. Pop is added first, and the tests that play
  // without calling SetClip expect Pop.
  AnimationPlayerTest() {
    auto library = std::make_unique<ClipLibrary>();
    EXPECT_TRUE(library->LoadText(kClips, "test clips").ok);
    engine.Service<AnimationSystem>().UseLibrary(std::move(library));
    clips.AddClip("Pop");
    clips.AddClip("Fade");
  }
  // Must stay the first member: the references below are made from it in declaration order.
  Engine engine;
  GameObject& object = engine.world().CreateObject("Popup");
  ClipPlayer& clips = object.AddComponent<ClipPlayer>();
  Listener& listener = object.AddComponent<Listener>();
  AnimationPlayer& player = object.AddComponent<AnimationPlayer>();
  // Pop moves x from 0 to 60 in one second, so x equals 60 times the clip time and also reads as a
  // frame number at 60 frames a second.
  float x() const { return object.transform().localPosition().x; }
};

TEST_F(AnimationPlayerTest, WithoutAClipNothingPlaysAndTheCallbackNeverRuns) {
  GameObject& bare = engine.world().CreateObject("Bare");
  AnimationPlayer& lone = bare.AddComponent<AnimationPlayer>();
  int ended = 0;
  lone.OnPlay([&] { ++ended; });
  // Longer than either clip, so a play that had started by mistake would have ended by now.
  engine.StepSeconds(2);
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(lone.IsPlaying());
  EXPECT_TRUE(lone.endCallback) << "the callback stays stored";
}

TEST_F(AnimationPlayerTest, ScaledPlayFollowsTheTimeScale) {
  int ended = 0;
  player.OnPlay([&] { ++ended; });
  EXPECT_TRUE(player.IsPlaying("Pop"));
  // Set after OnPlay, so the player has to follow the scale while running instead of taking it
  // once at the start. The 1.5 real seconds below would outlast the one-second clip.
  engine.time().timeScale = 0;
  engine.StepSeconds(1.5);
  EXPECT_EQ(ended, 0) << "stands still at time scale 0";
  EXPECT_TRUE(listener.heard.empty());
  engine.time().timeScale = 1;
  // The extra 0.1 s leaves room for frame rounding; the tests step a little past most ends for
  // this reason.
  engine.StepSeconds(1.1);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(player.IsPlaying());
  // Time is held at the clip's length, although 1.1 s were stepped.
  EXPECT_FLOAT_EQ(player.time, 1);
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"OnHit", "OnFlash", "OnEvent"}));

  player.OnPlay([&] { ++ended; });
  // Also changed after OnPlay. One second of clip at speed 2 takes 0.5 s, which fits in the 0.55 s
  // stepped.
  player.TimeScale = 2;
  engine.StepSeconds(0.55);
  EXPECT_EQ(ended, 2) << "twice the speed";
}

TEST_F(AnimationPlayerTest, AnUnscaledClipReachesItsEndWhilePausedAndFiresItsEventsOnePerFrame) {
  player.IsUnscaledTimeMode = true;
  engine.time().timeScale = 0;
  int ended = 0;
  player.OnPlay([&] { ++ended; });
  engine.StepSeconds(0.6);
  // 0.6 s times 60 gives 36. The tolerance of 1.5 units equals 0.025 s of clip time.
  EXPECT_NEAR(x(), 36, 1.5) << "the pose follows real time";
  // Asserted, not just expected, because the next check indexes the recorded frames and needs them
  // to be there.
  ASSERT_EQ(listener.heard, (std::vector<std::string>{"OnHit", "OnFlash", "OnEvent"}));
  EXPECT_EQ(listener.frames[1], listener.frames[0] + 1) << "two events at one time fire on two frames";
  engine.StepSeconds(0.5);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(x(), 60) << "posed at the end";
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(AnimationPlayerTest, AnUnscaledClipInSlowMotionMovesOnRealTimeOnly) {
  player.IsUnscaledTimeMode = true;
  // If game time drove the clip, 1.1 real seconds would advance it by 0.275 s and it would not
  // end. If both clocks drove it, events could fire twice, which the count of three rules out.
  engine.time().timeScale = 0.25f;
  int ended = 0;
  player.OnPlay([&] { ++ended; });
  engine.StepSeconds(1.1);
  EXPECT_EQ(ended, 1) << "one real second, not four";
  EXPECT_EQ(listener.heard.size(), 3u) << "each event once";
}

TEST_F(AnimationPlayerTest, PosingAtAFrameLeavesTheObjectStill) {
  // Frame 30 is 0.5 s into Pop, so x is 30. OnHit and OnFlash lie before that point at 0.25 s,
  // which makes the empty log below meaningful.
  player.SetAnimationFrame(30);
  EXPECT_FLOAT_EQ(x(), 30);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FLOAT_EQ(player.GetAnimationFrame(), 30);
  engine.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(x(), 30);
  EXPECT_TRUE(listener.heard.empty()) << "posing fires nothing";
  // The last frame of Pop is 60: one second at 60 frames a second.
  player.SetAnimationFrameMax();
  EXPECT_FLOAT_EQ(x(), 60);
  EXPECT_FLOAT_EQ(player.GetAnimationFrame(), 60);
}

TEST_F(AnimationPlayerTest, ContinuePlayResumesFromTheStopAndNotPastTheEnd) {
  int ended = 0;
  player.OnPlay([&] { ++ended; });
  engine.StepSeconds(0.4);
  player.OnStop();
  float stoppedAt = player.time;
  EXPECT_NEAR(stoppedAt, 0.4, 0.05);
  EXPECT_FALSE(player.IsPlaying());
  // The second spent stopped must not count. If it did, the resumed clip would already be past its
  // end.
  engine.StepSeconds(1);
  player.OnContinuePlay();
  EXPECT_TRUE(player.IsPlaying());
  // Brings the clip to about 0.9 s of 1.0; the next 0.2 s carries it over the end.
  engine.StepSeconds(0.5);
  EXPECT_EQ(ended, 0) << "the rest of the clip is longer than 0.5 s";
  engine.StepSeconds(0.2);
  EXPECT_EQ(ended, 1) << "the callback stayed through the stop";
  EXPECT_EQ(std::count(listener.heard.begin(), listener.heard.end(), "OnHit"), 1) << "passed events do not fire again";

  // Pop is one second long, so a resume at 5 has nothing left to play.
  player.time = 5;
  player.OnContinuePlay();
  EXPECT_FALSE(player.IsPlaying()) << "beyond the clip's end: nothing";
}

TEST_F(AnimationPlayerTest, SetClipKeepsTheCurrentClipForAnUnknownName) {
  player.SetClip("Fade");
  EXPECT_TRUE(player.IsClip("Fade"));
  player.SetClip("Nope");
  EXPECT_TRUE(player.IsClip("Fade"));
  int ended = 0;
  player.OnPlay([&] { ++ended; });
  // Fade ends within 0.6 s but Pop would not, so the callback proves that Fade is the clip really
  // played after the unknown name.
  engine.StepSeconds(0.6);
  EXPECT_EQ(ended, 1);
}

TEST_F(AnimationPlayerTest, ALoopingPlayerCallsBackOnceAndGoesOn) {
  player.IsLoop = true;
  player.SetClip("Fade");
  int ended = 0;
  player.OnPlay([&] { ++ended; });
  // Fade passes its end four times in 2.1 s (at 0.5, 1.0, 1.5 and 2.0), yet the callback counts
  // once.
  engine.StepSeconds(2.1);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(player.IsPlaying());
}

TEST_F(AnimationPlayerTest, APlayStartedFromTheEndCallbackKeepsItsOwnCallback) {
  int first = 0, second = 0;
  // The callback starts another play on the same player while the first end is still being
  // handled. The player must let go of the old callback before running it; clearing it afterwards
  // would wipe the one stored here.
  player.OnPlay([&] {
    ++first;
    player.SetClip("Fade");
    player.OnPlay([&] { ++second; });
  });
  // Pop ends at about 1.0 s, so Fade has run for roughly 0.1 s and is still playing. The later 0.6
  // s covers the rest.
  engine.StepSeconds(1.1);
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(player.IsPlaying("Fade"));
  engine.StepSeconds(0.6);
  EXPECT_EQ(second, 1);
}

TEST_F(AnimationPlayerTest, PlayingAndStoppingLeaveTheObjectsOtherTasksAlone) {
  int fired = 0;
  TaskOptions options;
  // The task belongs to the same object as the player. A stop or restart that cancelled everything
  // the object owns would take this task along, and the count would stay 0.
  options.owner = &object;
  engine.tasks().After(0.3, [&] { ++fired; }, options);
  player.OnPlay();
  player.OnStop();
  player.OnPlay();
  engine.StepSeconds(0.4);
  EXPECT_EQ(fired, 1);
}

TEST_F(AnimationPlayerTest, BecomingInactiveStopsAndBecomingActivePlaysWhenAsked) {
  player.PlayAutomatically = true;
  object.SetActive(false);
  EXPECT_FALSE(player.IsPlaying());
  // Wakes the object as well as playing, so the caller need not activate it first.
  player.OnPlayActive();
  EXPECT_TRUE(object.activeSelf());
  EXPECT_TRUE(player.IsPlaying());
}

class Actor : public AnimationEventActor {
 public:
  std::vector<std::string> got;
  // The name is copied before the handle is moved into the base class, since the moved-from handle
  // may no longer hold the message. The base result is passed on unchanged.
  MessageHandle OnEvent(MessageHandle msg, bool isAutoRemove) override {
    got.push_back(msg->Msg);
    return AnimationEventActor::OnEvent(std::move(msg), isAutoRemove);
  }
};

TEST_F(AnimationPlayerTest, ReceiversTurnEventsIntoMessagesForTheirActor) {
  AnimationUnitReceiver& unitReceiver = object.AddComponent<AnimationUnitReceiver>();
  Actor& actor = engine.world().CreateObject("Unit").AddComponent<Actor>();
  player.OnPlay();
  engine.StepSeconds(0.6);
  EXPECT_TRUE(actor.got.empty()) << "no receiver set: nothing";
  unitReceiver.SetReceiver(&actor);
  player.OnPlay();
  engine.StepSeconds(0.6);
  // The event's argument becomes the message name: Pop calls OnEvent with OnAttack, and the actor
  // gets OnAttack.
  EXPECT_EQ(actor.got, std::vector<std::string>{"OnAttack"});
  int pooled = EventMessageManager::Instance().pool->Count();
  EXPECT_GE(pooled, 1) << "the message went back to its pool";

  actor.gameObject().BumpSpawn();  // the pool gave the actor out again
  unitReceiver.OnEvent("OnAttack");
  EXPECT_EQ(actor.got.size(), 1u) << "a receiver of an earlier use is none";

  AnimationReceiver& actions = object.AddComponent<AnimationReceiver>();
  int ran = 0;
  // The weights 1 and 10 tell which entry ran. The argument "1" picks index 1 and gives 10, while
  // 5 and -1 are out of range and add nothing; running both entries would give 11.
  actions.eventList = {[&] { ran += 1; }, [&] { ran += 10; }};
  object.SendMessage("OnEvent", "1", false);
  actions.OnEvent(5);
  actions.OnEvent(-1);
  EXPECT_EQ(ran, 10);
}

TEST(AnimationNameTest, NamesCarryTheirStateHashes) {
  EXPECT_EQ(AnimationName::AttackMelee, "AttackMelee");
  EXPECT_EQ(AnimationName::KnockBackHash, StateNameHash("KnockBack"));
  EXPECT_NE(AnimationName::IdleHash, AnimationName::MoveHash);
}

}  // namespace
}  // namespace qm
