/*
 * Stores graph variables in a list searched by name and supplies the type names and default values
 * that the typed access in the header builds on. Set declares a missing variable with its type's
 * default and then writes to it, while a write of the wrong type ends in a warning.
 */
#include "engine/behaviour/blackboard.h"

#include "engine/core/log.h"

namespace qm {

std::string_view VariableTypeName(VariableType type) {
  switch (type) {
    case VariableType::Bool: return "bool";
    case VariableType::Int: return "int";
    case VariableType::Float: return "float";
    case VariableType::String: return "string";
    case VariableType::Vector2: return "vector2";
    case VariableType::Vector3: return "vector3";
    case VariableType::Object: return "object";
  }
  return "?";
}

// Each returned value must select the variant alternative whose index equals `type`, because Set
// compares that index right afterwards.
VariableValue DefaultVariableValue(VariableType type) {
  switch (type) {
    case VariableType::Bool: return false;
    case VariableType::Int: return 0;
    case VariableType::Float: return 0.0f;
    case VariableType::String: return std::string();
    case VariableType::Vector2: return Vector2{};
    case VariableType::Vector3: return Vector3{};
    case VariableType::Object: return ObjectRef{};
  }
  return false;
}

Blackboard::Variable& Blackboard::Declare(std::string_view name, VariableValue initial) {
  if (Variable* existing = Find(name)) {
    // Replaced in place, so pointers to the variable stay valid even though its type may change.
    existing->value = std::move(initial);
    return *existing;
  }
  variables_.push_back(Variable{std::string(name), std::move(initial)});
  return variables_.back();
}

Blackboard::Variable* Blackboard::Find(std::string_view name) {
  for (Variable& v : variables_) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

const Blackboard::Variable* Blackboard::Find(std::string_view name) const {
  for (const Variable& v : variables_) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

void Blackboard::WarnTypeMismatch(const Variable& var, VariableType wanted) const {
  std::string text = "blackboard variable '" + var.name + "' is " +
                     std::string(VariableTypeName(var.Type())) + ", not " +
                     std::string(VariableTypeName(wanted));
  // The text is also the key, so each combination of name and types is logged once.
  Log::WarnOnce(text, text);
}

}  // namespace qm
