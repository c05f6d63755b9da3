/*
 * Checks, decodes and repairs UTF-8 text. Utf8SequenceLength judges the bytes at one position, and
 * the whole-text functions step through the text by the length it returns, treating 0 as invalid.
 */
#include "engine/core/utf8.h"

namespace qm {

size_t Utf8SequenceLength(const unsigned char* s, size_t available) {
  if (available == 0) return 0;
  unsigned char c = s[0];
  if (c < 0x80) return 1;
  size_t n;
  // The second byte's range narrows for the lead bytes that would allow
  // overlong forms, surrogates or code points past U+10FFFF.
  unsigned char lo = 0x80, hi = 0xBF;
  // 80 to BF are continuation bytes, and C0 and C1 could only start overlong forms, so none of
  // them can lead.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads of s[1] and beyond, which a truncated sequence does not have.
  if (available < n) return 0;
  if (s[1] < lo || s[1] > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if ((s[i] & 0xC0) != 0x80) return 0;
  return n;
}

// Joins the payload bits, six from each continuation byte: E2 82 AC gives 0x2000 + 0x80 + 0x2C =
// U+20AC.
uint32_t Utf8Decode(const unsigned char* s, size_t length) {
  switch (length) {
    case 1: return s[0];
    case 2: return (uint32_t(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    case 3: return (uint32_t(s[0] & 0x0F) << 12) | (uint32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    case 4:
      return (uint32_t(s[0] & 0x07) << 18) | (uint32_t(s[1] & 0x3F) << 12) | (uint32_t(s[2] & 0x3F) << 6) |
             (s[3] & 0x3F);
    default: return 0xFFFD;
  }
}

bool IsValidUtf8(std::string_view text) { return Utf16Length(text) != SIZE_MAX; }

size_t Utf16Length(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = Utf8SequenceLength(s + i, text.size() - i);
    if (n == 0) return SIZE_MAX;
    // Four-byte sequences are exactly the code points from U+10000 up, which need a surrogate
    // pair.
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8SequenceLength(s + i, text.size() - i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Moves on by one byte and tries again there: E2 82 41 becomes two replacements and then the
      // letter A.
      ++i;
    } else {
      out.append(text.data() + i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace qm
