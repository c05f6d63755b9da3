// Whole-file reads and crash-safe whole-file writes, for the profile and other
// files the game saves.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/durable_file.h"

namespace qm {

struct FileReadResult {
  bool ok = false;
  bool not_found = false;  // the file does not exist (a first run, not damage)
  std::string data;
  std::string error;  // "path: reason" when !ok

  explicit operator bool() const { return ok; }
};

// A file that exists but cannot be opened or read (no permission, an I/O
// error) is !ok and !not_found: unreadable, which is not the same as damaged.
FileReadResult ReadWholeFile(const std::string& path);

}  // namespace qm
