// A content folder of the test's own in a fresh temporary directory, with
// the engine's resources reading from it: small templates for one scenario.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"

namespace qm::testing {

class TempContent {
 public:
  TempContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm_content_XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    dir_ = pattern;
  }
  ~TempContent() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Writes content/<path>.json.
  void Write(const std::string& path, const std::string& json) const {
    std::filesystem::path file = std::filesystem::path(dir_) / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }
  // Resources reading this folder, added to `engine`.
  Resources& Install(Engine& engine) const { return engine.AddService(std::make_unique<Resources>(engine, dir_)); }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

}  // namespace qm::testing
