/*
 * Collects input as queued events and applies them once a frame to the state the getters read. The
 * Queue calls only append; OnEarlyUpdate clears the one-frame flags and text, queues the script
 * events that are due, then sends everything through Apply in order. Held keys and the held
 * pointer carry over between frames.
 */
#include "engine/input/input_state.h"

#include "engine/input/input_script.h"

namespace qm {

InputState::InputState() = default;
InputState::~InputState() = default;

void InputState::QueueKey(Key key, bool down) {
  // Keeps both ends of the range out of the queue, so SetKey can index its bitsets unchecked.
  if (key == Key::None || key >= Key::Count) return;
  Event e;
  e.kind = EventKind::Key;
  e.key = key;
  e.flag = down;
  queue_.push_back(std::move(e));
}

void InputState::QueueText(std::string_view utf8) {
  if (utf8.empty()) return;
  Event e;
  e.kind = EventKind::Text;
  e.text = std::string(utf8);
  queue_.push_back(std::move(e));
}

void InputState::QueuePointer(PointerAction action, float x, float y) {
  Event e;
  e.kind = EventKind::Pointer;
  e.pointer = action;
  e.x = x;
  e.y = y;
  queue_.push_back(std::move(e));
}

void InputState::QueueFocus(bool focused) {
  Event e;
  e.kind = EventKind::Focus;
  e.flag = focused;
  queue_.push_back(std::move(e));
}

// Replaces a script still playing. The counter is raised before it is compared, so frame 1 events
// apply in the next OnEarlyUpdate.
void InputState::PlayScript(InputScript script) {
  script_ = std::make_unique<InputScript>(std::move(script));
  scriptNext_ = 0;
  scriptFrame_ = 0;
}

bool InputState::scriptPlaying() const { return script_ && scriptNext_ < script_->events.size(); }

// A claimed keyboard only hides keys from these three getters; SetKey goes on tracking them, so a
// key still held shows again once the claim ends.
bool InputState::GetKey(Key key) const { return !keyboardClaimed_ && key < Key::Count && keysHeld_[size_t(key)]; }
bool InputState::GetKeyDown(Key key) const { return !keyboardClaimed_ && RawKeyDown(key); }
bool InputState::GetKeyUp(Key key) const { return !keyboardClaimed_ && key < Key::Count && keysUp_[size_t(key)]; }

void InputState::OnEarlyUpdate(Engine& engine) {
  keysDown_.reset();
  keysUp_.reset();
  text_.clear();
  pointerDown_ = false;
  pointerUp_ = false;

  if (script_) {
    ++scriptFrame_;
    const auto& events = script_->events;
    // Due events join the queue behind input that is already waiting, and are applied in this same
    // update.
    for (; scriptNext_ < events.size() && events[scriptNext_].frame <= scriptFrame_; ++scriptNext_) {
      const InputScriptEvent& s = events[scriptNext_];
      switch (s.action) {
        case ScriptAction::Press: QueuePointer(PointerAction::Press, s.x, s.y); break;
        case ScriptAction::Drag: QueuePointer(PointerAction::Drag, s.x, s.y); break;
        case ScriptAction::Release: QueuePointer(PointerAction::Release, s.x, s.y); break;
        case ScriptAction::KeyDown: QueueKey(s.key, true); break;
        case ScriptAction::KeyUp: QueueKey(s.key, false); break;
        case ScriptAction::Text: QueueText(s.text); break;
        case ScriptAction::FocusGained: QueueFocus(true); break;
        case ScriptAction::FocusLost: QueueFocus(false); break;
      }
    }
  }

  // Swap first: a focus listener may queue input, which then waits a frame.
  applying_.clear();
  std::swap(applying_, queue_);
  for (const Event& e : applying_) Apply(e, engine);
}

void InputState::Apply(const Event& e, Engine& engine) {
  switch (e.kind) {
    case EventKind::Key: SetKey(e.key, e.flag); break;
    case EventKind::Text: text_ += e.text; break;
    case EventKind::Pointer:
      pointerPosition_ = {e.x, e.y};
      if (e.pointer == PointerAction::Press) {
        // A press and release within one frame leave both pointerDown_ and pointerUp_ set with
        // pointerHeld_ false, so a quick tap is still seen.
        if (!pointerHeld_) pointerDown_ = true;
        pointerHeld_ = true;
      } else if (e.pointer == PointerAction::Release) {
        ReleasePointer();
      }
      break;
    case EventKind::Focus:
      if (!e.flag) {
        // Releasing through SetKey gives each held key its up flag for this frame.
        for (size_t k = 1; k < size_t(Key::Count); ++k)
          if (keysHeld_[k]) SetKey(Key(k), false);
        ReleasePointer();
      }
      // Listeners hear only a real change, and by then the keys and pointer are already released.
      if (engine.device().focused != e.flag) {
        engine.device().focused = e.flag;
        engine.world().BroadcastFocus(e.flag);
      }
      break;
  }
}

// Flags are set only on a change, so a repeated down event for a held key does not count as a new
// press.
void InputState::SetKey(Key key, bool down) {
  size_t k = size_t(key);
  if (down && !keysHeld_[k]) keysDown_[k] = true;
  if (!down && keysHeld_[k]) keysUp_[k] = true;
  keysHeld_[k] = down;
}

void InputState::ReleasePointer() {
  if (pointerHeld_) pointerUp_ = true;
  pointerHeld_ = false;
}

}  // namespace qm
