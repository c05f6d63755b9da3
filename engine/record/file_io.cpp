#include "engine/record/file_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define QM_HAVE_FSYNC 1
#endif

namespace qm {

namespace {

std::string Reason(const std::string& path, const char* what, int error) {
  return path + ": " + what + " (" + std::strerror(error) + ")";
}

#ifdef QM_HAVE_FSYNC
// Makes the rename itself durable; failure here is not worth failing a save.
void SyncDirectoryOf(const std::string& path) {
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
#endif

}  // namespace

FileReadResult ReadWholeFile(const std::string& path) {
  FileReadResult result;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    const int error = errno;
    result.not_found = error == ENOENT;
    result.error = Reason(path, "cannot open", error);
    return result;
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) result.data.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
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

FileWriteResult WriteFileAtomic(const std::string& path, std::string_view data) {
  FileWriteResult result;
  const std::string temp = path + ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    result.error = Reason(temp, "cannot create", errno);
    return result;
  }
  bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  ok = std::fflush(file) == 0 && ok;
#ifdef QM_HAVE_FSYNC
  // The data must reach storage before the rename publishes it.
  ok = ok && ::fsync(::fileno(file)) == 0;
#endif
  int error = errno;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    if (error == 0) error = errno;
    std::remove(temp.c_str());
    result.error = Reason(temp, "cannot write", error);
    return result;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::remove(temp.c_str());
    result.error = path + ": cannot replace (" + ec.message() + ")";
    return result;
  }
#ifdef QM_HAVE_FSYNC
  SyncDirectoryOf(path);
#endif
  result.ok = true;
  return result;
}

}  // namespace qm
