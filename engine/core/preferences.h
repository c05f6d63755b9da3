// Small key-value settings kept between runs: a file in the user's data
// folder, or memory only (tests). A damaged file reads as what survives of it.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace qm {

class Preferences {
 public:
  // Empty path: memory only.
  explicit Preferences(std::string path = {});

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, std::string value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the file atomically and durably (a crash or power cut mid-save
  // leaves the old one; a failed save leaves no temporary). False on failure.
  bool Save();
  const std::string& path() const { return path_; }

 private:
  void Load();
  using Value = std::variant<int, float, std::string>;
  std::string path_;
  std::map<std::string, Value> values_;
};

}  // namespace qm
