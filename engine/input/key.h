// Keyboard keys and their names. Backends translate device keys to Key; the
// developer console and input scripts name keys in text ("f1", "escape").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

enum class Key : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Escape, Return, Space, Backspace, Tab,
  Up, Down, Left, Right,
  Backquote, Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash,
  Insert, Delete, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  // The number pad (its Enter arrives as Return).
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus,
  Count,
};

// The key that backs out of screens and popups: Escape on desktop, which is
// also where the phone's back button arrives.
inline constexpr Key kBackKey = Key::Escape;

// Lower-case name: "a", "0", "f1", "escape", "backquote". Empty for None/Count.
std::string_view KeyName(Key key);
// The key of a name, any letter case; nullopt for unknown names (and "").
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace qm
