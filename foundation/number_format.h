// Composite number formatting in the game's one fixed culture (comma groups,
// dot decimals): "{0:#,##0.##}", "{0:N0}", "{0:0.0}", "_{0:00}",
// "{0:0}/{1:0}", "{0:0.###}s" and plain "{0}". Floats are read to seven
// significant digits and doubles to fifteen before a format rounds them,
// halves going away from zero on those digits; a plain float shows in the
// general form with up to seven significant digits (one third as 0.3333333).
// Screens, texts and logs all format numbers through here.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace qm {

class FormatArg {
 public:
  enum class Kind { Int, Float, Double, Text };

  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  FormatArg(T v) : kind_(Kind::Int), int_(int64_t(v)) {}
  template <class T>
    requires std::is_enum_v<T>
  FormatArg(T v) : kind_(Kind::Int), int_(int64_t(v)) {}
  FormatArg(bool v) : kind_(Kind::Text), text_(v ? "True" : "False") {}
  FormatArg(float v) : kind_(Kind::Float), double_(v) {}
  FormatArg(double v) : kind_(Kind::Double), double_(v) {}
  FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
  FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}

  Kind kind() const { return kind_; }
  int64_t asInt() const { return int_; }
  double asDouble() const { return double_; }
  std::string_view asText() const { return text_; }

 private:
  Kind kind_;
  int64_t int_ = 0;
  double double_ = 0;
  std::string_view text_;
};

// One value with one format string (the part after ':' in "{0:N0}"): the
// standard forms N, F, D and G with an optional digit count, or a custom form
// of 0, #, '.', ',' and '%' with literal text around. An empty format is the
// general form.
std::string FormatValue(const FormatArg& value, std::string_view format);

// A composite format: "{index[,width][:format]}" items, "{{" and "}}" for
// braces. A malformed item, or one naming a missing argument, is logged once
// and written as it stands.
std::string Format(std::string_view composite, std::initializer_list<FormatArg> args);
template <class... A>
std::string Format(std::string_view composite, const A&... args) {
  return Format(composite, {FormatArg(args)...});
}

}  // namespace qm
