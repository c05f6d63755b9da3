// Typed variables shared by the tasks of one running graph: the graph file
// declares them, the owner's code and the tasks read and write them by name.
#pragma once

#include <any>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace qm {

// The order matches VariableValue's alternatives.
enum class VariableType { Bool, Int, Float, String, Vector2, Vector3, Object };

std::string_view VariableTypeName(VariableType type);

// A reference to something outside the graph. A component (given as a
// pointer or a Ref) or an object is held as a typed weak reference, so once
// it is destroyed, removed or its pooled object respawned for someone else it
// reads as null: a unit's target never becomes the next occupant of its
// object. A component reads back as its own type or any base of it. Other
// pointers and copyable handles are held as they are. Reading a reference as
// a type it does not hold gives an empty value, so a stale or mistyped
// reference reads as "no target" rather than crashing.
class ObjectRef {
  template <class T>
  struct RefTarget {
    using type = void;
  };
  template <class T>
  struct RefTarget<Ref<T>> {
    using type = T;
  };
  template <class T>
  static constexpr bool kIsRef = !std::is_void_v<typename RefTarget<T>::type>;
  template <class T>
  static constexpr bool kIsComponentPointer =
      std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<T>>>;
  template <class T>
  static constexpr bool kIsObjectPointer =
      std::is_pointer_v<T> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, GameObject>;
  // Whether a T is held as a weak reference to a component.
  template <class T>
  static constexpr bool kIsWeak = kIsRef<T> || kIsComponentPointer<T> || kIsObjectPointer<T>;

 public:
  ObjectRef() = default;

  template <class T>
  static ObjectRef Of(T value) {
    ObjectRef ref;
    if constexpr (kIsWeak<T>) {
      Component* component = ComponentOf(value);
      if (component) ref.value_ = Ref<Component>(component);
    } else {
      if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        if (value == nullptr) return ref;
      }
      ref.value_ = std::move(value);
    }
    return ref;
  }

  template <class T>
  T Get() const {
    if constexpr (kIsRef<T>) {
      return T(dynamic_cast<typename RefTarget<T>::type*>(Referent()));
    } else if constexpr (kIsComponentPointer<T>) {
      return dynamic_cast<T>(Referent());
    } else if constexpr (kIsObjectPointer<T>) {
      Component* component = Referent();
      return component ? &component->gameObject() : nullptr;
    } else {
      if (const T* held = std::any_cast<T>(&value_)) return *held;
      return T{};
    }
  }

  // A weak reference whose referent is gone holds every component type (it
  // reads as null in each).
  template <class T>
  bool Holds() const {
    if constexpr (kIsWeak<T>) {
      if (!std::any_cast<Ref<Component>>(&value_)) return false;
      if constexpr (kIsObjectPointer<T>) return true;
      else return !Referent() || Get<T>();
    } else {
      return std::any_cast<T>(&value_) != nullptr;
    }
  }

  bool IsEmpty() const { return !value_.has_value(); }

  // Get<T>() and whether the reference is empty or Holds<T>(), with one
  // lookup and one type test of the referent (graphs read their target each tick).
  template <class T>
  T Read(bool& holds) const {
    if constexpr (kIsWeak<T> && !kIsObjectPointer<T>) {
      const Ref<Component>* held = std::any_cast<Ref<Component>>(&value_);
      Component* referent = held ? held->Get() : nullptr;
      if (!referent) {
        // Gone or never set: reads as null in every component type.
        holds = IsEmpty() || held != nullptr;
        return T{};
      }
      if constexpr (kIsRef<T>) {
        auto* typed = dynamic_cast<typename RefTarget<T>::type*>(referent);
        holds = typed != nullptr;
        return T(typed);
      } else {
        T typed = dynamic_cast<T>(referent);
        holds = typed != nullptr;
        return typed;
      }
    } else {
      holds = IsEmpty() || Holds<T>();
      return Get<T>();
    }
  }

 private:
  template <class T>
  static Component* ComponentOf(const T& value) {
    if constexpr (kIsRef<T>) return const_cast<std::remove_cv_t<typename RefTarget<T>::type>*>(value.Get());
    else if constexpr (kIsObjectPointer<T>) return value ? &const_cast<GameObject*>(value)->transform() : nullptr;
    else return const_cast<std::remove_cv_t<std::remove_pointer_t<T>>*>(value);
  }
  Component* Referent() const {
    const Ref<Component>* held = std::any_cast<Ref<Component>>(&value_);
    return held ? held->Get() : nullptr;
  }

  std::any value_;
};

using VariableValue = std::variant<bool, int, float, std::string, Vector2, Vector3, ObjectRef>;

// Which variable type stores a C++ type: enums are kept as ints, and anything
// that is not a plain value is an object reference.
template <class T>
constexpr VariableType VariableTypeOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>) return VariableType::Bool;
  else if constexpr (std::is_same_v<U, int> || std::is_enum_v<U>) return VariableType::Int;
  else if constexpr (std::is_same_v<U, float>) return VariableType::Float;
  else if constexpr (std::is_same_v<U, std::string>) return VariableType::String;
  else if constexpr (std::is_same_v<U, Vector2>) return VariableType::Vector2;
  else if constexpr (std::is_same_v<U, Vector3>) return VariableType::Vector3;
  else return VariableType::Object;
}

// Reads `value` as T; `ok` is false (and T{} returned) when the types differ.
template <class T>
T ReadVariableValue(const VariableValue& value, bool* ok = nullptr) {
  constexpr VariableType type = VariableTypeOf<T>();
  bool matches = value.index() == static_cast<std::size_t>(type);
  T out{};
  if (matches) {
    if constexpr (type == VariableType::Object) {
      out = std::get<ObjectRef>(value).Read<T>(matches);
    } else if constexpr (std::is_enum_v<T>) {
      out = static_cast<T>(std::get<int>(value));
    } else {
      out = std::get<T>(value);
    }
  }
  if (ok) *ok = matches;
  return out;
}

// Writes `v` into `value` when the stored type agrees; returns false otherwise.
template <class T>
bool WriteVariableValue(VariableValue& value, const T& v) {
  constexpr VariableType type = VariableTypeOf<T>();
  if (value.index() != static_cast<std::size_t>(type)) return false;
  if constexpr (type == VariableType::Object) value = ObjectRef::Of(v);
  else if constexpr (std::is_enum_v<T>) value = static_cast<int>(v);
  else value = v;
  return true;
}

VariableValue DefaultVariableValue(VariableType type);

class Blackboard {
 public:
  // Held inside the blackboard: the game's data layer has a Variable of its own.
  struct Variable {
    std::string name;
    VariableValue value;
    VariableType Type() const { return static_cast<VariableType>(value.index()); }
  };

  // Adds a variable, or gives an existing one a new type and value.
  Variable& Declare(std::string_view name, VariableValue initial);
  Variable* Find(std::string_view name);
  const Variable* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  std::size_t Count() const { return variables_.size(); }

  // Absent variables and other types read as `fallback`.
  template <class T>
  T Get(std::string_view name, T fallback = T{}) const {
    const Variable* var = Find(name);
    if (!var) return fallback;
    bool ok = false;
    T v = ReadVariableValue<T>(var->value, &ok);
    return ok ? v : fallback;
  }

  // Creates the variable when absent. Returns false (and logs once) when the
  // variable exists with another type.
  template <class T>
  bool Set(std::string_view name, const T& value) {
    Variable* var = Find(name);
    if (!var) {
      var = &Declare(name, DefaultVariableValue(VariableTypeOf<T>()));
    }
    if (WriteVariableValue(var->value, value)) return true;
    WarnTypeMismatch(*var, VariableTypeOf<T>());
    return false;
  }
  bool Set(std::string_view name, const char* text) { return Set(name, std::string(text)); }

 private:
  void WarnTypeMismatch(const Variable& var, VariableType wanted) const;

  // A deque so that bound parameters can keep pointers to variables added later.
  std::deque<Variable> variables_;
};

}  // namespace qm
