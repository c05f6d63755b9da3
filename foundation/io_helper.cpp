/*
 * Saves, loads and deletes text records as files. The overloads taking a folder or path type only
 * build the full path and forward to the single-path versions, which do the work. A save wraps the
 * text as a char array record before writing it, and a load reads the whole file and unwraps it
 * again.
 */
#include "foundation/io_helper.h"

#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/record/char_array_record.h"
#include "engine/record/file_io.h"

namespace qm::IOHelper {

std::string GetDirectoryPath(ePathType type) {
  if (type == ePathType::ResourceLevel) return "Level";
  return Engine::Get().device().persistentDataPath;
}

std::string GetFileFullPath(std::string_view path, std::string_view fileName) {
  std::string full;
  // The 7 covers "/", "." and "bytes": "a" and "b" give "a/b.bytes", 1 + 1 + 7 = 9 characters.
  full.reserve(path.size() + fileName.size() + 7);
  full.append(path).append("/").append(fileName).append(".").append("bytes");
  return full;
}

std::string GetFileFullPath(ePathType type, std::string_view fileName) {
  return GetFileFullPath(GetDirectoryPath(type), fileName);
}

bool SaveFile(const std::string& fullPath, std::string_view record) {
  std::string bytes = WriteCharArrayRecord(record);
  FileWriteResult written = WriteFileAtomic(fullPath, bytes);
  if (!written) Log::Error("IOHelper: " + written.error);
  return bool(written);
}
// The name comes without its extension; "b.bytes" would end up as "b.bytes.bytes".
bool SaveFile(std::string_view path, std::string_view name, std::string_view record) {
  return SaveFile(GetFileFullPath(path, name), record);
}
bool SaveFile(ePathType type, std::string_view name, std::string_view record) {
  return SaveFile(GetFileFullPath(type, name), record);
}

bool LoadFile(const std::string& fullPath, std::string& record) {
  FileReadResult file = ReadWholeFile(fullPath);
  if (!file) {
    // A missing file is an ordinary answer and stays silent; only other read failures are logged.
    if (!file.not_found) Log::WarnOnce(fullPath, "IOHelper: " + file.error);
    return false;
  }
  CharArrayReadResult read = ReadCharArrayRecord(file.data);
  if (!read) {
    Log::WarnOnce(fullPath, "IOHelper: " + fullPath + ": " + read.error.ToString());
    return false;
  }
  // Assigned last, once both the read and the unwrapping have succeeded.
  record = std::move(read.text);
  return true;
}
bool LoadFile(std::string_view path, std::string_view name, std::string& record) {
  return LoadFile(GetFileFullPath(path, name), record);
}
bool LoadFile(ePathType type, std::string_view name, std::string& record) {
  return LoadFile(GetFileFullPath(type, name), record);
}

void DeleteData(const std::string& fullPath) {
  std::error_code error;
  // The error_code form reports failure without throwing, and an absent file is no error to it.
  std::filesystem::remove(fullPath, error);
}
void DeleteData(std::string_view path, std::string_view name) { DeleteData(GetFileFullPath(path, name)); }
void DeleteData(ePathType type, std::string_view name) { DeleteData(GetFileFullPath(type, name)); }

}  // namespace qm::IOHelper
