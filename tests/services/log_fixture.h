// The analytics tests' fixture: the progression fixture's tables plus the
// game's own log-event and log-parameter rows (read from their sources), and
// recording fronts set on LogManager.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/backend_service.h"
#include "foundation/global_data.h"
#include "progress_fixture.h"
#include "services/attribution_front.h"
#include "services/log_manager.h"
#include "services/social_front.h"

namespace qm::testing {

// The rows of one table source (a header line, then key and plain columns
// without quoting), as fixture rows of `schema`; `columns` writes one row's
// cells as the inside of its row object.
inline void AddCsvRows(TableAsset& asset, const std::string& file, const std::string& schema,
                       std::string (*columns)(const std::vector<std::string>& cells)) {
  std::ifstream in(std::string(QM_TEST_CONTENT_DIR) + "/tbl_data/src/" + file);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    if (line.back() == ',') cells.emplace_back();
    asset.Row(cells[0], schema, columns(cells));
  }
}

inline void AddLogTables(TableAsset& asset) {
  AddCsvRows(asset, "LogEvent.csv", "LogEvent", [](const std::vector<std::string>& c) {
    return "\"is_default_param\": " + c.at(1) + ", \"logName\": \"" + c.at(2) + "\", \"subName\": \"" + c.at(3) + "\"";
  });
  AddCsvRows(asset, "LogParameter.csv", "LogParameter",
             [](const std::vector<std::string>& c) { return "\"name\": \"" + c.at(1) + "\""; });
}

class LogTest : public ProgressTest {
 protected:
  LogTest() {
    GlobalData::Data().IsEventLog = true;
    LogManager::SetFronts({&backend, &social, &attribution});
  }
  void SetUp() override { LoadWith(AddLogTables); }
  // The same with extra rows (a key already present keeps the game's row).
  void LoadWithLog(const std::function<void(TableAsset&)>& extend) {
    LoadWith([&](TableAsset& asset) {
      AddLogTables(asset);
      extend(asset);
    });
  }

  // The event names the backend received, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const LocalBackendService::Event& event : backend.events) names.push_back(event.name);
    return names;
  }
  // The parameters of the backend's event `index` after the defaults.
  std::vector<BackendEventParameter> OwnParameters(size_t index) const {
    const std::vector<BackendEventParameter>& all = backend.events.at(index).parameters;
    const size_t skip = all.size() >= LogManager::kDefaultParameterCount && all.front().name == "best_arena"
                            ? LogManager::kDefaultParameterCount
                            : 0;
    return {all.begin() + std::ptrdiff_t(skip), all.end()};
  }

  LocalBackendService backend;
  LocalSocialFront social;
  LocalAttributionFront attribution;
};

inline BackendEventParameter Integer(std::string name, int64_t value) { return {std::move(name), value}; }
inline BackendEventParameter Real(std::string name, double value) { return {std::move(name), value}; }
inline BackendEventParameter Text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }

}  // namespace qm::testing
