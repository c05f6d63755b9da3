// libFuzzer target: the profile's binary record reader must reject damage
// cleanly or read past it, and whatever it accepts must survive a write and a
// re-read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/utf8.h"
#include "engine/record/char_array_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const qm::CharArrayReadResult first = qm::ReadCharArrayRecord(bytes);
  if (!first.ok) {
    if (first.error.offset > size || first.error.message.empty() || !first.text.empty()) std::abort();
    return 0;
  }
  if (!first.repairs.empty()) {
    // Damage read past: what is written back is sound and reads back whole.
    const qm::CharArrayReadResult again = qm::ReadCharArrayRecord(qm::WriteCharArrayRecord(first.text));
    if (!again.ok || !again.repairs.empty()) std::abort();
    return 0;
  }
  if (qm::Utf16Length(first.text) != first.utf16_length) std::abort();
  const qm::CharArrayReadResult again = qm::ReadCharArrayRecord(qm::WriteCharArrayRecord(first.text));
  if (!again.ok || again.text != first.text || again.utf16_length != first.utf16_length) std::abort();
  return 0;
}
