// Small table assets written in the test, and a fixture with a running engine
// whose Data holds them, shared by the table tests.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data.h"
#include "engine/core/engine.h"

namespace qm::testing {

// Rows in the order added; `columns` is the inside of the row object after
// its schema member, as R"("cost": 3)".
class TableAsset {
 public:
  TableAsset& Row(const std::string& key, const std::string& schema, const std::string& columns = "") {
    std::string row = "{\"_tblSchema\": \"" + schema + "\"";
    if (!columns.empty()) row += ", " + columns;
    members_.push_back("\"" + key + "\": " + row + "}");
    return *this;
  }
  // A member written as given (schema definitions, malformed rows).
  TableAsset& Raw(const std::string& name, const std::string& value) {
    members_.push_back("\"" + name + "\": " + value);
    return *this;
  }
  std::string Text() const {
    std::string out = "{\n";
    for (size_t i = 0; i < members_.size(); ++i) out += (i ? ",\n" : "") + members_[i];
    return out + "\n}";
  }

 private:
  std::vector<std::string> members_;
};

class TableTest : public ::testing::Test {
 protected:
  TableData& tables() { return Data::Tables(); }
  void Load(const TableAsset& asset) {
    TableLoadResult result = tables().LoadText(asset.Text(), "fixture");
    ASSERT_TRUE(result.ok) << result.message;
  }
  // The keys of a table in iteration order.
  template <class T>
  static std::vector<std::string> KeysOf(const TableDictionary<T>& table) {
    std::vector<std::string> keys;
    for (const T& row : table) keys.push_back(row.Key);
    return keys;
  }

  Engine engine;
};

}  // namespace qm::testing
