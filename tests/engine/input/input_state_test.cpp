// Per-frame edges of keys, pointer and text, focus changes and script replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"

namespace qm {
namespace {

// The three answers for one key or pointer in one frame, compared as a unit. Down and up are true
// only in the frame of the change, while held is the state at the end of the frame, so a tap
// within one frame reads down and up but not held.
struct Edges {
  bool down, held, up;
  bool operator==(const Edges&) const = default;
};

// Lets a failed comparison print the three flags by name instead of raw bytes. It has to be in the
// same namespace as the struct for the test library to find it.
std::ostream& operator<<(std::ostream& os, const Edges& e) {
  return os << "{down " << e.down << ", held " << e.held << ", up " << e.up << "}";
}

Edges KeyEdges(const InputState& in, Key key) { return {in.GetKeyDown(key), in.GetKey(key), in.GetKeyUp(key)}; }
Edges PointerEdges(const InputState& in) { return {in.pointerDown(), in.pointerHeld(), in.pointerUp()}; }

// Each test gets a fresh engine and input. The engine must be declared first, because members are
// built in that order and the reference below is taken from it; the engine owns the input service.
class InputStateTest : public ::testing::Test {
 protected:
  Engine engine;
  InputState& input = engine.AddService(std::make_unique<InputState>());
};

// Follows one key through press, hold, release and rest. A queued change takes effect only in the
// next Step, so the answers stay the same for everything that runs within a frame.
TEST_F(InputStateTest, KeyEdgesOverThreeFrames) {
  input.QueueKey(Key::Space, true);
  EXPECT_EQ(KeyEdges(input, Key::Space), (Edges{false, false, false})) << "queued input waits for the next frame";
  engine.Step();
  EXPECT_EQ(KeyEdges(input, Key::Space), (Edges{true, true, false}));
  EXPECT_TRUE(input.anyKeyDown());
  engine.Step();
  EXPECT_EQ(KeyEdges(input, Key::Space), (Edges{false, true, false}));
  EXPECT_FALSE(input.anyKeyDown());
  input.QueueKey(Key::Space, false);
  engine.Step();
  EXPECT_EQ(KeyEdges(input, Key::Space), (Edges{false, false, true}));
  engine.Step();
  EXPECT_EQ(KeyEdges(input, Key::Space), (Edges{false, false, false}));
  EXPECT_EQ(KeyEdges(input, Key::A), (Edges{false, false, false})) << "other keys untouched";
}

TEST_F(InputStateTest, TapInsideOneFrameAndRepeatedDowns) {
  input.QueueKey(kBackKey, true);
  // Both changes are applied in the same Step. Looking only at the final state would miss the tap,
  // as the key is up before and after.
  input.QueueKey(kBackKey, false);
  engine.Step();
  EXPECT_EQ(KeyEdges(input, kBackKey), (Edges{true, false, true})) << "a quick tap is not lost";
  EXPECT_TRUE(input.backKeyDown());

  input.QueueKey(Key::A, true);
  engine.Step();
  input.QueueKey(Key::A, true);  // keyboard auto-repeat
  engine.Step();
  EXPECT_EQ(KeyEdges(input, Key::A), (Edges{false, true, false})) << "a repeat is no new press";
  // An up for a key that isn't held is dropped; otherwise the game would see a release with no
  // press before it.
  input.QueueKey(Key::B, false);  // up without down (pressed before the window had focus)
  engine.Step();
  EXPECT_EQ(KeyEdges(input, Key::B), (Edges{false, false, false}));
}

TEST_F(InputStateTest, PointerPressDragRelease) {
  input.QueuePointer(PointerAction::Press, 100, 200);
  engine.Step();
  EXPECT_EQ(PointerEdges(input), (Edges{true, true, false}));
  EXPECT_EQ(input.pointerPosition(), Vector2(100, 200));
  // The touch count follows the held pointer: one while it is pressed, none once it is released.
  EXPECT_EQ(input.touchCount(), 1);

  input.QueuePointer(PointerAction::Drag, 110, 190);
  input.QueuePointer(PointerAction::Drag, 120, 180);
  engine.Step();
  EXPECT_EQ(PointerEdges(input), (Edges{false, true, false}));
  EXPECT_EQ(input.pointerPosition(), Vector2(120, 180)) << "the last drag of the frame wins";

  input.QueuePointer(PointerAction::Release, 125, 175);
  engine.Step();
  EXPECT_EQ(PointerEdges(input), (Edges{false, false, true}));
  EXPECT_EQ(input.pointerPosition(), Vector2(125, 175)) << "position is kept after release";
  EXPECT_EQ(input.touchCount(), 0);

  input.QueuePointer(PointerAction::Press, 5, 5);
  // The pointer follows the same rule as keys: both edges show in one frame, with nothing held at
  // its end.
  input.QueuePointer(PointerAction::Release, 6, 6);
  engine.Step();
  EXPECT_EQ(PointerEdges(input), (Edges{true, false, true}));
}

TEST_F(InputStateTest, TextIsPerFrame) {
  input.QueueText("he");
  // Two pieces queued before one Step are joined in order, giving "hello" and an accented letter.
  // That letter is two bytes in UTF-8, and both have to come through unchanged.
  input.QueueText("llo \xC3\xA9");
  engine.Step();
  EXPECT_EQ(input.inputString(), "hello \xC3\xA9");
  engine.Step();
  EXPECT_EQ(input.inputString(), "");
}

// Writes down each focus notice and, twice a frame, whether the Escape press is visible, so that a
// test can compare what components saw during a Step with what the input reports after it.
class FocusRecorder : public Component {
 public:
  std::vector<bool> focus;
  std::vector<bool> escapeDownSeen;  // in Update and LateUpdate of each frame

 protected:
  void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
  // Goes through Engine::Get() as a component would, so it depends on that being the test's own
  // engine.
  void Update() override { escapeDownSeen.push_back(Engine::Get().Service<InputState>().GetKeyDown(Key::Escape)); }
  void LateUpdate() override { escapeDownSeen.push_back(Engine::Get().Service<InputState>().GetKeyDown(Key::Escape)); }
};

TEST_F(InputStateTest, LosingFocusReleasesEverythingAndTellsComponents) {
  auto& recorder = engine.world().CreateObject("r").AddComponent<FocusRecorder>();
  input.QueueKey(Key::Escape, true);
  input.QueuePointer(PointerAction::Press, 10, 10);
  engine.Step();
  EXPECT_EQ(recorder.escapeDownSeen, (std::vector<bool>{true, true})) << "the whole frame sees the edge";

  // No release is queued for the key or the pointer. Both get their up edge from the loss of focus
  // itself, so nothing stays held while the window is away.
  input.QueueFocus(false);
  engine.Step();
  EXPECT_EQ(KeyEdges(input, Key::Escape), (Edges{false, false, true}));
  EXPECT_EQ(PointerEdges(input), (Edges{false, false, true}));
  EXPECT_FALSE(engine.device().focused);

  // The input is already unfocused, so only the return to focus gives a notice. Over the whole
  // test that makes two notices, not three.
  input.QueueFocus(false);  // no change, no second notice
  input.QueueFocus(true);
  engine.Step();
  EXPECT_TRUE(engine.device().focused);
  EXPECT_EQ(recorder.focus, (std::vector<bool>{false, true}));
}

TEST_F(InputStateTest, ScriptFramesCountFromTheNextStep) {
  // After these five frames, script frame 1 falls on the engine's sixth Step. Counting from the
  // engine's start would make the first four script frames already past.
  engine.StepFrames(5);  // the script's frame 1 is the first frame after it starts, not the engine's
  auto parsed = ParseInputScript(
      "1 press 10 20\n"
      "2 drag 15 25\n"
      "2 keydown f1\n"
      "4 release 15 30\n"
      "4 keyup f1\n"
      "4 text ok\n");
  ASSERT_TRUE(parsed.ok()) << parsed.ErrorText("script");
  // Both this drag and the script's press land in the next Step. As the script is applied second,
  // the position ends at (10, 20) and not at (1, 1).
  input.QueuePointer(PointerAction::Drag, 1, 1);  // a backend event of the same frame goes first
  input.PlayScript(std::move(parsed.script));
  EXPECT_TRUE(input.scriptPlaying());

  engine.Step();
  EXPECT_EQ(PointerEdges(input), (Edges{true, true, false}));
  EXPECT_EQ(input.pointerPosition(), Vector2(10, 20));
  engine.Step();
  EXPECT_EQ(input.pointerPosition(), Vector2(15, 25));
  EXPECT_EQ(KeyEdges(input, Key::F1), (Edges{true, true, false}));
  // Script frame 3 has no lines. The key stays held from frame 2, and the script still counts as
  // playing because frame 4 is to come.
  engine.Step();
  EXPECT_EQ(KeyEdges(input, Key::F1), (Edges{false, true, false}));
  EXPECT_TRUE(input.scriptPlaying());
  engine.Step();
  EXPECT_EQ(PointerEdges(input), (Edges{false, false, true}));
  EXPECT_EQ(KeyEdges(input, Key::F1), (Edges{false, false, true}));
  EXPECT_EQ(input.inputString(), "ok");
  // Playing ends in the same Step that applies the last events, so a caller waiting for the end
  // can already read their result.
  EXPECT_FALSE(input.scriptPlaying());
}

}  // namespace
}  // namespace qm
