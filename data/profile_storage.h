// The profile file on disk: "<key>.bin" in the persistent data folder, the
// profile's JSON text stored as one char array of the binary record format.
// Saving never overwrites in place: the new file is written beside the old
// one, flushed, and renamed over it, and the previous good file is kept as
// "<key>.bin.bak". Loading prefers the newest complete file; a damaged or
// foreign file is moved aside (never deleted) and the backup is used instead.
// Damage that costs one value only is read past: a missing end record or
// bytes after it, bytes that are not UTF-8 inside a string, a number too
// large for any field (the caller keeps the file as it was and says so). A
// file longer than any profile can be is moved aside unread.
// A file that exists but cannot be read (no permission, an I/O error) is not
// damaged: it stays where it is, and nothing may be saved over it this run.
// GameData saves and loads through it; nothing else touches these files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json.h"

namespace qm {

// What the player is told about the profile after a load, once.
enum class ProfileLoadNotice {
  None,          // nothing to tell
  FromBackup,    // the profile file was damaged; the last good copy was loaded
  NewProfile,    // the profile and its copy were damaged; a new profile started
  Repaired,      // fields of the wrong type were reset; the file was kept as it was
  NewerVersion,  // the profile came from a newer game; it was copied aside first
  CannotSave,    // a profile file cannot be read or written: progress is not saved
  SaveFailed,    // the profile cannot be saved (a full disk, a read-only folder)
};

enum class ProfileSource { None, Main, Backup };

struct ProfileLoadReport {
  ProfileSource source = ProfileSource::None;
  std::string path;                     // the file the profile came from
  std::vector<std::string> problems;    // "path: what is wrong", per damaged file
  std::vector<std::string> movedAside;  // where damaged files now are
  std::vector<std::string> unreadable;  // "path: reason", files left where they are
  ProfileLoadNotice notice = ProfileLoadNotice::None;

  // Saving would write over a file that could not be read.
  bool MaySave() const { return unreadable.empty(); }
};

struct ProfileLoadResult {
  ProfileLoadReport report;
  JsonValue root;    // the profile object; null when source is None
  std::string text;  // its JSON text (as mended)
  // Damage of the file used that was read past, each "byte N: what".
  std::vector<std::string> mended;
  // Values the text did not give as written, by place ("nickName"):
  // bytes that are not UTF-8 became U+FFFD, numbers out of every range null.
  std::vector<std::string> mendedFields;
};

struct ProfileSaveResult {
  bool ok = false;
  std::string error;  // "path: reason" when !ok
  explicit operator bool() const { return ok; }
};

class ProfileStorage {
 public:
  // No profile the game writes comes near this; a file above it is kept
  // aside whole, never read into memory.
  static constexpr size_t kMaxFileBytes = size_t(16) << 20;

  // An empty folder keeps nothing on disk: saves succeed and write nothing,
  // loads find no file.
  ProfileStorage(std::string folder, std::string_view key);

  bool enabled() const { return !folder_.empty(); }
  const std::string& Path() const { return path_; }
  std::string BackupPath() const { return path_ + ".bak"; }
  // The next file while a save is being committed.
  std::string PendingPath() const { return path_ + ".new"; }

  // Wraps the text and commits it; the old file becomes the backup. An empty
  // text writes nothing and fails.
  ProfileSaveResult Save(std::string_view jsonText);
  ProfileLoadResult Load();
  // Deletes the file, its backup and any file of an unfinished save.
  void Delete();
  // Copies a file beside itself as "<file>.<suffix>" (numbered when taken),
  // unless a copy of the same bytes is kept there already; returns the
  // copy's path, "" on failure.
  std::string CopyAside(const std::string& file, std::string_view suffix);

  // Reads and checks one file: its size, the record wrapping, a JSON object
  // with a "version" member (its type is the profile reader's concern).
  // False with `why` when it is damaged or foreign; `missing` when absent;
  // `unreadable` (when given) when it exists but could not be read.
  static bool ReadProfileFile(const std::string& file, ProfileLoadResult& out, bool& missing, std::string& why,
                              bool* unreadable = nullptr);
  // The checks of ReadProfileFile after the file was read, on its bytes
  // (`file` names it in `why`).
  static bool ParseProfileBytes(const std::string& file, std::string_view bytes, ProfileLoadResult& out,
                                std::string& why);

 private:
  std::string MoveAside(const std::string& file, std::string_view suffix);
  void FinishPendingSave(ProfileLoadReport& report);

  std::string folder_;
  std::string path_;
};

}  // namespace qm
