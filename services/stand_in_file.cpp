#include "services/stand_in_file.h"

#include <filesystem>
#include <system_error>

#include "engine/core/durable_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/record/file_io.h"

namespace qm {

std::string StandInPath(std::string_view fileName) {
  Engine* engine = Engine::TryGet();
  if (!engine || engine->device().persistentDataPath.empty()) return {};
  return engine->device().persistentDataPath + "/services/" + std::string(fileName);
}

void SetAsideDamaged(const std::string& path, std::string_view why) {
  std::error_code ec;
  // Never over an earlier kept file: each damaged one may be what was lost.
  const std::string aside = FreeKeptName(path, "damaged");
  std::filesystem::rename(path, aside, ec);
  Log::Warning("Service file " + path + " is damaged (" + std::string(why) + "); kept as " + aside +
               (ec ? " failed: " + ec.message() : std::string()) + ", starting anew");
}

StandInRead ReadStandInFile(const std::string& path, const std::function<bool(const JsonValue&)>& valid) {
  StandInRead read;
  read.value = JsonValue::MakeObject();
  if (path.empty()) return read;
  FileReadResult file = ReadWholeFile(path);
  if (file.not_found) return read;
  if (!file.ok) {
    Log::Warning("Service file unreadable: " + file.error);
    return read;
  }
  JsonParseResult parsed = ParseJson(file.data);
  std::string why;
  if (!parsed.ok) why = parsed.error.ToString();
  else if (!parsed.value.IsObject()) why = "not an object";
  else if (valid && !valid(parsed.value)) why = "unexpected contents";
  if (!why.empty()) {
    SetAsideDamaged(path, why);
    read.damaged = true;
    return read;
  }
  read.value = std::move(parsed.value);
  return read;
}

bool WriteStandInFile(const std::string& path, const JsonValue& value) {
  if (path.empty()) return true;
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
