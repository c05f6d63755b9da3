// UTF-8 checks shared by the readers of text from files and from players.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// Length of the valid UTF-8 sequence starting at `s` (1 to 4), or 0 when the
// bytes are not valid UTF-8 there: overlong forms, encoded surrogates, code
// points above U+10FFFF and truncated sequences are invalid.
size_t Utf8SequenceLength(const unsigned char* s, size_t available);

// Decodes the sequence at `s` (which must be valid, see above).
uint32_t Utf8Decode(const unsigned char* s, size_t length);

// Whether the whole text is valid UTF-8.
bool IsValidUtf8(std::string_view text);

// UTF-16 code units the text needs (a character beyond U+FFFF counts 2), or
// SIZE_MAX when it is not valid UTF-8.
size_t Utf16Length(std::string_view text);

// The text with every byte that is not part of valid UTF-8 replaced by
// U+FFFD (one replacement a byte); valid text comes back unchanged.
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace qm
