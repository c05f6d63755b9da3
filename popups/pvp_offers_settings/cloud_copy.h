// The cloud copy of the profile as the cloud popup reads it: the text of
// another device is outside input, so it is checked before it is shown or
// loaded. Refused are texts too large, unreadable, not a finished profile or
// of a newer game; values outside what the game allows are repaired one by
// one (balances and levels held to their bounds, records without a table
// row dropped, an unreadable save time, a nickname the rules refuse is
// cleared so it is asked again, an emblem without a row becomes the first).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class UserData;

struct CloudCopy {
  // Null when there is no copy or it was refused.
  std::unique_ptr<UserData> user;
  // The checked copy as the profile's JSON: what a load writes, so the
  // profile loaded is exactly the one shown.
  std::string text;
  // Why the copy was refused; empty when it was taken (or there is none).
  std::string refusal;
  // The places repaired, as the profile reader names them.
  std::vector<std::string> repaired;

  CloudCopy();
  ~CloudCopy();
  CloudCopy(CloudCopy&&) noexcept;
  CloudCopy& operator=(CloudCopy&&) noexcept;
};

inline constexpr size_t kMaxCloudTextBytes = 1 << 20;

// Reads a cloud text without touching the game's state; "" is no copy.
CloudCopy ReadCloudCopy(std::string_view text);

// Whether a nickname may be shown as typed: valid UTF-8 with no blank, none
// of "!@#$%^*+=", no markup, control, zero-width or direction character,
// and its UTF-16 length within the tables' range.
bool IsAcceptableNickName(std::string_view name);

}  // namespace qm
