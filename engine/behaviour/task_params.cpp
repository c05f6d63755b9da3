/*
 * Checks literals from graph definitions against a task's declared parameters and converts them to
 * the type the setters read. ConvertParamLiteral returns an error text and leaves `converted`
 * untouched on a mismatch; otherwise it fills `converted`, which the spec's setLiteral can then
 * apply. Bound parameters are type-checked later, on each read or write, and WarnBoundParamType
 * reports those mismatches.
 */
#include "engine/behaviour/task_params.h"

#include <cmath>

#include "engine/core/log.h"

namespace qm {

namespace {

std::string_view LiteralTypeName(const ParamLiteral& l) {
  // The cases follow the order of alternatives in ParamLiteral, so reordering that variant means
  // renumbering them.
  switch (l.index()) {
    case 0: return "null";
    case 1: return "bool";
    case 2: return "int";
    case 3: return "float";
    case 4: return "string";
    case 5: return "vector2";
    case 6: return "vector3";
  }
  return "?";
}

std::string WrongType(const ParamSpec& spec, const ParamLiteral& given) {
  return "parameter '" + spec.name + "' wants " + std::string(VariableTypeName(spec.type)) +
         ", got " + std::string(LiteralTypeName(given));
}

}  // namespace

const ParamSpec* TaskParams::Find(std::string_view name) const {
  for (const ParamSpec& s : specs_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void WarnBoundParamType(const Blackboard::Variable& var, VariableType wanted) {
  std::string text = "blackboard variable '" + var.name + "' holds " +
                     std::string(VariableTypeName(var.Type())) + " but a task reads it as " +
                     std::string(VariableTypeName(wanted));
  // The message doubles as the key, so each mix of variable name, held type and wanted type counts
  // as its own warning.
  Log::WarnOnce(text, text);
}

std::optional<std::string> ConvertParamLiteral(const ParamSpec& spec, const ParamLiteral& given,
                                               ParamLiteral& converted) {
  // Enums must leave as int: the setter reads them with std::get<int>, which would throw on a name
  // still held as a string.
  if (spec.isEnum) {
    if (const auto* text = std::get_if<std::string>(&given)) {
      if (std::optional<int> value = FindEnumValue(spec.enumNames, *text)) {
        converted = *value;
        return std::nullopt;
      }
      return "parameter '" + spec.name + "' has no value named '" + *text + "'";
    }
    if (const int* v = std::get_if<int>(&given)) {
      // Without declared names any integer passes; otherwise it must match an entry, so 2 is
      // refused against kFinishStatusNames, which lists 0 and 1.
      bool known = spec.enumNames.empty();
      for (const EnumEntry& e : spec.enumNames) known = known || e.value == *v;
      if (!known) return "parameter '" + spec.name + "' has no value " + std::to_string(*v);
      converted = *v;
      return std::nullopt;
    }
    return "parameter '" + spec.name + "' wants a value name, got " + std::string(LiteralTypeName(given));
  }

  switch (spec.type) {
    case VariableType::Bool:
      if (std::holds_alternative<bool>(given)) break;
      return WrongType(spec, given);
    case VariableType::Int:
      if (std::holds_alternative<int>(given)) break;
      return WrongType(spec, given);
    case VariableType::Float:
      // An int 3 becomes 3.0f, since std::get<float> in the setter would throw on it. The reverse,
      // a float for an Int parameter, is refused above.
      if (const int* v = std::get_if<int>(&given)) {
        converted = static_cast<float>(*v);
        return std::nullopt;
      }
      if (std::holds_alternative<float>(given)) break;
      return WrongType(spec, given);
    case VariableType::String:
      if (std::holds_alternative<std::string>(given)) break;
      return WrongType(spec, given);
    case VariableType::Vector2:
      if (std::holds_alternative<Vector2>(given)) break;
      return WrongType(spec, given);
    case VariableType::Vector3:
      if (const auto* v = std::get_if<Vector2>(&given)) {
        converted = Vector3(*v);
        return std::nullopt;
      }
      if (std::holds_alternative<Vector3>(given)) break;
      return WrongType(spec, given);
    case VariableType::Object:
      // A graph file cannot name a live object; the owner fills bound variables.
      if (std::holds_alternative<std::monostate>(given)) break;
      return "parameter '" + spec.name + "' is an object reference: bind it to a variable or give null";
  }
  // Cases that break arrive here with a literal already of the declared type, or null for an
  // object.
  converted = given;
  return std::nullopt;
}

}  // namespace qm
