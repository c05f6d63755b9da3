// Scripts of player input for headless runs: taps, drags, keys, typed text and
// focus changes at given frames, so a battle or a menu road replays exactly.
// The headless backend parses one and hands it to InputState::PlayScript.
//
// One event per line: "<frame> <action> [arguments]". Frames count from 1,
// the first frame stepped after the script starts, and never go back; several
// events may share a frame and apply in line order. "#" starts a comment line.
//   12 press 270 400      pointer down at x, y (pixels, origin bottom-left)
//   13 drag 270 380       pointer moves while held
//   20 release 270 300    pointer up
//   30 keydown escape     key by name (see KeyName)
//   31 keyup escape
//   40 text hello there   typed text: the rest of the line
//   50 focus lost         or "focus gained"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key.h"

namespace qm {

enum class ScriptAction : uint8_t { Press, Drag, Release, KeyDown, KeyUp, Text, FocusGained, FocusLost };

struct InputScriptEvent {
  int64_t frame = 1;
  ScriptAction action = ScriptAction::Press;
  float x = 0, y = 0;  // Press, Drag, Release
  Key key = Key::None;  // KeyDown, KeyUp
  std::string text;     // Text
  int line = 0;         // where it was written
};

struct InputScript {
  std::vector<InputScriptEvent> events;  // in frame order
};

struct InputScriptError {
  int line = 0;
  std::string message;
};

struct InputScriptParseResult {
  InputScript script;  // empty unless ok, so a damaged script never half-plays
  static constexpr size_t kNamedErrors = 20;
  std::vector<InputScriptError> errors;  // the first kNamedErrors bad lines
  size_t moreErrors = 0;                 // bad lines after those
  bool ok() const { return errors.empty(); }
  // "<source>:<line>: <message>" per error, one a line, then
  // "<source>: and N more bad lines" when there are more.
  std::string ErrorText(std::string_view source) const;
};

// Reports every bad line, not just the first (the first 20 by name). Besides syntax it checks that
// the pointer is pressed before a drag or release and not pressed twice, and
// that a key goes down before it goes up.
InputScriptParseResult ParseInputScript(std::string_view text);

}  // namespace qm
