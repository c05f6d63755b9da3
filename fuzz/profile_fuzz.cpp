// libFuzzer target: the profile's load from a file's bytes (record, mended
// values, JSON) through the field reader and its bounds. Damage is refused or
// read past cleanly, and whatever loads is written back to a file that loads
// again with nothing to mend, nothing held and the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/profile_bounds.h"
#include "data/profile_json.h"
#include "data/profile_storage.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "engine/record/char_array_record.h"

namespace {

// The nickname rules and user level cap of the shipped tables.
constexpr qm::ProfileBounds kBounds{100, 12};

// Reads a loaded profile as the game does; the places it could not use as written.
std::vector<std::string> ReadUser(const qm::ProfileLoadResult& loaded, qm::UserData& user) {
  std::vector<std::string> places = loaded.mendedFields;
  qm::ReadProfileJson(loaded.root, user, &places);
  qm::HoldProfileBounds(user, kBounds, places);
  return places;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bounds look levels up in the tables, which live with a running
  // engine; with none loaded no level is capped, and the reader is what is
  // under test.
  static qm::Engine engine;
  if (size == 0) return 0;
  // The first byte picks the form: the rest as the file's bytes, or as the
  // profile text wrapped as the game writes it, which reaches the fields fast.
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string bytes = (data[0] & 1) ? qm::WriteCharArrayRecord(rest) : std::string(rest);
  qm::ProfileLoadResult loaded;
  std::string why;
  if (!qm::ProfileStorage::ParseProfileBytes("fuzz", bytes, loaded, why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  qm::UserData user;
  ReadUser(loaded, user);
  const std::string text = qm::WriteProfileJson(user);

  qm::ProfileLoadResult again;
  if (!qm::ProfileStorage::ParseProfileBytes("fuzz", qm::WriteCharArrayRecord(text), again, why)) std::abort();
  if (!again.mended.empty() || !again.mendedFields.empty()) std::abort();
  qm::UserData second;
  if (!ReadUser(again, second).empty()) std::abort();
  if (qm::WriteProfileJson(second) != text) std::abort();
  return 0;
}
