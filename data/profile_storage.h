// The profile file on disk: "<key>.bin" in the persistent data folder, the
// profile's JSON text stored as one char array of the binary record format.
// Saving never overwrites in place: the new file is written beside the old
// one, flushed, and renamed over it, and the previous good file is kept as
// "<key>.bin.bak". Loading prefers the newest complete file; a damaged or
// foreign file is moved aside (never deleted) and the backup is used instead.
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
  std::string text;  // its JSON text
};

struct ProfileSaveResult {
  bool ok = false;
  std::string error;  // "path: reason" when !ok
  explicit operator bool() const { return ok; }
};

class ProfileStorage {
 public:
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
  // Copies a file beside itself as "<file>.<suffix>" (numbered when taken);
  // returns the new path, "" on failure.
  std::string CopyAside(const std::string& file, std::string_view suffix);

  // Reads and checks one file: the record wrapping, UTF-8, a JSON object
  // with a "version" member (its type is the profile reader's concern).
  // False with `why` when it is damaged or foreign; `missing` when absent;
  // `unreadable` (when given) when it exists but could not be read.
  static bool ReadProfileFile(const std::string& file, ProfileLoadResult& out, bool& missing, std::string& why,
                              bool* unreadable = nullptr);

 private:
  std::string MoveAside(const std::string& file, std::string_view suffix);
  void FinishPendingSave(ProfileLoadReport& report);

  std::string folder_;
  std::string path_;
};

}  // namespace qm
