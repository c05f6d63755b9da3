/*
 * Replaces files so that a reader finds either the old bytes or the new ones, and looks after the
 * names around them. WriteFileAtomic fills a temporary, syncs it and passes it to RenameDurably,
 * which renames it and syncs the folder; the order is what makes the result survive a power cut.
 * InjectedFileFault is asked before the create, write and rename steps, so a simulated error takes
 * the same way out as a real one. FreeKeptName and FindKeptCopy share one numbering scheme and
 * must change together.
 */
#include "engine/core/durable_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/engine.h"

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

// The error_code overload reports failure without throwing; a path that cannot be queried counts
// as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool HoldsBytes(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  // Comparing sizes first avoids reading a file that cannot match.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size != bytes.size()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return held == bytes;
}

constexpr int kMaxKeptNumber = 100000;

}  // namespace

std::string FreeKeptName(const std::string& file, std::string_view suffix) {
  const std::string base = file + "." + std::string(suffix);
  if (!Exists(base)) return base;
  // For file "a" and suffix "bad" the names tried are "a.bad", "a.bad.1", "a.bad.2" and so on up
  // to "a.bad.99999".
  for (int n = 1; n < kMaxKeptNumber; ++n) {
    std::string candidate = base + "." + std::to_string(n);
    if (!Exists(candidate)) return candidate;
  }
  return {};
}

std::string FindKeptCopy(const std::string& file, std::string_view suffix, std::string_view bytes) {
  const std::string base = file + "." + std::string(suffix);
  if (!Exists(base)) return {};
  if (HoldsBytes(base, bytes)) return base;
  // Numbers are handed out in order, so the copies end at the first gap.
  for (int n = 1; n < kMaxKeptNumber; ++n) {
    std::string candidate = base + "." + std::to_string(n);
    if (!Exists(candidate)) return {};
    if (HoldsBytes(candidate, bytes)) return candidate;
  }
  return {};
}

int RemoveStaleTemporaries(const std::string& folder) {
  namespace fs = std::filesystem;
  if (folder.empty()) return 0;
  int removed = 0;
  // A lambda cannot name itself, so it is passed in as self. descend is true only for the top
  // folder, which limits the sweep to one level below it.
  auto sweep = [&removed](const fs::path& dir, bool descend, auto& self) -> void {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& path = it->path();
      std::error_code kind;
      if (it->is_directory(kind)) {
        // A linked folder is not entered, so nothing outside the data folder is deleted through
        // it.
        if (descend && !it->is_symlink(kind)) self(path, false, self);
      } else if (path.extension() == ".tmp" && it->is_regular_file(kind)) {
        std::error_code gone;
        if (fs::remove(path, gone)) ++removed;
      }
    }
  };
  sweep(fs::path(folder), true, sweep);
  return removed;
}

int InjectedFileFault(FileFaults::Op op, const std::string& path) {
  // TryGet rather than Get, since files may be written with no engine running.
  Engine* engine = Engine::TryGet();
  FileFaults* faults = engine ? engine->FindService<FileFaults>() : nullptr;
  return faults ? faults->Fail(op, path) : 0;
}

bool SyncFolderOf(const std::string& path) {
#ifdef QM_HAVE_FSYNC
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  // A bare name such as "prefs.txt" has no parent part; its folder is the current one.
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
#else
  (void)path;
  return true;
#endif
}

FileWriteResult RenameDurably(const std::string& from, const std::string& to) {
  FileWriteResult result;
  // The fault is asked about the source path, which is the ".tmp" name when WriteFileAtomic calls.
  if (const int fault = InjectedFileFault(FileFaults::Op::Rename, from)) {
    result.error = Reason(from, ("cannot rename to " + to).c_str(), fault);
    return result;
  }
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    result.error = from + ": cannot rename to " + to + " (" + ec.message() + ")";
    return result;
  }
  // The new name must reach storage too, or a power cut can bring back the old one.
  SyncFolderOf(to);
  result.ok = true;
  return result;
}

FileWriteResult WriteFileAtomic(const std::string& path, std::string_view data) {
  FileWriteResult result;
  // Beside the target, so the rename stays within one file system. The name is fixed, so two
  // writers of the same path must not overlap.
  const std::string temp = path + ".tmp";
  if (const int fault = InjectedFileFault(FileFaults::Op::Create, temp)) {
    result.error = Reason(temp, "cannot create", fault);
    return result;
  }
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    result.error = Reason(temp, "cannot create", errno);
    return result;
  }
  // A non-zero fault skips the write but still goes through the close and clean-up below.
  int error = InjectedFileFault(FileFaults::Op::Write, temp);
  bool ok = error == 0 && std::fwrite(data.data(), 1, data.size(), file) == data.size();
  // fflush hands the C library's buffer to the system; fsync can only store what has arrived
  // there.
  ok = ok && std::fflush(file) == 0;
#ifdef QM_HAVE_FSYNC
  // The data must reach storage before the rename publishes it.
  ok = ok && ::fsync(::fileno(file)) == 0;
#endif
  // Saved before fclose, which may overwrite errno.
  if (!ok && error == 0) error = errno;
  // fclose stands first so that the file is closed even when ok is already false. Its own failure
  // counts as a failed write.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    if (error == 0) error = errno;
    // A full disk must not leave an empty or half file behind.
    std::remove(temp.c_str());
    result.error = Reason(temp, "cannot write", error);
    return result;
  }
  FileWriteResult renamed = RenameDurably(temp, path);
  if (!renamed) {
    std::remove(temp.c_str());
    result.error = path + ": cannot replace (" + renamed.error + ")";
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace qm
