// Maps plain records to JSON objects and back from one list of saved fields,
// for the profile and other save data. A record lists its fields in order:
//
//   struct OptionData {
//     bool isBGM = true;
//     std::vector<int> keys;
//     template <typename F> void Fields(F& f) { f("isBGM", isBGM); f("keys", keys); }
//   };
//
// Reading overwrites only the fields whose member is present with a value of
// a fitting kind: missing members, null, wrong kinds and integers out of the
// field's range keep the field as it was; unknown members are ignored.
// Writing gives one member per field, in order. Fields may be bool, integers,
// float (written shortest for float), double, std::string, enums (as their
// integer, unknown values kept), records with Fields, and std::vector of those.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/json.h"

namespace qm {

namespace json_record_detail {
struct Probe {
  template <typename V>
  void operator()(std::string_view, V&) {}
};
}  // namespace json_record_detail

template <typename T>
concept JsonRecord = requires(T& record, json_record_detail::Probe& probe) { record.Fields(probe); };

template <typename T>
void ReadJsonField(const JsonValue& value, T& field);
template <typename T>
JsonValue WriteJsonField(const T& field);

namespace json_record_detail {
struct Reader {
  const JsonValue& object;
  template <typename V>
  void operator()(std::string_view name, V& field) {
    if (const JsonValue* value = object.Find(name)) ReadJsonField(*value, field);
  }
};

struct Writer {
  JsonValue& object;
  template <typename V>
  void operator()(std::string_view name, const V& field) {
    object.Add(name, WriteJsonField(field));
  }
};
}  // namespace json_record_detail

// Members of `object` present with a fitting value overwrite fields of `record`.
template <JsonRecord T>
void ReadRecord(const JsonValue& object, T& record) {
  json_record_detail::Reader reader{object};
  record.Fields(reader);
}

template <JsonRecord T>
JsonValue WriteRecord(const T& record) {
  JsonValue object = JsonValue::MakeObject();
  json_record_detail::Writer writer{object};
  // Fields() is written once for both directions; the writer only reads.
  const_cast<T&>(record).Fields(writer);
  return object;
}

namespace json_record_detail {
template <typename T>
struct IsVector : std::false_type {};
template <typename E, typename A>
struct IsVector<std::vector<E, A>> : std::true_type {};
}  // namespace json_record_detail

template <typename T>
void ReadJsonField(const JsonValue& value, T& field) {
  if constexpr (std::is_same_v<T, bool>) {
    if (value.IsBool()) field = value.AsBool();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!value.IsInteger()) return;
    raw = static_cast<std::underlying_type_t<T>>(field);
    ReadJsonField(value, raw);
    field = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    if (!value.IsInteger()) return;
    if constexpr (std::is_signed_v<T>) {
      if (value.Kind() == JsonKind::UInt) return;
      const int64_t v = value.AsInt64();
      if (v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max()) field = static_cast<T>(v);
    } else {
      if (value.Kind() == JsonKind::Int && value.AsInt64() < 0) return;
      const uint64_t v = value.AsUInt64();
      if (v <= std::numeric_limits<T>::max()) field = static_cast<T>(v);
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (value.IsNumber()) field = static_cast<T>(value.AsDouble());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (value.IsString()) field = std::string(value.AsString());
  } else if constexpr (json_record_detail::IsVector<T>::value) {
    if (!value.IsArray()) return;
    field.clear();
    field.reserve(value.Size());
    for (const JsonValue& item : value.Items()) {
      typename T::value_type element{};
      ReadJsonField(item, element);
      field.push_back(std::move(element));
    }
  } else if constexpr (JsonRecord<T>) {
    if (value.IsObject()) ReadRecord(value, field);
  } else {
    static_assert(sizeof(T) == 0, "no JSON mapping for this field type");
  }
}

template <typename T>
JsonValue WriteJsonField(const T& field) {
  if constexpr (std::is_same_v<T, bool>) {
    return JsonValue(field);
  } else if constexpr (std::is_enum_v<T>) {
    return JsonValue(static_cast<std::underlying_type_t<T>>(field));
  } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
    return JsonValue(field);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return JsonValue(std::string_view(field));
  } else if constexpr (json_record_detail::IsVector<T>::value) {
    JsonValue array = JsonValue::MakeArray();
    for (const auto& element : field) array.Push(WriteJsonField(element));
    return array;
  } else if constexpr (JsonRecord<T>) {
    return WriteRecord(field);
  } else {
    static_assert(sizeof(T) == 0, "no JSON mapping for this field type");
  }
}

}  // namespace qm
