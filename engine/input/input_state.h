// The one input queue of the game: keys, typed text, the primary pointer and
// focus changes. Backends queue device events at any time; they take effect
// together at the start of the next frame (EarlyUpdate), so every component
// sees the same edges for a whole frame. Game code reads only this.
//
// Pointer positions are screen pixels with the origin at the bottom-left
// corner, x to the right and y up (the game's screen space). Backends flip the
// window's top-down y before queueing. One pointer only: a mouse, or the first
// finger on a touch screen (multi-touch is off).
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/input/key.h"

namespace qm {

class InputScript;

enum class PointerAction : uint8_t { Press, Drag, Release };

class InputState : public EngineSystem {
 public:
  InputState();
  ~InputState() override;

  // Queued for the next frame, applied in the order queued.
  void QueueKey(Key key, bool down);
  void QueueText(std::string_view utf8);
  void QueuePointer(PointerAction action, float x, float y);
  void QueueFocus(bool focused);

  // Replays a script: its frame 1 is the next frame stepped. Replaces a
  // script already playing. Its events are queued after what backends queued.
  void PlayScript(InputScript script);
  // A script is set and has events left.
  bool scriptPlaying() const;

  // Keys. "Down" and "Up" are the edges of this frame; a press and release
  // inside one frame report both edges, and held follows the last event.
  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;
  bool anyKeyDown() const { return !keyboardClaimed_ && keysDown_.any(); }
  bool backKeyDown() const { return GetKeyDown(kBackKey); }

  // UTF-8 text typed this frame (empty when none).
  const std::string& inputString() const { return keyboardClaimed_ ? noText_ : text_; }

  // While the keyboard is claimed (an open developer console), the game reads
  // no key and no typed text; the claimant reads them through the Raw forms,
  // which always answer.
  void SetKeyboardClaimed(bool claimed) { keyboardClaimed_ = claimed; }
  bool keyboardClaimed() const { return keyboardClaimed_; }
  bool RawKeyDown(Key key) const { return key < Key::Count && keysDown_[size_t(key)]; }
  const std::string& rawInputString() const { return text_; }

  // The primary pointer, with the same edge rules as keys.
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerDown() const { return pointerDown_; }
  bool pointerUp() const { return pointerUp_; }
  // Last known position (pixels, bottom-left origin); kept after release.
  Vector2 pointerPosition() const { return pointerPosition_; }
  // 1 while the pointer is held, else 0.
  int touchCount() const { return pointerHeld_ ? 1 : 0; }

  // Applies the queue: clears last frame's edges, then replays each event.
  // Losing focus releases every held key and the pointer (with Up edges), so
  // nothing stays stuck while the window is in the background.
  void OnEarlyUpdate(Engine& engine) override;

 private:
  enum class EventKind : uint8_t { Key, Text, Pointer, Focus };
  struct Event {
    EventKind kind = EventKind::Key;
    Key key = Key::None;
    bool flag = false;  // key down / focused
    PointerAction pointer = PointerAction::Press;
    float x = 0, y = 0;
    std::string text;
  };
  void Apply(const Event& event, Engine& engine);
  void SetKey(Key key, bool down);
  void ReleasePointer();

  std::vector<Event> queue_;
  std::vector<Event> applying_;
  std::unique_ptr<InputScript> script_;
  size_t scriptNext_ = 0;
  int64_t scriptFrame_ = 0;

  std::bitset<size_t(Key::Count)> keysHeld_, keysDown_, keysUp_;
  std::string text_;
  const std::string noText_;
  bool keyboardClaimed_ = false;
  Vector2 pointerPosition_;
  bool pointerHeld_ = false;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
};

}  // namespace qm
