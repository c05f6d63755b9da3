#include "data/profile_storage.h"

#include "data/profile_text.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/record/char_array_record.h"
#include "engine/record/file_io.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// Each rename is followed by a sync of the folder: without it a power cut
// can bring back the old names and lose the newest save.
bool Rename(const std::string& from, const std::string& to, std::string& error) {
  FileWriteResult renamed = RenameDurably(from, to);
  if (!renamed) error = renamed.error;
  return renamed.ok;
}

void Remove(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace

ProfileStorage::ProfileStorage(std::string folder, std::string_view key) : folder_(std::move(folder)) {
  if (!folder_.empty()) path_ = folder_ + "/" + std::string(key) + ".bin";
}

ProfileSaveResult ProfileStorage::Save(std::string_view jsonText) {
  ProfileSaveResult result;
  if (jsonText.empty()) {
    result.error = path_ + ": empty profile text, nothing written";
    return result;
  }
  if (!enabled()) {
    result.ok = true;
    return result;
  }
  const std::string bytes = WriteCharArrayRecord(jsonText);
  if (bytes.empty()) {
    result.error = path_ + ": profile text too long for the record format";
    return result;
  }
  // 1. The complete new file, flushed to storage, under the pending name.
  const std::string pending = PendingPath();
  FileWriteResult written = WriteFileAtomic(pending, bytes);
  if (!written) {
    result.error = written.error;
    return result;
  }
  // 2. The current file becomes the backup; 3. the pending file becomes current.
  // A crash between the two leaves the pending file, which the next load finishes.
  if (Exists(path_) && !Rename(path_, BackupPath(), result.error)) {
    Remove(pending);
    return result;
  }
  if (!Rename(pending, path_, result.error)) return result;
  result.ok = true;
  return result;
}

bool ProfileStorage::ReadProfileFile(const std::string& file, ProfileLoadResult& out, bool& missing,
                                     std::string& why, bool* unreadable) {
  missing = false;
  if (unreadable) *unreadable = false;
  FileReadResult read = ReadWholeFile(file, kMaxFileBytes);
  if (read.too_large) {
    why = file + ": larger than a profile can be (" + std::to_string(kMaxFileBytes >> 20) + " MiB)";
    return false;
  }
  if (!read) {
    missing = read.not_found;
    if (unreadable) *unreadable = !read.not_found;
    why = read.error;
    return false;
  }
  return ParseProfileBytes(file, read.data, out, why);
}

bool ProfileStorage::ParseProfileBytes(const std::string& file, std::string_view bytes, ProfileLoadResult& out,
                                       std::string& why) {
  CharArrayReadResult record = ReadCharArrayRecord(bytes);
  if (!record) {
    why = file + ": not a profile record, " + record.error.ToString();
    return false;
  }
  JsonParseResult parsed = ParseJson(record.text);
  std::vector<std::string> mendedFields;
  if (!parsed) {
    // One bad value must not cost the rest: mend what the reader refuses
    // inside values and try again.
    ProfileTextRepair repair = RepairProfileText(record.text);
    JsonParseResult again = repair.places.empty() ? JsonParseResult{} : ParseJson(repair.text);
    if (!again) {
      why = file + ": profile text is not JSON, " + parsed.error.ToString();
      return false;
    }
    parsed = std::move(again);
    record.text = std::move(repair.text);
    mendedFields = std::move(repair.places);
  }
  if (!parsed.value.IsObject()) {
    why = file + ": profile text is a JSON " + std::string(JsonKindName(parsed.value.Kind())) + ", not an object";
    return false;
  }
  // Every writer of the profile puts its schema version first; an object
  // without one is someone else's file. A version of the wrong type is a
  // damaged field, which the profile reader repairs.
  if (!parsed.value.Find("version")) {
    why = file + ": a JSON object without the profile's \"version\" member";
    return false;
  }
  out.root = std::move(parsed.value);
  out.text = std::move(record.text);
  out.mended = std::move(record.repairs);
  out.mendedFields = std::move(mendedFields);
  out.report.path = file;
  return true;
}

std::string ProfileStorage::MoveAside(const std::string& file, std::string_view suffix) {
  const std::string aside = FreeKeptName(file, suffix);
  std::string error;
  if (aside.empty() || !Rename(file, aside, error)) {
    Log::Error(error.empty() ? file + ": no free name to move it aside" : error);
    return {};
  }
  return aside;
}

void ProfileStorage::FinishPendingSave(ProfileLoadReport& report) {
  const std::string pending = PendingPath();
  // A temporary of an unfinished write holds nothing the other files lack.
  Remove(pending + ".tmp");
  if (!Exists(pending)) return;
  ProfileLoadResult probe;
  bool missing = false, unreadable = false;
  std::string why;
  if (!ReadProfileFile(pending, probe, missing, why, &unreadable)) {
    if (missing) return;
    if (unreadable) {
      report.unreadable.push_back(why);
      return;
    }
    report.problems.push_back(why);
    if (std::string aside = MoveAside(pending, "damaged"); !aside.empty()) report.movedAside.push_back(aside);
    return;
  }
  // The pending file is newer than the current one: finish that save.
  std::string error;
  if (Exists(path_) && !Rename(path_, BackupPath(), error)) {
    Log::Error(error);
    return;
  }
  if (!Rename(pending, path_, error)) Log::Error(error);
}

ProfileLoadResult ProfileStorage::Load() {
  ProfileLoadResult result;
  if (!enabled()) return result;
  ProfileLoadReport& report = result.report;
  FinishPendingSave(report);

  // A file that cannot be read is left as it is; one that was read and is
  // no profile is moved aside. True when `file` holds the profile.
  auto readOne = [this, &report](const std::string& file, ProfileLoadResult& into, bool& damaged) {
    bool missing = false, unreadable = false;
    std::string why;
    damaged = false;
    if (ReadProfileFile(file, into, missing, why, &unreadable)) return true;
    if (unreadable) {
      report.unreadable.push_back(why);
    } else if (!missing) {
      damaged = true;
      report.problems.push_back(why);
      if (std::string aside = MoveAside(file, "damaged"); !aside.empty()) report.movedAside.push_back(aside);
    }
    return false;
  };

  bool mainDamaged = false, backupDamaged = false;
  if (readOne(path_, result, mainDamaged)) {
    // With an unreadable pending file the current one may be older, but it
    // is the best there is to play on.
    result.report.source = ProfileSource::Main;
    // The next save turns the backup's name over to the current file: an
    // unreadable backup must not be replaced unseen.
    if (FileReadResult backup = ReadWholeFile(BackupPath()); !backup && !backup.not_found) {
      result.report.unreadable.push_back(backup.error);
    }
    if (!result.report.unreadable.empty()) result.report.notice = ProfileLoadNotice::CannotSave;
    return result;
  }
  ProfileLoadResult fromBackup;
  if (readOne(BackupPath(), fromBackup, backupDamaged)) {
    fromBackup.report = std::move(report);
    fromBackup.report.path = BackupPath();
    fromBackup.report.source = ProfileSource::Backup;
    if (!fromBackup.report.unreadable.empty()) {
      fromBackup.report.notice = ProfileLoadNotice::CannotSave;
    } else if (mainDamaged) {
      fromBackup.report.notice = ProfileLoadNotice::FromBackup;
    }
    return fromBackup;
  }
  if (!report.unreadable.empty()) {
    report.notice = ProfileLoadNotice::CannotSave;
  } else if (!report.problems.empty()) {
    report.notice = ProfileLoadNotice::NewProfile;
  }
  result.root = JsonValue();
  result.text.clear();
  result.report.path.clear();
  return result;
}

void ProfileStorage::Delete() {
  if (!enabled()) return;
  for (const std::string& file : {path_, BackupPath(), PendingPath(), PendingPath() + ".tmp", path_ + ".tmp"}) {
    Remove(file);
  }
}

std::string ProfileStorage::CopyAside(const std::string& file, std::string_view suffix) {
  FileReadResult read = ReadWholeFile(file);
  if (!read) {
    Log::Error(read.error);
    return {};
  }
  // A start that stops before its first save keeps the same bytes again.
  if (std::string kept = FindKeptCopy(file, suffix, read.data); !kept.empty()) return kept;
  const std::string aside = FreeKeptName(file, suffix);
  if (aside.empty()) return {};
  FileWriteResult written = WriteFileAtomic(aside, read.data);
  if (!written) {
    Log::Error(written.error);
    return {};
  }
  return aside;
}

}  // namespace qm
