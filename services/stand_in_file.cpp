#include "services/stand_in_file.h"

#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/record/file_io.h"

namespace qm {

std::string StandInPath(std::string_view fileName) {
  Engine* engine = Engine::TryGet();
  if (!engine || engine->device().persistentDataPath.empty()) return {};
  return engine->device().persistentDataPath + "/services/" + std::string(fileName);
}

namespace {

// "<path>.damaged", or the first of "<path>.damaged.2", ".3", ... not taken:
// every damaged file is kept, none replaces another.
std::string FreeAsideName(const std::string& path) {
  std::error_code ec;
  std::string aside = path + ".damaged";
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = path + ".damaged." + std::to_string(n);
  return aside;
}

// Why the file at `path` could not be used as a state file; "" when it can
// (or is missing).
std::string Unusable(const std::string& path, JsonValue* value = nullptr) {
  FileReadResult file = ReadWholeFile(path);
  if (file.not_found) return {};
  if (!file.ok) return "unreadable: " + file.error;
  JsonParseResult parsed = ParseJson(file.data);
  if (!parsed.ok) return parsed.error.ToString();
  if (!parsed.value.IsObject()) return "not an object";
  if (value) *value = std::move(parsed.value);
  return {};
}

}  // namespace

bool SetAsideDamaged(const std::string& path, std::string_view why) {
  std::error_code ec;
  const std::string aside = FreeAsideName(path);
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Log::Error("Service file " + path + " is damaged (" + std::string(why) + ") and could not be kept as " + aside +
               ": " + ec.message() + "; it is left as it is and not written");
    return false;
  }
  Log::Warning("Service file " + path + " is damaged (" + std::string(why) + "); kept as " + aside + ", starting anew");
  return true;
}

StandInRead ReadStandInFile(const std::string& path, const std::function<bool(const JsonValue&)>& valid) {
  StandInRead read;
  read.value = JsonValue::MakeObject();
  if (path.empty()) return read;
  JsonValue value;
  std::string why = Unusable(path, &value);
  if (why.empty() && !value.IsObject()) return read;  // missing
  if (why.empty() && valid && !valid(value)) why = "unexpected contents";
  if (!why.empty()) {
    SetAsideDamaged(path, why);
    read.damaged = true;
    return read;
  }
  read.value = std::move(value);
  return read;
}

bool WriteStandInFile(const std::string& path, const JsonValue& value) {
  if (path.empty()) return true;
  // A file that cannot be read is never written over unseen: it is kept
  // aside first, and when even that fails nothing is written.
  if (std::string why = Unusable(path); !why.empty() && !SetAsideDamaged(path, why)) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  FileWriteResult written = WriteFileAtomic(path, WriteJson(value, {.pretty = true}));
  if (!written.ok) Log::Warning("Service file not written: " + written.error);
  return written.ok;
}

void AnswerLater(double seconds, std::function<void()> answer) {
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.tag = "ServiceStandIn";
  Engine::Get().tasks().After(seconds, std::move(answer), options);
}

}  // namespace qm
