// JSON values for every data file the game reads or writes: tables, templates,
// scenes, behaviour trees and the profile. Objects keep their members in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qm {

// Int holds every integer that fits int64; UInt only those above INT64_MAX.
// Float is a 32-bit value written in the shortest form that reads back to the
// same float; parsing never produces it (fractions and exponents read as Double).
enum class JsonKind : uint8_t { Null, Bool, Int, UInt, Float, Double, String, Array, Object };

// "null", "bool", "integer", "number", "string", "array" or "object", for messages.
std::string_view JsonKindName(JsonKind kind);

struct JsonMember;

class JsonValue {
 public:
  JsonValue() noexcept {}
  JsonValue(std::nullptr_t) noexcept {}
  JsonValue(bool value);
  template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  JsonValue(T value) {
    if constexpr (std::is_signed_v<T>) {
      SetInt(static_cast<int64_t>(value));
    } else {
      SetUInt(static_cast<uint64_t>(value));
    }
  }
  JsonValue(float value);
  JsonValue(double value);
  JsonValue(const char* value);
  JsonValue(std::string_view value);
  JsonValue(std::string value);

  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&& other) noexcept;
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;
  ~JsonValue() {
    if (OwnsHeap()) Release();
  }

  static JsonValue MakeArray();
  static JsonValue MakeObject();

  JsonKind Kind() const { return static_cast<JsonKind>(raw_[0]); }
  bool IsNull() const { return Kind() == JsonKind::Null; }
  bool IsBool() const { return Kind() == JsonKind::Bool; }
  bool IsInteger() const { return Kind() == JsonKind::Int || Kind() == JsonKind::UInt; }
  bool IsNumber() const;
  bool IsString() const { return Kind() == JsonKind::String; }
  bool IsArray() const { return Kind() == JsonKind::Array; }
  bool IsObject() const { return Kind() == JsonKind::Object; }

  // Conversions give `fallback` for null and for values of another kind.
  // Numbers convert between each other: integers exactly when in range,
  // floating values truncated toward zero when in range (else fallback).
  bool AsBool(bool fallback = false) const;
  int AsInt(int fallback = 0) const;
  int64_t AsInt64(int64_t fallback = 0) const;
  uint64_t AsUInt64(uint64_t fallback = 0) const;
  float AsFloat(float fallback = 0) const;
  double AsDouble(double fallback = 0) const;
  // The view lives while this value is neither changed nor moved (adding to
  // the array or object holding it may move it).
  std::string_view AsString(std::string_view fallback = {}) const;

  // Elements of an array or members of an object; 0 for anything else.
  size_t Size() const;
  bool Empty() const { return Size() == 0; }

  // Arrays. Out of range or not an array gives null.
  const JsonValue& operator[](size_t index) const;
  // Keeps v[0] from reading as a null name; negative gives null.
  const JsonValue& operator[](int index) const;
  std::span<const JsonValue> Items() const;
  std::span<JsonValue> Items();
  // Turns null into an empty array first; returns the stored element.
  JsonValue& Push(JsonValue value);

  // Objects. Lookups find the first member of that name; absent (or not an
  // object) gives null. Wide objects build a hash index on their first
  // lookup (safe from several threads), so lookups stay O(1).
  const JsonValue& operator[](std::string_view name) const;
  const JsonValue& operator[](const char* name) const { return (*this)[std::string_view(name)]; }
  const JsonValue* Find(std::string_view name) const;  // nullptr when absent
  JsonValue* Find(std::string_view name);
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // Every member in order, duplicates included. Through the mutable span
  // change values only: renaming a member would break lookups.
  std::span<const JsonMember> Members() const;
  std::span<JsonMember> Members();
  // Replaces the first member named `name` or appends one. Turns null into an
  // empty object first; returns the stored value.
  JsonValue& Set(std::string_view name, JsonValue value);
  // Appends a member even if the name is taken (readers see the first one).
  JsonValue& Add(std::string_view name, JsonValue value);
  // Names that occur more than once, each listed once, in order of first occurrence.
  std::vector<std::string_view> DuplicateNames() const;

  // Deep equality. Integers compare by value across Int/UInt, Float and
  // Double by their double value; objects member by member in order.
  bool operator==(const JsonValue& other) const;

 private:
  friend class JsonParser;
  struct ArrayBlock;
  struct ObjectBlock;

  void SetInt(int64_t value) noexcept;
  void SetUInt(uint64_t value) noexcept;
  void SetString(std::string_view value);
  bool OwnsHeap() const {
    return Kind() == JsonKind::Array || Kind() == JsonKind::Object ||
           (Kind() == JsonKind::String && raw_[1] == kLongString);
  }
  void Release() noexcept;  // frees the heap part; leaves the value null
  void MoveFrom(JsonValue&& other) noexcept;  // into a null value
  void EnsureObject();
  void IndexMember(size_t member);
  ArrayBlock* Array() const;
  ObjectBlock* Object() const;

  // Sixteen bytes, no pointers into itself, so values relocate by copying
  // and wide tables stay compact: byte 0 is the kind; strings up to 14 bytes
  // live in bytes 2-15 with their size in byte 1 (kLongString marks a heap
  // string); other kinds keep their number or heap pointer in bytes 8-15.
  static constexpr unsigned char kLongString = 0xFF;
  static constexpr size_t kShortStringMax = 14;
  alignas(8) unsigned char raw_[16] = {};
};

struct JsonMember {
  std::string name;
  JsonValue value;
};

// Where and why a text failed to parse. Line and column count from 1; the
// column counts bytes. `path` is empty for text parsed from memory.
struct JsonError {
  std::string path;
  size_t offset = 0;
  int line = 0;
  int column = 0;
  std::string message;  // e.g. "expected ',' or '}' after object member"

  // "path:line:column (byte offset): message".
  std::string ToString() const;
};

struct JsonParseOptions {
  int max_depth = 256;  // nested arrays/objects beyond this are an error
};

struct JsonParseResult {
  JsonValue value;  // null on error
  bool ok = false;
  JsonError error;  // meaningful when !ok

  explicit operator bool() const { return ok; }
};

// Parses one JSON value (surrounding white space and a leading UTF-8 byte
// order mark allowed). Strings must be valid UTF-8.
JsonParseResult ParseJson(std::string_view text, const JsonParseOptions& options = {});
// Reads and parses a whole file; errors carry the path. Logs nothing: callers
// decide how to report.
JsonParseResult ReadJsonFile(const std::string& path, const JsonParseOptions& options = {});

struct JsonWriteOptions {
  bool pretty = false;  // newlines and indentation, for tools and diffs
  int indent = 2;
};

// Compact unless options.pretty. Non-finite numbers are written as null.
std::string WriteJson(const JsonValue& value, const JsonWriteOptions& options = {});
// Appends to `out`.
void WriteJson(const JsonValue& value, std::string& out, const JsonWriteOptions& options = {});
// Appends `text` as a quoted JSON string; bytes that are not valid UTF-8 are
// written as U+FFFD, so the output always reads back. For writers that build
// their text directly (the profile).
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace qm
