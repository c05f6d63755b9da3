/*
 * Converts between keys and their text names through one constant table in which a key's numeric
 * value is its position. Both functions read that table, so a reordered or inserted key needs the
 * same change there, or the names after it shift.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>
#include <string>

namespace qm {
namespace {

// Indexed by Key; letters, digits and function keys are spelled out so the
// table reads as the list of names the console accepts.
constexpr std::array<std::string_view, size_t(Key::Count)> kNames = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "escape", "return", "space", "backspace", "tab",
    "up", "down", "left", "right",
    "backquote", "minus", "equals", "leftbracket", "rightbracket", "backslash", "semicolon", "quote", "comma",
    "period", "slash",
    "insert", "delete", "home", "end", "pageup", "pagedown",
    "leftshift", "rightshift", "leftctrl", "rightctrl", "leftalt", "rightalt",
    "keypad0", "keypad1", "keypad2", "keypad3", "keypad4", "keypad5", "keypad6", "keypad7", "keypad8", "keypad9",
    "keypadperiod", "keypaddivide", "keypadmultiply", "keypadminus", "keypadplus",
};

}  // namespace

std::string_view KeyName(Key key) {
  // The bound check covers Key::Count and larger values cast to Key.
  size_t index = size_t(key);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<Key> KeyFromName(std::string_view name) {
  // The longest name in the table, "keypadmultiply", has 14 characters, so longer input is turned
  // away before it is copied.
  if (name.empty() || name.size() > 16) return std::nullopt;
  std::string lower(name);
  // The cast matters for bytes above 127: std::tolower is undefined for negative arguments.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  // Starts at 1 so that None is never returned. "F1" becomes "f1" and matches position 37, which
  // is Key::F1.
  for (size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i] == lower) return Key(i);
  return std::nullopt;
}

}  // namespace qm
