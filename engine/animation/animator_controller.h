// The state machine an Animator runs: named states, each playing one clip,
// and the state entered first. Read from the clip tables.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The number states are known by (CRC-32 of the name's bytes, as a signed
// int); game code keeps these for its named states.
int32_t StateNameHash(std::string_view name);

struct ControllerState {
  std::string name;
  int32_t nameHash = 0;
  std::string clip;           // key in the clip tables
  std::optional<bool> loop;   // the clip's own flag when not set
};

struct AnimatorController {
  std::string name;
  std::string defaultState;
  std::vector<ControllerState> states;

  const ControllerState* FindState(std::string_view stateName) const;
  const ControllerState* FindState(int32_t nameHash) const;
  // Every clip key the states name, each once, in state order.
  std::vector<std::string> clipNames() const;
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace qm
