// The typed parameters of an analytics record: a key of the log-parameter
// table and a value, an integer, a float or a text. Records (LogData) list
// them; LogManager sends them under the table's names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/table_text.h"

namespace qm {

class ILogParameter {
 public:
  virtual ~ILogParameter() = default;
  // The row of Key in the running game's tables; null when there is none.
  const qm::TableLogParameterData* TableLogParameterData() const;
  // A "LogParameter_" key of the log-parameter table.
  virtual const std::string& Key() const = 0;
  // The name the services receive: the row's `name`, "" without a row.
  std::string Name() const;
};

// Parameters never change once made, so records share them: a copy of a
// record lists the same parameter objects.
using LogParameterPtr = std::shared_ptr<const ILogParameter>;

template <class T = void>
class LogParameter final : public ILogParameter {
  static_assert(std::is_same_v<T, int64_t> || std::is_same_v<T, double> || std::is_same_v<T, std::string>,
                "a log parameter holds a 64-bit integer, a double or a string");

 public:
  LogParameter(std::string key, T value) : key(std::move(key)), value(std::move(value)) {}
  const std::string& Key() const override { return key; }
  const T& Value() const { return value; }

  std::string key;
  T value;
};

// The makers, written LogParameter<>::Create(key, value): 32-bit numbers are
// widened to the 64-bit kinds.
template <>
class LogParameter<void> {
 public:
  static std::shared_ptr<const LogParameter<int64_t>> Create(std::string_view key, int value) {
    return Create(key, int64_t(value));
  }
  static std::shared_ptr<const LogParameter<int64_t>> Create(std::string_view key, int64_t value) {
    return std::make_shared<const LogParameter<int64_t>>(std::string(key), value);
  }
  static std::shared_ptr<const LogParameter<double>> Create(std::string_view key, float value) {
    return Create(key, double(value));
  }
  static std::shared_ptr<const LogParameter<double>> Create(std::string_view key, double value) {
    return std::make_shared<const LogParameter<double>>(std::string(key), value);
  }
  static std::shared_ptr<const LogParameter<std::string>> Create(std::string_view key, std::string_view value) {
    return std::make_shared<const LogParameter<std::string>>(std::string(key), std::string(value));
  }
};

}  // namespace qm
