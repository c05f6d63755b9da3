/*
 * Finds a controller's states by name or by name hash, and computes that hash as a CRC-32 through
 * a table built at compile time. The lookups are linear and return pointers into the states
 * vector, which stay valid only while that vector is unchanged.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <array>

namespace qm {
namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // One step per bit of the index: shift right, and mix in the reflected CRC-32 polynomial when
    // the bit shifted out was 1.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

int32_t StateNameHash(std::string_view name) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : name) crc = kCrcTable[(crc ^ ch) & 0xFF] ^ (crc >> 8);
  // The upper half of the range turns negative: "123456789" has the CRC 0xCBF43926, returned as
  // -873187034. An empty name gives 0.
  return int32_t(crc ^ 0xFFFFFFFFu);
}

const ControllerState* AnimatorController::FindState(std::string_view stateName) const {
  for (const ControllerState& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

const ControllerState* AnimatorController::FindState(int32_t nameHash) const {
  for (const ControllerState& s : states)
    if (s.nameHash == nameHash) return &s;
  return nullptr;
}

std::vector<std::string> AnimatorController::clipNames() const {
  std::vector<std::string> names;
  for (const ControllerState& s : states)
    if (std::find(names.begin(), names.end(), s.clip) == names.end()) names.push_back(s.clip);
  return names;
}

}  // namespace qm
