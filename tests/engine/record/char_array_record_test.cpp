/*
 * Checks the reader and writer of a record stream that carries one text as a char array: exact
 * bytes, other accepted layouts, damage refused with its byte offset, and damage survived with a
 * repair note. Streams are composed with Bytes, whose chained calls append in order, or come from
 * WriteCharArrayRecord, and then go through ReadCharArrayRecord. Its result is either ok with the
 * text, its UTF-16 length and the repairs, or a failure with an offset and a message. The length
 * field counts UTF-16 units while the text itself is UTF-8, so the two differ as soon as a
 * character is not ASCII.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/utf8.h"
#include "engine/record/char_array_record.h"

namespace qm {
namespace {

// Composes streams byte by byte, little-endian.
struct Bytes {
  std::string data;

  Bytes& U8(uint8_t v) {
    data += static_cast<char>(v);
    return *this;
  }
  Bytes& I32(int32_t v) {
    // The shift works on the unsigned value, so a negative number gives its two's complement
    // bytes: -1 becomes FF FF FF FF.
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& Raw(std::string_view s) {
    data += s;
    return *this;
  }
  // A string with its 7-bit-group length prefix.
  Bytes& Lps(std::string_view s) {
    size_t n = s.size();
    // The low seven bits go first, and the high bit is set while more groups follow: 200 becomes
    // C8 01. The loop body runs once even for 0, so an empty string still gets its one prefix
    // byte.
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      U8(n ? (b | 0x80) : b);
    } while (n);
    return Raw(s);
  }
  // Takes 17 bytes: the tag at 0, the root id at 1, the -1 at 5, major at 9 and minor at 13. The
  // first record after it therefore starts at 17, which the offsets expected below rely on.
  Bytes& Header(int32_t root = 1, int32_t major = 1, int32_t minor = 0) {
    return U8(0).I32(root).I32(-1).I32(major).I32(minor);
  }
  // The length is passed separately and not derived from the text, so a case can make the two
  // disagree. Placed right after the header, the tag is at 17, the id at 18, the length at 22, the
  // element type at 26 and the text at 27.
  Bytes& CharArray(int32_t id, int32_t length, std::string_view utf8) {
    return U8(15).I32(id).I32(length).U8(3).Raw(utf8);
  }
  Bytes& End() { return U8(11); }
};

std::string Hex(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Reading as unsigned char keeps bytes above 7F from turning into negative indexes into kHex.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// The size is given because the stream holds zero bytes, at which a plain literal would be cut
// off. It is 17 header bytes, 10 before the text, 2 of text and the end record, 30 in all.
const std::string kEmptyObjectStream("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00"
                                     "\x0F\x01\x00\x00\x00\x02\x00\x00\x00\x03\x7B\x7D\x0B",
                                     30);

TEST(CharArrayRecord, GoldenStreamReadsAndWritesBackIdentically) {
  CharArrayReadResult r = ReadCharArrayRecord(kEmptyObjectStream);
  ASSERT_TRUE(r.ok) << r.error.ToString();
  EXPECT_EQ(r.text, "{}");
  EXPECT_EQ(r.utf16_length, 2u);
  // Pins the writer's exact bytes, including its root id of 1. A change that reader and writer
  // make together would pass a round trip but fails here.
  EXPECT_EQ(Hex(WriteCharArrayRecord("{}")), Hex(kEmptyObjectStream));
}

TEST(CharArrayRecord, CharactersOutsideTheBmpCountTwo) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600
  std::string stream = WriteCharArrayRecord(emoji);
  // The length field says 2 although four text bytes follow, since the character is a surrogate
  // pair in UTF-16.
  EXPECT_EQ(Hex(stream), "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 "
                         "0F 01 00 00 00 02 00 00 00 03 F0 9F 98 80 0B");
  CharArrayReadResult r = ReadCharArrayRecord(stream);
  ASSERT_TRUE(r.ok) << r.error.ToString();
  EXPECT_EQ(r.text, emoji);
  EXPECT_EQ(r.utf16_length, 2u);

  const std::string mixed = "{\"nickName\":\"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"}";
  r = ReadCharArrayRecord(WriteCharArrayRecord(mixed));
  ASSERT_TRUE(r.ok) << r.error.ToString();
  EXPECT_EQ(r.text, mixed);
  EXPECT_EQ(r.utf16_length, Utf16Length(mixed));
  // The 13 units run from the opening brace to the quote before A. Then A, the two- and three-byte
  // characters count 1 each, the emoji 2, and the closing quote and brace 2, making 20.
  EXPECT_EQ(Utf16Length(mixed), 13u + 1 + 1 + 1 + 2 + 2);
}

TEST(CharArrayRecord, WriterReplacesInvalidUtf8) {
  struct Case {
    std::string text;
    size_t units;
    std::string written;
  };
  // Each invalid byte is replaced on its own, so three bad bytes become three U+FFFD: 3 units, but
  // 9 bytes once written. The literal holding FF is split because the b after it is a hex digit
  // and would be read as part of the escape.
  const Case cases[] = {
      {"", 0, ""},
      {"ab", 2, "ab"},
      {"a\xFF" "b", 3, "a\xEF\xBF\xBD" "b"},
      {"\xED\xA0\x80", 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // an encoded lone surrogate
      {"\xF0\x9F\x98", 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a cut-off sequence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.text));
    CharArrayReadResult r = ReadCharArrayRecord(WriteCharArrayRecord(c.text));
    ASSERT_TRUE(r.ok) << r.error.ToString();
    EXPECT_EQ(r.text, c.written);
    EXPECT_EQ(r.utf16_length, c.units);
  }
}

// Streams other writers produce are valid too, as long as the root is a char array.
TEST(CharArrayRecord, AcceptsOtherValidForms) {
  struct Case {
    const char* name;
    std::string stream;
    std::string text;
  };
  // The root is found by the id in the header, not by its place: with root 2, the arrays with ids
  // 1 and 4 and the string are read past. In the BinaryArray with a lower bound, shape 3 adds one
  // more number after the length, so 2 is the length and 5 the bound.
  const Case cases[] = {
      {"other ids", Bytes().Header(7).CharArray(7, 2, "hi").End().data, "hi"},
      {"library first", Bytes().Header().U8(12).I32(2).Lps("Some.Library, Version=1.0").CharArray(1, 1, "x").End().data, "x"},
      {"BinaryArray", Bytes().Header().U8(7).I32(1).U8(0).I32(1).I32(3).U8(0).U8(3).Raw("abc").End().data, "abc"},
      {"BinaryArray with lower bound",
       Bytes().Header().U8(7).I32(1).U8(3).I32(1).I32(2).I32(5).U8(0).U8(3).Raw("\xC3\xA9z").End().data,
       "\xC3\xA9z"},
      {"other objects beside the root",
       Bytes().Header(2).U8(15).I32(1).I32(2).U8(8).I32(5).I32(6).U8(6).I32(3).Lps("note")
           .CharArray(2, 2, "ok").U8(15).I32(4).I32(1).U8(3).Raw("z").End().data,
       "ok"},
      {"empty text", Bytes().Header().CharArray(1, 0, "").End().data, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharArrayReadResult r = ReadCharArrayRecord(c.stream);
    ASSERT_TRUE(r.ok) << r.error.ToString();
    EXPECT_EQ(r.text, c.text);
  }
}

// The offset names the field at fault rather than the start of its record: a negative length is
// reported at 22, the length field, but one too large for the stream at 27, where the missing text
// would begin. A missing root is noticed only at the end record, here at 29.
TEST(CharArrayRecord, RejectsDamagedStreamsWithTheirOffset) {
  struct Case {
    const char* name;
    std::string stream;
    size_t offset;
    const char* message_part;
  };
  // Length 1 with a four-byte character is refused because the count would end between the two
  // halves of its pair. The huge library name's prefix FF FF FF 07 decodes to 16777215 with no
  // bytes behind it, and the endless prefix still has its high bit set in the fifth byte.
  const Case cases[] = {
      {"empty", "", 0, "header"},
      {"not a header", Bytes().U8(1).I32(1).I32(-1).I32(1).I32(0).End().data, 0, "header"},
      {"version", Bytes().Header(1, 2, 0).CharArray(1, 2, "{}").End().data, 9, "version"},
      {"oversized length", Bytes().Header().CharArray(1, 0x7FFFFFFF, "{}").End().data, 27, "remaining bytes"},
      {"negative length", Bytes().Header().CharArray(1, -1, "").End().data, 22, "negative"},
      {"no root", Bytes().Header(1).CharArray(2, 2, "{}").End().data, 29, "no char array root"},
      {"root not char", Bytes().Header().U8(15).I32(1).I32(1).U8(8).I32(5).End().data, 26, "not a char array"},
      {"root is a string", Bytes().Header().U8(6).I32(1).Lps("{}").End().data, 17, "string"},
      {"unknown record", Bytes().Header().U8(16).data, 17, "record type 16"},
      {"a header inside", Bytes().Header().CharArray(2, 1, "a").Header().End().data, 28, "record type 0"},
      {"class record", Bytes().Header().U8(5).I32(1).data, 17, "record type 5"},
      {"pair crosses the end", Bytes().Header().CharArray(1, 1, "\xF0\x9F\x98\x80").End().data, 27, "surrogate pair"},
      {"huge library name", Bytes().Header().U8(12).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).data, 22,
       "remaining bytes"},
      {"endless length prefix", Bytes().Header().U8(12).I32(2).Raw("\x80\x80\x80\x80\x80\x01").data, 22,
       "prefix too long"},
      {"wide non-root array", Bytes().Header().U8(15).I32(2).I32(0x7FFFFFFF).U8(9).End().data, 27, "remaining bytes"},
      {"bad primitive type", Bytes().Header().U8(15).I32(2).I32(1).U8(18).End().data, 26, "primitive type 18"},
      {"jagged BinaryArray", Bytes().Header().U8(7).I32(1).U8(1).I32(1).I32(1).U8(0).U8(3).Raw("a").End().data,
       22, "shape"},
      {"object BinaryArray", Bytes().Header().U8(7).I32(1).U8(0).I32(1).I32(1).U8(2).End().data, 31,
       "element type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharArrayReadResult r = ReadCharArrayRecord(c.stream);
    ASSERT_FALSE(r.ok);
    // A refused stream must not hand out part of its text.
    EXPECT_TRUE(r.text.empty());
    EXPECT_EQ(r.error.offset, c.offset) << r.error.ToString();
    EXPECT_NE(r.error.message.find(c.message_part), std::string::npos) << r.error.message;
  }
}

// Once the whole text has been read, damage after it costs nothing of it;
// bytes that are not UTF-8 stay in the text for its reader, each one unit.
TEST(CharArrayRecord, DamageAfterTheWholeTextAndBadBytesInsideItKeepTheText) {
  struct Case {
    const char* name;
    std::string stream;
    std::string text;
    const char* repair;  // "" for none
  };
  // Where the length is one too long, the end record's byte 0B is taken as the third char, so the
  // stream then has no end record and that is the repair noted. With two roots the first one's
  // text is kept.
  const Case cases[] = {
      {"sound", Bytes().Header().CharArray(1, 2, "{}").End().data, "{}", ""},
      {"no end record", Bytes().Header().CharArray(1, 2, "{}").data, "{}", "byte 29: the stream ends without its end record"},
      {"bytes after the end", Bytes().Header().CharArray(1, 2, "{}").End().Raw("junk").data, "{}",
       "byte 30: bytes after the end record"},
      {"garbage instead of the end", Bytes().Header().CharArray(1, 2, "{}").U8(0x7D).data, "{}", "record type 125"},
      // The end record read as the text's last char: the text's reader sees the damage.
      {"length one too long", Bytes().Header().CharArray(1, 3, "{}").End().data, "{}\x0B", "without its end record"},
      {"a second root after it", Bytes().Header().CharArray(1, 1, "a").CharArray(1, 1, "b").End().data, "a",
       "two objects"},
      {"one bad byte", Bytes().Header().CharArray(1, 2, "a\xFF").End().data, "a\xFF",
       "byte 28: invalid UTF-8 in the char array"},
      {"an overlong form", Bytes().Header().CharArray(1, 3, "\xC0\x80z").End().data, "\xC0\x80z", "invalid UTF-8"},
      {"three bad bytes", Bytes().Header().CharArray(1, 4, "\xFF\xFEx\xFD").End().data, "\xFF\xFEx\xFD", "(3 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharArrayReadResult r = ReadCharArrayRecord(c.stream);
    ASSERT_TRUE(r.ok) << r.error.ToString();
    EXPECT_EQ(r.text, c.text);
    if (*c.repair == 0) {
      EXPECT_TRUE(r.repairs.empty());
    } else {
      // Bad bytes share one note that carries their count, so even three of them give a single
      // repair.
      ASSERT_EQ(r.repairs.size(), 1u);
      EXPECT_NE(r.repairs[0].find(c.repair), std::string::npos) << r.repairs[0];
    }
    // Written again, the bad bytes become U+FFFD of the same length.
    CharArrayReadResult again = ReadCharArrayRecord(WriteCharArrayRecord(r.text));
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.repairs.empty());
    EXPECT_EQ(again.text, ReplaceInvalidUtf8(r.text));
    // A bad byte and the U+FFFD that replaces it both count as one unit. C0 80 z is 3 units before
    // and after, though its bytes grow from 3 to 7.
    EXPECT_EQ(again.utf16_length, r.utf16_length);
  }
}

TEST(CharArrayRecord, EveryTruncationInsideTheTextIsRejected) {
  const std::string stream = WriteCharArrayRecord("{\"n\":\"\xF0\x9F\x98\x80\xC3\xA9\"}");
  // Cut anywhere but the end record, the text is not whole.
  for (size_t cut = 0; cut + 1 < stream.size(); ++cut) {
    CharArrayReadResult r = ReadCharArrayRecord(std::string_view(stream).substr(0, cut));
    EXPECT_FALSE(r.ok) << "cut at " << cut;
    EXPECT_LE(r.error.offset, cut);
  }
  // Without only its last byte, the end record, the stream still reads, with one repair.
  CharArrayReadResult noEnd = ReadCharArrayRecord(std::string_view(stream).substr(0, stream.size() - 1));
  EXPECT_TRUE(noEnd.ok);
  EXPECT_EQ(noEnd.repairs.size(), 1u);
  EXPECT_TRUE(ReadCharArrayRecord(stream).ok);
}

TEST(CharArrayRecord, GarbageIsRejectedWithoutCrashing) {
  // A fixed seed makes a failing round repeat on every run.
  uint32_t state = 99;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    // Taken from bits 16 to 23, because the low bits of such a generator repeat after very few
    // steps.
    return static_cast<uint8_t>(state >> 16);
  };
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const size_t size = next() % 64;
    for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(next());
    // Half the rounds keep a valid header so the record loop is exercised.
    if (round % 2 == 0) bytes = kEmptyObjectStream.substr(0, 17) + bytes;
    CharArrayReadResult r = ReadCharArrayRecord(bytes);
    // Random bytes may happen to form a readable stream, so success is allowed. A failure has to
    // point inside the stream or at its end.
    if (!r.ok) {
      EXPECT_LE(r.error.offset, bytes.size());
    }
  }
}

}  // namespace
}  // namespace qm
