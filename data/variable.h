// A value that tells its owner when it changes: the callback runs only when
// a new value differs from the held one. The observed level and ownership of
// artifacts, skins and buffs use it to mark the live state's cached sums.
#pragma once

#include <functional>
#include <utility>

namespace qm {

template <class T>
class Variable {
 public:
  using Callback = std::function<void(T)>;

  Variable(Callback onValueChanged, T initial) : _value(initial), _onValueChangedCallback(std::move(onValueChanged)) {}

  void SetValue(T value) {
    if (value == _value) return;
    _value = value;
    if (_onValueChangedCallback) _onValueChangedCallback(value);
  }
  T GetValue() const { return _value; }
  operator T() const { return _value; }  // NOLINT: reads as the value

 private:
  T _value;
  Callback _onValueChangedCallback;
};

}  // namespace qm
