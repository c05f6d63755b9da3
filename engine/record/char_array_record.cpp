/*
 * Reads and writes one char array as a binary record stream. The reader moves a single cursor
 * through the records, skips those that are not the root and keeps the text of the array whose id
 * matches the header's root id. Damage met after that array is complete becomes a repair note,
 * while earlier damage empties the result and returns an error. The writer emits a header, one
 * array and an end record. Lengths on both sides count UTF-16 units although the text is stored as
 * UTF-8, so each side walks the characters to count them.
 */
#include "engine/record/char_array_record.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/utf8.h"

namespace qm {

namespace {

// Record types of the stream.
enum RecordType : uint8_t {
  kSerializationHeader = 0,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kArraySinglePrimitive = 15,
};

// Primitive element types that matter here.
constexpr uint8_t kPrimitiveChar = 3;

// Bytes per element of a primitive array; 0 for Char (variable) and for
// types that cannot be array elements. Indexed by the primitive type.
constexpr uint8_t kPrimitiveSize[19] = {
    0,  // 0 (none)
    1,  // Boolean
    1,  // Byte
    0,  // Char: UTF-8, variable
    0,  // 4 (unused)
    0,  // Decimal: a string, not a fixed size
    8,  // Double
    2,  // Int16
    4,  // Int32
    8,  // Int64
    1,  // SByte
    4,  // Single
    8,  // TimeSpan
    8,  // DateTime
    2,  // UInt16
    4,  // UInt32
    8,  // UInt64
    0,  // Null
    0,  // String
};

// Binary array shapes: single dimension, with or without a lower bound.
constexpr uint8_t kArraySingle = 0;
constexpr uint8_t kArraySingleOffset = 3;
constexpr uint8_t kBinaryTypePrimitive = 0;

// Works for a single Run, since the cursor and flags are not reset. It keeps a pointer to the
// bytes without copying them, so they must outlive it.
class StreamReader {
 public:
  explicit StreamReader(std::string_view bytes)
      : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}

  CharArrayReadResult Run() {
    CharArrayReadResult result;
    bool read = ReadStream(result);
    if (!read && root_complete_) {
      // The text is whole; only what follows it is damaged.
      repairs_.push_back(error_.ToString());
      read = true;
    }
    if (read) {
      result.ok = true;
      // The first invalid byte adds the first repair, and a trailing-damage note can only come
      // later, so front() is the invalid UTF-8 note. Its count also covers bad bytes in char
      // arrays other than the root.
      if (invalid_bytes_ > 1) repairs_.front() += " (" + std::to_string(invalid_bytes_) + " bytes)";
      result.repairs = std::move(repairs_);
    } else {
      // The length is stored before the chars are read, so a failed root array can leave it set;
      // both values are cleared.
      result.text.clear();
      result.utf16_length = 0;
      result.error = error_;
    }
    return result;
  }

 private:
  static std::string At(size_t at, std::string_view message) {
    return RecordError{at, std::string(message)}.ToString();
  }

  // Returns false so that a caller can record the error and leave in one statement.
  bool Fail(size_t at, std::string message) {
    error_.offset = at;
    error_.message = std::move(message);
    return false;
  }

  // Cannot wrap around, because pos_ moves only after a check that keeps it at or below size_.
  size_t Remaining() const { return size_ - pos_; }

  bool Need(size_t n, const char* what) {
    if (Remaining() < n) return Fail(pos_, std::string("stream ends inside ") + what);
    return true;
  }

  // Byte and Int32 do no bounds check of their own; the caller must have made sure of the bytes
  // with Need.
  uint8_t Byte() { return data_[pos_++]; }

  int32_t Int32() {
    // Little-endian, assembled in unsigned arithmetic so that a high top byte does not shift into
    // a sign bit.
    uint32_t v = static_cast<uint32_t>(data_[pos_]) | static_cast<uint32_t>(data_[pos_ + 1]) << 8 |
                 static_cast<uint32_t>(data_[pos_ + 2]) << 16 | static_cast<uint32_t>(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return static_cast<int32_t>(v);
  }

  bool ReadInt32(int32_t& out, const char* what) {
    if (!Need(4, what)) return false;
    out = Int32();
    return true;
  }

  // A string prefixed by its byte length in 7-bit groups (at most 5 bytes).
  bool SkipLengthPrefixedString(const char* what) {
    const size_t start = pos_;
    uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
      // Shifts 0, 7, 14, 21 and 28 are the five allowed groups. Together they hold 35 bits, which
      // is why length is 64 bits wide and checked against the int32 range afterwards.
      if (shift > 28) return Fail(start, std::string("string length prefix too long in ") + what);
      if (!Need(1, what)) return false;
      uint8_t b = Byte();
      // Low group first: bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
      length |= static_cast<uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      return Fail(start, std::string("string length out of range in ") + what);
    }
    if (length > Remaining()) return Fail(start, std::string("string length exceeds the remaining bytes in ") + what);
    pos_ += static_cast<size_t>(length);
    return true;
  }

  // Reads `units` UTF-16 code units of UTF-8 chars; appends the bytes to out
  // when given.
  bool ReadChars(size_t units, std::string* out) {
    // Every unit takes at least one byte: reject impossible lengths before
    // anything is reserved.
    if (units > Remaining()) return Fail(pos_, "array length exceeds the remaining bytes");
    const size_t start = pos_;
    size_t left = units;
    while (left > 0) {
      if (pos_ == size_) return Fail(pos_, "stream ends inside the char array");
      if (data_[pos_] < 0x80) {
        ++pos_;
        --left;
        continue;
      }
      size_t n = Utf8SequenceLength(data_ + pos_, Remaining());
      if (n == 0) {
        // One bad byte costs one unit, as the writer's replacement does; the
        // reader of the text decides what it becomes.
        if (invalid_bytes_++ == 0) repairs_.push_back(At(pos_, "invalid UTF-8 in the char array"));
        ++pos_;
        --left;
        continue;
      }
      // A four-byte sequence is a surrogate pair in UTF-16 and costs two units; shorter ones cost
      // one. An ASCII letter followed by a four-byte character thus uses 3 units but 5 bytes.
      const size_t cost = n == 4 ? 2 : 1;
      if (cost > left) return Fail(pos_, "a surrogate pair crosses the end of the char array");
      pos_ += n;
      left -= cost;
    }
    // Copies the raw bytes, invalid ones included, so the text may be longer in bytes than its
    // unit count.
    if (out) out->assign(reinterpret_cast<const char*>(data_ + start), pos_ - start);
    return true;
  }

  // Elements of a primitive array of `length` elements.
  bool ReadPrimitiveElements(size_t type_at, uint8_t type, int32_t length, bool is_root, CharArrayReadResult& result) {
    if (is_root) {
      if (type != kPrimitiveChar) return Fail(type_at, "the root array is not a char array");
      result.utf16_length = static_cast<size_t>(length);
      if (!ReadChars(static_cast<size_t>(length), &result.text)) return false;
      // From here on, Run turns any failure into a repair instead of rejecting the stream.
      root_complete_ = true;
      return true;
    }
    if (type == kPrimitiveChar) return ReadChars(static_cast<size_t>(length), nullptr);
    // Types past the end of the table get size 0 and are refused along with those that have no
    // fixed size.
    const uint8_t size = type < sizeof kPrimitiveSize ? kPrimitiveSize[type] : 0;
    if (size == 0) return Fail(type_at, "invalid primitive type " + std::to_string(type) + " for an array");
    // Widened first: 2147483647 elements of 8 bytes would overflow 32 bits.
    const uint64_t bytes = static_cast<uint64_t>(length) * size;
    if (bytes > Remaining()) return Fail(pos_, "array length exceeds the remaining bytes");
    pos_ += static_cast<size_t>(bytes);
    return true;
  }

  // Checks an object id against the root; the root may appear only once.
  bool ClaimRoot(size_t at, int32_t object_id, bool& is_root) {
    // With a repeated root id the first array wins: it is already complete, so the failure below
    // ends up as a repair and its text stays untouched.
    is_root = object_id == root_id_;
    if (is_root && root_found_) return Fail(at, "two objects carry the root id");
    if (is_root) root_found_ = true;
    return true;
  }

  bool ReadArraySinglePrimitive(size_t record_at, CharArrayReadResult& result) {
    int32_t object_id, length;
    if (!ReadInt32(object_id, "ArraySinglePrimitive") || !ReadInt32(length, "ArraySinglePrimitive")) return false;
    // The cursor is already past the length, so stepping back 4 bytes reports where the field
    // starts. Negative values must stop here, before the cast to size_t makes them huge.
    if (length < 0) return Fail(pos_ - 4, "negative array length");
    if (!Need(1, "ArraySinglePrimitive")) return false;
    const size_t type_at = pos_;
    uint8_t type = Byte();
    bool is_root;
    if (!ClaimRoot(record_at, object_id, is_root)) return false;
    return ReadPrimitiveElements(type_at, type, length, is_root, result);
  }

  bool ReadBinaryArray(size_t record_at, CharArrayReadResult& result) {
    int32_t object_id, rank, length;
    if (!ReadInt32(object_id, "BinaryArray")) return false;
    if (!Need(1, "BinaryArray")) return false;
    const size_t shape_at = pos_;
    uint8_t shape = Byte();
    if (!ReadInt32(rank, "BinaryArray")) return false;
    // Rank 1 is what lets the code below read exactly one length and at most one lower bound.
    if ((shape != kArraySingle && shape != kArraySingleOffset) || rank != 1) {
      return Fail(shape_at, "unsupported BinaryArray shape (only single-dimension arrays are read)");
    }
    if (!ReadInt32(length, "BinaryArray")) return false;
    if (length < 0) return Fail(pos_ - 4, "negative array length");
    if (shape == kArraySingleOffset) {
      // Read only to move past it; the bound does not affect the text.
      int32_t lower_bound;
      if (!ReadInt32(lower_bound, "BinaryArray")) return false;
    }
    // Covers both the element kind and the primitive type byte read below.
    if (!Need(2, "BinaryArray")) return false;
    const size_t element_at = pos_;
    if (Byte() != kBinaryTypePrimitive) {
      return Fail(element_at, "unsupported BinaryArray element type (only primitive elements are read)");
    }
    const size_t type_at = pos_;
    uint8_t type = Byte();
    bool is_root;
    if (!ClaimRoot(record_at, object_id, is_root)) return false;
    return ReadPrimitiveElements(type_at, type, length, is_root, result);
  }

  bool ReadStream(CharArrayReadResult& result) {
    // One type byte plus four int32 fields, 1 + 4 * 4 = 17, so the reads up to the version need no
    // further checks.
    if (!Need(17, "the header record")) return false;
    if (Byte() != kSerializationHeader) return Fail(0, "not a record stream (expected a header record)");
    root_id_ = Int32();
    Int32();  // header id: not needed to find the root
    const int32_t major = Int32();
    const int32_t minor = Int32();
    if (major != 1 || minor != 0) {
      // Offset 9 is the major version: one type byte, then the root id and the header id at 4
      // bytes each.
      return Fail(9, "unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
    }
    while (true) {
      if (pos_ == size_) return Fail(pos_, "the stream ends without its end record");
      const size_t record_at = pos_;
      const uint8_t type = Byte();
      switch (type) {
        case kMessageEnd:
          if (!root_found_) return Fail(record_at, "no char array root object before the end record");
          // The root is complete by now, so Run reports extra bytes as a repair and still returns
          // the text.
          if (pos_ != size_) return Fail(pos_, "bytes after the end record");
          return true;
        case kBinaryLibrary: {
          int32_t library_id;
          if (!ReadInt32(library_id, "BinaryLibrary") || !SkipLengthPrefixedString("BinaryLibrary")) return false;
          break;
        }
        case kBinaryObjectString: {
          int32_t object_id;
          if (!ReadInt32(object_id, "BinaryObjectString")) return false;
          // Checked before the string is skipped, so the error names the real cause instead of a
          // missing root at the end record.
          if (object_id == root_id_) return Fail(record_at, "the root object is a string, not a char array");
          if (!SkipLengthPrefixedString("BinaryObjectString")) return false;
          break;
        }
        case kArraySinglePrimitive:
          if (!ReadArraySinglePrimitive(record_at, result)) return false;
          break;
        case kBinaryArray:
          if (!ReadBinaryArray(record_at, result)) return false;
          break;
        // Without knowing a record's layout its end cannot be found, so reading cannot go on past
        // it.
        default: return Fail(record_at, "unsupported record type " + std::to_string(type));
      }
    }
  }

  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
  int32_t root_id_ = 0;
  // Set when the root id is claimed, before its elements are read; root_complete_ follows only
  // once all its chars are in.
  bool root_found_ = false;
  RecordError error_;
  bool root_complete_ = false;
  size_t invalid_bytes_ = 0;
  std::vector<std::string> repairs_;
};

// Lowest byte first, the order Int32 reads: 300 becomes 2C 01 00 00, and -1 becomes four FF bytes.
void AppendInt32(std::string& out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
  out += static_cast<char>((v >> 16) & 0xFF);
  out += static_cast<char>((v >> 24) & 0xFF);
}

// Calls visit(valid_bytes, units) for every character; an invalid byte
// arrives as an empty view counting one unit (a replacement character).
template <typename Visit>
void ForEachChar(std::string_view text, Visit&& visit) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    size_t run = i;
    while (i < size && s[i] < 0x80) ++i;
    // ASCII runs go out in one call, where bytes and units are equal. An empty run must not be
    // visited, since an empty view means an invalid byte.
    if (i > run) visit(text.substr(run, i - run), i - run);
    if (i == size) break;
    size_t n = Utf8SequenceLength(s + i, size - i);
    if (n == 0) {
      visit(std::string_view(), 1);
      ++i;
    } else {
      visit(text.substr(i, n), n == 4 ? 2 : 1);
      i += n;
    }
  }
}

}  // namespace

std::string RecordError::ToString() const { return "byte " + std::to_string(offset) + ": " + message; }

CharArrayReadResult ReadCharArrayRecord(std::string_view bytes) { return StreamReader(bytes).Run(); }

// Goes over the text first to count units, because the length stands before the chars in the
// stream. Returns an empty string when the count does not fit the int32 length field.
std::string WriteCharArrayRecord(std::string_view text) {
  size_t units = 0;
  bool valid = true;
  ForEachChar(text, [&](std::string_view bytes, size_t n) {
    units += n;
    if (bytes.empty()) valid = false;
  });
  if (units > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return {};

  std::string out;
  // The records around the text take 17 + 10 + 1 = 28 bytes. Replacements grow one bad byte to
  // three, so the string may still have to grow.
  out.reserve(text.size() + 32);
  out += static_cast<char>(kSerializationHeader);
  AppendInt32(out, 1);   // root id
  AppendInt32(out, -1);  // header id
  AppendInt32(out, 1);   // major version
  AppendInt32(out, 0);   // minor version
  out += static_cast<char>(kArraySinglePrimitive);
  // Must equal the root id in the header, or the reader would skip this array and find no root.
  AppendInt32(out, 1);  // object id
  AppendInt32(out, static_cast<int32_t>(units));
  out += static_cast<char>(kPrimitiveChar);
  if (valid) {
    out += text;
  } else {
    ForEachChar(text, [&](std::string_view bytes, size_t) {
      if (bytes.empty()) {
        // The replacement character takes three bytes but one unit, matching what the first pass
        // counted for the bad byte.
        out += "\xEF\xBF\xBD";
      } else {
        out += bytes;
      }
    });
  }
  out += static_cast<char>(kMessageEnd);
  return out;
}

}  // namespace qm
