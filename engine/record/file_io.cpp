/*
 * Reads a file into memory through C stdio, one buffer at a time, after asking the fault-injection
 * hook whether the open should fail. Every outcome travels in the result: ok turns true only once
 * the loop has ended without a stream error.
 */
#include "engine/record/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qm {

namespace {

std::string Reason(const std::string& path, const char* what, int error) {
  return path + ": " + what + " (" + std::strerror(error) + ")";
}

}  // namespace

FileReadResult ReadWholeFile(const std::string& path, size_t max_bytes) {
  FileReadResult result;
  if (const int fault = InjectedFileFault(FileFaults::Op::Open, path)) {
    result.not_found = fault == ENOENT;
    result.error = Reason(path, "cannot open", fault);
    return result;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    const int error = errno;
    result.not_found = error == ENOENT;
    result.error = Reason(path, "cannot open", error);
    return result;
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // Subtracting can't wrap, since data never grows past max_bytes. With a limit of 100000, 65536
    // bytes fit and a next piece over 34464 is refused.
    if (n > max_bytes - result.data.size()) {
      std::fclose(file);
      result.data.clear();
      result.data.shrink_to_fit();
      result.too_large = true;
      result.error = path + ": longer than " + std::to_string(max_bytes) + " bytes";
      return result;
    }
    result.data.append(buffer, n);
  }
  const bool failed = std::ferror(file) != 0;
  // Taken before fclose, which may overwrite errno.
  const int error = errno;
  std::fclose(file);
  if (failed) {
    result.data.clear();
    result.error = Reason(path, "cannot read", error);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace qm
