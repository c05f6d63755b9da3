/*
 * Turns script text into a list of input events, one line at a time. ParseInputScript hands each
 * line to a LineParser, which takes tokens off the front of a string view, checks them against
 * what earlier lines left held, and either appends an event or records one error. A rejected line
 * leaves the held state and the last frame as they were, so later lines are judged against
 * accepted ones only. A single error empties the event list at the end.
 */
#include "engine/input/input_script.h"

#include <bitset>
#include <charconv>
#include <cmath>

namespace qm {
namespace {

// Carriage return counts as space, so lines ending in CRLF parse like lines ending in LF.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits off the next whitespace-separated token; `rest` keeps what follows.
std::string_view NextToken(std::string_view& rest) {
  size_t start = 0;
  while (start < rest.size() && IsSpace(rest[start])) ++start;
  size_t end = start;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  std::string_view token = rest.substr(start, end - start);
  // With nothing left, both the token and `rest` come out empty, which callers report as a missing
  // argument.
  rest.remove_prefix(end);
  return token;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The number must fill the whole token, so "12px" and an empty token fail. from_chars also accepts
// "inf" and "nan", which the isfinite test turns away.
bool ParseFloat(std::string_view token, float& out) {
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  return ec == std::errc() && end == token.data() + token.size() && std::isfinite(out);
}

// A token as a message quotes it: at most a short piece of a long one.
std::string Shown(std::string_view token) {
  constexpr size_t kShown = 40;
  return token.size() <= kShown ? std::string(token) : std::string(token.substr(0, kShown)) + "...";
}

// Holds what one line must know of those before it: the last accepted frame, and whether the
// pointer and each key are down at that point of the script.
struct LineParser {
  explicit LineParser(InputScriptParseResult& r) : result(r) {}
  InputScriptParseResult& result;
  int line = 0;
  int64_t lastFrame = 1;
  bool pointerHeld = false;
  std::bitset<size_t(Key::Count)> keysHeld;

  // The first bad lines are named; the rest are only counted, so a huge
  // broken script cannot flood the log.
  void Error(std::string message) {
    if (result.errors.size() < InputScriptParseResult::kNamedErrors) {
      result.errors.push_back({line, std::move(message)});
    } else {
      // With 25 bad lines, 20 are named and this ends at 5.
      ++result.moreErrors;
    }
  }

  void Parse(std::string_view text) {
    std::string_view rest = text;
    std::string_view frameToken = NextToken(rest);
    // Blank and comment lines yield neither an event nor an error.
    if (frameToken.empty() || frameToken.front() == '#') return;

    InputScriptEvent event;
    event.line = line;
    auto [end, ec] = std::from_chars(frameToken.data(), frameToken.data() + frameToken.size(), event.frame);
    // A number too large for the frame type sets `ec` as well, so it gets this same message.
    if (ec != std::errc() || end != frameToken.data() + frameToken.size()) {
      Error("expected a frame number, found '" + Shown(frameToken) + "'");
      return;
    }
    if (event.frame < 1) {
      Error("frame " + std::string(frameToken) + " is before frame 1");
      return;
    }
    // An equal frame passes: after frame 12, another 12 is accepted and 11 is refused.
    if (event.frame < lastFrame) {
      Error("frame " + std::to_string(event.frame) + " is earlier than frame " + std::to_string(lastFrame) + " above");
      return;
    }

    std::string_view action = NextToken(rest);
    if (action == "press" || action == "drag" || action == "release") {
      event.action = action == "press" ? ScriptAction::Press : action == "drag" ? ScriptAction::Drag : ScriptAction::Release;
      std::string_view xs = NextToken(rest), ys = NextToken(rest);
      if (!ParseFloat(xs, event.x) || !ParseFloat(ys, event.y)) {
        Error(std::string(action) + " needs x and y as numbers");
        return;
      }
      if (event.x < 0 || event.y < 0) {
        Error(std::string(action) + " position must not be negative (pixels from the bottom-left)");
        return;
      }
      // Runs before the held state is touched, so a line with stray words after it changes
      // nothing.
      if (!ExpectEnd(rest, action)) return;
      if (event.action == ScriptAction::Press && pointerHeld) {
        Error("press while the pointer is already pressed");
        return;
      }
      if (event.action != ScriptAction::Press && !pointerHeld) {
        Error(std::string(action) + " while the pointer is not pressed");
        return;
      }
      // A drag gets here only with the pointer already held, so it keeps the flag true.
      pointerHeld = event.action != ScriptAction::Release;
    } else if (action == "keydown" || action == "keyup") {
      event.action = action == "keydown" ? ScriptAction::KeyDown : ScriptAction::KeyUp;
      std::string_view name = NextToken(rest);
      std::optional<Key> key = KeyFromName(name);
      if (!key) {
        Error(name.empty() ? std::string(action) + " needs a key name" : "unknown key '" + Shown(name) + "'");
        return;
      }
      if (!ExpectEnd(rest, action)) return;
      event.key = *key;
      bool down = event.action == ScriptAction::KeyDown;
      // One comparison catches both mistakes: keydown on a held key (true and true) and keyup on a
      // key that is up (false and false).
      if (keysHeld[size_t(*key)] == down) {
        Error("key '" + std::string(KeyName(*key)) + (down ? "' is already down" : "' is not down"));
        return;
      }
      keysHeld[size_t(*key)] = down;
    } else if (action == "text") {
      event.action = ScriptAction::Text;
      // Takes the raw remainder instead of tokens, so inner and trailing spaces survive and "#" is
      // typed like any other character. Only one separator goes: two spaces after "text" leave one
      // in front of the typed characters.
      std::string_view typed = rest;
      if (!typed.empty() && IsSpace(typed.front())) typed.remove_prefix(1);  // the separator only
      while (!typed.empty() && typed.back() == '\r') typed.remove_suffix(1);
      if (typed.empty()) {
        Error("text needs the characters typed");
        return;
      }
      event.text = std::string(typed);
    } else if (action == "focus") {
      std::string_view state = NextToken(rest);
      if (state == "gained") {
        event.action = ScriptAction::FocusGained;
      } else if (state == "lost") {
        event.action = ScriptAction::FocusLost;
      } else {
        Error("focus needs 'gained' or 'lost'");
        return;
      }
      if (!ExpectEnd(rest, action)) return;
      // Losing focus lets go of everything (as InputState does).
      if (event.action == ScriptAction::FocusLost) {
        pointerHeld = false;
        keysHeld.reset();
      }
    } else if (action.empty()) {
      Error("expected an action after the frame");
      return;
    } else {
      Error("unknown action '" + Shown(action) + "'");
      return;
    }
    lastFrame = event.frame;
    result.script.events.push_back(std::move(event));
  }

  // Lets a comment follow the arguments, as in "20 release 270 300 # let go". Both views are
  // copies, so the caller's `rest` is not consumed.
  bool ExpectEnd(std::string_view rest, std::string_view action) {
    std::string_view extra = Trim(rest);
    if (extra.empty() || extra.front() == '#') return true;
    Error("unexpected '" + Shown(extra) + "' after " + std::string(action));
    return false;
  }
};

}  // namespace

std::string InputScriptParseResult::ErrorText(std::string_view source) const {
  std::string out;
  for (const InputScriptError& e : errors) {
    out.append(source).append(":").append(std::to_string(e.line)).append(": ").append(e.message).append("\n");
  }
  if (moreErrors > 0) {
    out.append(source).append(": and ").append(std::to_string(moreErrors)).append(" more bad lines\n");
  }
  return out;
}

InputScriptParseResult ParseInputScript(std::string_view text) {
  InputScriptParseResult result;
  LineParser parser(result);
  size_t pos = 0;
  // The `<=` gives the piece after the last newline its own pass, even when empty. For "a\n" the
  // passes start at 0 and 2, then `pos` becomes 3 and the loop ends.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++parser.line;
    parser.Parse(text.substr(pos, end - pos));
    pos = end + 1;
  }
  if (!result.ok()) result.script.events.clear();
  return result;
}

}  // namespace qm
