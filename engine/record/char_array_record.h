// The profile file's binary wrapping: a text stored as one char array in a
// binary record stream (header record, array record, end record). Used by
// profile storage; the text itself is the profile's compact JSON.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct RecordError {
  size_t offset = 0;     // byte offset into the stream where reading failed
  std::string message;   // e.g. "array length exceeds the remaining bytes"

  // "byte N: message".
  std::string ToString() const;
};

struct CharArrayReadResult {
  bool ok = false;
  std::string text;            // exactly the bytes stored in the array (UTF-8 but for the damage below)
  size_t utf16_length = 0;     // the array's Length: UTF-16 code units
  RecordError error;           // meaningful when !ok
  // Damage read past, each "byte N: what": bytes of the array that are not
  // UTF-8 (left in `text`, each counting one unit, as the writer's U+FFFD
  // does), and whatever follows the whole array and cannot be read (a
  // missing end record, bytes after it). Empty for a sound stream.
  std::vector<std::string> repairs;

  explicit operator bool() const { return ok; }
};

// Reads a stream whose root object is a char array: a header record, then
// the array (ArraySinglePrimitive of Char, or a single-dimension BinaryArray
// of primitive Char), optionally beside library records, strings and other
// primitive arrays, then the end marker and nothing after it. Once the whole
// array has been read, damage after it no longer loses the text: it is
// listed in `repairs`. Damage before is reported with its byte offset;
// nothing is allocated beyond what the remaining bytes can hold.
CharArrayReadResult ReadCharArrayRecord(std::string_view bytes);

// The exact stream the game writes for `text` (UTF-8): root and object id 1,
// version 1.0, Length in UTF-16 code units (a character outside the BMP counts
// 2). Invalid UTF-8 sequences are written as U+FFFD. Returns an empty string
// when the text has more than INT32_MAX code units (a valid stream never is empty).
std::string WriteCharArrayRecord(std::string_view text);

}  // namespace qm
