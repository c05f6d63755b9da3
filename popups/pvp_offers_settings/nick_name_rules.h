// What a player may call themselves, and how a name is shown. A name is
// refused when it holds a blank or one of ! @ # $ % ^ * + =, markup's angle
// brackets, a line break, tab or other control, a zero-width or bidi
// formatting character, bytes that are not UTF-8, or a character the game's
// font cannot draw; its length counts UTF-16 units against the range of
// "DefineValueList_NICKNAME_RANGE". Every label showing a name shows it
// with markup off, so a typed or loaded "<color=...>" stays literal text.
#pragma once

#include <string_view>

namespace qm {

class Label;

namespace NickNameRules {

struct Range {
  int shortest = 2;
  int longest = 12;
};

// The tuning range; a missing or malformed row is logged once and 2..12 used.
Range CurrentRange();
// True when the text holds a character a name may not (see above).
bool HasForbiddenCharacter(std::string_view text);
// True when the UTF-16 length lies inside the range, both ends included.
bool HasAllowedLength(std::string_view text, const Range& range);
// Neither forbidden characters nor a length outside the range, and not empty.
bool IsValid(std::string_view text, const Range& range);

// Puts a name into a label as plain text.
void ShowNickName(Label& label, std::string_view name);

}  // namespace NickNameRules
}  // namespace qm
