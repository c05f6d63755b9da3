// The state-machine animator: default state, play and cross-fade, speed,
// overrides, events on scaled time only, and unknown names.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/fields.h"
#include "engine/assets/object_template.h"
#include "engine/assets/resources.h"
#include "engine/json/json.h"
#include "tests/engine/animation/animation_fixture.h"

namespace qm::testing {
namespace {

// The tolerance for event times, since an event is sent on the first frame that reaches its time
// and may be up to one frame late.
constexpr double kFrame = 1.0 / 60.0;

// The animator sits on the same object as the message recorder, so clip events arrive there. The
// base fixture has installed the clip table by the time SetController looks up "Hero".
class AnimatorTest : public AnimationTest {
 protected:
  AnimatorTest() { animator.SetController("Hero"); }
  Animator& animator = object.AddComponent<Animator>();
  AnimatorStateInfo Info() const { return animator.GetCurrentAnimatorStateInfo(0); }
  float X() const { return object.transform().localPosition().x; }
};

TEST(StateNameHashTest, IsTheCrc32OfTheName) {
  EXPECT_EQ(StateNameHash("Idle"), 2081823275);
  EXPECT_EQ(StateNameHash("Attack"), 1080829965);
  // The hash is a signed 32-bit number, so a checksum with its top bit set turns negative:
  // 3574866213 becomes -720101083.
  EXPECT_EQ(StateNameHash("SpecialAttack"), -720101083);
  EXPECT_EQ(StateNameHash(""), 0);
}

TEST_F(AnimatorTest, StartsInTheDefaultStateWithItsClipsLengthAndLoop) {
  AnimatorStateInfo info = Info();
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_EQ(info.length, 0.5f);
  EXPECT_TRUE(info.loop);
  // Idle plays Spin, so 0.25 s of its 0.5 s is half way, and x lies midway between 100 and 200.
  Run(0.25);
  EXPECT_NEAR(Info().normalizedTime, 0.5f, 1e-4f);
  EXPECT_NEAR(X(), 150, 1e-2);
}

TEST_F(AnimatorTest, CrossFadeReportsTheNewStateAtOnceAndBlendsThePose) {
  animator.CrossFade("Charge", 0.2f);  // 0.2 of Idle's 0.5 s: a 0.1 s fade
  AnimatorStateInfo info = Info();
  EXPECT_TRUE(info.IsName("Charge"));
  EXPECT_EQ(info.length, 2.0f) << "the new state's length, before any frame ran";
  EXPECT_TRUE(info.loop) << "the state's loop flag wins over its clip's";
  EXPECT_TRUE(animator.IsInTransition());
  Run(0.05);
  // Half way: Idle at 0.05 s is 110, Charge at 0.05 s is -10.5.
  EXPECT_NEAR(X(), 110 + (-10.5 - 110) * 0.5, 0.05);
  Run(0.05);
  EXPECT_FALSE(animator.IsInTransition());
  // Charge has been running since the fade began, so its time is now 0.05 + 0.05 + 0.1 = 0.2 s.
  // Long moves from -10 to -30 in 2 s, which gives -12.
  Run(0.1);
  EXPECT_NEAR(X(), -12, 1e-2) << "Charge alone at 0.2 s";
}

TEST_F(AnimatorTest, CrossFadeFromTheStartOrAnyNormalisedTime) {
  animator.CrossFade("Charge", 0.2f, 0, 0.5f);
  EXPECT_NEAR(Info().normalizedTime, 0.5f, 1e-6f);
  // The start time is a fraction of the clip: 0.5 of Wave's 1 s puts x at 5, and the single step
  // below adds 10 units a second for one frame. Layer -1 is accepted here and plays on the layer
  // that Info reads.
  animator.Play("Attack", -1, 0.5f);
  EXPECT_FALSE(animator.IsInTransition()) << "Play cuts any fade";
  engine.Step();
  EXPECT_NEAR(X(), 5 + 10 * kFrame, 1e-3);
  animator.CrossFade("Hit", 0);
  EXPECT_FALSE(animator.IsInTransition()) << "a zero fade is a cut";
  EXPECT_EQ(Info().length, 0.4f);
}

TEST_F(AnimatorTest, EventsFireAtTheirTimesAndNeverAtTimeScaleZero) {
  animator.Play("Attack");
  // With scaled time stopped, 120 frames pass without moving the state or sending an event. The
  // full second is then still ahead, which the next run of 66 frames covers.
  engine.time().timeScale = 0;
  Run(2);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(Info().normalizedTime, 0);
  engine.time().timeScale = 1;
  Run(1.1);
  ASSERT_EQ(recorder.functions(), (std::vector<std::string>{"OnEvent:OnAttack", "OnHalf", "OnEnd"}));
  EXPECT_NEAR(recorder.calls[0].time, 0.25, kFrame + 1e-6);
  EXPECT_NEAR(recorder.calls[1].time, 0.5, kFrame + 1e-6);
  EXPECT_GT(Info().normalizedTime, 1) << "a non-looping state keeps counting past its end";
  EXPECT_EQ(X(), 10) << "holding its last pose";
  Run(1);
  EXPECT_EQ(recorder.calls.size(), 3u) << "a finished state fires nothing more";
}

TEST_F(AnimatorTest, SpeedScalesStatesEventsAndFades) {
  // At double speed, 0.2 s covers 0.4 s of the clip. The event at 0.25 is therefore due after
  // 0.125 s, while OnHalf, due after 0.25 s, has not been reached.
  animator.SetSpeed(2);
  animator.Play("Attack");
  Run(0.2);
  ASSERT_EQ(recorder.functions(), (std::vector<std::string>{"OnEvent:OnAttack"}));
  EXPECT_NEAR(recorder.calls[0].time, 0.125, kFrame + 1e-6);
  EXPECT_NEAR(Info().normalizedTime, 0.4f, 1e-3f);
  EXPECT_EQ(Info().length, 1.0f) << "the length does not count the speed";
  animator.SetSpeed(0);
  Run(1);
  EXPECT_NEAR(Info().normalizedTime, 0.4f, 1e-3f);
}

TEST_F(AnimatorTest, OverridesReplaceClipsByName) {
  ClipOverrides overrides;
  // Overrides are keyed by the clip's name, "Wave", and not by the state that plays it, "Attack".
  overrides.Set("Wave", animation.library().Clip("Lunge"));
  animator.Play("Attack");
  animator.SetOverrides(overrides);
  EXPECT_EQ(Info().length, 0.8f) << "the current state switches at once";
  std::vector<std::string> names;
  // The list follows the order of the controller's states with overrides applied. Ghost's clip
  // keeps its place and name although the library has no such clip.
  for (const ClipRef& c : animator.clips()) names.push_back(c->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Spin", "Lunge", "Long", "Short", "NoSuchClip"}));
  // Half a second passes Lunge's event at 0.4 and would also pass Wave's at 0.25, so the lone
  // OnLunge shows that the replaced clip's events are gone as well.
  Run(0.5);
  EXPECT_EQ(recorder.functions(), (std::vector<std::string>{"OnLunge"}));
  animator.SetOverrides({});
  animator.Play("Attack");
  EXPECT_EQ(Info().length, 1.0f);
}

TEST_F(AnimatorTest, UnknownStatesAndClipsPlayAsEmptyStatesAndAreLoggedOnce) {
  // The same unknown name is used twice so that the count of one below proves the warning is not
  // repeated. This relies on the fixture clearing the log's once-only memory.
  animator.CrossFade("Fly", 0.2f);
  animator.CrossFade("Fly", 0.2f);
  EXPECT_TRUE(Info().IsName("Fly"));
  EXPECT_EQ(Info().length, 0);
  EXPECT_EQ(Info().normalizedTime, 0);
  EXPECT_EQ(log.Count("'Fly'"), 1u);
  Run(0.5);
  animator.Play("Ghost");  // a state whose clip the tables lack
  EXPECT_EQ(Info().length, 0);
  EXPECT_EQ(log.Count("'NoSuchClip'"), 1u);
  animator.Play("Attack", 3);
  EXPECT_TRUE(Info().IsName("Ghost")) << "a layer that does not exist changes nothing";
  EXPECT_EQ(log.Count("layer 3"), 1u);

  // An animator without a controller must still answer queries, accept a cross-fade and survive a
  // frame, giving length 0 throughout.
  Animator& bare = engine.world().CreateObject("bare").AddComponent<Animator>();
  EXPECT_EQ(bare.GetCurrentAnimatorStateInfo().length, 0);
  bare.SetController("NoSuchController");
  EXPECT_EQ(log.Count("'NoSuchController'"), 1u);
  bare.CrossFade("Idle", 0.2f);
  EXPECT_EQ(bare.GetCurrentAnimatorStateInfo().length, 0);
  engine.Step();
}

TEST_F(AnimatorTest, AReceiverThatSwitchesStateEndsTheOldStatesDispatch) {
  // A single 0.6 s frame passes both the 0.25 and the 0.5 event, so both are due in one dispatch.
  // The maximum delta is raised to 1 so that it cannot cut the long frame short.
  engine.SetFrameClock(std::make_unique<FixedFrameClock>(0.6));
  engine.time().maximumDeltaTime = 1;
  // The switch happens inside the dispatch, while OnHalf is still waiting. Hit has no events of
  // its own, so anything recorded after OnEvent would have come from the state just left.
  recorder.onMessage = [&](std::string_view f) {
    if (f == "OnEvent") animator.Play("Hit");
  };
  animator.Play("Attack");
  engine.Step();
  EXPECT_EQ(recorder.functions(), (std::vector<std::string>{"OnEvent:OnAttack"})) << "OnHalf belonged to Attack";
  EXPECT_TRUE(Info().IsName("Hit"));
}

TEST_F(AnimatorTest, ComingBackActiveStartsOverInTheDefaultState) {
  animator.Play("Charge");
  Run(0.5);
  object.SetActive(false);
  Run(0.5);
  object.SetActive(true);
  // Checked before another frame runs: reactivation itself resets the state, and neither Charge
  // nor its elapsed time survives.
  EXPECT_TRUE(Info().IsName("Idle"));
  EXPECT_EQ(Info().normalizedTime, 0);
}

TEST_F(AnimatorTest, FieldsPickTheControllerAndSpeed) {
  Animator& loaded = engine.world().CreateObject("loaded").AddComponent<Animator>();
  JsonValue json = ParseJson(R"({"controller": "Hero", "speed": 1.5})").value;
  // Here the component is already on a live object, so loading the controller field enters the
  // default state without waiting for a frame.
  EXPECT_TRUE(loaded.LoadFields(Fields(json, "loaded")));
  EXPECT_EQ(loaded.speed(), 1.5f);
  EXPECT_TRUE(loaded.GetCurrentAnimatorStateInfo().IsName("Idle"));
}

TEST_F(AnimatorTest, BuiltFromATemplateItEntersItsDefaultStateOnceEnabled) {
  // Template fields load before the component joins its object and before the children exist.
  RegisterAnimationComponents(engine.Service<ComponentRegistry>());
  Resources resources(engine, QM_TEST_CONTENT_DIR);
  JsonValue node = ParseJson(R"({"name": "Hero", "components": [
      {"type": "Animator", "controller": "Hero"}, {"type": "ClipPlayer", "clips": ["Wave"]}],
      "children": [{"name": "Body"}]})").value;
  GameObject* hero = BuildObjectTree(engine, resources, node, "hero.json", nullptr, "");
  ASSERT_TRUE(hero);
  Animator* built = hero->GetComponent<Animator>();
  ASSERT_TRUE(built);
  EXPECT_TRUE(built->GetCurrentAnimatorStateInfo().IsName("Idle"));
  built->Play("Attack");
  // Half of Wave turns Body half of its 90 degrees, which proves the clip's path was bound to the
  // child built from the template.
  Run(0.5);
  EXPECT_NEAR(hero->transform().Find("Body")->localEulerAngles().z, 45, 1.0);
  // Looking up the "Body" path before the children exist would log this warning, so a count of
  // zero shows the binding waited for them.
  EXPECT_EQ(log.Count("has no child"), 0u);
}

}  // namespace
}  // namespace qm::testing
