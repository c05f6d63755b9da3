// Whole records saved as files in the binary record format (a text record
// wrapped as one char array), by path type: the app's persistent data
// directory or the relative folder "Level".
#pragma once

#include <string>
#include <string_view>

namespace qm {

enum class ePathType { Device = 0, ResourceLevel = 1 };

namespace IOHelper {

std::string GetDirectoryPath(ePathType type);
// path + "/" + fileName + ".bytes"
std::string GetFileFullPath(std::string_view path, std::string_view fileName);
std::string GetFileFullPath(ePathType type, std::string_view fileName);

// Creates or replaces the file; false (logged) when it cannot be written.
bool SaveFile(const std::string& fullPath, std::string_view record);
bool SaveFile(std::string_view path, std::string_view name, std::string_view record);
bool SaveFile(ePathType type, std::string_view name, std::string_view record);
// False when the file does not exist, or (logged with the byte offset) when
// it holds no readable record; `record` is then left as it was.
bool LoadFile(const std::string& fullPath, std::string& record);
bool LoadFile(std::string_view path, std::string_view name, std::string& record);
bool LoadFile(ePathType type, std::string_view name, std::string& record);
// Deletes the file when it exists.
void DeleteData(const std::string& fullPath);
void DeleteData(std::string_view path, std::string_view name);
void DeleteData(ePathType type, std::string_view name);

}  // namespace IOHelper
}  // namespace qm
