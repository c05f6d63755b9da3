// Whole-file reads and crash-safe whole-file writes, for the profile and other
// files the game saves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/durable_file.h"

namespace qm {

struct FileReadResult {
  bool ok = false;
  bool not_found = false;  // the file does not exist (a first run, not damage)
  bool too_large = false;  // longer than the reader's limit: nothing of it was read
  std::string data;
  std::string error;  // "path: reason" when !ok

  explicit operator bool() const { return ok; }
};

// A file that exists but cannot be opened or read (no permission, an I/O
// error) is !ok and !not_found: unreadable, which is not the same as damaged.
// A file longer than `max_bytes` is !ok and too_large, and none of it is
// held in memory.
FileReadResult ReadWholeFile(const std::string& path, size_t max_bytes = SIZE_MAX);

}  // namespace qm
