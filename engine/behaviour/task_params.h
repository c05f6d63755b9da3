// Task parameters as graph files set them: plain fields written in the file, and
// blackboard parameters that hold either a literal or a binding to a variable.
// Tasks declare theirs in DeclareParams; the loader checks a file against them.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/behaviour/blackboard.h"
#include "engine/core/enum_table.h"

namespace qm {

void WarnBoundParamType(const Blackboard::Variable& var, VariableType wanted);

// A value a task reads (and may write) each frame: its own literal, or the
// blackboard variable it is bound to.
template <class T>
class BlackboardParam {
 public:
  BlackboardParam() = default;
  BlackboardParam(T literal) : literal_(std::move(literal)) {}  // NOLINT: a literal default reads naturally

  T Get() const {
    if (!var_) return literal_;
    bool ok = false;
    T v = ReadVariableValue<T>(var_->value, &ok);
    if (!ok) WarnBoundParamType(*var_, VariableTypeOf<T>());
    return v;
  }

  void Set(const T& value) {
    if (!var_) {
      literal_ = value;
    } else if (!WriteVariableValue(var_->value, value)) {
      WarnBoundParamType(*var_, VariableTypeOf<T>());
    }
  }

  bool IsBound() const { return var_ != nullptr; }
  // The bound variable's name, or empty for a literal.
  std::string_view VariableName() const { return var_ ? std::string_view(var_->name) : std::string_view(); }

  void Bind(Blackboard::Variable* var) { var_ = var; }
  void SetLiteral(T value) {
    var_ = nullptr;
    literal_ = std::move(value);
  }

 private:
  T literal_{};
  Blackboard::Variable* var_ = nullptr;
};

// A literal as written in a graph definition (monostate is null).
using ParamLiteral = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3>;

// A parameter's value in a definition: a literal, or the name of a variable.
struct ParamValue {
  ParamLiteral literal;
  std::optional<std::string> variable;

  ParamValue() = default;
  ParamValue(bool v) : literal(v) {}                   // NOLINT: builder literals
  ParamValue(int v) : literal(v) {}                    // NOLINT
  ParamValue(float v) : literal(v) {}                  // NOLINT
  ParamValue(double v) : literal(static_cast<float>(v)) {}  // NOLINT
  ParamValue(const char* v) : literal(std::string(v)) {}    // NOLINT
  ParamValue(std::string v) : literal(std::move(v)) {}      // NOLINT
  ParamValue(Vector2 v) : literal(v) {}                // NOLINT
  ParamValue(Vector3 v) : literal(v) {}                // NOLINT
  ParamValue(std::nullptr_t) {}                        // NOLINT
  template <class E>
    requires std::is_enum_v<E>
  ParamValue(E v) : literal(static_cast<int>(v)) {}    // NOLINT

  bool IsBound() const { return variable.has_value(); }
};

// Binds a parameter to the variable `name` (builder form of {"var": name}).
inline ParamValue Bind(std::string name) {
  ParamValue v;
  v.variable = std::move(name);
  return v;
}

// What a task declares about one parameter, with the setters that apply a
// checked value to this task instance.
struct ParamSpec {
  std::string name;
  VariableType type = VariableType::Float;
  bool bindable = false;
  bool required = true;
  bool isEnum = false;
  std::vector<EnumEntry> enumNames;
  // The literal is already converted to `type` (enums to int).
  std::function<void(const ParamLiteral&)> setLiteral;
  std::function<void(Blackboard::Variable*)> bind;
};

class TaskParams {
 public:
  // Add: the graph must give the parameter. Optional: the field's current value
  // is the default. Plain fields take literals only.
  template <class T>
  void Add(std::string_view name, T& field) { Declare(name, field, true, {}); }
  template <class T>
  void Optional(std::string_view name, T& field) { Declare(name, field, false, {}); }
  // Enums (plain or blackboard) written by name; integers are accepted too.
  template <class T>
  void Add(std::string_view name, T& field, std::span<const EnumEntry> names) {
    Declare(name, field, true, names);
  }
  template <class T>
  void Optional(std::string_view name, T& field, std::span<const EnumEntry> names) {
    Declare(name, field, false, names);
  }

  const std::vector<ParamSpec>& Specs() const { return specs_; }
  const ParamSpec* Find(std::string_view name) const;

 private:
  template <class T>
  static T FromLiteral(const ParamLiteral& literal) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_enum_v<U>) {
      return static_cast<U>(std::get<int>(literal));
    } else if constexpr (VariableTypeOf<U>() == VariableType::Object) {
      return U{};  // only null can be written for an object
    } else {
      return std::get<U>(literal);
    }
  }

  template <class T>
  void Declare(std::string_view name, T& field, bool required, std::span<const EnumEntry> names) {
    ParamSpec spec;
    spec.name = std::string(name);
    spec.required = required;
    spec.enumNames.assign(names.begin(), names.end());
    if constexpr (IsBlackboardParam<T>::value) {
      using V = typename IsBlackboardParam<T>::Value;
      spec.type = VariableTypeOf<V>();
      spec.isEnum = std::is_enum_v<V>;
      spec.bindable = true;
      spec.setLiteral = [&field](const ParamLiteral& l) { field.SetLiteral(FromLiteral<V>(l)); };
      spec.bind = [&field](Blackboard::Variable* var) { field.Bind(var); };
    } else {
      static_assert(VariableTypeOf<T>() != VariableType::Object,
                    "object parameters must be BlackboardParam so a graph can bind them");
      spec.type = VariableTypeOf<T>();
      spec.isEnum = std::is_enum_v<T>;
      spec.setLiteral = [&field](const ParamLiteral& l) { field = FromLiteral<T>(l); };
    }
    specs_.push_back(std::move(spec));
  }

  template <class T>
  struct IsBlackboardParam : std::false_type {};
  template <class V>
  struct IsBlackboardParam<BlackboardParam<V>> : std::true_type {
    using Value = V;
  };

  std::vector<ParamSpec> specs_;
};

// Checks `given` against `spec` and converts it to the spec's type (ints to
// floats, 2D vectors to 3D, enum names to their values). Returns the error text.
std::optional<std::string> ConvertParamLiteral(const ParamSpec& spec, const ParamLiteral& given,
                                               ParamLiteral& converted);

}  // namespace qm
