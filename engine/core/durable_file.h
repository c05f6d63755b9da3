// Crash-safe whole-file writes for every file the game saves (the profile,
// the preferences): write beside, flush to storage, rename over, then sync
// the folder so the rename itself survives a power cut. Also the names of
// files kept aside, and the clean-up of temporaries a killed run left.
#pragma once

#include <string>
#include <string_view>

namespace qm {

struct FileWriteResult {
  bool ok = false;
  std::string error;  // "path: reason" when !ok

  explicit operator bool() const { return ok; }
};

// The errors a device gives that a test cannot bring about for real (tests
// run as root, the disk is not full). An engine service: when one is
// registered, every file operation of the saves asks it first.
class FileFaults {
 public:
  enum class Op { Open, Create, Write, Rename };
  virtual ~FileFaults() = default;
  // The errno value the operation on `path` fails with; 0 lets it run.
  virtual int Fail(Op op, const std::string& path) = 0;
};

// The fault the running engine's FileFaults injects; 0 without one.
int InjectedFileFault(FileFaults::Op op, const std::string& path);

// Writes `data` to "<path>.tmp", flushes it to storage and renames it over
// `path`, so a crash or full disk mid-save leaves the old file whole. On
// failure the temporary is removed and `path` is untouched.
FileWriteResult WriteFileAtomic(const std::string& path, std::string_view data);

// Renames `from` over `to` and syncs the folder of `to`.
FileWriteResult RenameDurably(const std::string& from, const std::string& to);

// An engine service a run adds when its data folder can be read but takes
// no writes: the game plays on what it reads there and saves nothing.
struct ReadOnlyDataFolder {
  std::string why;  // "the data folder X cannot be written to"
};

// "<file>.<suffix>", or "<file>.<suffix>.<n>" with the first n not taken, so
// a file kept aside never replaces an earlier one; "" when none is free.
std::string FreeKeptName(const std::string& file, std::string_view suffix);

// The copy of `file` kept under `suffix` (any of its numbers) that already
// holds exactly `bytes`; "" when none does. Keeping the same bytes twice
// only fills the folder.
std::string FindKeptCopy(const std::string& file, std::string_view suffix, std::string_view bytes);

// Removes what WriteFileAtomic leaves when the run is killed mid-write:
// every "*.tmp" file in `folder` and in its direct subfolders. For the start
// of a run, before anything writes there. Returns how many went.
int RemoveStaleTemporaries(const std::string& folder);

// Makes the renames and creations in the folder holding `path` durable.
// False when the folder cannot be synced (nothing else is wrong then).
bool SyncFolderOf(const std::string& path);

}  // namespace qm
