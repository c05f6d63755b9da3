// libFuzzer target: the JSON reader must reject bad text cleanly, and any
// value it accepts must write, re-read and re-write to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/json/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qm::JsonParseResult first = qm::ParseJson(text);
  if (!first.ok) {
    if (first.error.offset > size || first.error.line < 1 || first.error.column < 1) std::abort();
    return 0;
  }
  for (const qm::JsonWriteOptions& options : {qm::JsonWriteOptions{}, qm::JsonWriteOptions{.pretty = true}}) {
    const std::string written = qm::WriteJson(first.value, options);
    const qm::JsonParseResult again = qm::ParseJson(written);
    if (!again.ok || !(again.value == first.value)) std::abort();
    if (qm::WriteJson(again.value, options) != written) std::abort();
  }
  // Lookups agree with a walk in order: the first member of a name wins.
  const auto members = first.value.Members();
  for (size_t i = 0; i < members.size(); ++i) {
    const qm::JsonValue* found = first.value.Find(members[i].name);
    size_t first_of_name = 0;
    while (members[first_of_name].name != members[i].name) ++first_of_name;
    if (found != &members[first_of_name].value) std::abort();
  }
  return 0;
}
