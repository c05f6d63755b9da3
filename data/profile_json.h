// The profile's JSON form: every saved record lists its fields once, in
// declaration order, base fields first (`template <class F> void Fields(F& f)`),
// and this file writes them as compact JSON and reads them back. Profile
// storage and the cloud copy use it; tests use it to compare states.
//
// Writing: int and long as integers, float in the shortest form that reads
// back to the same float, enums as their int, time stamps as {"Ticks":n},
// nested records as objects (never null), lists as arrays.
// Reading: a member present with a value of the field's kind overwrites the
// field, and so does one that converts without loss (0 or 1 for a bool, 7.0
// for an int); missing members keep the field as the fresh record had it;
// null, values of another kind and integers out of the field's range keep it
// too and are reported as repaired; unknown members are ignored. In lists,
// elements of the wrong kind are dropped (and reported).
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/json.h"
#include "foundation/date_time.h"

namespace qm {

namespace profile_json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T, bool = std::is_enum_v<T>>
struct IntegerOf {
  using type = T;
};
template <class T>
struct IntegerOf<T, true> {
  using type = std::underlying_type_t<T>;
};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class E>
struct IsUniquePtr<std::unique_ptr<E>> : std::true_type {};

// JSON string with the escapes the standard requires; bytes that are not
// valid UTF-8 are written as U+FFFD so the text is always valid.
void AppendString(std::string& out, std::string_view text);
void AppendFloat(std::string& out, float value);

inline void AppendInt(std::string& out, int64_t value) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, size_t(end - buffer));
}

template <class T>
void WriteValue(std::string& out, const T& value);

struct MemberWriter {
  std::string& out;
  bool first = true;

  template <class V>
  void operator()(std::string_view name, const V& value) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out.append(name);  // field names are plain identifiers
    out += "\":";
    WriteValue(out, value);
  }
};

template <class T>
void WriteObject(std::string& out, const T& record) {
  out += '{';
  MemberWriter writer{out};
  // Fields() serves both directions; the writer only reads.
  const_cast<T&>(record).Fields(writer);
  out += '}';
}

template <class T>
void WriteValue(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    AppendInt(out, int64_t(static_cast<std::underlying_type_t<T>>(value)));
  } else if constexpr (std::is_integral_v<T>) {
    AppendInt(out, int64_t(value));
  } else if constexpr (std::is_same_v<T, float>) {
    AppendFloat(out, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    AppendString(out, value);
  } else if constexpr (std::is_same_v<T, SerializeDateTime>) {
    out += "{\"Ticks\":";
    AppendInt(out, value.Ticks);
    out += '}';
  } else if constexpr (IsVector<T>::value) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ',';
      first = false;
      WriteValue(out, element);
    }
    out += ']';
  } else if constexpr (IsUniquePtr<T>::value) {
    // An absent record is written as a fresh one, never as null.
    if (value) {
      WriteObject(out, *value);
    } else {
      WriteObject(out, typename T::element_type{});
    }
  } else {
    WriteObject(out, value);
  }
}

// Where the reader is in the text, and the list of the values it could not
// use (null when the caller does not ask).
struct ReadPlace {
  std::vector<std::string>* repaired = nullptr;
  std::string path;  // "gold", "tavrendelData.castleData.level", "cardDataList[3].Key"

  ReadPlace Member(std::string_view name) const {
    return {repaired, path.empty() ? std::string(name) : path + "." + std::string(name)};
  }
  ReadPlace Element(size_t index) const { return {repaired, path + "[" + std::to_string(index) + "]"}; }
  void Repaired() const {
    if (repaired) repaired->push_back(path);
  }
};

template <class T>
bool ReadValue(const JsonValue& json, T& field, const ReadPlace& place);

struct MemberReader {
  const JsonValue& object;
  const ReadPlace& place;

  template <class V>
  void operator()(std::string_view name, V& field) {
    const JsonValue* value = object.Find(name);
    if (!value) return;
    ReadPlace member = place.Member(name);
    if (!ReadValue(*value, field, member)) member.Repaired();
  }
};

template <class T>
bool ReadObject(const JsonValue& json, T& record, const ReadPlace& place) {
  if (!json.IsObject()) return false;
  MemberReader reader{json, place};
  record.Fields(reader);
  return true;
}

// An integer of the JSON text, also when written in a floating form with a
// whole value (1e3); false for anything else.
bool ReadInteger(const JsonValue& json, int64_t& out);
// A bool, also when written as the integer 0 or 1 (no value is lost).
bool ReadBool(const JsonValue& json, bool& out);

// Returns whether the value was of the field's kind (the field is unchanged
// otherwise). Values inside that could not be used are listed in `place`.
template <class T>
bool ReadValue(const JsonValue& json, T& field, const ReadPlace& place) {
  if constexpr (std::is_same_v<T, bool>) {
    return ReadBool(json, field);
  } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
    using U = typename IntegerOf<T>::type;
    static_assert(std::is_signed_v<U>, "saved integers are signed");
    int64_t v = 0;
    if (!ReadInteger(json, v)) return false;
    if (v < int64_t(std::numeric_limits<U>::min()) || v > int64_t(std::numeric_limits<U>::max())) return false;
    field = static_cast<T>(static_cast<U>(v));
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    if (!json.IsNumber()) return false;
    const float value = static_cast<float>(json.AsDouble());
    if (!std::isfinite(value)) return false;
    field = value;
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.IsString()) return false;
    field = std::string(json.AsString());
    return true;
  } else if constexpr (std::is_same_v<T, SerializeDateTime>) {
    if (!json.IsObject()) return false;
    const JsonValue* member = json.Find("Ticks");
    if (!member) return true;
    int64_t ticks = 0;
    if (!ReadInteger(*member, ticks)) return false;
    field.Ticks = ticks;
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (!json.IsArray()) return false;
    using E = typename T::value_type;
    T list;
    list.reserve(json.Size());
    size_t index = 0;
    for (const JsonValue& item : json.Items()) {
      const ReadPlace element = place.Element(index++);
      bool read;
      if constexpr (IsUniquePtr<E>::value) {
        auto made = std::make_unique<typename E::element_type>();
        read = ReadObject(item, *made, element);
        if (read) list.push_back(std::move(made));
      } else {
        E made{};
        read = ReadValue(item, made, element);
        if (read) list.push_back(std::move(made));
      }
      if (!read) element.Repaired();
    }
    field = std::move(list);
    return true;
  } else if constexpr (IsUniquePtr<T>::value) {
    auto record = std::make_unique<typename T::element_type>();
    if (!ReadObject(json, *record, place)) return false;
    field = std::move(record);
    return true;
  } else {
    return ReadObject(json, field, place);
  }
}

}  // namespace profile_json_detail

// Compact JSON of a record's saved fields.
template <class T>
std::string WriteProfileJson(const T& record) {
  std::string out;
  out.reserve(256);
  profile_json_detail::WriteObject(out, record);
  return out;
}

// Overwrites the fields of `record` that `object` holds; false (and nothing
// read) when `object` is no JSON object. `repaired`, when given, receives the
// place of every value that was present but could not be used (so its field
// kept the fresh record's value), such as "gold" or "arenaList[2].rewardNum".
template <class T>
bool ReadProfileJson(const JsonValue& object, T& record, std::vector<std::string>* repaired = nullptr) {
  return profile_json_detail::ReadObject(object, record, profile_json_detail::ReadPlace{repaired, {}});
}

}  // namespace qm
