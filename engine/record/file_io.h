// Whole-file reads and crash-safe whole-file writes, for the profile and other
// files the game saves.
#pragma once

#include <string>
#include <string_view>

namespace qm {

struct FileReadResult {
  bool ok = false;
  bool not_found = false;  // the file does not exist (a first run, not damage)
  std::string data;
  std::string error;  // "path: reason" when !ok

  explicit operator bool() const { return ok; }
};

struct FileWriteResult {
  bool ok = false;
  std::string error;  // "path: reason" when !ok

  explicit operator bool() const { return ok; }
};

FileReadResult ReadWholeFile(const std::string& path);

// Writes `data` to "<path>.tmp", flushes it to storage and renames it over
// `path`, so a crash or full disk mid-save leaves the old file whole. On
// failure the temporary is removed and `path` is untouched.
FileWriteResult WriteFileAtomic(const std::string& path, std::string_view data);

}  // namespace qm
